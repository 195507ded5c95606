// The map window's painting: the title naming the map in view, the copy of
// a current map image or a new drawing, the draw-time readout, the copy
// used during a size-move, and the common request to redraw everything.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// Serves a WM_PAINT of the main window.
void PaintMainWindow();
// Draws the map window (the title, then the image or a new drawing); any
// other window is left alone.
void DrawMapWindow(HWND window);
// The title for the maps in view: "VELDRAN - name" for exactly one.
void GetMapWindowTitle(char* out, i32 outSize);
// During a size-move: copies the last map image into the paint.
void PaintFromOffscreen(HDC dc);
// A full redraw; flag bits leave boxes alone: 2 Reference View, 4 Legend,
// 8 Scale Bar, 16 Time Stamp.
void InvalMapAndBoxes(i32 flags);
