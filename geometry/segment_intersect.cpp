#include "geometry/segment_intersect.h"

#include <math.h>

#include "geometry/exact_sign.h"

// The ray test on 64-bit values, so that the +1 nudges of PointInSegments
// never overflow.
static i16 RayCrosses64(i64 x1, i64 y1, i64 x2, i64 y2, i64 px, i64 py) {
  if (py >= y1 && py >= y2) return 0;
  if (px >= x1 && px >= x2) return 0;
  if (px <= x1 && px <= x2) return 0;
  if (py < y1 && py < y2) return 1;
  // The crossing height, truncated toward zero from the first end; exact
  // integer arithmetic gives the same value as an 80-bit quotient would.
  i64 a = px - x1, b = y2 - y1, den = x2 - x1;
  i64 yc;
  if (FitsProductRange(a) && FitsProductRange(b)) {
    yc = y1 + (a * b) / den;
  } else {
    long double t = (long double)a * (long double)b / (long double)den;
    yc = y1 + (i64)truncl(t);
  }
  return yc > py;
}

i16 RayCrossesEdge(i32 x1, i32 y1, i32 x2, i32 y2, i32 px, i32 py) { return RayCrosses64(x1, y1, x2, y2, px, py); }

i16 NudgedSegmentCrossesRay(const Segment& s, i32 px, i32 py) {
  // A coordinate level with the point is moved one unit up or right, so
  // that a ray through a vertex is counted once.
  i64 x1 = s.x1 == px ? (i64)px + 1 : s.x1;
  i64 y1 = s.y1 == py ? (i64)py + 1 : s.y1;
  i64 x2 = s.x2 == px ? (i64)px + 1 : s.x2;
  i64 y2 = s.y2 == py ? (i64)py + 1 : s.y2;
  return RayCrosses64(x1, y1, x2, y2, px, py);
}

i16 PointInSegments(i32 px, i32 py, const Segment* segs, i32 count, i16 allRings) {
  if (!segs || count <= 0) return 0;
  i32 crossings = 0;
  bool ringEnded = true;
  i32 firstX = 0, firstY = 0;
  for (i32 i = 0; i < count; i++) {
    const Segment& s = segs[i];
    if (!allRings) {
      bool starts = ringEnded || i == 0 || s.x1 != segs[i - 1].x2 || s.y1 != segs[i - 1].y2;
      if (starts) {
        if (crossings & 1) return 1;  // inside the ring just finished
        crossings = 0;
        firstX = s.x1;
        firstY = s.y1;
      }
      ringEnded = false;
    }
    if (NudgedSegmentCrossesRay(s, px, py)) crossings++;
    if (!allRings && i < count - 1 && s.x2 == firstX && s.y2 == firstY) ringEnded = true;
  }
  return (crossings & 1) ? 1 : 0;
}

i16 PointInPolygon(i32 px, i32 py, Handle list, i32 count, i16 allRings) {
  if (!list) return 0;
  return PointInSegments(px, py, (const Segment*)*list, count, allRings);
}

static bool BoxesApart(Segment a, Segment b) {
  if (b.x1 > a.x1 && b.x1 > a.x2 && b.x2 > a.x1 && b.x2 > a.x2) return true;
  if (b.x1 < a.x1 && b.x1 < a.x2 && b.x2 < a.x1 && b.x2 < a.x2) return true;
  if (b.y1 > a.y1 && b.y1 > a.y2 && b.y2 > a.y1 && b.y2 > a.y2) return true;
  if (b.y1 < a.y1 && b.y1 < a.y2 && b.y2 < a.y1 && b.y2 < a.y2) return true;
  return false;
}

i16 SegmentsIntersect(Segment a, Segment b) {
  if (BoxesApart(a, b)) return 0;
  // The sign of each product of two cross products is the product of their
  // exact signs.
  int p1 = OrientSign(b.x1, b.y1, b.x2, b.y2, a.x2, a.y2) * OrientSign(b.x1, b.y1, b.x2, b.y2, a.x1, a.y1);
  int p2 = OrientSign(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1) * OrientSign(a.x1, a.y1, a.x2, a.y2, b.x2, b.y2);
  if (p1 > 0 || p2 > 0) return 0;
  return 1;
}

i16 SegmentsCollinear(Segment a, Segment b) {
  return OrientSign(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1) == 0 && OrientSign(a.x1, a.y1, a.x2, a.y2, b.x2, b.y2) == 0 &&
         OrientSign(b.x1, b.y1, b.x2, b.y2, a.x1, a.y1) == 0 && OrientSign(b.x1, b.y1, b.x2, b.y2, a.x2, a.y2) == 0;
}

// 1 when p lies on the closed segment s.
static bool PointOnSegment(Segment s, i32 px, i32 py) {
  if (OrientSign(s.x1, s.y1, s.x2, s.y2, px, py) != 0) return false;
  i32 loX = s.x1 < s.x2 ? s.x1 : s.x2, hiX = s.x1 < s.x2 ? s.x2 : s.x1;
  i32 loY = s.y1 < s.y2 ? s.y1 : s.y2, hiY = s.y1 < s.y2 ? s.y2 : s.y1;
  return px >= loX && px <= hiX && py >= loY && py <= hiY;
}

