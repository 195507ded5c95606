#include "geometry/polygon_list_sides.h"

#include <math.h>

#include "geometry/exact_sign.h"

namespace {

// The grid of boxes holds at most this many entries per polygon (plus a
// base): a grid too fine for large boxes is made coarser.
const i64 kCellsPerPolygon = 16;
const i64 kCellsBase = 1 << 16;

i32 MinOf(i32 a, i32 b) { return a < b ? a : b; }
i32 MaxOf(i32 a, i32 b) { return a < b ? b : a; }

}  // namespace

bool PolygonSides::IndexBoxes() {
  const i32 n = pieces->count;
  if (!byX.Reserve(n) || !byY.Reserve(n)) return false;
  byX.count = byY.count = n;
  const PolygonSpan* g = polygons->Items();
  const i32 count = polygons->count;
  WRect all = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  i32 used = 0;
  for (i32 k = 0; k < count; k++) {
    if (g[k].first < 0) continue;
    used++;
    all.xMin = MinOf(all.xMin, g[k].box.xMin), all.yMin = MinOf(all.yMin, g[k].box.yMin);
    all.xMax = MaxOf(all.xMax, g[k].box.xMax), all.yMax = MaxOf(all.yMax, g[k].box.yMax);
  }
  if (used == 0) return true;
  gridX = all.xMin, gridY = all.yMin;
  i32 side = MaxOf(1, (i32)sqrt((double)used));
  i64 entries = 0;
  for (;;) {
    columns = rows = side;
    cellW = ((i64)all.xMax - all.xMin) / columns + 1;
    cellH = ((i64)all.yMax - all.yMin) / rows + 1;
    entries = 0;
    for (i32 k = 0; k < count; k++) {
      if (g[k].first < 0) continue;
      i64 c0 = (g[k].box.xMin - gridX) / cellW, c1 = (g[k].box.xMax - gridX) / cellW;
      i64 r0 = (g[k].box.yMin - gridY) / cellH, r1 = (g[k].box.yMax - gridY) / cellH;
      entries += (c1 - c0 + 1) * (r1 - r0 + 1);
    }
    if (side == 1 || entries <= kCellsPerPolygon * used + kCellsBase) break;
    side /= 2;
  }
  const i32 cells = columns * rows;
  if (!cellStart.Reserve(cells + 1) || !cellItems.Reserve((i32)entries)) return false;
  cellStart.count = cells + 1;
  cellItems.count = (i32)entries;
  i32* start = cellStart.Items();
  for (i32 c = 0; c <= cells; c++) start[c] = 0;
  for (int pass = 0; pass < 2; pass++) {
    for (i32 k = 0; k < count; k++) {
      if (g[k].first < 0) continue;
      i32 c0 = (i32)((g[k].box.xMin - gridX) / cellW), c1 = (i32)((g[k].box.xMax - gridX) / cellW);
      i32 r0 = (i32)((g[k].box.yMin - gridY) / cellH), r1 = (i32)((g[k].box.yMax - gridY) / cellH);
      for (i32 r = r0; r <= r1; r++)
        for (i32 c = c0; c <= c1; c++) {
          if (pass == 0)
            start[r * columns + c + 1]++;
          else
            cellItems[start[r * columns + c]++] = k;
        }
    }
    if (pass == 0) {
      for (i32 c = 0; c < cells; c++) start[c + 1] += start[c];
    } else {
      // Each start moved up to its cell's end, which is the next cell's start.
      for (i32 c = cells; c > 0; c--) start[c] = start[c - 1];
      start[0] = 0;
    }
  }
  return true;
}

