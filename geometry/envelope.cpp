/*
 * Builds closed rings of segments that together cover the ground within a given width of a
 * polyline. The list is cut into runs of connected segments, and each run is walked once,
 * appending a start circle and then, segment by segment, a rectangle and an end circle.
 * Neighbouring rectangles and untrimmed circles serve as masks while a circle is trimmed, so they
 * must stay allocated until that circle is built. A failed allocation or append ends the walk.
 */
#include "geometry/envelope.h"

#include <math.h>

#include "geometry/great_circle.h"
#include "geometry/segment_intersect.h"
#include "geometry/segment_list.h"
#include "geometry/world_coords.h"
#include "toolbox/memory/tech_error.h"

static const float kFullTurn = 6.28318530718f;
// One vertex spacing, 2 pi / 32. Turning a circle that far puts its vertices back where they were,
// so the retries cover one spacing in steps of a tenth.
static const float kStartAngleLimit = 0.196349540849375f;
static const float kStartAngleStep = 0.0196349540849375f;
static const double kQuarterTurn = 1.570796326795;

static bool InsideAnyList(i32 x, i32 y, const Handle (&lists)[4]) {
  for (int k = 0; k < 4; k++)
    if (lists[k] && PointInPolygon(x, y, lists[k], SegmentCount(lists[k]), 0)) return true;
  return false;
}

Handle PointToEnvelopePolyCircle(const EnvelopeCircle& circle) {
  const float radius = circle.radius;
  const i32 x = circle.x, y = circle.y;
  const Handle(&lists)[4] = circle.hiddenBy;
  const float startAngle = circle.startAngle;
  // Separate world radii keep the ring round on the ground: a degree of longitude shortens away
  // from the equator, so dx grows there while dy does not.
  i32 dx = DistanceToWorldDX(radius, x, y);
  i32 dy = DistanceToWorldDY(radius);
  WPoint kept[kEnvelopeCircleVertices];
  i32 keptCount = 0;
  float s = startAngle;
  for (;;) {
    WPoint v[kEnvelopeCircleVertices];
    bool hidden[kEnvelopeCircleVertices];
    i32 firstHidden = -1;
    for (i32 k = 0; k < kEnvelopeCircleVertices; k++) {
      float angle = s + (float)k / (float)kEnvelopeCircleVertices * kFullTurn;
      v[k].x = (i32)((i64)x + (i64)(cosf(angle) * (float)dx));
      v[k].y = (i32)((i64)y + (i64)(sinf(angle) * (float)dy));
      hidden[k] = InsideAnyList(v[k].x, v[k].y, lists);
      if (hidden[k] && firstHidden < 0) firstHidden = k;
    }
    if (firstHidden < 0) firstHidden = 0;
    keptCount = 0;
    bool centreUsed = false;
    for (i32 step = 0; step < kEnvelopeCircleVertices; step++) {
      i32 k = (firstHidden + step) % kEnvelopeCircleVertices;
      i32 before = (k + kEnvelopeCircleVertices - 1) % kEnvelopeCircleVertices;
      i32 after = (k + 1) % kEnvelopeCircleVertices;
      // A hidden vertex next to a visible one stays, so the ring still reaches into the neighbour
      // that covers it. The first vertex hidden on both sides is replaced by the centre and later
      // ones are dropped. With 5 to 12 hidden, 5 and 12 stay, 6 becomes the centre and 7 to 11 go,
      // leaving 27 points.
      if (!hidden[k] || !hidden[before] || !hidden[after]) {
        kept[keptCount++] = v[k];
      } else if (!centreUsed) {
        kept[keptCount].x = x;
        kept[keptCount].y = y;
        keptCount++;
        centreUsed = true;
      }
    }
    // A single visible vertex already keeps itself and both its neighbours, so fewer than 3 points
    // means that all 32 were hidden and just the centre is left.
    if (keptCount >= 3) break;
    if (s < kStartAngleLimit) {
      s += kStartAngleStep;
      continue;
    }
    keptCount = 0;
    break;
  }
  Handle ring = MyNewHandle(keptCount * (i32)sizeof(Segment));
  if (!ring) {
    ReportTechError("PointToEnvelopePolyCircle()", "MyNewHandle()", 0);
    return 0;
  }
  Segment* segs = SegmentsIn(ring);
  for (i32 k = 0; k < keptCount; k++) {
    const WPoint& p = kept[k];
    const WPoint& q = kept[(k + 1) % keptCount];
    segs[k].x1 = p.x, segs[k].y1 = p.y, segs[k].x2 = q.x, segs[k].y2 = q.y;
  }
  return ring;
}

