// The window procedures of the info bar (InfoClass) and the message bar
// (MessageClass), and the point line that mouse tools update while they track.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"

LRESULT CALLBACK InfoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MessageWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Writes the info bar's point line: a mouse position in the map, or the
// focus point without one.
void DrawInfoPoint(const Point* where);
