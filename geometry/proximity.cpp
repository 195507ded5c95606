/*
 * Decides whether world points, rectangles, circles and segments lie near one another, with cheap
 * integer rejects first and great-circle distances after. The tests build on one another: segment
 * tests come down to PointNearSegment and PointNearPoint, while circle tests turn the bounding
 * rectangle into a centre and radius and compare distances with those. Slops only narrow a result,
 * except through SegmentThroughCircle, which enlarges the disc by them. No state is kept between
 * calls, so their order is free.
 */
#include "geometry/proximity.h"

#include <math.h>

#include "geometry/great_circle.h"
#include "geometry/segment_intersect.h"

static bool SlopsGiven(i32 slopX, i32 slopY) { return slopX > 0 && slopY > 0; }

// The distance allowance of a tolerance: none when it is 0 or less.
static double Allowance(float tolerance) { return tolerance > 0.0f ? (double)tolerance : 0.0; }

// Takes r by value, so the caller's rectangle keeps its size.
static WRect Grown(WRect r, i32 slopX, i32 slopY) {
  OutsetWRect(&r, slopX, slopY);
  return r;
}

// Callers widen to i64 before subtracting, since the difference of two i32 coordinates may not fit
// in an i32.
static i64 Abs64(i64 v) { return v < 0 ? -v : v; }

i16 WPtInWRect(i32 x, i32 y, WRect r) { return x >= r.xMin && x <= r.xMax && y >= r.yMin && y <= r.yMax; }