// The world y of the rectangle's poleward edge: the segment's end farther
// from the equator, moved a further width towards its pole.
static i32 PolewardEdgeY(i32 y1, i32 y2, i32 dyw) {
  // Latitudes are compared as distances from the equator. With ends at 10 and -30 degrees and a
  // width of 1 degree, the edge lies at -31; the result is then held inside the world.
  i64 a = (i64)y1 - kWorldOriginY, b = (i64)y2 - kWorldOriginY;
  i64 pole = (a < 0 ? -a : a) >= (b < 0 ? -b : b) ? a : b;
  i64 edge = kWorldOriginY + (pole < 0 ? pole - dyw : pole + dyw);
  return (i32)(edge < 0 ? 0 : (edge > kWorldMaxY ? kWorldMaxY : edge));
}

Handle SegToEnvelopeRectangle(float width, i32 x1, i32 y1, i32 x2, i32 y2) {
  // East-west world lengths become ground lengths by the cosine of the
  // latitude. One cosine, that of the poleward edge, serves both the
  // direction and the east-west offset: a degree of longitude is shortest
  // there, so the sides stand at least the width away from the segment at
  // every latitude the rectangle spans.
  i32 dyw = DistanceToWorldDY(width);
  i32 edgeY = PolewardEdgeY(y1, y2, dyw);
  double c = CosLatitude(edgeY);
  double dy = fabs((double)y2 - y1);
  double dxs = fabs((double)x2 - x1) * c;
  double length = sqrt(dxs * dxs + dy * dy);
  // A repeated vertex has no direction; it gets the angle of an east-west
  // segment rather than asin(0/0).
  double a = length > 0.0 ? asin(dy / length) : 0.0;
  // The angle came from absolute differences, so the sign is restored here for segments that fall
  // towards the east. Swapping the two ends gives the same line and needs no distinction.
  if ((x2 > x1) != (y1 < y2)) a = -a;
  i32 dxw = DistanceToWorldDX(width, x1, edgeY);
  // The offsets point a quarter turn to either side of the segment, each a full width long, so the
  // rectangle is two widths across. It stops at the segment's ends, where the circles take over.
  i64 o1x = (i64)(cos(a + kQuarterTurn) * dxw), o1y = (i64)(sin(a + kQuarterTurn) * dyw);
  i64 o2x = (i64)(cos(a - kQuarterTurn) * dxw), o2y = (i64)(sin(a - kQuarterTurn) * dyw);
  Handle ring = MyNewHandle(4 * (i32)sizeof(Segment));
  if (!ring) {
    ReportTechError("SegToEnvelopeRectangle()", "MyNewHandle()", 0);
    return 0;
  }
  WPoint p[4] = {{(i32)(x1 + o1x), (i32)(y1 + o1y)},
                 {(i32)(x2 + o1x), (i32)(y2 + o1y)},
                 {(i32)(x2 + o2x), (i32)(y2 + o2y)},
                 {(i32)(x1 + o2x), (i32)(y1 + o2y)}};
  Segment* segs = SegmentsIn(ring);
  for (int k = 0; k < 4; k++) {
    segs[k].x1 = p[k].x, segs[k].y1 = p[k].y;
    segs[k].x2 = p[(k + 1) % 4].x, segs[k].y2 = p[(k + 1) % 4].y;
  }
  return ring;
}

// The circle of the width around (x, y), no vertex hidden yet.
static EnvelopeCircle CircleAround(float width, i32 x, i32 y) {
  EnvelopeCircle circle;
  circle.radius = width;
  circle.x = x;
  circle.y = y;
  return circle;
}

static Handle PlainCircle(float width, i32 x, i32 y) { return PointToEnvelopePolyCircle(CircleAround(width, x, y)); }

// Clearing the handle lets the cleanup at the end of a run release every handle again without
// freeing one twice.
static void Release(Handle* h) {
  if (*h) DisposeHandle(*h);
  *h = 0;
}

// Appends a ring to the envelope and frees it; false when either is missing
// or the append fails (both already reported).
static bool AppendRing(Handle* result, Handle* ring) {
  if (!*ring) return false;
  bool ok = AppendPolygons(result, ring) == 0;
  Release(ring);
  return ok;
}

