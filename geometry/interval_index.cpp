/*
 * Sorts intervals by lo, then fills in subtree maxima bottom-up so that queries can skip subtrees.
 */
#include "geometry/interval_index.h"

#include <algorithm>

static i64 FillMaxima(IntervalItem* it, i32 l, i32 r) {
  if (l >= r) return INT64_MIN;
  // Must match the middle StabRange picks: for [0, 5) the root is 2.
  i32 m = l + (r - l) / 2;
  i64 left = FillMaxima(it, l, m), right = FillMaxima(it, m + 1, r);
  i64 best = it[m].hi;
  if (left > best) best = left;
  if (right > best) best = right;
  it[m].maxHi = best;
  return best;
}

void IntervalIndex::BuildItems(IntervalItem* it, i32 n) {
  if (!it || n <= 0) return;
  // Sorting comes before FillMaxima because maxHi describes a position's subtree.
  std::sort(it, it + n, [](const IntervalItem& a, const IntervalItem& b) { return a.lo < b.lo; });
  FillMaxima(it, 0, n);
}

void IntervalIndex::Build() { BuildItems(items.Items(), items.count); }
