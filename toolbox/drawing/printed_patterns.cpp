#include "toolbox/drawing/printed_patterns.h"

#include <cstring>
#include <vector>

#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"

namespace {

// More dots than this are not worth a page; the caller's brush is then
// left to the driver.
constexpr i32 kMostRuns = 2 * 1024 * 1024;

bool PlainDeviceMapping(HDC dc) {
  POINT origin;
  if (GetMapMode(dc) != MM_TEXT) return false;
  if (!GetWindowOrgEx(dc, &origin) || origin.x || origin.y) return false;
  if (!GetViewportOrgEx(dc, &origin) || origin.x || origin.y) return false;
  return true;
}

// The page area the dots cover: its corner on the cell grid, its size in dots.
struct DotArea {
  i32 left = 0;
  i32 top = 0;
  i32 width = 0;
  i32 height = 0;
  i32 cell = 1;  // page pixels to a dot
};

// The rows' runs of dots of one colour (bit value) over the area, as page
// rectangles cell pixels to a dot; null when there are none or too many.
HRGN PatternDots(const uint8_t rows[8], i32 bit, const DotArea& area) {
  const i32 left = area.left, top = area.top, width = area.width, height = area.height, cell = area.cell;
  std::vector<RECT> runs;
  for (i32 y = 0; y < height; ++y) {
    i32 row = rows[(top / cell + y) % 8];
    for (i32 x = 0; x < width;) {
      if (((row >> (7 - (left / cell + x) % 8)) & 1) != bit) {
        ++x;
        continue;
      }
      i32 first = x;
      while (x < width && ((row >> (7 - (left / cell + x) % 8)) & 1) == bit) ++x;
      runs.push_back(RECT{left + first * cell, top + y * cell, left + x * cell, top + (y + 1) * cell});
      if ((i32)runs.size() > kMostRuns) return nullptr;
    }
  }
  if (runs.empty()) return nullptr;
  std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
  RGNDATA* rgn = reinterpret_cast<RGNDATA*>(data.data());
  rgn->rdh.dwSize = sizeof(RGNDATAHEADER);
  rgn->rdh.iType = RDH_RECTANGLES;
  rgn->rdh.nCount = (DWORD)runs.size();
  rgn->rdh.nRgnSize = (DWORD)(runs.size() * sizeof(RECT));
  rgn->rdh.rcBound = RECT{left, top, left + width * cell, top + height * cell};
  memcpy(rgn->Buffer, runs.data(), runs.size() * sizeof(RECT));
  return ExtCreateRegion(nullptr, (DWORD)data.size(), rgn);
}

// Paints the part of the shape under the pattern's dots of one colour, in
// the DC's pen mode as the brush would have been.
void PaintDots(HDC dc, HRGN shape, HRGN dots, u32 colour) {
  if (!dots) return;
  CombineRgn(dots, dots, shape, RGN_AND);
  HBRUSH brush = CreateSolidBrush(colour);
  if (brush) {
    HGDIOBJ old = SelectObject(dc, brush);
    PaintRgn(dc, dots);
    SelectObject(dc, old);
    DeleteObject(brush);
  }
  DeleteObject(dots);
}

}  // namespace

i32 PaintPrintedPattern(HDC dc, HRGN region) {
  PortRecord* p = QDCurrentPortRecord();
  if (!IsPrinting || !dc || !region || p->pattern == 1 || !PlainDeviceMapping(dc)) return 0;
  uint8_t rows[8];
  if (!GetPatternRows(p->pattern, 1, rows)) return 0;
  RECT box, clip;
  if (GetRgnBox(region, &box) == NULLREGION) return 1;
  if (GetClipBox(dc, &clip) != ERROR && !IntersectRect(&box, &box, &clip)) return 1;
  // One pattern dot covers as much of the page as a screen pixel does.
  i32 screen = GetScreenDPI() > 0 ? GetScreenDPI() : 96;
  i32 cell = (GetDeviceCaps(dc, LOGPIXELSX) + screen / 2) / screen;
  if (cell < 1) cell = 1;
  i32 left = box.left / cell * cell, top = box.top / cell * cell;
  i32 width = (box.right - left + cell - 1) / cell, height = (box.bottom - top + cell - 1) / cell;
  if (width <= 0 || height <= 0) return 1;
  // A 0 bit is the foreground. The background dots are painted only in
  // copy mode: masked and merged fills leave what lies beneath them, as
  // on the screen.
  DotArea area;
  area.left = left;
  area.top = top;
  area.width = width;
  area.height = height;
  area.cell = cell;
  HRGN fore = PatternDots(rows, 0, area);
  i32 rop = GetROP2(dc);
  HRGN back = rop == R2_COPYPEN ? PatternDots(rows, 1, area) : nullptr;
  PaintDots(dc, region, back, GetBkColor(dc));
  PaintDots(dc, region, fore, p->foreColor);
  return 1;
}
