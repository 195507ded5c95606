// The 1024 x 768 (or any size) 32-bit image a drawing benchmark draws into:
// a DIB section selected in a memory DC that is made the current port.
#pragma once

#include <windows.h>

#include "toolbox/drawing/drawing_port.h"

struct BenchImage {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;  // top row first, 4 bytes a pixel
};

inline BenchImage MakeBenchImage(int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  BenchImage image;
  image.dc = CreateCompatibleDC(nullptr);
  image.bitmap = CreateDIBSection(image.dc, &info, DIB_RGB_COLORS, &image.bits, nullptr, 0);
  SelectObject(image.dc, image.bitmap);
  QDSetPort(image.dc);
  return image;
}

inline void FreeBenchImage(BenchImage* image) {
  DeleteDC(image->dc);
  DeleteObject(image->bitmap);
  *image = BenchImage();
}
