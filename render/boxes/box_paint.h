// The floating boxes drawn whole into a port: one box as its window shows
// it, or every shown box at its place on a printed page or picture (print
// fonts, the Reference View box included).
#pragma once
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

enum : i32 { kLegendBox = 1, kScaleBarBox = 2, kTimeStampBox = 3 };

// Draws one box's contents into a window or DC with the box at 0, 0 (the
// box window's paint); the current port is kept.
void PaintFloatingBox(GrafPtr port, i32 kind, Rect mapRect);
// Draws each shown box (Legend, Scale Bar, Time Stamp, Reference View) at
// its place in the map or page rect of the current port, print fonts.
void DrawShownBoxes(Rect mapRect);

// The Reference View box on pages and pictures belongs to the shell:
// (map rect, draw-view flag, printing flag). Nothing until it is installed.
typedef void (*ReferenceViewDrawer)(Rect mapRect, i32 drawView, i32 printing);
void InstallReferenceViewDrawer(ReferenceViewDrawer drawer);
ReferenceViewDrawer InstalledReferenceViewDrawer();
