/*
 * Orders vertices along one axis so that a candidate is first tested against a run of them and its
 * single vertices are then looked up by binary search. The sort must come first and use the same
 * axis as both lookups.
 */
#include "exchange/intersections/vertex_match.h"

#include <algorithm>

namespace {

i32 AxisOf(const WPoint& p, i32 axisY) { return axisY ? p.y : p.x; }
i32 OtherOf(const WPoint& p, i32 axisY) { return axisY ? p.x : p.y; }

struct AxisLess {
  i32 axisY;
  bool operator()(const WPoint& a, const WPoint& b) const {
    i32 ka = AxisOf(a, axisY), kb = AxisOf(b, axisY);
    if (ka != kb) return ka < kb;
    return OtherOf(a, axisY) < OtherOf(b, axisY);
  }
};

}  // namespace

// Widened to 64 bits because the difference of two i32 coordinates can overflow.
i32 ChooseSortAxis(WRect r) { return (i64)r.yMax - r.yMin >= (i64)r.xMax - r.xMin ? 1 : 0; }

void SortVerticesOnAxis(WPoint* v, i32 n, i32 axisY) { std::sort(v, v + n, AxisLess{axisY}); }

i32 CoarseVertexRange(const WPoint* sorted, i32 n, i32 axisY, WRect candidate, i32* f, i32* a) {
  i32 lo = axisY ? candidate.yMin : candidate.xMin, hi = axisY ? candidate.yMax : candidate.xMax;
  i32 otherLo = axisY ? candidate.xMin : candidate.yMin, otherHi = axisY ? candidate.xMax : candidate.yMax;
  const WPoint* first =
      std::lower_bound(sorted, sorted + n, lo, [axisY](const WPoint& p, i32 k) { return AxisOf(p, axisY) < k; });
  const WPoint* past =
      std::upper_bound(sorted, sorted + n, hi, [axisY](i32 k, const WPoint& p) { return k < AxisOf(p, axisY); });
  // With keys 10, 20, 30, 40 and an extent of 22 to 28 the searches give from 2 and to 1, which
  // widen to 1..2. A candidate wholly beyond either end gets all the vertices, so the other axis
  // decides alone.
  i32 from = (i32)(first - sorted), to = (i32)(past - sorted) - 1;
  if (from == n)
    from = 0;
  else if (from > 0)
    --from;
  if (to < 0)
    to = n - 1;
  else if (to < n - 1)
    ++to;
  *f = from;
  *a = to;
  i32 minOther = OtherOf(sorted[from], axisY), maxOther = minOther;
  for (i32 i = from + 1; i <= to; ++i) {
    i32 o = OtherOf(sorted[i], axisY);
    minOther = std::min(minOther, o);
    maxOther = std::max(maxOther, o);
  }
  return otherLo <= maxOther && minOther <= otherHi;
}

i32 FindSortedVertex(const WPoint* sorted, i32 f, i32 a, i32 axisY, WPoint p) {
  if (f > a) return 0;
  return std::binary_search(sorted + f, sorted + a + 1, p, AxisLess{axisY}) ? 1 : 0;
}
