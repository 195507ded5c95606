// The program's help window, the viewer behind InstallHelpViewer: a
// top-level window with the contents or the index on the left (a field to
// type a keyword above it) and one topic's title and text on the right.
// It reads the program's own help file; any other help file (a prepared
// map's metadata) goes to the system's viewer.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// A help viewer command on a help file: HELP_CONTEXT (a context number),
// HELP_KEY (a keyword; one that no topic has opens the index at it),
// HELP_PARTIALKEY (the index at the text), HELP_HELPONHELP, HELP_CONTENTS,
// HELP_FINDER and HELP_QUIT. 1 when a topic or the index is shown, 0 when
// the file is missing or the context has no topic.
i32 ShowProgramHelp(HWND owner, const char* helpFile, UINT command, ULONG_PTR data);

// The help window while it is open, else null.
HWND GetHelpWindow();

// A message of the program's message loop for the help window: its keys
// work as in a dialog (Tab, the underlined letters, Esc closes it) and the
// main window's accelerators leave it alone. 1 when the message was the
// help window's and has been handled, else 0.
i32 HandleHelpWindowMessage(MSG* message);
