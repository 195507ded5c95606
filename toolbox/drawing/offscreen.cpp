#include "toolbox/drawing/offscreen.h"

#include <cstring>

#include "toolbox/drawing/dib.h"

namespace {

// On a screen 32 bits deep, a 32-bit DIB section: the pixels a compatible
// bitmap would hold, and bits the wide lines of a map can be painted into
// (wide_line_stencils.h). Any other depth keeps the compatible bitmap.
HBITMAP NewOffscreenBitmap(HDC windowDC, i32 width, i32 height) {
  if (GetDeviceCaps(windowDC, BITSPIXEL) * GetDeviceCaps(windowDC, PLANES) == 32) {
    void* bits = nullptr;
    if (HBITMAP dib = NewDIBSection32(windowDC, width, height, true, &bits)) return dib;
  }
  return CreateCompatibleBitmap(windowDC, width, height);
}

}  // namespace

i32 NewOffscreen(OffscreenRec* off, HWND window, Point topLeft, Point bottomRight) {
  std::memset(off, 0, sizeof *off);
  HDC windowDC = GetDC(window);
  HBITMAP bitmap = nullptr;
  if (windowDC) {
    bitmap = NewOffscreenBitmap(windowDC, bottomRight.h, bottomRight.v);
    ReleaseDC(window, windowDC);
  }
  if (!bitmap) return -1;
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  HDC mem = CreateCompatibleDC(display);
  if (display) DeleteDC(display);
  if (!mem) {
    DeleteObject(bitmap);
    return -1;
  }
  off->previousBitmap = static_cast<HBITMAP>(SelectObject(mem, bitmap));
  IntersectClipRect(mem, topLeft.h, topLeft.v, bottomRight.h, bottomRight.v);
  off->dc = mem;
  off->topLeft = topLeft;
  off->bottomRight = bottomRight;
  return 0;
}

void BeginOffscreenDrawing(OffscreenRec* off) { QDSetPort(off->dc); }

void EndOffscreenDrawing(OffscreenRec* /*off*/) { GdiFlush(); }

void CopyOffscreen(const OffscreenRec* off, GrafPtr target, Point srcTopLeft, Point srcBottomRight, Point dstTopLeft,
                   Point dstBottomRight) {
  if (!off->dc || !target) return;
  bool isWindow = IsWindowHandle(target) != 0;
  HDC dc = nullptr;
  if (isWindow) {
    dc = GetDC(static_cast<HWND>(target));
  } else if (IsDeviceContextHandle(target)) {
    dc = static_cast<HDC>(target);  // a destroyed window or a deleted DC is drawn into no more
  }
  if (!dc) return;
  Rect src, dst;
  QDSetRect(&src, srcTopLeft.h, srcTopLeft.v, srcBottomRight.h, srcBottomRight.v);
  QDSetRect(&dst, dstTopLeft.h, dstTopLeft.v, dstBottomRight.h, dstBottomRight.v);
  if (QDEqualRect(src, dst)) {
    BitBlt(dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, off->dc, src.left, src.top, SRCCOPY);
  } else {
    StretchBlt(dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, off->dc, src.left, src.top,
               src.right - src.left, src.bottom - src.top, SRCCOPY);
  }
  if (isWindow) ReleaseDC(static_cast<HWND>(target), dc);
}

void DisposeOffscreen(OffscreenRec* off) {
  if (!off->dc) return;
  // A surface still current would leave the port drawing into a dead DC.
  if (QDCurrentDC() == off->dc) QDSetPort(nullptr);
  HGDIOBJ bitmap = SelectObject(off->dc, off->previousBitmap);
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(off->dc);
  std::memset(off, 0, sizeof *off);
}
