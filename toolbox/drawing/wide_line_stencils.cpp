#include "toolbox/drawing/wide_line_stencils.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolbox/drawing/dib.h"

namespace {

// Offsets learned: up to this many pixels each way. A map's outlines at
// the scales that draw many of them are mostly of lines this short; a
// longer line goes to the device, whose cost then is worth its pixels.
const i32 kReach = 12;
const i32 kSide = 2 * kReach + 1;
// Each learned line is drawn in a square of its own, its start in the
// middle, with room for the pen's round ends.
const i32 kCell = 2 * kReach + 16;
const i32 kWidest = 4;

struct StencilPixel {
  int8_t h, v;
};

// The pixels' extent about a line's start, so that a line wholly inside the
// clip is painted without a test per pixel.
struct StencilBox {
  int8_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom inclusive
};

struct WidthStencils {
  bool learned = false;
  bool usable = false;
  std::vector<StencilPixel> pixels;  // every offset's pixels, one after another
  std::vector<i32> first;            // offset k's pixels: first[k] .. first[k + 1]
  std::vector<StencilBox> boxes;     // offset k's extent
  // Each pixel's distance in bytes from the line's start in a bitmap of
  // linearRowBytes to a row, made again when a bitmap of another row length comes.
  std::vector<i32> linear;
  i32 linearRowBytes = 0;
};

void FindBoxes(WidthStencils* w) {
  w->boxes.assign((size_t)kSide * kSide, StencilBox{});
  for (size_t k = 0; k + 1 < w->first.size(); ++k) {
    StencilBox& b = w->boxes[k];
    for (i32 n = w->first[k]; n < w->first[k + 1]; ++n) {
      const StencilPixel& p = w->pixels[(size_t)n];
      bool firstPixel = n == w->first[k];
      if (firstPixel || p.h < b.left) b.left = p.h;
      if (firstPixel || p.h > b.right) b.right = p.h;
      if (firstPixel || p.v < b.top) b.top = p.v;
      if (firstPixel || p.v > b.bottom) b.bottom = p.v;
    }
  }
}

struct StencilsRec {
  i32 on = 1;
  WidthStencils widths[kWidest + 1];
  // The last bitmap whose row order was found, and that order.
  HGDIOBJ bitmap = nullptr;
  void* bits = nullptr;
  i32 topDown = -1;
};

StencilsRec gStencils;

i32 OffsetIndex(i32 dh, i32 dv) { return (dv + kReach) * kSide + (dh + kReach); }

// Runs whose joins turn every way, sharp and shallow, with segments short
// and as long as the stencils reach, each drawn from its own start.
const i32 kTrialRuns = 3;
const i32 kTrialPoints = 9;
const POINT kTrialRun[kTrialRuns][kTrialPoints] = {
    {{0, 0}, {7, 3}, {2, 9}, {12, 10}, {11, -2}, {-1, 4}, {-12, -8}, {0, -12}, {1, 0}},
    {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {3, 4}, {12, 5}, {0, 6}, {11, 7}, {-1, 8}},
    {{0, 0}, {-12, 12}, {0, 12}, {-11, 0}, {-5, -1}, {-4, -10}, {6, -12}, {-6, -12}, {0, -5}},
};

// The stencils hold only if the device paints a run as the union of its
// lines drawn one by one: true of the region-built wide lines they were
// learned from here, but a device that joins lines another way than it
// ends them would paint other pixels at the joins. So the learned pixels
// are tried against the device's own runs before they are trusted.
bool RunsPaintTheirLines(HDC dc, u32* bits, i32 side, const WidthStencils& w) {
  std::memset(bits, 0xFF, (size_t)side * side * 4);
  for (i32 r = 0; r < kTrialRuns; ++r) {
    i32 h = side / 4 + r * (side / 4), v = side / 2;
    MoveToEx(dc, h + kTrialRun[r][0].x, v + kTrialRun[r][0].y, nullptr);
    POINT to[kTrialPoints - 1];
    for (i32 i = 1; i < kTrialPoints; ++i) to[i - 1] = POINT{h + kTrialRun[r][i].x, v + kTrialRun[r][i].y};
    PolylineTo(dc, to, kTrialPoints - 1);
  }
  GdiFlush();
  std::vector<u32> device(bits, bits + (size_t)side * side);
  std::memset(bits, 0xFF, (size_t)side * side * 4);
  for (i32 r = 0; r < kTrialRuns; ++r) {
    i32 h = side / 4 + r * (side / 4), v = side / 2;
    for (i32 i = 1; i < kTrialPoints; ++i) {
      i32 fromH = h + kTrialRun[r][i - 1].x, fromV = v + kTrialRun[r][i - 1].y;
      i32 k = OffsetIndex(kTrialRun[r][i].x - kTrialRun[r][i - 1].x, kTrialRun[r][i].y - kTrialRun[r][i - 1].y);
      for (i32 n = w.first[(size_t)k]; n < w.first[(size_t)k + 1]; ++n) {
        const StencilPixel& p = w.pixels[(size_t)n];
        bits[(size_t)(fromV + p.v) * side + (fromH + p.h)] = 0;
      }
    }
  }
  for (size_t i = 0; i < device.size(); ++i)
    if ((device[i] & 0xFFFFFF) != (bits[i] & 0xFFFFFF)) return false;
  return true;
}

// Draws a line of every offset with the device, each in its own square of
// a scratch bitmap, and keeps the pixels it painted about the line's start.
void Learn(i32 penWidth, WidthStencils* w) {
  w->learned = true;
  const i32 side = kSide * kCell;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  void* scratch = nullptr;
  HBITMAP bitmap = NewDIBSection32(dc, side, side, true, &scratch);
  u32* bits = static_cast<u32*>(scratch);
  HPEN pen = CreatePen(PS_SOLID, penWidth, RGB(0, 0, 0));
  if (bitmap && pen && bits) {
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    SetROP2(dc, R2_COPYPEN);
    std::memset(bits, 0xFF, (size_t)side * side * 4);
    for (i32 dv = -kReach; dv <= kReach; ++dv) {
      for (i32 dh = -kReach; dh <= kReach; ++dh) {
        i32 h = (dh + kReach) * kCell + kCell / 2, v = (dv + kReach) * kCell + kCell / 2;
        POINT to = {h + dh, v + dv};
        MoveToEx(dc, h, v, nullptr);
        PolylineTo(dc, &to, 1);
      }
    }
    GdiFlush();
    bool fits = true;
    w->first.assign((size_t)kSide * kSide + 1, 0);
    for (i32 dv = -kReach; dv <= kReach && fits; ++dv) {
      for (i32 dh = -kReach; dh <= kReach && fits; ++dh) {
        i32 left = (dh + kReach) * kCell, top = (dv + kReach) * kCell;
        i32 h = left + kCell / 2, v = top + kCell / 2;
        w->first[(size_t)OffsetIndex(dh, dv)] = (i32)w->pixels.size();
        for (i32 y = top; y < top + kCell; ++y) {
          for (i32 x = left; x < left + kCell; ++x) {
            if ((bits[(size_t)y * side + x] & 0xFFFFFF) == 0xFFFFFF) continue;
            // A pixel on the square's edge: the line reached beyond its room.
            if (x == left || y == top || x == left + kCell - 1 || y == top + kCell - 1) fits = false;
            w->pixels.push_back(StencilPixel{(int8_t)(x - h), (int8_t)(y - v)});
          }
        }
      }
    }
    w->first[(size_t)kSide * kSide] = (i32)w->pixels.size();
    FindBoxes(w);
    w->usable = fits && RunsPaintTheirLines(dc, bits, side, *w);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBitmap);
  }
  if (pen) DeleteObject(pen);
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(dc);
  if (!w->usable) {
    w->pixels.clear();
    w->first.clear();
    w->boxes.clear();
  }
}

