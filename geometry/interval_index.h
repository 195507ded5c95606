// A static index of closed intervals for stabbing queries: given x, every
// interval lo <= x <= hi, in O(log n + k log n) rather than a scan of all n.
// Intervals are kept sorted by lo as an implicit balanced tree (the middle
// of each range is its root) whose nodes carry the largest hi below them.
#pragma once

#include "geometry/handle_array.h"

struct IntervalItem {
  i64 lo;
  i64 hi;
  i64 maxHi;  // the largest hi of the subtree this item roots
  i32 id;
  i32 unused;
};

struct IntervalIndex {
  HandleArray<IntervalItem> items;

  explicit IntervalIndex(const char* reportAs) : items(reportAs) {}

  // Adds [lo, hi] (either order) under id; false after a report.
  bool Add(i64 lo, i64 hi, i32 id) {
    IntervalItem it = {lo < hi ? lo : hi, lo < hi ? hi : lo, 0, id, 0};
    return items.Add(it);
  }

  // Makes the index ready for queries once every interval is added.
  void Build();

  // Calls visit(id) for every interval holding x.
  template <typename Visit>
  void Stab(i64 x, Visit&& visit) const {
    StabRange(items.Items(), 0, items.count, x, visit);
  }

  // The same on n items laid out by BuildItems, for callers that keep many
  // small indexes side by side in one block.
  static void BuildItems(IntervalItem* it, i32 n);
  template <typename Visit>
  static void StabItems(const IntervalItem* it, i32 n, i64 x, Visit&& visit) {
    StabRange(it, 0, n, x, visit);
  }

 private:
  template <typename Visit>
  static void StabRange(const IntervalItem* it, i32 l, i32 r, i64 x, Visit& visit) {
    while (l < r) {
      i32 m = l + (r - l) / 2;
      if (it[m].maxHi < x) return;
      StabRange(it, l, m, x, visit);
      if (it[m].lo > x) return;  // everything right of m starts later still
      if (it[m].hi >= x) visit(it[m].id);
      l = m + 1;
    }
  }
};
