// Windows in the words of the Toolbox: titles, moves and centring, the
// port's bounds, the conversion of points between screen and port, and
// the mouse button state.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#include "toolbox/memory/status.h"

#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/qd_geometry.h"

// The window title, at most 254 characters.
void GetWTitle(HWND window, char* out, size_t outSize);
// Sets the window title.
void SetWTitle(HWND window, const char* text);
// Moves the window's top-left corner to the screen point, keeping its size.
void MoveWindowTo(HWND window, i16 x, i16 y);
// Where a window of the given rect goes when centred over another rect and
// pushed back inside the screen.
POINT CenterRectOver(const RECT* window, const RECT* over, const RECT* screen);
// Centres the window over the other window and keeps it on the screen.
void CenterWindowOver(HWND window, HWND other);
// A window's client rect, or (0, 0, height, width) of a DC's full resolution.
Rect GetPortRect(GrafPtr port);
// The desktop window's rect.
Rect GetScreenRect();
// 0 for a maximised window; else 1 when any corner of the rect (window
// coordinates) lies off the screen.
i32 IsRectOffScreen(HWND window, Point topLeft, Point bottomRight);
// The active window.
HWND FrontWindow();
// Gives the window a client area of that size, keeping its position.
void SizeWindow(HWND window, i16 width, i16 height, i32 repaint);
// Screen to current-port window coordinates, and back.
void QDGlobalToLocal(Point* pt);
void QDLocalToGlobal(Point* pt);
// The mouse position in a port's local coordinates.
Point GetMouseInPort(GrafPtr port);
// The cursor position in the current port's coordinates.
void GetMouse(Point* pt);
// 1 while the primary mouse button is down.
i32 Button();
// The same as Button.
i32 StillDown();
// 1 while the secondary mouse button is down.
i32 SecondaryButtonDown();
