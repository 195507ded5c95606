// The four floating box windows (Reference View, Legend, Scale Bar, Time
// Stamp): their procedures, and dragging a box over the map.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

HWND GetRefViewWindow();
HWND GetLegendWindow();
HWND GetScaleBarWindow();
HWND GetTimeStampWindow();

typedef Rect (*BoxRectProc)(Rect mapRect);
// Drags the gray outline of the box from start (main window coordinates)
// until the button is released; a real move stores the new position and
// moves the window there, keeping its size.
void DragBox(Point start, HWND box, Rect boxRect, Point* position, BoxRectProc rectProc);

LRESULT CALLBACK ViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LegendWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ScaleWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DateWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
