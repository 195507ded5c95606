// The greeting: the about box of one "Splash" control that paints bitmap
// 128 and the sixteen lines of strings 128-143.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

constexpr char kGreetTemplate[] = "Greet";
constexpr i16 kGreetScriptNumber = 128;  // the number scripts answer the greeting by
constexpr i16 kGreetingStrings = 128;    // its lines are strings kGreetingStrings + 0..15

// Runs the greeting owned by the main window, then asks for a full redraw; 0.
i32 GreetDialog();
INT_PTR CALLBACK GreetDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SplashWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Where the Splash control draws, for its client rectangle: the picture's
// top-left corner, and the start of line i's baseline (0-15).
POINT GreetingPictureOrigin(RECT client);
POINT GreetingLineOrigin(RECT client, int line);
// The lines' font; the caller deletes it.
HFONT CreateGreetingFont();