// The pixel value of a colour in a 32-bit DIB of no bit fields.
u32 DibPixel(u32 colour) { return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF); }

// Only modes that paint a pixel twice as once: lines of a run overlap at
// their ends.
bool PenModeMasks(i32 rop, u32 pixel, u32* andMask, u32* xorMask) {
  switch (rop) {
    case R2_COPYPEN:
      *andMask = 0;
      *xorMask = pixel;
      return true;
    case R2_MASKPEN:
      *andMask = pixel;
      *xorMask = 0;
      return true;
    case R2_MERGEPEN:
      *andMask = ~pixel;
      *xorMask = pixel;
      return true;
    default: return false;
  }
}

// 1 when row 0 of the bits is the bitmap's top row, 0 when it is the bottom
// one, -1 when that cannot be told. The DIB section's header does not say
// (its height is given positive either way), so a pixel inside the clip is
// set through the device and looked for in the bits, then put back.
i32 FindRowOrder(HDC dc, const DIBSECTION& ds, const RECT& clip) {
  i32 height = ds.dsBm.bmHeight, y = clip.top, x = clip.left;
  if (clip.left >= clip.right || clip.top >= clip.bottom || y < 0 || x < 0 || y >= height) return -1;
  auto* bits = static_cast<uint8_t*>(ds.dsBm.bmBits);
  u32* asTop = reinterpret_cast<u32*>(bits + (size_t)y * ds.dsBm.bmWidthBytes) + x;
  u32* asBottom = reinterpret_cast<u32*>(bits + (size_t)(height - 1 - y) * ds.dsBm.bmWidthBytes) + x;
  if (asTop == asBottom) return -1;
  GdiFlush();
  u32 savedTop = *asTop, savedBottom = *asBottom;
  u32 marker = (savedTop ^ 0x010101) & 0xFFFFFF;
  if (marker == (savedBottom & 0xFFFFFF)) marker ^= 0x020000;
  // The device mixes the marker with the pixel by the DC's pen mode.
  i32 rop = SetROP2(dc, R2_COPYPEN);
  SetPixelV(dc, x, y, RGB((marker >> 16) & 0xFF, (marker >> 8) & 0xFF, marker & 0xFF));
  if (rop) SetROP2(dc, rop);
  GdiFlush();
  i32 order = (*asTop & 0xFFFFFF) == marker ? 1 : (*asBottom & 0xFFFFFF) == marker ? 0 : -1;
  *asTop = savedTop;
  *asBottom = savedBottom;
  return order;
}

}  // namespace

