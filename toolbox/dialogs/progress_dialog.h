// The progress dialog of long operations: the one modeless "Please wait..."
// dialog (template 2900) with a percentage bar and Stop. The operation
// polls it; a Stop, confirmed by the caller's alert, ends the operation.
#pragma once
#include <windows.h>

#include "resources/resource.h"
#include "toolbox/memory/status.h"

// Opens the single progress dialog over the parent with the caption; the
// current port is remembered and the dialog becomes current.
void OpenProgressDialog(const char* caption, HWND parent);
// Mode 0 caption; 1 first line (clears the second, bar to 0, repaints);
// 2 second line; 3 second line with the bar reset to 0 and a repaint.
void SetProgressText(const char* text, i16 mode);
// The status callback of the record sort: SetProgressText mode 3.
void ShowProgressStatus(const char* text);
// Draws the bar at the percent; nothing when it is the one last drawn.
void SetProgressPercent(i16 percent);
// Lets the dialog handle its messages and draws the percent; a pressed
// Stop is confirmed with the alert template (item 1 takes it back).
// 0 to go on, 1 to stop.
i32 PollProgressDialog(i16 alertTemplate, i16 percent);
// Restores the port, activates the window and destroys the dialog;
// nothing when none is open.
void CloseProgressDialog(HWND activate);
// 1 when Stop was pressed in the open dialog: long file operations without
// a poll of their own stop at their next step.
i32 ProgressStopRequested();
// What the Stop button (or Esc) in the open dialog does.
void PressProgressStop();

// State for callers that show it elsewhere and for tests.
i32 IsProgressDialogOpen();
HWND GetProgressDialogWindow();  // null when none is open or the template is missing
i16 GetProgressPercent();
// Line 0 caption, 1 first line, 2 second line.
const char* GetProgressText(i16 line);
// How many times the bar was drawn since the dialog opened.
i32 CountProgressDraws();
// How many polls reached the open dialog's window since the program started
// (each looks at the message queue and the window's state).
i32 CountProgressPolls();
// How many times the dialog's window was made since the program started.
i32 CountProgressDialogsMade();
// The bar's filled width for a bar of that width: halves round up.
i32 ProgressFillWidth(i32 width, i16 percent);
