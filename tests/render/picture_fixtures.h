// Picture files for the drawing tests, written into a folder: a solid BMP
// and metafiles that paint their whole frame with one colour, plain (with
// its own window extent) or behind the placeable header.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/store_fixture.h"
#include "toolbox/drawing/picture_file.h"

// A 24-bit BMP of w x h pixels of one colour.
inline std::vector<uint8_t> SolidBmpBytes(int w, int h, COLORREF c) {
  int row = (w * 3 + 3) & ~3;
  std::vector<uint8_t> b(54 + (size_t)row * h, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, (uint32_t)b.size());
  put32(10, 54);
  put32(14, 40);
  put32(18, (uint32_t)w);
  put32(22, (uint32_t)h);
  b[26] = 1;
  b[28] = 24;
  put32(34, (uint32_t)(row * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t at = 54 + (size_t)y * row + (size_t)x * 3;
      b[at] = GetBValue(c);
      b[at + 1] = GetGValue(c);
      b[at + 2] = GetRValue(c);
    }
  return b;
}

// A metafile file that fills (0, 0)-(100, 100) with the colour: plain with
// its own 100 x 100 window, or behind a placeable header of those bounds
// and no window records of its own.
inline void WriteFilledMetaFile(const std::string& path, COLORREF c, bool placeable) {
  HDC dc = CreateMetaFileA(path.c_str());
  if (!placeable) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 100, 100, nullptr);
  }
  HBRUSH brush = CreateSolidBrush(c);
  HGDIOBJ old = SelectObject(dc, brush);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 0, 0, 101, 101);
  SelectObject(dc, old);
  DeleteObject(brush);
  DeleteMetaFile(CloseMetaFile(dc));
  if (!placeable) return;
  Point tl = {0, 0}, br = {100, 100};
  MakePlaceableMetaFile(path.c_str(), tl, br);
}
