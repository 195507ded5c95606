// What the toolbox needs of the application shell above it. The toolbox
// never includes the shell's headers: the shell installs these at start-up,
// and tests install their own.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// The main frame window: owner of message boxes, help and the toolbox's
// own dialogs. 0 until the shell has made it.
void SetMainWindow(HWND window);
HWND GetMainWindow();

// The message bar: a sink that shows (and remembers) one line of text, or
// repaints the remembered one for null.
typedef i32 (*MessageBarSink)(const char* text);
MessageBarSink InstallMessageBarSink(MessageBarSink sink);  // returns the one it replaces
MessageBarSink InstalledMessageBarSink();                   // the installed one, null for none
i32 ShowInMessageBar(const char* text);                     // hands the text to the sink; 0 when none is installed
