// The program's run from its entry to its end: single instance, windows,
// start-up, a batch run or the interactive start and the message loop.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// WinMain's work; returns the process exit code.
int VeldranMain(HINSTANCE instance, const char* commandLine, int showCommand);
// Brings a running copy forward; 1 when there was one.
i32 BringRunningCopyForward();
