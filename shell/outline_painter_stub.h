// Until the drawing engine paints the map, the map area shows the outlines
// of the shown layers' polygons and polylines in the current view, in black
// on white: enough to see which map is open and where.
#pragma once
#include <windows.h>

void DrawMapOutlines(HDC dc, RECT mapArea);
