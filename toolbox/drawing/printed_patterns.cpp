#include "toolbox/drawing/printed_patterns.h"

#include <vector>

#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"

namespace {

// A picture larger than this is not worth a page; the caller's brush is
// then left to the driver.
constexpr i32 kMostPicturePixels = 16 * 1024 * 1024;

// The raster operation that does to the page what the pen mode does to a
// brush: the hatched fills mask (their gaps leave what lies beneath).
DWORD PictureOperation(HDC dc) {
  switch (GetROP2(dc)) {
    case R2_MASKPEN: return SRCAND;
    case R2_MERGEPEN: return SRCPAINT;
    default: return SRCCOPY;
  }
}

bool PlainDeviceMapping(HDC dc) {
  POINT origin;
  if (GetMapMode(dc) != MM_TEXT) return false;
  if (!GetWindowOrgEx(dc, &origin) || origin.x || origin.y) return false;
  if (!GetViewportOrgEx(dc, &origin) || origin.x || origin.y) return false;
  return true;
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
  if ((i64)width * height > kMostPicturePixels) return 0;

  u32 fore = p->foreColor, back = GetBkColor(dc);
  i32 stride = (width * 3 + 3) & ~3;
  std::vector<uint8_t> bits((size_t)stride * height);
  for (i32 y = 0; y < height; ++y) {
    // Bottom-up rows; the pattern stays put on the page as the brush does.
    uint8_t* row = &bits[(size_t)(height - 1 - y) * stride];
    i32 patternRow = rows[(top / cell + y) % 8];
    for (i32 x = 0; x < width; ++x) {
      i32 bit = (patternRow >> (7 - (left / cell + x) % 8)) & 1;
      u32 c = bit ? back : fore;  // a 0 bit is the foreground
      row[x * 3] = GetBValue(c);
      row[x * 3 + 1] = GetGValue(c);
      row[x * 3 + 2] = GetRValue(c);
    }
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;

  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  i32 hadClip = saved ? GetClipRgn(dc, saved) : -1;
  if (hadClip < 0) {
    if (saved) DeleteObject(saved);
    return 0;
  }
  ExtSelectClipRgn(dc, region, RGN_AND);
  StretchDIBits(dc, left, top, width * cell, height * cell, 0, 0, width, height, bits.data(), &info, DIB_RGB_COLORS,
                PictureOperation(dc));
  SelectClipRgn(dc, hadClip == 1 ? saved : nullptr);
  DeleteObject(saved);
  return 1;
}