const i32& WideLineStencils = gStencils.on;

void SetWideLineStencils(i32 on) { gStencils.on = on; }

bool FindPaintTarget(HDC dc, u32 colour, i32 rop, StencilTarget* t) {
  if (!dc) return false;
  if (GetMapMode(dc) != MM_TEXT || GetGraphicsMode(dc) != GM_COMPATIBLE) return false;
  POINT viewport, window;
  if (!GetViewportOrgEx(dc, &viewport) || !GetWindowOrgEx(dc, &window)) return false;
  if (viewport.x || viewport.y || window.x || window.y) return false;
  u32 andMask, xorMask;
  if (!PenModeMasks(rop, DibPixel(colour), &andMask, &xorMask)) return false;
  HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
  DIBSECTION ds;
  if (!bitmap || GetObject(bitmap, sizeof ds, &ds) != (int)sizeof ds) return false;
  if (!ds.dsBm.bmBits || ds.dsBm.bmBitsPixel != 32 || ds.dsBmih.biCompression != BI_RGB) return false;
  RECT box;
  if (GetClipBox(dc, &box) != SIMPLEREGION) return false;
  i32 height = ds.dsBm.bmHeight;
  RECT clip;
  clip.left = box.left > 0 ? box.left : 0;
  clip.top = box.top > 0 ? box.top : 0;
  clip.right = box.right < ds.dsBm.bmWidth ? box.right : ds.dsBm.bmWidth;
  clip.bottom = box.bottom < height ? box.bottom : height;
  if (gStencils.bitmap != bitmap || gStencils.bits != ds.dsBm.bmBits) {
    gStencils.topDown = FindRowOrder(dc, ds, clip);
    gStencils.bitmap = bitmap;
    gStencils.bits = ds.dsBm.bmBits;
  }
  if (gStencils.topDown < 0) return false;
  t->width = ds.dsBm.bmWidth;
  t->height = height;
  t->rowBytes = ds.dsBm.bmWidthBytes;
  t->bits = static_cast<uint8_t*>(ds.dsBm.bmBits);
  if (!gStencils.topDown) {
    // Bottom-up: the top row is the last one in memory.
    t->bits += (size_t)(height - 1) * ds.dsBm.bmWidthBytes;
    t->rowBytes = -t->rowBytes;
  }
  t->clip = clip;
  t->andMask = andMask;
  t->xorMask = xorMask;
  // What the device has queued must be in the bits before they are touched.
  GdiFlush();
  return true;
}