static bool IsPoint(const Segment& s) { return s.x1 == s.x2 && s.y1 == s.y2; }

// The envelope of one run of connected segments [from, to): its segments of
// non-zero length form the chain, so repeated vertices do not break it.
static bool AddRunEnvelope(Handle* result, Handle list, i32 from, i32 to, float w) {
  const Segment* segs = SegmentsIn(list);
  i32 cur = from;
  while (cur < to && IsPoint(segs[cur])) cur++;
  if (cur == to) {
    Handle circle = PlainCircle(w, segs[from].x1, segs[from].y1);
    return AppendRing(result, &circle);
  }
  bool ok = true;
  Handle rCur = 0, cPrev = 0, rNext = 0, cNext = 0, joint = 0;
  {
    Segment s = segs[cur];
    rCur = SegToEnvelopeRectangle(w, s.x1, s.y1, s.x2, s.y2);
    Handle cEnd = rCur ? PlainCircle(w, s.x2, s.y2) : 0;
    EnvelopeCircle startCircle = CircleAround(w, s.x1, s.y1);
    startCircle.hiddenBy[0] = rCur;
    startCircle.hiddenBy[1] = cEnd;
    Handle start = cEnd ? PointToEnvelopePolyCircle(startCircle) : 0;
    Release(&cEnd);
    ok = AppendRing(result, &start);
    if (ok) {
      // The start circle just appended may lack vertices, so a full one is made to act as the mask
      // at the first joint.
      cPrev = PlainCircle(w, s.x1, s.y1);
      ok = cPrev != 0;
    }
  }
  while (ok) {
    segs = SegmentsIn(list);
    Segment s = segs[cur];
    // The append gets a copy of the handle, because rCur is still needed as a mask for the joint
    // and is released after it.
    Handle copy = rCur;
    ok = AppendPolygons(result, &copy) == 0;
    if (!ok) break;
    i32 next = cur + 1;
    while (next < to && IsPoint(segs[next])) next++;
    if (next < to) {
      Segment t = segs[next];
      rNext = SegToEnvelopeRectangle(w, t.x1, t.y1, t.x2, t.y2);
      cNext = rNext ? PlainCircle(w, t.x2, t.y2) : 0;
      if (!cNext) {
        ok = false;
        break;
      }
    }
    // At the last segment rNext and cNext are null, so the closing circle is trimmed by the
    // current rectangle and the circle at its start alone.
    EnvelopeCircle jointCircle = CircleAround(w, s.x2, s.y2);
    jointCircle.hiddenBy[0] = rCur;
    jointCircle.hiddenBy[1] = cPrev;
    jointCircle.hiddenBy[2] = rNext;
    jointCircle.hiddenBy[3] = cNext;
    joint = PointToEnvelopePolyCircle(jointCircle);
    ok = AppendRing(result, &joint);
    Release(&rCur);
    Release(&cNext);
    Release(&cPrev);
    if (!ok || next >= to) break;
    // Ownership of the next rectangle moves on; clearing rNext keeps the final cleanup from
    // freeing it a second time.
    rCur = rNext;
    rNext = 0;
    cPrev = PlainCircle(w, s.x2, s.y2);
    ok = cPrev != 0;
    cur = next;
  }
  Release(&rCur);
  Release(&cPrev);
  Release(&rNext);
  Release(&cNext);
  return ok;
}

Handle ComputeEnvelope(Handle list, float width) {
  Handle result = MyNewHandle(0);
  if (!result) {
    ReportTechError("ComputeEnvelope()", "MyNewHandle()", 0);
    return 0;
  }
  i32 count = SegmentCount(list);
  i32 from = 0;
  while (from < count) {
    const Segment* segs = SegmentsIn(list);
    // A run ends where a segment does not start at the previous one's end. A closed ring gets no
    // special case: its first and last point each receive their own circle.
    i32 to = from + 1;
    while (to < count && segs[to].x1 == segs[to - 1].x2 && segs[to].y1 == segs[to - 1].y2) to++;
    if (!AddRunEnvelope(&result, list, from, to, width)) break;
    from = to;
  }
  return result;
}

WRect RadiusRectAroundPoint(float radius, i32 x, i32 y) {
  i32 dx = DistanceToWorldDX(radius, x, y);
  i32 dy = DistanceToWorldDY(radius);
  WRect r;
  SetWRect(&r, x - dx, y - dy, x + dx, y + dy);
  return r;
}
