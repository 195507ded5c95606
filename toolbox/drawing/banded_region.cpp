#include "toolbox/drawing/banded_region.h"

#include <vector>

namespace {

// Below this many points the one region costs too little to split.
const i32 kBandedFrom = 512;
const i32 kBandRows = 96;
// An edge ending this many rows short of a band is left out of it: well
// beyond any row the device could let an edge reach.
const i32 kBandMargin = 2;

// Appends the ring with every run of edges that lies wholly above or
// below the band's rows (margin included) replaced by one edge from the
// run's first point to its last: those points all lie on one side, so the
// edge that replaces them does too. A ring with no edge near the band is
// left out; returns its point count or 0.
i32 BandRing(const POINT* p, i32 n, i32 top, i32 bottom, std::vector<POINT>* out) {
  size_t start = out->size();
  bool kept = false;
  out->push_back(p[0]);
  for (i32 i = 0; i + 1 < n; ++i) {
    i32 y0 = p[i].y, y1 = p[i + 1].y;
    i32 lo = y0 < y1 ? y0 : y1, hi = y0 < y1 ? y1 : y0;
    if (hi < top - kBandMargin || lo > bottom + kBandMargin) continue;
    const POINT& last = out->back();
    if (last.x != p[i].x || last.y != p[i].y) out->push_back(p[i]);
    out->push_back(p[i + 1]);
    kept = true;
  }
  if (!kept) {
    out->resize(start);
    return 0;
  }
  const POINT& last = out->back();
  if (last.x != p[n - 1].x || last.y != p[n - 1].y) out->push_back(p[n - 1]);
  return (i32)(out->size() - start);
}

}  // namespace

HRGN CreateBandedPolyPolygonRgn(const POINT* points, const INT* counts, i32 rings) {
  i32 total = 0;
  for (i32 r = 0; r < rings; ++r) total += counts[r];
  if (total < kBandedFrom) return CreatePolyPolygonRgn(points, counts, rings, ALTERNATE);
  LONG top = points[0].y, bottom = points[0].y, left = points[0].x, right = points[0].x;
  for (i32 i = 1; i < total; ++i) {
    if (points[i].y < top) top = points[i].y;
    if (points[i].y > bottom) bottom = points[i].y;
    if (points[i].x < left) left = points[i].x;
    if (points[i].x > right) right = points[i].x;
  }
  if (bottom - top < 2 * kBandRows) return CreatePolyPolygonRgn(points, counts, rings, ALTERNATE);
  HRGN whole = CreateRectRgn(0, 0, 0, 0);
  if (!whole) return nullptr;
  std::vector<POINT> band;
  std::vector<INT> bandCounts;
  // Rows from one above the highest point to one below the lowest.
  for (LONG from = top - 1; from <= bottom + 1; from += kBandRows) {
    LONG to = from + kBandRows - 1;  // the band's last row
    band.clear();
    bandCounts.clear();
    const POINT* p = points;
    for (i32 r = 0; r < rings; ++r) {
      i32 got = BandRing(p, counts[r], from, to, &band);
      if (got > 0) bandCounts.push_back(got);
      p += counts[r];
    }
    if (bandCounts.empty()) continue;
    HRGN part = CreatePolyPolygonRgn(band.data(), bandCounts.data(), (int)bandCounts.size(), ALTERNATE);
    HRGN rows = CreateRectRgn(left - 1, from, right + 2, to + 1);
    bool ok = part && rows && CombineRgn(part, part, rows, RGN_AND) != ERROR &&
              CombineRgn(whole, whole, part, RGN_OR) != ERROR;
    if (part) DeleteObject(part);
    if (rows) DeleteObject(rows);
    if (!ok) {
      DeleteObject(whole);
      return nullptr;
    }
  }
  return whole;
}
