// The floating boxes drawn whole into a port: one box as its window shows
// it, or every shown box at its place on a printed page or picture (the
// Reference View box included).
#pragma once
#include "render/boxes/box_frame.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

enum : i32 { kLegendBox = 1, kScaleBarBox = 2, kTimeStampBox = 3 };

// Draws one box's contents into a window or DC with the box at 0, 0 (the
// box window's paint); the current port is kept.
void PaintFloatingBox(GrafPtr port, i32 kind, Rect mapRect);
// Draws each shown box (Legend, Scale Bar, Time Stamp, Reference View) at
// its place in the map or page rect of the current port: kBoxPrinted on
// paper and in metafiles (print fonts), kBoxInBitmap in a bitmap of the
// map (as the box windows show them).
void DrawShownBoxes(Rect mapRect, i32 output);

// The Reference View box on pages and pictures belongs to the shell:
// (map rect, draw-view flag, printing flag). Nothing until it is installed.
typedef void (*ReferenceViewDrawer)(Rect mapRect, i32 drawView, i32 printing);
void InstallReferenceViewDrawer(ReferenceViewDrawer drawer);
ReferenceViewDrawer InstalledReferenceViewDrawer();
