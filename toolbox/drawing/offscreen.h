// Offscreen drawing surfaces: a memory DC with a bitmap compatible with a
// window's display, made the current port while the map is drawn into it
// and then copied or stretched into a window or printer DC.
#pragma once
#include <windows.h>
#include <cstdint>

#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

struct OffscreenRec {
  HDC dc;                  // memory DC compatible with the display
  HBITMAP previousBitmap;  // the memory DC's bitmap before the surface's; put back at disposal
  Point topLeft;           // clip rect of the surface
  Point bottomRight;       // also the bitmap's size: bottomRight.h wide, bottomRight.v high
};

// Makes a surface of bottomRight.h x bottomRight.v pixels clipped to the
// rect between the corners; 0 when made, -1 when the bitmap cannot be made.
i32 NewOffscreen(OffscreenRec* off, HWND window, Point topLeft, Point bottomRight);
// Makes the surface's DC the current port (set up with the defaults).
void BeginOffscreenDrawing(OffscreenRec* off);
// Ends drawing into the surface; the caller makes its previous port current.
void EndOffscreenDrawing(OffscreenRec* off);
// Copies the source rect of the surface onto the destination rect of a
// window or DC: a block copy when the rects are equal, else stretched.
void CopyOffscreen(const OffscreenRec* off, GrafPtr target, Point srcTopLeft, Point srcBottomRight, Point dstTopLeft,
                   Point dstBottomRight);
// Puts the previous bitmap back and deletes the surface's bitmap and DC.
void DisposeOffscreen(OffscreenRec* off);
