#include "render/tag_squares.h"

#include <cstdlib>
#include <unordered_map>

#include "toolbox/drawing/draw_shapes.h"

namespace {

// Handles are 8 pixels on a side, so two whose centres differ by less than
// that along both axes overlap.
const i32 kTagSide = 8;

// The drawn handles by 8 x 8 cell of the screen. Drawn handles never
// overlap, so no two share a cell, and a new one can only overlap handles
// in its own cell and the eight round it.
std::unordered_map<u32, Point>& DrawnTags() {
  static std::unordered_map<u32, Point> drawn;
  return drawn;
}

i32 CellOf(i32 coordinate) { return (coordinate + 32768) / kTagSide; }

u32 CellKey(i32 cellH, i32 cellV) { return ((u32)cellH << 16) | (u32)(cellV & 0xFFFF); }

bool Overlaps(Point a, Point b) { return std::abs(a.h - b.h) < kTagSide && std::abs(a.v - b.v) < kTagSide; }

bool OverlapsDrawnTag(Point p) {
  const std::unordered_map<u32, Point>& drawn = DrawnTags();
  i32 ch = CellOf(p.h), cv = CellOf(p.v);
  for (i32 dh = -1; dh <= 1; ++dh) {
    for (i32 dv = -1; dv <= 1; ++dv) {
      auto it = drawn.find(CellKey(ch + dh, cv + dv));
      if (it != drawn.end() && Overlaps(it->second, p)) return true;
    }
  }
  return false;
}

}  // namespace

void BeginObjectTags() { DrawnTags().clear(); }

i32 DrawTagSquare(Point p) {
  if (OverlapsDrawnTag(p)) return 0;
  DrawnTags()[CellKey(CellOf(p.h), CellOf(p.v))] = p;
  Rect r;
  QDSetRect(&r, (i16)(p.h - 3), (i16)(p.v - 3), (i16)(p.h + 5), (i16)(p.v + 5));
  QDPaintRect(&r);
  return 1;
}
