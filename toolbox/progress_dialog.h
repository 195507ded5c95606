// The progress dialog of long operations ("Please wait..." with a bar and
// Stop). For now it keeps only its state: texts, the percentage and the
// stop flag, which the Stop button sets; no window is shown yet.
#pragma once
#include <windows.h>

#include "toolbox/status.h"

// Opens the single progress dialog with a caption over the parent window.
void OpenProgressDialog(const char* caption, HWND parent);
// Mode 0 caption; 1 first line (clears the second, bar to 0); 2 second
// line; 3 second line with the bar reset to 0.
void SetProgressText(const char* text, i16 mode);
// The status callback of the record sort: SetProgressText mode 3.
void ShowProgressStatus(const char* text);
// The percent callback of the record filter and sort; nothing when the
// percentage is the one last drawn.
void SetProgressPercent(i16 percent);
// Lets the dialog run and draws the percent; 1 when the user pressed Stop
// (and confirmed it), else 0.
i32 PollProgressDialog(i16 alertTemplate, i16 percent);
// Closes the dialog and activates the window; nothing when none is open.
void CloseProgressDialog(HWND activate);
// 1 when Stop was pressed in the open dialog: long file operations without
// a poll of their own stop at their next step.
i32 ProgressStopRequested();
// What the Stop button (or Esc) in the open dialog does.
void PressProgressStop();

// State for callers that show it elsewhere and for tests.
i32 IsProgressDialogOpen();
i16 GetProgressPercent();
// Line 0 caption, 1 first line, 2 second line.
const char* GetProgressText(i16 line);
// How many times the bar was drawn since the dialog opened.
i32 CountProgressDraws();