void PolygonSides::IndexWalls(i32 k) {
  PolygonSpan& g = (*polygons)[k];
  const Piece* p = pieces->Items();
  const u8* live = alive->Items();
  IntervalItem* x = byX.Items() + g.first;
  IntervalItem* y = byY.Items() + g.first;
  i32 w = 0;
  for (i32 i = g.first; i < g.last; i++) {
    if (!live[i]) continue;
    const Segment& s = p[i].s;
    x[w] = {2 * (i64)MinOf(s.x1, s.x2), 2 * (i64)MaxOf(s.x1, s.x2), 0, i, 0};
    y[w] = {2 * (i64)MinOf(s.y1, s.y2), 2 * (i64)MaxOf(s.y1, s.y2), 0, i, 0};
    w++;
  }
  IntervalIndex::BuildItems(x, w);
  IntervalIndex::BuildItems(y, w);
  g.walls = w;
  g.indexed = 1;
}

// The ray runs from the midpoint (doubled, so that it is a lattice point)
// straight up, just right of its x, for a piece that is not vertical, and
// straight right, just above its y, for one that is; it leaves the
// polygon's box, so the parity of its far end is 0.
int PolygonSides::ParityAt(i32 k, const Segment& s, i32 self) {
  const PolygonSpan& g = (*polygons)[k];
  if (!g.indexed) IndexWalls(k);
  const Piece* p = pieces->Items();
  const i64 mx = (i64)s.x1 + s.x2, my = (i64)s.y1 + s.y2;
  i32 n = 0;
  if (s.x1 != s.x2) {
    IntervalIndex::StabItems(byX.Items() + g.first, g.walls, mx, [&](i32 id) {
      if (id == self) return;
      const Segment& d = p[id].s;
      i64 x1 = 2 * (i64)d.x1, y1 = 2 * (i64)d.y1, x2 = 2 * (i64)d.x2, y2 = 2 * (i64)d.y2;
      if ((x1 > mx) == (x2 > mx)) return;
      // Counted when the wall, taken left to right, lies above the start.
      if ((x1 < x2 ? OrientSign(x1, y1, x2, y2, mx, my) : OrientSign(x2, y2, x1, y1, mx, my)) < 0) n++;
    });
  } else {
    IntervalIndex::StabItems(byY.Items() + g.first, g.walls, my, [&](i32 id) {
      if (id == self) return;
      const Segment& d = p[id].s;
      i64 x1 = 2 * (i64)d.x1, y1 = 2 * (i64)d.y1, x2 = 2 * (i64)d.x2, y2 = 2 * (i64)d.y2;
      if ((y1 > my) == (y2 > my)) return;
      // Counted when the wall, taken upwards, lies right of the start.
      if ((y1 < y2 ? OrientSign(x1, y1, x2, y2, mx, my) : OrientSign(x2, y2, x1, y1, mx, my)) > 0) n++;
    });
  }
  return n & 1;
}

int PolygonSides::LeftInOwn(i32 i) {
  const Segment& s = (*pieces)[i].s;
  int side = ParityAt((*pieces)[i].source, s, i);
  // The side the ray starts into is above the piece, or right of it when it is vertical.
  if (s.x1 != s.x2) return s.x1 < s.x2 ? side : side ^ 1;
  return s.y2 < s.y1 ? side : side ^ 1;
}

bool PolygonSides::InsideAnyOther(const Segment& s, const i32* except, i32 exceptCount) {
  if (cellStart.count == 0) return false;
  const i64 mx = (i64)s.x1 + s.x2, my = (i64)s.y1 + s.y2;
  const i64 cx = ((mx >> 1) - gridX), cy = ((my >> 1) - gridY);
  if (cx < 0 || cy < 0) return false;
  const i64 c = cx / cellW, r = cy / cellH;
  if (c >= columns || r >= rows) return false;
  const i32 cell = (i32)(r * columns + c);
  const PolygonSpan* g = polygons->Items();
  for (i32 at = cellStart[cell]; at < cellStart[cell + 1]; at++) {
    i32 k = cellItems[at];
    const WRect& b = g[k].box;
    if (mx < 2 * (i64)b.xMin || mx > 2 * (i64)b.xMax || my < 2 * (i64)b.yMin || my > 2 * (i64)b.yMax) continue;
    bool member = false;
    for (i32 m = 0; m < exceptCount && !member; m++) member = except[m] == k;
    if (member) continue;
    if (ParityAt(k, s, -1)) return true;
  }
  return false;
}
