/*
 * Counts wall crossings along two L-shaped paths and one vertical ray from orientation signs
 * alone, without computing a crossing point. Each leg stabs the index over the coordinate it holds
 * fixed, then turns the wall rightwards or upwards so that the sign tells its side.
 */
#include "geometry/polygon_combine_walls.h"

#include "geometry/exact_sign.h"

namespace {

int Orient(const Segment& d, i64 px, i64 py) { return OrientSign(d.x1, d.y1, d.x2, d.y2, px, py); }

}  // namespace

i32 CrossingsUpThenRight(const Walls& w, i32 self, i64 mx, i64 my, i64 tx, i64 ty) {
  i32 n = 0;
  const Segment* s = w.segs.Items();
  w.byX.Stab(mx, [&](i32 k) {
    if (k == self) return;
    Segment d = s[k];
    // An end on mx counts as left: with mx = 4, a wall from x 0 to 4 is dropped, one from 4 to 8
    // stays.
    if ((d.x1 > mx) == (d.x2 > mx)) return;
    if (d.x1 > d.x2) d = {d.x2, d.y2, d.x1, d.y1};
    if (Orient(d, mx, my) < 0 && Orient(d, mx, ty) >= 0) n++;  // above the start, not above the corner
  });
  w.byY.Stab(ty, [&](i32 k) {
    if (k == self) return;
    Segment d = s[k];
    if ((d.y1 > ty) == (d.y2 > ty)) return;
    if (d.y1 > d.y2) d = {d.x2, d.y2, d.x1, d.y1};
    if (Orient(d, mx, ty) > 0 && Orient(d, tx, ty) < 0) n++;  // right of the corner, left of the end
  });
  return n;
}

i32 CrossingsRightThenUp(const Walls& w, i32 self, i64 mx, i64 my, i64 tx, i64 ty) {
  i32 n = 0;
  const Segment* s = w.segs.Items();
  w.byY.Stab(my, [&](i32 k) {
    if (k == self) return;
    Segment d = s[k];
    // Ends on my count as below, so this leg runs just above y = my.
    if ((d.y1 > my) == (d.y2 > my)) return;
    if (d.y1 > d.y2) d = {d.x2, d.y2, d.x1, d.y1};
    if (Orient(d, mx, my) > 0 && Orient(d, tx, my) <= 0) n++;
  });
  w.byX.Stab(tx, [&](i32 k) {
    if (k == self) return;
    Segment d = s[k];
    if ((d.x1 > tx) == (d.x2 > tx)) return;
    if (d.x1 > d.x2) d = {d.x2, d.y2, d.x1, d.y1};
    if (Orient(d, tx, my) < 0 && Orient(d, tx, ty) > 0) n++;
  });
  return n;
}

bool CrossesRayAbove(const Segment& s, i64 tx, i64 ty) {
  Segment d = {2 * s.x1, 2 * s.y1, 2 * s.x2, 2 * s.y2};
  // Doubled ends are even and tx is odd, so none ties; vertical segments drop out here.
  if ((d.x1 > tx) == (d.x2 > tx)) return false;
  if (d.x1 > d.x2) d = {d.x2, d.y2, d.x1, d.y1};
  return Orient(d, tx, ty) < 0;
}
