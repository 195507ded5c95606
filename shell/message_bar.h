// The message bar at the foot of the main window: the marked point and one
// line of text, the program's running commentary. SetMessageText is the
// only writer; the remembered text is what later repaints show.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// The remembered text and what it is.
extern char LastMessage[256];
extern i32 LastMessageIsObject;
extern i32 NextMessageTemp;
extern i32 NextMessageObject;

// The bar window, once the shell has made it; the drawing port learns it too.
void SetMessageBarWindow(HWND bar);
HWND GetMessageBarWindow();
// Shows a text (at most 255 characters) and remembers it, unless it was
// announced by "NEXTMESSAGETEMP" or begins with "Drawing"; the key
// "NEXTMESSAGEOBJECT" marks the next text as an object line. Null repaints
// the remembered text. 0.
i32 SetMessageText(const char* text);
const char* GetRememberedMessageText();  // the text later repaints show
// The bar's text alone in any DC: the area filled, the text 5 pixels in
// from the left, centred in height and cut at the area's edges.
void DrawMessageBar(HDC dc, RECT area, const char* text);
