#include "geometry/polygon_combine.h"

#include "geometry/exact_sign.h"
#include "geometry/segment_intersect.h"
#include "geometry/segment_list.h"
#include "toolbox/memory/tech_error.h"

namespace {

bool IsPoint(const Segment& s) { return s.x1 == s.x2 && s.y1 == s.y2; }

// Exact even-odd test of a point given in doubled coordinates (so that the
// midpoint of any segment is a lattice point) against segments [from, to) in
// plain coordinates: 1 inside, 0 outside, -1 on one of the segments.
int PointInDoubled(i64 px, i64 py, const Segment* segs, i32 from, i32 to) {
  int crossings = 0;
  for (i32 i = from; i < to; i++) {
    i64 ax = 2 * (i64)segs[i].x1, ay = 2 * (i64)segs[i].y1;
    i64 bx = 2 * (i64)segs[i].x2, by = 2 * (i64)segs[i].y2;
    int o = OrientSign(ax, ay, bx, by, px, py);
    if (o == 0 && px >= (ax < bx ? ax : bx) && px <= (ax < bx ? bx : ax) && py >= (ay < by ? ay : by) &&
        py <= (ay < by ? by : ay))
      return -1;
    if ((ay > py) != (by > py)) {
      // The edge crosses the horizontal through the point; count it
      // when the crossing lies to the right of the point.
      if (by > ay ? o > 0 : o < 0) crossings++;
    }
  }
  return crossings & 1;
}

// The end (exclusive) of the ring that starts at segment a: a ring runs while
// each segment starts where the previous one ended, and ends after a segment
// that returns to its first point.
i32 RingEnd(const Segment* segs, i32 count, i32 a) {
  i32 c = a;
  while (c < count) {
    if (c > a && (segs[c].x1 != segs[c - 1].x2 || segs[c].y1 != segs[c - 1].y2)) break;
    c++;
    if (segs[c - 1].x2 == segs[a].x1 && segs[c - 1].y2 == segs[a].y1) break;
  }
  return c;
}

bool RingClosed(const Segment* segs, i32 a, i32 end) {
  return end > a && segs[end - 1].x2 == segs[a].x1 && segs[end - 1].y2 == segs[a].y1;
}

// Twice the signed area of a ring, positive when it runs counterclockwise.
long double RingArea2(const Segment* segs, i32 a, i32 end) {
  i64 ox = segs[a].x1, oy = segs[a].y1;
  long double sum = 0;
  for (i32 i = a; i < end; i++)
    sum += ProductDifference(segs[i].x1 - ox, segs[i].y2 - oy, segs[i].x2 - ox, segs[i].y1 - oy);
  return sum;
}

void ReverseRing(Segment* segs, i32 a, i32 end) {
  for (i32 i = a, j = end - 1; i < j; i++, j--) {
    Segment t = segs[i];
    segs[i] = segs[j];
    segs[j] = t;
  }
  for (i32 i = a; i < end; i++) {
    Segment& s = segs[i];
    i32 x = s.x1, y = s.y1;
    s.x1 = s.x2, s.y1 = s.y2, s.x2 = x, s.y2 = y;
  }
}

// How many closed rings other than [a, end) hold the ring: its nesting
// depth, whose parity tells an outer ring from a hole.
i32 RingDepth(const Segment* segs, i32 count, i32 a, i32 end) {
  for (i32 k = a; k < end; k++) {
    i64 px = (i64)segs[k].x1 + segs[k].x2, py = (i64)segs[k].y1 + segs[k].y2;
    i32 depth = 0;
    bool onBoundary = false;
    for (i32 r = 0; r < count && !onBoundary;) {
      i32 re = RingEnd(segs, count, r);
      if (r != a && RingClosed(segs, r, re)) {
        int in = PointInDoubled(px, py, segs, r, re);
        if (in < 0)
          onBoundary = true;
        else
          depth += in;
      }
      r = re;
    }
    if (!onBoundary) return depth;
  }
  return 0;
}

// Turns every closed ring so that the polygon's inside lies on its left:
// outer rings counterclockwise, holes clockwise. Shared edges of the two
// polygons can then be told apart by direction alone.
void OrientRings(Segment* segs, i32 count) {
  for (i32 a = 0; a < count;) {
    i32 end = RingEnd(segs, count, a);
    if (RingClosed(segs, a, end)) {
      long double area = RingArea2(segs, a, end);
      if (area != 0) {
        bool hole = (RingDepth(segs, count, a, end) & 1) != 0;
        if ((area > 0) == hole) ReverseRing(segs, a, end);
      }
    }
    a = end;
  }
}

void Release(Handle* h) {
  if (*h) DisposeHandle(*h);
  *h = 0;
}

// A copy of a list without its zero-length segments (repeated vertices),
// which bound nothing; null after a report.
Handle CopyWithoutPoints(Handle source, i32* count) {
  i32 n = SegmentCount(source);
  Handle copy = MyNewHandle(n * (i32)sizeof(Segment));
  if (!copy) {
    ReportTechError("CombinePolygonPieces()", "MyNewHandle()", 0);
    return 0;
  }
  const Segment* in = SegmentsIn(source);
  Segment* out = SegmentsIn(copy);
  i32 kept = 0;
  for (i32 i = 0; i < n; i++)
    if (!IsPoint(in[i])) out[kept++] = in[i];
  MySetHandleSize(copy, kept * (i32)sizeof(Segment));
  *count = kept;
  return copy;
}

// Is p strictly inside the collinear segment s (on it, not an end)?
bool StrictlyWithin(const Segment& s, i32 px, i32 py) {
  if ((px == s.x1 && py == s.y1) || (px == s.x2 && py == s.y2)) return false;
  i32 loX = s.x1 < s.x2 ? s.x1 : s.x2, hiX = s.x1 < s.x2 ? s.x2 : s.x1;
  i32 loY = s.y1 < s.y2 ? s.y1 : s.y2, hiY = s.y1 < s.y2 ? s.y2 : s.y1;
  return px >= loX && px <= hiX && py >= loY && py <= hiY;
}

i64 DistanceSquared(i32 x1, i32 y1, i32 x2, i32 y2) {
  i64 dx = (i64)x2 - x1, dy = (i64)y2 - y1;
  return dx * dx + dy * dy;
}

// Splits segment index of a list at those of the two points that lie strictly
// inside it (they lie on its line), nearer one first, so that the overlap
// with the segment they came from becomes a segment of its own.
i32 SplitAtCollinearEnds(Handle* list, i32* count, i32 index, const Segment& other) {
  Segment s = SegmentsIn(*list)[index];
  bool in1 = StrictlyWithin(s, other.x1, other.y1), in2 = StrictlyWithin(s, other.x2, other.y2);
  if (in1 && in2 && other.x1 == other.x2 && other.y1 == other.y2) in2 = false;
  if (in1 && in2) {
    i32 nx = other.x1, ny = other.y1, fx = other.x2, fy = other.y2;
    if (DistanceSquared(s.x1, s.y1, nx, ny) > DistanceSquared(s.x1, s.y1, fx, fy)) {
      nx = other.x2, ny = other.y2, fx = other.x1, fy = other.y1;
    }
    if (SplitSegment(list, count, index, nx, ny) != 0) return -1;
    return SplitSegment(list, count, index + 1, fx, fy);
  }
  if (in1) return SplitSegment(list, count, index, other.x1, other.y1);
  if (in2) return SplitSegment(list, count, index, other.x2, other.y2);
  return 0;
}

// Splits both lists wherever a segment of one crosses, touches the inside of,
// or overlaps a segment of the other, so that afterwards two segments meet
// only at their ends or coincide.
i32 SplitAtCrossings(Handle* a, i32* countA, Handle* b, i32* countB) {
  for (i32 i = 0; i < *countA; i++) {
    for (i32 j = 0; j < *countB; j++) {
      Segment sa = SegmentsIn(*a)[i], sb = SegmentsIn(*b)[j];
      if (!SegmentsIntersect(sa, sb)) continue;
      if (SegmentsCollinear(sa, sb)) {
        if (SplitAtCollinearEnds(a, countA, i, sb) != 0) return -1;
        if (SplitAtCollinearEnds(b, countB, j, sa) != 0) return -1;
        continue;
      }
      if (SegmentsShareEndPoint(sa, sb)) continue;
      WPoint p = SegmentIntersectionPoint(sa, sb);
      if (SplitSegment(a, countA, i, p.x, p.y) != 0) return -1;
      if (SplitSegment(b, countB, j, p.x, p.y) != 0) return -1;
    }
  }
  return 0;
}

// The segment of the list equal to s in either direction: 1 same direction,
// -1 reversed, 0 none.
int FindCoincident(const Segment& s, const Segment* segs, i32 count) {
  for (i32 k = 0; k < count; k++) {
    const Segment& t = segs[k];
    if (t.x1 == s.x1 && t.y1 == s.y1 && t.x2 == s.x2 && t.y2 == s.y2) return 1;
    if (t.x1 == s.x2 && t.y1 == s.y2 && t.x2 == s.x1 && t.y2 == s.y1) return -1;
  }
  return 0;
}

bool PieceInside(const Segment& s, const Segment* other, i32 otherCount) {
  int in = PointInDoubled((i64)s.x1 + s.x2, (i64)s.y1 + s.y2, other, 0, otherCount);
  if (in >= 0) return in == 1;
  // On the other's boundary without coinciding with one of its segments
  // (only through rounding of a crossing point): the ray test decides.
  WPoint m = SegmentMidpoint(s);
  return PointInSegments(m.x, m.y, other, otherCount, 1) != 0;
}

}  // namespace

