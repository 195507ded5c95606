// Inside-tests of the combination: whether a point lies inside a polygon
// read with the even-odd rule, as the parity of the polygon's segments (its
// walls) that a path from the point to one far point crosses, plus the far
// point's own parity. Coordinates are doubled, so that every midpoint of a
// segment is a lattice point; the walls sit in interval indexes over their
// x and y ranges, so a walk meets only the walls its two legs stab.
#pragma once

#include "geometry/interval_index.h"
#include "geometry/world_coords.h"

struct Walls {
  HandleArray<Segment> segs;  // doubled
  IntervalIndex byX, byY;

  explicit Walls(const char* reportAs) : segs(reportAs), byX(reportAs), byY(reportAs) {}

  // Adds a segment (in world units); false after a report.
  bool Add(const Segment& s) {
    Segment d = {2 * s.x1, 2 * s.y1, 2 * s.x2, 2 * s.y2};
    return segs.Add(d) && byX.Add(d.x1, d.x2, segs.count - 1) && byY.Add(d.y1, d.y2, segs.count - 1);
  }
  // Room for n walls in all; false after a report.
  bool Reserve(i32 n) { return n == 0 || (segs.Reserve(n) && byX.items.Reserve(n) && byY.items.Reserve(n)); }
  // Makes the indexes ready once every wall is added.
  void Build() {
    byX.Build();
    byY.Build();
  }
};

// Crossings of the walls (but the one numbered self) with the path from
// (mx, my) straight up to (mx, ty) and then right to (tx, ty), all doubled.
// The path runs just right of x = mx; ty must be odd, so that no wall has an
// end on the second leg.
i32 CrossingsUpThenRight(const Walls& w, i32 self, i64 mx, i64 my, i64 tx, i64 ty);

// The same along the path right from (mx, my) to (tx, my), then up to (tx, ty).
i32 CrossingsRightThenUp(const Walls& w, i32 self, i64 mx, i64 my, i64 tx, i64 ty);

// Whether the segment (in world units) crosses the vertical ray up from
// (tx, ty) (doubled, both odd).
bool CrossesRayAbove(const Segment& s, i64 tx, i64 ty);
