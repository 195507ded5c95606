// The message bar at the foot of the main window: the marked point and one
// line of text, the program's running commentary. SetMessageText is the
// only writer; the remembered text is what later repaints show.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// The bar window, once the shell has made it; the drawing port learns it too.
void SetMessageBarWindow(HWND bar);
HWND GetMessageBarWindow();
// Shows a text (at most 255 characters) and remembers it, unless it was
// announced by "NEXTMESSAGETEMP" or begins with "Drawing"; the key
// "NEXTMESSAGEOBJECT" marks the next text as an object line. Null repaints
// the remembered text. 0.
i32 SetMessageText(const char* text);
// The remembered text, the one later repaints show.
const char* LastMessageText();
// 1 when the remembered text was announced as an object line.
i32 IsLastMessageObjectLine();
// Empties the remembered text and drops its object mark; nothing is drawn
// (tests start each case from an empty line).
void ForgetLastMessage();
// The bar's text alone in any DC: the area filled, the text 5 pixels in
// from the left, centred in height and cut at the area's edges.
void DrawMessageBar(HDC dc, RECT area, const char* text);
