// Least forms of the shell's own later pieces (menu dispatch, idle step,
// map painting, owner-drawn items, floating boxes, bars, tool palette, map
// clicks, the views dialogs). Each does the least its callers here need;
// each is replaced where its piece is built.
#pragma once
#include <windows.h>

#include "render/boxes/box_rects.h"  // GetLegendRect, GetScaleBarRect, GetTimeStampRect
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/glue/event_record.h"
#include "toolbox/memory/status.h"

i32 HandleMenuCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void RunIdleTasks();
void PaintMainWindow();
void PaintFromOffscreen(HDC dc);
void InvalMapAndBoxes(i32 flags);
void ReadColorsFile();
void MakeMenusOwnerDrawn();
LRESULT MeasureOwnerDrawnItem(WPARAM wParam, LPARAM lParam);
LRESULT DrawOwnerDrawnItem(WPARAM wParam, LPARAM lParam);
Rect GetRefViewRect(Rect mapRect);
void UpdateBoxMenus();
void ShowToolHelp(Point where);
void HandleMapClick(EventRecord* event);
i16 GoToViewDialog(i16 atStart);  // 3 when cancelled

// The window procedure of every child and control class not yet built, and
// the message bar's, which repaints the remembered text.
LRESULT CALLBACK StandInWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MessageBarStandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
