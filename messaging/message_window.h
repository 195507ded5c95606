// The hidden message window each registration gets in its own process:
// its 2-second timer prunes ended programs and wakes waiting receivers,
// and its window procedure answers the 16-bit counterpart.
#pragma once

#include <windows.h>

constexpr UINT_PTR kMessageTimerId = 1;
constexpr UINT kMessageTimerPeriod = 2000;

// Registers the class "OSKE_32" (once per process) and makes a hidden
// window. Returns it, or 0.
HWND CreateMessageWindow(HINSTANCE instance);
LRESULT CALLBACK MessageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The housekeeping of one timer tick: nothing while any process is busy in
// the library.
void RunTimerStep();