WPoint SegmentIntersectionPoint(Segment a, Segment b) {
  i64 vx = (i64)a.x2 - a.x1, vy = (i64)a.y2 - a.y1;
  i64 ux = (i64)b.x2 - b.x1, uy = (i64)b.y2 - b.y1;
  i64 wx = (i64)b.x1 - a.x1, wy = (i64)b.y1 - a.y1;
  // perp(u) . v and perp(u) . w with perp(u) = (-uy, ux), both exact.
  long double den = ProductDifference(ux, vy, uy, vx);
  WPoint p;
  if (den == 0) {
    if (PointOnSegment(a, b.x1, b.y1)) {
      p.x = b.x1, p.y = b.y1;
    } else if (PointOnSegment(a, b.x2, b.y2)) {
      p.x = b.x2, p.y = b.y2;
    } else if (PointOnSegment(b, a.x1, a.y1)) {
      p.x = a.x1, p.y = a.y1;
    } else if (PointOnSegment(b, a.x2, a.y2)) {
      p.x = a.x2, p.y = a.y2;
    } else {
      p.x = a.x1, p.y = a.y1;
    }
    return p;
  }
  // The numerator is kept exact rather than rounded to single precision:
  // at world scale a single-precision numerator moves the point tens of
  // units off both lines.
  long double num = ProductDifference(ux, wy, uy, wx);
  long double t = num / den;
  long double x = floorl((long double)a.x1 + (long double)vx * t + 0.5L);
  long double y = floorl((long double)a.y1 + (long double)vy * t + 0.5L);
  if (x > 2147483647.0L) x = 2147483647.0L;
  if (x < -2147483648.0L) x = -2147483648.0L;
  if (y > 2147483647.0L) y = 2147483647.0L;
  if (y < -2147483648.0L) y = -2147483648.0L;
  p.x = (i32)x;
  p.y = (i32)y;
  return p;
}

static int Zone(i32 x, i32 y, WRect r) {
  int col = x < r.xMin ? 0 : (x > r.xMax ? 2 : 1);
  int row = y < r.yMin ? 0 : (y > r.yMax ? 2 : 1);
  return 3 * row + col;
}

// Outcome by (zone of first end, zone of second end), zone = 3 x row + column
// with row and column 0 below/left, 1 within, 2 above/right: 0 no contact
// (both ends beyond one side), 1 contact (an end inside, or the ends in the
// middle zones of opposite sides), 2 test the edges.
static const unsigned char kZoneOutcome[9][9] = {
    {0, 0, 0, 0, 1, 2, 0, 2, 2}, {0, 0, 0, 2, 1, 2, 2, 1, 2}, {0, 0, 0, 2, 1, 0, 2, 2, 0},
    {0, 2, 2, 0, 1, 1, 0, 2, 2}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {2, 2, 0, 1, 1, 0, 2, 2, 0},
    {0, 2, 2, 0, 1, 2, 0, 0, 0}, {2, 1, 2, 2, 1, 2, 0, 0, 0}, {2, 2, 0, 2, 1, 0, 0, 0, 0},
};

static Segment MakeSegment(i32 x1, i32 y1, i32 x2, i32 y2) {
  Segment s = {x1, y1, x2, y2};
  return s;
}

i16 SegmentMeetsRect(Segment s, WRect r) {
  int outcome = kZoneOutcome[Zone(s.x1, s.y1, r)][Zone(s.x2, s.y2, r)];
  if (outcome != 2) return (i16)outcome;
  if (SegmentsIntersect(s, MakeSegment(r.xMin, r.yMin, r.xMin, r.yMax))) return 1;  // left
  if (SegmentsIntersect(s, MakeSegment(r.xMin, r.yMin, r.xMax, r.yMin))) return 1;  // bottom
  if (SegmentsIntersect(s, MakeSegment(r.xMin, r.yMax, r.xMax, r.yMax))) return 1;  // top
  if (SegmentsIntersect(s, MakeSegment(r.xMax, r.yMin, r.xMax, r.yMax))) return 1;  // right
  return 0;
}

void ClipSegmentAtEdge(Segment* s, Segment edge, i16 moveFirst, i16* hit) {
  if (!SegmentsIntersect(*s, edge)) return;
  *hit = 1;
  // A segment along the edge has no single crossing; it stays as it is.
  if (SegmentsCollinear(*s, edge)) return;
  WPoint p = SegmentIntersectionPoint(*s, edge);
  if (moveFirst) {
    s->x1 = p.x;
    s->y1 = p.y;
  } else {
    s->x2 = p.x;
    s->y2 = p.y;
  }
}

i16 ClipSegmentToRect(i32* x1, i32* y1, i32* x2, i32* y2, WRect r) {
  i16 hit = 0;
  Segment s = MakeSegment(*x1, *y1, *x2, *y2);
  ClipSegmentAtEdge(&s, MakeSegment(r.xMin, r.yMax, r.xMax, r.yMax), s.y2 < s.y1, &hit);
  ClipSegmentAtEdge(&s, MakeSegment(r.xMin, r.yMin, r.xMax, r.yMin), s.y1 < s.y2, &hit);
  ClipSegmentAtEdge(&s, MakeSegment(r.xMin, r.yMin, r.xMin, r.yMax), s.x1 < s.x2, &hit);
  ClipSegmentAtEdge(&s, MakeSegment(r.xMax, r.yMin, r.xMax, r.yMax), s.x2 < s.x1, &hit);
  *x1 = s.x1, *y1 = s.y1, *x2 = s.x2, *y2 = s.y2;
  return hit;
}