Handle CombinePolygonPieces(Handle* a, Handle* b, i16 keepAInsideB, i16 keepAOutsideB, i16 keepBInsideA,
                            i16 keepBOutsideA) {
  i32 countA = 0, countB = 0, countR = 0;
  Handle copyA = CopyWithoutPoints(a ? *a : 0, &countA);
  Handle copyB = copyA ? CopyWithoutPoints(b ? *b : 0, &countB) : 0;
  Handle result = 0;
  if (!copyA || !copyB) {
    Release(&copyA);
    return 0;
  }
  result = MyNewHandle(0);
  if (!result) {
    ReportTechError("CombinePolygonPieces()", "MyNewHandle()", 0);
    Release(&copyA);
    Release(&copyB);
    return 0;
  }
  OrientRings(SegmentsIn(copyA), countA);
  OrientRings(SegmentsIn(copyB), countB);
  bool ok = SplitAtCrossings(&copyA, &countA, &copyB, &countB) == 0;

  // A shared edge runs the same way in both when the two insides lie on the
  // same side of it, and opposite ways when they lie on either side. It
  // bounds the result when exactly one side of it belongs to the result.
  bool keepSharedSame = (keepAInsideB && keepBInsideA) || (keepAOutsideB && keepBOutsideA);
  bool keepSharedOpposite = (keepAOutsideB && keepBInsideA) || (keepAInsideB && keepBOutsideA);
  for (i32 i = 0; ok && i < countA; i++) {
    Segment s = SegmentsIn(copyA)[i];
    int shared = FindCoincident(s, SegmentsIn(copyB), countB);
    bool keep;
    if (shared > 0)
      keep = keepSharedSame;
    else if (shared < 0)
      keep = keepSharedOpposite;
    else
      keep = PieceInside(s, SegmentsIn(copyB), countB) ? keepAInsideB != 0 : keepAOutsideB != 0;
    if (keep) ok = AddSegment(&result, &countR, s.x1, s.y1, s.x2, s.y2) == 0;
  }
  for (i32 j = 0; ok && j < countB; j++) {
    Segment s = SegmentsIn(copyB)[j];
    if (FindCoincident(s, SegmentsIn(copyA), countA) != 0) continue;  // decided with A's copy
    bool keep = PieceInside(s, SegmentsIn(copyA), countA) ? keepBInsideA != 0 : keepBOutsideA != 0;
    if (keep) ok = AddSegment(&result, &countR, s.x1, s.y1, s.x2, s.y2) == 0;
  }
  Release(&copyA);
  Release(&copyB);
  if (!ok) {
    Release(&result);
    return 0;
  }
  ChainSegments(result, countR);
  return result;
}

Handle UnionPolygons(Handle* a, Handle* b, i16* shared) {
  // Polygons that share end points (neighbours with a common border,
  // overlapping areas that meet at a vertex) are combined like any others:
  // shared vertices and edges are handled by the combination. Only joining
  // the two lists would keep the common border inside the result and, read
  // with the even-odd rule by every later combination, turn an overlap of
  // the two into a hole.
  if (shared) *shared = 0;
  return CombinePolygonPieces(a, b, 0, 1, 0, 1);
}

Handle IntersectPolygons(Handle* a, Handle* b) { return CombinePolygonPieces(a, b, 1, 0, 1, 0); }

Handle SubtractPolygons(Handle* a, Handle* b) { return CombinePolygonPieces(a, b, 0, 1, 1, 0); }
