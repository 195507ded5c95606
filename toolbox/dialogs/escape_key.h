// Esc in the program's dialogs. The system turns Esc into the command of
// item 2 (IDCANCEL) with item 2's window as the control, which cannot be
// told from a click on item 2: in a dialog whose item 2 is "Yes", Esc
// would answer Yes. The program's dialogs therefore take the key itself,
// before the system's dialog handling sees it, and get kEscapeKeyMessage.
// F1 is taken the same way and gives kHelpKeyMessage: the dialog's own help.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

enum : UINT {
  kEscapeKeyMessage = WM_APP + 0x7F02,  // sent to a watched dialog when Esc is pressed in it
  kHelpKeyMessage = WM_APP + 0x7F03     // sent to a watched dialog when F1 is pressed in it
};

// Watches the dialog for Esc and F1 until EndEscapeWatch; nests.
void BeginEscapeWatch(HWND dialog);
void EndEscapeWatch(HWND dialog);
// Watches a dialog of the system's (the file dialogs) for F1 alone: the key
// gives kHelpKeyMessage to the target, the window whose code answers the
// dialog's Help button. Esc stays the system's. Ends at EndHelpKeyWatch.
void BeginHelpKeyWatch(HWND dialog, HWND target);
void EndHelpKeyWatch(HWND dialog);
