// The main frame's window procedure: commands and keys to the dispatcher,
// clicks to the map tools, painting, resizing that keeps the scale, the
// 250 ms timer, partner wake-ups and the way out through the quit path.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// The main window's flags. Its window procedure in main_window.cpp keeps
// them; everyone else reads them here and changes none but through the
// functions below.
struct MainWindowFlags {
  i32 inMenuLoop;
  i32 altKeyDown;
  i32 inSizeMove;
  i32 sizePending;
  i32 paintPending;
  i32 inPaint;
  i32 paintDeferred;      // a paint was skipped while quitting: the next focus repaints
  i32 childPaintPending;  // a child window (palette, bars, boxes) skipped its paint during a size-move
  Rect lastMapRect;
  COLORREF highlightTextColor;
  COLORREF highlightColor;
};

extern const MainWindowFlags& gMainWindowFlags;

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The message record the loop fills; clicks read their position from it.
void SetLoopMessageRecord(MSG* message);

// Called by the paint that the quit path skips: the next focus repaints.
void DeferMainWindowPaint();

// Called by a child that leaves its paint for the end of the size-move:
// the end then repaints every child, since a move alone brings no WM_SIZE
// and no paint of the main window that would do it.
void NoteSkippedChildPaint();

// 1 while one of the program's modal dialogs, an alert or the progress
// dialog is open: the timer then drains no partner message.
i32 IsProgramDialogOpen();
// Back to the start values (tests).
void ResetMainWindowState();
