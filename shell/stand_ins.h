// Least forms of the shell's own later pieces (the reference view's
// contents and frame, map clicks, the views dialogs, the
// dialogs whose small controls draw through them). Each does the least its callers here need;
// each is replaced where its piece is built.
#pragma once
#include <windows.h>

#include "shell/boxes/box_commands.h"  // UpdateBoxMenus
#include "shell/boxes/box_geometry.h"  // GetRefViewRect and the drawing engine's box rects
#include "shell/tools/tool_palette.h"   // ShowToolHelp
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/glue/event_record.h"
#include "toolbox/memory/status.h"

void HandleMapClick(EventRecord* event);
i16 GoToViewDialog(i16 atStart);  // 3 when cancelled
i16 SetReferenceViewDialog();       // 3 when cancelled

// The Reference View box drawn into its window (box mode) or on a page.
void DrawReferenceView(Rect mapRect, i32 boxMode);
// The moving frame of the current view in the Reference View box.
void DrawRefViewFrame(Rect mapRect, i32 flag);
// What the dialogs' small controls hand on: views, preferences, object
// settings and geo-referencing draw and click nothing yet.
void DrawViewsMiniView(HWND dialog, i16 item);
void DrawLegendPreview(HWND dialog, i16 item);
void DrawGeoOverview(HWND dialog);
void UpdateGeoOverviewFrame(HWND dialog, i32 flag);
void GeoOverviewClick(HWND dialog, POINT where);
void SetGeoCursor(HWND dialog);
void DrawGeoPicture(HWND dialog);
void GeoPictureClick(HWND dialog, POINT where);
void DrawGeoPalette(HWND dialog);
void GeoClick(HWND dialog, i16 item);

// The window procedure of every child and control class not yet built.
LRESULT CALLBACK StandInWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