// The comparisons are closed, so rectangles that only share an edge or a corner overlap.
i16 WRectsOverlap(WRect a, WRect b) {
  return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

i16 WRectInWRect(WRect a, WRect b) {
  return WPtInWRect(a.xMin, a.yMin, b) && WPtInWRect(a.xMax, a.yMin, b) && WPtInWRect(a.xMin, a.yMax, b) &&
         WPtInWRect(a.xMax, a.yMax, b);
}

i16 WRectsNear(WRect a, WRect b, i32 slopX, i32 slopY, float tolerance) {
  if (SlopsGiven(slopX, slopY) && !WRectsOverlap(a, Grown(b, slopX, slopY))) return 0;
  if (WRectsOverlap(a, b)) return 1;
  if (tolerance <= 0.0f) return 0;
  // At most one of these is true here, as overlap on both axes has already returned 1.
  bool xOverlap = a.xMin <= b.xMax && b.xMin <= a.xMax;
  bool yOverlap = a.yMin <= b.yMax && b.yMin <= a.yMax;
  double gap;
  if (xOverlap) {
    // The larger left edge lies in both x ranges, so the gap is measured straight along one
    // meridian.
    i32 x = a.xMin > b.xMin ? a.xMin : b.xMin;
    gap = a.yMax < b.yMin ? GreatCircleDistance(x, a.yMax, x, b.yMin) : GreatCircleDistance(x, b.yMax, x, a.yMin);
  } else if (yOverlap) {
    // Along the northern edge of the band the two share.
    i32 y = a.yMax < b.yMax ? a.yMax : b.yMax;
    gap = a.xMax < b.xMin ? GreatCircleDistance(a.xMax, y, b.xMin, y) : GreatCircleDistance(b.xMax, y, a.xMin, y);
  } else {
    // Apart on both axes, the gap runs between the facing corners: with a.x 0..10 and b.x 20..30,
    // ax is 10 and bx is 20.
    i32 ax = a.xMax < b.xMin ? a.xMax : a.xMin, bx = a.xMax < b.xMin ? b.xMin : b.xMax;
    i32 ay = a.yMax < b.yMin ? a.yMax : a.yMin, by = a.yMax < b.yMin ? b.yMin : b.yMax;
    gap = GreatCircleDistance(ax, ay, bx, by);
  }
  return gap <= (double)tolerance;
}

i16 PointNearPoint(WPoint a, WPoint b, i32 slopX, i32 slopY, float tolerance) {
  if (a.x == b.x && a.y == b.y) return 1;
  // Unlike the rectangle rejects, each slop works alone here: a positive slopY rejects even when
  // slopX is 0.
  if (slopY > 0 && Abs64((i64)a.y - b.y) > slopY) return 0;
  if (slopX > 0 && Abs64((i64)a.x - b.x) > slopX) return 0;
  if (tolerance <= 0.0f) return 0;
  return GreatCircleDistance(a.x, a.y, b.x, b.y) <= (double)tolerance;
}

void RectDistances(i32 x, i32 y, WRect r, double* nearDistance, double* farDistance) {
  if (nearDistance) {
    // Clamping gives the nearest point of r; a point inside clamps to itself.
    i32 cx = x < r.xMin ? r.xMin : (x > r.xMax ? r.xMax : x);
    i32 cy = y < r.yMin ? r.yMin : (y > r.yMax ? r.yMax : y);
    *nearDistance = GreatCircleDistance(x, y, cx, cy);
  }
  if (farDistance) {
    // On each axis the farther edge wins, and a tie takes the maximum: for x = 30 in 0..100, 30 >
    // 70 fails, so fx is 100.
    i32 fx = ((i64)x - r.xMin > (i64)r.xMax - x) ? r.xMin : r.xMax;
    i32 fy = ((i64)y - r.yMin > (i64)r.yMax - y) ? r.yMin : r.yMax;
    *farDistance = GreatCircleDistance(x, y, fx, fy);
  }
}

i16 PointNearRect(i32 x, i32 y, WRect r, i32 slopX, i32 slopY, float tolerance) {
  if (WPtInWRect(x, y, r)) return 1;
  if (tolerance <= 0.0f) return 0;
  if (SlopsGiven(slopX, slopY) && !WPtInWRect(x, y, Grown(r, slopX, slopY))) return 0;
  double nearDistance;
  RectDistances(x, y, r, &nearDistance, 0);
  return nearDistance <= (double)tolerance;
}

WRect SegmentBounds(Segment s) {
  WRect r;
  r.xMin = s.x1 < s.x2 ? s.x1 : s.x2;
  r.xMax = s.x1 < s.x2 ? s.x2 : s.x1;
  r.yMin = s.y1 < s.y2 ? s.y1 : s.y2;
  r.yMax = s.y1 < s.y2 ? s.y2 : s.y1;
  return r;
}

// ---------------------------------------------------------------------------
// Circles

void CircleCentreAndRadius(WRect circle, WPoint* centre, double* radius) {
  WPoint c = WRectCenter(circle.xMin, circle.yMin, circle.xMax, circle.yMax);
  if (centre) *centre = c;
  // Only the height sets the radius; the rectangle's width plays no part.
  if (radius) *radius = GreatCircleDistance(c.x, c.y, c.x, circle.yMax);
}

// The rejects PointInCircle and PointOnCircle share.
static bool PointPassesCircleRejects(i32 x, i32 y, WRect circle, i32 slopX, i32 slopY, float tolerance) {
  if (SlopsGiven(slopX, slopY) && !WPtInWRect(x, y, Grown(circle, slopX, slopY))) return false;
  // Without a tolerance nothing outside the bounding rectangle can count, so the distance work is
  // skipped.
  if (tolerance <= 0.0f && !WPtInWRect(x, y, circle)) return false;
  return true;
}

i16 PointInCircle(i32 x, i32 y, WRect circle, i32 slopX, i32 slopY, float tolerance) {
  if (!PointPassesCircleRejects(x, y, circle, slopX, slopY, tolerance)) return 0;
  WPoint c;
  double r;
  CircleCentreAndRadius(circle, &c, &r);
  return GreatCircleDistance(c.x, c.y, x, y) <= r + Allowance(tolerance);
}

i16 PointOnCircle(i32 x, i32 y, WRect circle, i32 slopX, i32 slopY, float tolerance) {
  if (!PointPassesCircleRejects(x, y, circle, slopX, slopY, tolerance)) return 0;
  WPoint c;
  double r;
  CircleCentreAndRadius(circle, &c, &r);
  double d = GreatCircleDistance(c.x, c.y, x, y), a = Allowance(tolerance);
  return r - a <= d && d <= r + a;
}

i16 CircleOutlineNearCircle(WRect a, WRect b, i32 slopX, i32 slopY, float tolerance) {
  if (SlopsGiven(slopX, slopY) && !WRectsOverlap(a, Grown(b, slopX, slopY))) return 0;
  WPoint ca, cb;
  double ra, rb;
  CircleCentreAndRadius(a, &ca, &ra);
  CircleCentreAndRadius(b, &cb, &rb);
  double d = GreatCircleDistance(ca.x, ca.y, cb.x, cb.y), t = Allowance(tolerance);
  // The first condition fails when the discs are too far apart, the second when b lies inside a
  // clear of its outline: with ra 10, rb 2, d 3 and t 0, 10 <= 5 fails.
  return d <= ra + rb + t && ra <= rb + d + t;
}

i16 CircleNearRect(WRect r, WRect circle, i32 slopX, i32 slopY, float tolerance) {
  if (SlopsGiven(slopX, slopY) && !WRectsOverlap(r, Grown(circle, slopX, slopY))) return 0;
  WPoint c;
  double radius, nearDistance;
  CircleCentreAndRadius(circle, &c, &radius);
  RectDistances(c.x, c.y, r, &nearDistance, 0);
  return nearDistance <= radius + Allowance(tolerance);
}

i16 CircleOutlineNearRect(WRect circle, WRect r, i32 slopX, i32 slopY, float tolerance) {
  if (SlopsGiven(slopX, slopY) && !WRectsOverlap(circle, Grown(r, slopX, slopY))) return 0;
  WPoint c;
  double radius, nearDistance, farDistance;
  CircleCentreAndRadius(circle, &c, &radius);
  RectDistances(c.x, c.y, r, &nearDistance, &farDistance);
  double t = Allowance(tolerance);
  // The outline reaches r when the radius falls between the two distances: for 3 and 8, a radius
  // of 2 stops short, 9 encloses r and 5 crosses it.
  return nearDistance - t <= radius && radius <= farDistance + t;
}

// ---------------------------------------------------------------------------
// Segments

i16 PointNearSegment(i32 x, i32 y, Segment s, i32 slopX, i32 slopY, float tolerance) {
  if (SlopsGiven(slopX, slopY) && !WPtInWRect(x, y, Grown(SegmentBounds(s), slopX, slopY))) return 0;
  const WPoint p = {x, y};
  if (PointNearPoint(p, WPoint{s.x1, s.y1}, slopX, slopY, tolerance)) return 1;
  // A segment of no length is just its first end, which has been tested.
  if (s.x1 == s.x2 && s.y1 == s.y2) return 0;
  if (PointNearPoint(p, WPoint{s.x2, s.y2}, slopX, slopY, tolerance)) return 1;
  // Project in local ground units at the point's latitude.
  double dx = WorldDXToDistance((i64)s.x2 - s.x1, x, y);
  double dy = WorldDYToDistance((i64)s.y2 - s.y1);
  double rx = WorldDXToDistance((i64)x - s.x1, x, y);
  double ry = WorldDYToDistance((i64)y - s.y1);
  double den = dy * dy + dx * dx;
  if (den == 0.0) return 0;
  // t is the fraction along s of the foot of the perpendicular: for a ground vector (10, 0) and a
  // point at (4, 3), t = 40 / 100 = 0.4.
  double t = (ry * dy + rx * dx) / den;
  // Beyond either end the nearest point is that end, and both have already failed.
  if (t < 0.0 || t > 1.0) return 0;
  // The weighted mean is taken in double, so x2 - x1 can't overflow; the cast drops the fraction,
  // leaving the foot on whole world units.
  i32 fx = (i32)((1.0 - t) * s.x1 + t * s.x2);
  i32 fy = (i32)((1.0 - t) * s.y1 + t * s.y2);
  return GreatCircleDistance(x, y, fx, fy) <= Allowance(tolerance);
}

i16 SegmentsNear(Segment a, Segment b, i32 slopX, i32 slopY, float tolerance) {
  // Crossing segments can have all four ends far from the other segment, so this must be tested
  // too; otherwise the closest approach involves an end.
  if (SegmentsIntersect(a, b)) return 1;
  if (PointNearSegment(a.x1, a.y1, b, slopX, slopY, tolerance)) return 1;
  if (PointNearSegment(a.x2, a.y2, b, slopX, slopY, tolerance)) return 1;
  if (PointNearSegment(b.x1, b.y1, a, slopX, slopY, tolerance)) return 1;
  if (PointNearSegment(b.x2, b.y2, a, slopX, slopY, tolerance)) return 1;
  return 0;
}

i16 SegmentNearRect(Segment s, WRect r, i32 slopX, i32 slopY, float tolerance) {
  if (!WRectsNear(SegmentBounds(s), r, slopX, slopY, tolerance)) return 0;
  // A segment inside r may be far from all four edges, so the edge tests below can't replace this
  // one.
  if (SegmentMeetsRect(s, r)) return 1;
  const Segment edges[4] = {
      {r.xMin, r.yMin, r.xMin, r.yMax},  // left
      {r.xMax, r.yMin, r.xMax, r.yMax},  // right
      {r.xMin, r.yMin, r.xMax, r.yMin},  // bottom
      {r.xMin, r.yMax, r.xMax, r.yMax},  // top
  };
  for (int i = 0; i < 4; i++)
    if (SegmentsNear(s, edges[i], slopX, slopY, tolerance)) return 1;
  return 0;
}

i16 SegmentThroughCircle(Segment s, WRect circle, i32 slopX, i32 slopY, float tolerance) {
  // The slops enlarge the disc itself here, negative ones counting as 0; the tolerance acts only
  // in the rectangle reject.
  WRect grown = Grown(circle, slopX > 0 ? slopX : 0, slopY > 0 ? slopY : 0);
  if (!SegmentNearRect(s, grown, slopX, slopY, tolerance)) return 0;
  if (PointInCircle(s.x1, s.y1, grown, 0, 0, 0.0f) || PointInCircle(s.x2, s.y2, grown, 0, 0, 0.0f)) return 1;
  WPoint c;
  double radius;
  CircleCentreAndRadius(grown, &c, &radius);
  double da = GreatCircleDistance(c.x, c.y, s.x1, s.y1);
  double db = GreatCircleDistance(c.x, c.y, s.x2, s.y2);
  double len = GreatCircleDistance(s.x1, s.y1, s.x2, s.y2);
  if (len == 0.0) return 0;
  // By the law of cosines, p is the distance from the first end to the foot of the perpendicular
  // from the centre. With da = db = 5 and len = 8, p = 4 and h = 3, so a radius of 3 or more is
  // reached.
  double p = (da * da - db * db + len * len) / (2.0 * len);
  // With the foot off the segment the nearest point is an end, and both ends are outside the disc.
  if (p < 0.0 || p > len) return 0;
  double h2 = da * da - p * p;
  // Rounding can take h2 just below 0 when the centre lies on the segment's line.
  double h = h2 > 0.0 ? sqrt(h2) : 0.0;
  return h <= radius;
}

i16 SegmentNearCircleOutline(WRect circle, Segment s, i32 slopX, i32 slopY, float tolerance) {
  if (!WRectsNear(circle, SegmentBounds(s), slopX, slopY, tolerance)) return 0;
  WPoint c;
  double r;
  CircleCentreAndRadius(circle, &c, &r);
  double d1 = GreatCircleDistance(c.x, c.y, s.x1, s.y1);
  double d2 = GreatCircleDistance(c.x, c.y, s.x2, s.y2);
  double t = Allowance(tolerance);
  if ((r - t <= d1 && d1 <= r + t) || (r - t <= d2 && d2 <= r + t)) return 1;
  // Neither end is within the tolerance of the outline now. With both ends inside, the segment
  // stays in the disc and misses the outline.
  if (d1 < r) return d2 >= r;  // the segment leaves the disc
  if (d2 < r) return 1;
  // Both ends are outside, so the outline is met only if the middle of the segment cuts the disc.
  return SegmentThroughCircle(s, circle, slopX, slopY, tolerance);
}
