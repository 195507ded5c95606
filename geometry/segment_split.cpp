/*
 * Cuts boundary pieces where they meet. An index array sorted by left x drives a sweep that hands
 * each pair with overlapping ranges to the Splitter, which only records cut points. These are then
 * sorted by piece and position, and a second array is built from them in one pass. The input
 * pieces stay unchanged until that array is adopted at the end, so a failure on the way leaves
 * them whole.
 */
#include "geometry/segment_split.h"

#include <algorithm>

#include "geometry/exact_sign.h"
#include "geometry/segment_intersect.h"

namespace {

const char* const kOwner = "SplitPiecesAtCrossings()";

struct SplitPoint {
  i32 piece;
  i32 x, y;
  i64 along;  // position along the piece, growing from its start
};

i32 MinOf(i32 a, i32 b) { return a < b ? a : b; }
i32 MaxOf(i32 a, i32 b) { return a < b ? b : a; }

// Measures along the longer axis, with the sign turned so that values grow from the start. No root
// or division is needed: on (10,0)-(0,4), the point (5,2) gives 5 and (2,3) gives 8.
i64 Along(const Segment& s, i32 x, i32 y) {
  i64 dx = (i64)s.x2 - s.x1, dy = (i64)s.y2 - s.y1;
  i64 ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  if (ax >= ay) return dx >= 0 ? (i64)x - s.x1 : (i64)s.x1 - x;
  return dy >= 0 ? (i64)y - s.y1 : (i64)s.y1 - y;
}

bool IsEnd(const Segment& s, i32 x, i32 y) { return (x == s.x1 && y == s.y1) || (x == s.x2 && y == s.y2); }

// On the closed segment and not one of its ends (the point lies on its line).
bool InsideCollinear(const Segment& s, i32 x, i32 y) {
  if (IsEnd(s, x, y)) return false;
  return x >= MinOf(s.x1, s.x2) && x <= MaxOf(s.x1, s.x2) && y >= MinOf(s.y1, s.y2) && y <= MaxOf(s.y1, s.y2);
}

bool OnInside(const Segment& s, i32 x, i32 y) {
  return OrientSign(s.x1, s.y1, s.x2, s.y2, x, y) == 0 && InsideCollinear(s, x, y);
}

struct Splitter {
  HandleArray<SplitPoint> points{kOwner};
  bool failed = false;

  bool Add(i32 piece, const Segment& s, i32 x, i32 y) {
    if (failed) return false;
    // A cut at an end would make a part of zero length, so it counts as done. A rounded crossing
    // can land on an end of one piece and still cut the other.
    if (IsEnd(s, x, y)) return true;
    SplitPoint p = {piece, x, y, Along(s, x, y)};
    if (!points.Add(p)) failed = true;
    return !failed;
  }

  // Records where the two pieces must be cut; false after a report.
  bool Pair(i32 i, const Segment& s, i32 j, const Segment& t) {
    if (!SegmentsIntersect(s, t)) return true;
    // Overlapping pieces are cut at each other's ends: 0 to 10 and 4 to 14 on one line become 0-4,
    // 4-10 and 4-10, 10-14, so the shared stretch coincides.
    if (SegmentsCollinear(s, t)) {
      if (InsideCollinear(s, t.x1, t.y1) && !Add(i, s, t.x1, t.y1)) return false;
      if (InsideCollinear(s, t.x2, t.y2) && !Add(i, s, t.x2, t.y2)) return false;
      if (InsideCollinear(t, s.x1, s.y1) && !Add(j, t, s.x1, s.y1)) return false;
      if (InsideCollinear(t, s.x2, s.y2) && !Add(j, t, s.x2, s.y2)) return false;
      return true;
    }
    if (SegmentsShareEndPoint(s, t)) return true;  // two lines meet once
    // An end of one lying inside the other: cut there, exactly.
    bool tee = false;
    if (OnInside(s, t.x1, t.y1)) tee = true, Add(i, s, t.x1, t.y1);
    if (OnInside(s, t.x2, t.y2)) tee = true, Add(i, s, t.x2, t.y2);
    if (OnInside(t, s.x1, s.y1)) tee = true, Add(j, t, s.x1, s.y1);
    if (OnInside(t, s.x2, s.y2)) tee = true, Add(j, t, s.x2, s.y2);
    // The results of Add were not looked at above; failed keeps any error.
    if (tee) return !failed;
    // Both pieces get the same rounded point, so their parts still join exactly.
    WPoint p = SegmentIntersectionPoint(s, t);
    return Add(i, s, p.x, p.y) && Add(j, t, p.x, p.y);
  }
};

}  // namespace

i32 SplitPiecesAtCrossings(HandleArray<Piece>* pieces) {
  i32 n = pieces->count;
  HandleArray<i32> order(kOwner);
  if (!order.Reserve(n)) return -1;
  for (i32 i = 0; i < n; i++) order.Add(i);
  const Piece* p = pieces->Items();
  i32* ord = order.Items();
  std::sort(ord, ord + n, [p](i32 a, i32 b) { return MinOf(p[a].s.x1, p[a].s.x2) < MinOf(p[b].s.x1, p[b].s.x2); });

  Splitter splitter;
  for (i32 k = 0; k < n; k++) {
    const Segment& s = p[ord[k]].s;
    i32 xMax = MaxOf(s.x1, s.x2), yMin = MinOf(s.y1, s.y2), yMax = MaxOf(s.y1, s.y2);
    for (i32 m = k + 1; m < n; m++) {
      const Segment& t = p[ord[m]].s;
      // The order by left x means that all later pieces start even further right.
      if (MinOf(t.x1, t.x2) > xMax) break;
      if (MinOf(t.y1, t.y2) > yMax || MaxOf(t.y1, t.y2) < yMin) continue;
      if (!splitter.Pair(ord[k], s, ord[m], t)) return -1;
    }
  }
  if (splitter.points.count == 0) return 0;

  SplitPoint* sp = splitter.points.Items();
  i32 ns = splitter.points.count;
  std::sort(sp, sp + ns, [](const SplitPoint& a, const SplitPoint& b) {
    return a.piece != b.piece ? a.piece < b.piece : a.along < b.along;
  });
  HandleArray<Piece> out(kOwner);
  if (!out.Reserve(n + ns)) return -1;
  i32 next = 0;
  for (i32 i = 0; i < n; i++) {
    Piece piece = pieces->Items()[i];
    const Segment s = piece.s;
    i32 x = s.x1, y = s.y1;
    for (; next < ns && sp[next].piece == i; next++) {
      // Several pieces through one point record the same cut more than once.
      if (sp[next].x == x && sp[next].y == y) continue;
      piece.s = {x, y, sp[next].x, sp[next].y};
      out.Add(piece);
      x = sp[next].x, y = sp[next].y;
    }
    // Add never records an end, so this skips only a piece whose two ends coincide.
    if (x != s.x2 || y != s.y2) {
      piece.s = {x, y, s.x2, s.y2};
      out.Add(piece);
    }
  }
  pieces->Adopt(&out);  // out was reserved, so no Add failed
  return 0;
}
