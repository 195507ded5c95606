// The message bar at the foot of the main window: one line of text,
// remembered for later repaints.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// The bar window, once the shell has made it; the drawing port learns it too.
void SetMessageBarWindow(HWND bar);
HWND GetMessageBarWindow();
i32 SetMessageText(const char* text);    // paints the text and remembers it; null repaints the remembered one; 0
const char* GetRememberedMessageText();  // the text later repaints show
// The bar's look in any DC: the area white, the text 5 pixels in from the
// left, centred in height and cut at the area's edges.
void DrawMessageBar(HDC dc, RECT area, const char* text);
