// Bitmap files for picture fixtures: the bytes of a 24-bit Windows bitmap
// file whose pixels a function gives.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

// pixel(x, y) gives each pixel's colour, y from the top.
template <typename Pixel>
std::vector<uint8_t> MakeBitmapFile(int w, int h, Pixel pixel) {
  int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> b(54 + stride * h, 0);
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, (uint32_t)b.size());
  put32(10, 54);
  put32(14, 40);
  put32(18, (uint32_t)w);
  put32(22, (uint32_t)h);
  b[26] = 1, b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &b[54 + y * stride + x * 3];
      COLORREF c = pixel(x, h - 1 - y);
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  return b;
}
