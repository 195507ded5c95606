// The main frame's window procedure: commands and keys to the dispatcher,
// clicks to the map tools, painting, resizing that keeps the scale, the
// 250 ms timer, partner wake-ups and the way out through the quit path.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

extern i32 InMenuLoop;
extern i32 AltKeyDown;
extern i32 InSizeMove;
extern i32 SizePending;
extern i32 PaintPending;
extern i32 InPaint;
extern i32 PaintDeferred;
// A child window (palette, bars, boxes) skipped its paint during a size-move.
extern i32 ChildPaintPending;
extern Rect LastMapRect;
extern COLORREF HighlightTextColor;
extern COLORREF HighlightColor;

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The message record the loop fills; clicks read their position from it.
void SetLoopMessageRecord(MSG* message);

// Called by a child that leaves its paint for the end of the size-move:
// the end then repaints every child, since a move alone brings no WM_SIZE
// and no paint of the main window that would do it.
void NoteSkippedChildPaint();

// 1 while one of the program's modal dialogs, an alert or the progress
// dialog is open: the timer then drains no partner message.
i32 IsProgramDialogOpen();
// Back to the start values (tests).
void ResetMainWindowState();