bool BeginStencilLines(HDC dc, u32 colour, i32 penWidth, StencilTarget* t) {
  if (!gStencils.on || penWidth < 1 || penWidth > kWidest || !dc) return false;
  if (!FindPaintTarget(dc, colour, GetROP2(dc), t)) return false;
  WidthStencils& w = gStencils.widths[penWidth];
  if (!w.learned) Learn(penWidth, &w);
  if (!w.usable) return false;
  t->penWidth = penWidth;
  return true;
}

bool PaintStencilLine(const StencilTarget& t, Point a, Point b) {
  i32 dh = b.h - a.h, dv = b.v - a.v;
  if (dh < -kReach || dh > kReach || dv < -kReach || dv > kReach) return false;
  WidthStencils& w = gStencils.widths[t.penWidth];
  i32 k = OffsetIndex(dh, dv);
  const StencilPixel* p = w.pixels.data() + w.first[(size_t)k];
  const StencilPixel* end = w.pixels.data() + w.first[(size_t)k + 1];
  const StencilBox& box = w.boxes[(size_t)k];
  if (a.h + box.left >= t.clip.left && a.h + box.right < t.clip.right && a.v + box.top >= t.clip.top &&
      a.v + box.bottom < t.clip.bottom) {
    if (w.linearRowBytes != t.rowBytes || w.linear.size() != w.pixels.size()) {
      w.linear.resize(w.pixels.size());
      for (size_t n = 0; n < w.pixels.size(); ++n) w.linear[n] = w.pixels[n].v * t.rowBytes + w.pixels[n].h * 4;
      w.linearRowBytes = t.rowBytes;
    }
    uint8_t* start = t.bits + (ptrdiff_t)a.v * t.rowBytes + (ptrdiff_t)a.h * 4;
    const i32* at = w.linear.data() + w.first[(size_t)k];
    const i32* last = w.linear.data() + w.first[(size_t)k + 1];
    if (t.andMask == 0) {
      // A copying pen: the pixel is written without being read.
      for (; at < last; ++at) *reinterpret_cast<u32*>(start + *at) = t.xorMask;
    } else {
      for (; at < last; ++at) {
        u32* pixel = reinterpret_cast<u32*>(start + *at);
        *pixel = (*pixel & t.andMask) ^ t.xorMask;
      }
    }
    return true;
  }
  for (; p < end; ++p) {
    i32 x = a.h + p->h, y = a.v + p->v;
    if (x < t.clip.left || x >= t.clip.right || y < t.clip.top || y >= t.clip.bottom) continue;
    u32* pixel = reinterpret_cast<u32*>(t.bits + (ptrdiff_t)y * t.rowBytes) + x;
    *pixel = (*pixel & t.andMask) ^ t.xorMask;
  }
  return true;
}
