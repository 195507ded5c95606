#include "geometry/polygon_combine.h"

#include <algorithm>

#include "geometry/directed_chain.h"
#include "geometry/exact_sign.h"
#include "geometry/interval_index.h"
#include "geometry/segment_intersect.h"
#include "geometry/segment_list.h"
#include "geometry/segment_split.h"

// The combination works on the arrangement of both boundaries. Every piece
// of either boundary is cut where it meets another (its own polygon's too,
// so self-crossing rings are resolved), pieces that one polygon runs twice
// cancel in pairs (the even-odd rule: an out-and-back spike leaves nothing),
// and each remaining piece learns which of its two sides lies inside its own
// polygon and inside the other. The result keeps the pieces whose two sides
// differ in result membership, each turned so that the result lies on its
// left, and chains them without reversing any, so runs close into rings.
//
// Cost: only the segments of a polygon that reach the other's bounding box
// take part, unless the polygon is not much larger than the other (then all
// of it does, which also cleans up any spikes and self-crossings it has).
// The others lie outside the other polygon: they keep their order and travel
// as whole runs. Inside-tests are parity walks from each piece's midpoint to
// one point beyond all taking part, through interval indexes, plus one scan
// of the whole polygon for that far point.

namespace {

const char* const kOwner = "CombinePolygonPieces()";

// A polygon larger than this many times the other, plus the allowance, is
// worked on only where it reaches the other's box.
const i32 kWholeRatio = 4;
const i32 kWholeAllowance = 1024;

bool IsPoint(const Segment& s) { return s.x1 == s.x2 && s.y1 == s.y2; }
i32 MinOf(i32 a, i32 b) { return a < b ? a : b; }
i32 MaxOf(i32 a, i32 b) { return a < b ? b : a; }

WRect BoxOf(const Segment& s) {
  WRect r = {MinOf(s.x1, s.x2), MinOf(s.y1, s.y2), MaxOf(s.x1, s.x2), MaxOf(s.y1, s.y2)};
  return r;
}

bool Overlap(const WRect& a, const WRect& b) {
  return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

WRect Grown(WRect r, i32 d) {
  if (r.xMin > r.xMax) return r;
  r.xMin = (i32)((i64)r.xMin - d < INT32_MIN ? INT32_MIN : (i64)r.xMin - d);
  r.yMin = (i32)((i64)r.yMin - d < INT32_MIN ? INT32_MIN : (i64)r.yMin - d);
  r.xMax = (i32)((i64)r.xMax + d > INT32_MAX ? INT32_MAX : (i64)r.xMax + d);
  r.yMax = (i32)((i64)r.yMax + d > INT32_MAX ? INT32_MAX : (i64)r.yMax + d);
  return r;
}

// Ring numbers of an input list (a ring runs while each segment starts where
// the previous one ended, and ends after returning to its first point).
void NumberInputRings(const Segment* segs, i32 count, i32 base, i32* ringOf, i32* next) {
  i32 ring = base - 1;
  bool ended = true;
  i32 fx = 0, fy = 0;
  for (i32 i = 0; i < count; i++) {
    const Segment& s = segs[i];
    if (ended || s.x1 != segs[i - 1].x2 || s.y1 != segs[i - 1].y2) {
      ring++;
      fx = s.x1, fy = s.y1;
    }
    ended = s.x2 == fx && s.y2 == fy;
    ringOf[i] = ring;
  }
  *next = ring + 1;
}

// The segments of one polygon that parity walks must count, in doubled
// coordinates (so every midpoint is a lattice point), with interval indexes
// over their x and y ranges.
struct Walls {
  HandleArray<Segment> segs{kOwner};  // doubled
  HandleArray<i32> piece{kOwner};     // the piece it is, or -1
  IntervalIndex byX{kOwner}, byY{kOwner};

  bool Add(const Segment& s, i32 pieceIndex) {
    Segment d = {2 * s.x1, 2 * s.y1, 2 * s.x2, 2 * s.y2};
    return segs.Add(d) && piece.Add(pieceIndex) && byX.Add(d.x1, d.x2, segs.count - 1) &&
           byY.Add(d.y1, d.y2, segs.count - 1);
  }
  void Build() {
    byX.Build();
    byY.Build();
  }
};

int Orient(const Segment& d, i64 px, i64 py) { return OrientSign(d.x1, d.y1, d.x2, d.y2, px, py); }

// Crossings of the walls (but the one numbered self) with the path from
// (mx, my) straight up to (mx, ty) and then right to (tx, ty). The path runs
// just right of x = mx; ty is odd, so no wall has an end on its second leg.
i32 CrossingsUpThenRight(const Walls& w, i32 self, i64 mx, i64 my, i64 tx, i64 ty) {
  i32 n = 0;
  const Segment* s = w.segs.Items();
  w.byX.Stab(mx, [&](i32 k) {
    if (k == self) return;
    Segment d = s[k];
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

// The same along the path right from (mx, my) to (tx, my), then up to (tx, ty).
i32 CrossingsRightThenUp(const Walls& w, i32 self, i64 mx, i64 my, i64 tx, i64 ty) {
  i32 n = 0;
  const Segment* s = w.segs.Items();
  w.byY.Stab(my, [&](i32 k) {
    if (k == self) return;
    Segment d = s[k];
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

// Parity of the far point (tx, ty) (doubled, both odd) against the whole
// polygon: crossings of the vertical ray above it.
i32 FarParity(const Segment* segs, i32 count, i64 tx, i64 ty) {
  i32 n = 0;
  for (i32 i = 0; i < count; i++) {
    Segment d = {2 * segs[i].x1, 2 * segs[i].y1, 2 * segs[i].x2, 2 * segs[i].y2};
    if ((d.x1 > tx) == (d.x2 > tx)) continue;
    if (d.x1 > d.x2) d = {d.x2, d.y2, d.x1, d.y1};
    if (Orient(d, tx, ty) < 0) n++;
  }
  return n & 1;
}

struct Input {
  const Segment* segs = 0;
  i32 count = 0;
  i32 live = 0;  // segments of non-zero length
  WRect box = EmptyWRect;
  bool whole = true;
};

// Result membership of a region by its membership in A and B, from the keep
// flags: a boundary piece is kept exactly when the regions on its two sides
// differ.
struct Membership {
  int in10, in01, in11;
  bool consistent;
  Membership(i16 aInB, i16 aOutB, i16 bInA, i16 bOutA) {
    in10 = aOutB != 0;
    in01 = bOutA != 0;
    in11 = in01 ^ (aInB != 0);
    consistent = in11 == (in10 ^ (bInA != 0));
  }
  int Of(int inA, int inB) const { return inA ? (inB ? in11 : in10) : (inB ? in01 : 0); }
};

struct Kept {
  i32 kind;  // 0 a piece, 1 a run of input segments
  i32 source;
  i32 first, last;  // the piece, or the run's first and last input segment
  bool reversed;
};

}  // namespace

Handle CombinePolygonPieces(Handle* a, Handle* b, i16 keepAInsideB, i16 keepAOutsideB, i16 keepBInsideA,
                            i16 keepBOutsideA) {
  Input in[2];
  Handle lists[2] = {a ? *a : 0, b ? *b : 0};
  for (int x = 0; x < 2; x++) {
    in[x].segs = SegmentsIn(lists[x]);
    in[x].count = SegmentCount(lists[x]);
    for (i32 i = 0; i < in[x].count; i++) {
      const Segment& s = in[x].segs[i];
      if (IsPoint(s)) continue;
      in[x].live++;
      ExtendWRect(s.y1, s.x1, &in[x].box);
      ExtendWRect(s.y2, s.x2, &in[x].box);
    }
  }
  for (int x = 0; x < 2; x++) in[x].whole = in[x].live <= (i64)kWholeRatio * in[1 - x].live + kWholeAllowance;

  // Ring numbers over both inputs.
  HandleArray<i32> ringOf(kOwner);
  if (!ringOf.Reserve(in[0].count + in[1].count + 1)) return 0;
  ringOf.count = in[0].count + in[1].count;
  i32 rings = 0;
  NumberInputRings(in[0].segs, in[0].count, 0, ringOf.Items(), &rings);
  NumberInputRings(in[1].segs, in[1].count, rings, ringOf.Items() + in[0].count, &rings);
  const i32* ringA = ringOf.Items();
  auto ringAt = [&](int x, i32 i) { return ringA[(x ? in[0].count : 0) + i]; };

  // Pieces: the segments that take part; the others pass through.
  HandleArray<Piece> pieces(kOwner);
  HandleArray<i32> passing[2] = {HandleArray<i32>(kOwner), HandleArray<i32>(kOwner)};
  for (int x = 0; x < 2; x++) {
    WRect reach = Grown(in[1 - x].box, 1);
    for (i32 i = 0; i < in[x].count; i++) {
      const Segment& s = in[x].segs[i];
      if (IsPoint(s)) continue;
      bool ok;
      if (in[x].whole || Overlap(BoxOf(s), reach)) {
        Piece p = {s, x, ringAt(x, i)};
        ok = pieces.Add(p);
      } else {
        ok = passing[x].Add(i);
      }
      if (!ok) return 0;
    }
  }
  if (SplitPiecesAtCrossings(&pieces) != 0) return 0;

  // Pieces one polygon runs twice cancel in pairs; a piece both polygons run
  // is a shared edge, decided once from A's side.
  i32 np = pieces.count;
  HandleArray<i32> order(kOwner), twin(kOwner);
  HandleArray<u8> alive(kOwner);
  if (!order.Reserve(np) || !twin.Reserve(np) || !alive.Reserve(np)) return 0;
  for (i32 i = 0; i < np; i++) order.Add(i), twin.Add(-1), alive.Add(0);
  {
    const Piece* p = pieces.Items();
    auto key = [p](i32 i, i32* k) {
      const Segment& s = p[i].s;
      bool fwd = s.x1 != s.x2 ? s.x1 < s.x2 : s.y1 < s.y2;
      k[0] = fwd ? s.x1 : s.x2, k[1] = fwd ? s.y1 : s.y2, k[2] = fwd ? s.x2 : s.x1, k[3] = fwd ? s.y2 : s.y1;
      k[4] = p[i].source;
    };
    i32* ord = order.Items();
    std::sort(ord, ord + np, [&](i32 i, i32 j) {
      i32 ki[5], kj[5];
      key(i, ki), key(j, kj);
      for (int c = 0; c < 5; c++)
        if (ki[c] != kj[c]) return ki[c] < kj[c];
      return i < j;
    });
    for (i32 g = 0; g < np;) {
      i32 kg[5], kh[5];
      key(ord[g], kg);
      i32 h = g, keptOf[2] = {-1, -1}, runOf[2] = {0, 0};
      for (; h < np; h++) {
        key(ord[h], kh);
        if (kh[0] != kg[0] || kh[1] != kg[1] || kh[2] != kg[2] || kh[3] != kg[3]) break;
        if (runOf[kh[4]]++ == 0) keptOf[kh[4]] = ord[h];
      }
      for (int x = 0; x < 2; x++)
        if (runOf[x] & 1) alive[keptOf[x]] = 1;
      if ((runOf[0] & 1) && (runOf[1] & 1)) {
        twin[keptOf[0]] = keptOf[1];
        twin[keptOf[1]] = keptOf[0];
      }
      g = h;
    }
  }

  // The walls of each polygon inside the window of all pieces, and the far
  // point beyond it.
  WRect window = EmptyWRect;
  for (i32 i = 0; i < np; i++) {
    const Segment& s = pieces[i].s;
    ExtendWRect(s.y1, s.x1, &window);
    ExtendWRect(s.y2, s.x2, &window);
  }
  window = Grown(window, 1);
  Walls walls[2];
  HandleArray<i32> wallOf(kOwner);  // the wall number of each piece in its own polygon
  if (!wallOf.Reserve(np)) return 0;
  for (i32 i = 0; i < np; i++) {
    wallOf.Add(-1);
    if (!alive[i]) continue;
    wallOf[i] = walls[pieces[i].source].segs.count;
    if (!walls[pieces[i].source].Add(pieces[i].s, i)) return 0;
  }
  for (int x = 0; x < 2; x++) {
    for (i32 k = 0; k < passing[x].count; k++) {
      const Segment& s = in[x].segs[passing[x][k]];
      if (Overlap(BoxOf(s), window) && !walls[x].Add(s, -1)) return 0;
    }
    walls[x].Build();
  }
  const i64 tx = 2 * (i64)window.xMax + 3, ty = 2 * (i64)window.yMax + 3;
  i32 farParity[2] = {np ? FarParity(in[0].segs, in[0].count, tx, ty) : 0,
                      np ? FarParity(in[1].segs, in[1].count, tx, ty) : 0};

  // Parity of a piece's midpoint against a polygon; self is the wall to
  // leave out (the piece itself in its own polygon).
  auto parityAt = [&](const Segment& s, int x, i32 self) {
    i64 mx = (i64)s.x1 + s.x2, my = (i64)s.y1 + s.y2;
    i32 n = s.x1 != s.x2 ? CrossingsUpThenRight(walls[x], self, mx, my, tx, ty)
                         : CrossingsRightThenUp(walls[x], self, mx, my, tx, ty);
    return (n + farParity[x]) & 1;
  };
  // Whether the piece's own polygon lies on its left: the side the walk
  // starts into is above it (or right of it, for a vertical piece).
  auto leftInOwn = [&](i32 i) {
    const Segment& s = pieces[i].s;
    int side = parityAt(s, pieces[i].source, wallOf[i]);
    if (s.x1 != s.x2) return s.x1 < s.x2 ? side : side ^ 1;
    return s.y2 < s.y1 ? side : side ^ 1;
  };

  Membership m(keepAInsideB, keepAOutsideB, keepBInsideA, keepBOutsideA);
  bool keepSharedSame = (keepAInsideB && keepBInsideA) || (keepAOutsideB && keepBOutsideA);
  bool keepSharedOpposite = (keepAOutsideB && keepBInsideA) || (keepAInsideB && keepBOutsideA);
  HandleArray<i8> ringLeft(kOwner);  // per input ring: 1 its area on the left as given, 0 right, -1 unknown
  if (!ringLeft.Reserve(rings + 1)) return 0;
  for (i32 r = 0; r < rings; r++) ringLeft.Add(-1);

  HandleArray<Kept> kept(kOwner);
  HandleArray<u8> ownLeft(kOwner);
  if (!ownLeft.Reserve(np)) return 0;
  for (i32 i = 0; i < np; i++) ownLeft.Add(alive[i] ? (u8)leftInOwn(i) : 0);
  for (i32 i = 0; i < np; i++) {
    if (!alive[i]) continue;
    const Piece& p = pieces[i];
    if (ringLeft[p.ring] < 0) ringLeft[p.ring] = (i8)ownLeft[i];
    if (p.source == 1 && twin[i] >= 0) continue;  // decided with A's piece
    int x = p.source;
    int own = ownLeft[i], otherLeft, otherRight;
    if (twin[i] >= 0) {
      const Segment& t = pieces[twin[i]].s;
      bool same = t.x1 == p.s.x1 && t.y1 == p.s.y1;
      otherLeft = same ? ownLeft[twin[i]] : !ownLeft[twin[i]];
      otherRight = !otherLeft;
    } else {
      otherLeft = otherRight = parityAt(p.s, 1 - x, -1);
    }
    bool keep, reverse;
    if (m.consistent) {
      int left = x == 0 ? m.Of(own, otherLeft) : m.Of(otherLeft, own);
      int right = x == 0 ? m.Of(!own, otherRight) : m.Of(otherRight, !own);
      keep = left != right;
      reverse = right != 0;
    } else if (twin[i] >= 0) {
      keep = otherLeft == own ? keepSharedSame : keepSharedOpposite;
      reverse = !own;
    } else {
      bool inside = otherLeft != 0;
      keep = x == 0 ? (inside ? keepAInsideB : keepAOutsideB) != 0 : (inside ? keepBInsideA : keepBOutsideA) != 0;
      reverse = !own;
    }
    if (keep) {
      Kept k = {0, x, i, i, reverse};
      if (!kept.Add(k)) return 0;
    }
  }
  // Segments passing through lie outside the other polygon: kept when that
  // part of their own polygon is, turned by what their ring's pieces found.
  for (int x = 0; x < 2; x++) {
    int left = x == 0 ? m.Of(1, 0) : m.Of(0, 1);
    bool keepOutside = m.consistent ? left != 0 : (x == 0 ? keepAOutsideB : keepBOutsideA) != 0;
    if (!keepOutside) continue;
    const i32* idx = passing[x].Items();
    for (i32 k = 0; k < passing[x].count;) {
      i32 first = idx[k], ring = ringAt(x, first);
      i32 j = k + 1;
      while (j < passing[x].count && idx[j] == idx[j - 1] + 1 && ringAt(x, idx[j]) == ring &&
             in[x].segs[idx[j]].x1 == in[x].segs[idx[j - 1]].x2 && in[x].segs[idx[j]].y1 == in[x].segs[idx[j - 1]].y2)
        j++;
      Kept run = {1, x, first, idx[j - 1], ringLeft[ring] == 0};
      if (!kept.Add(run)) return 0;
      k = j;
    }
  }

  // Chain the kept edges and write them out in run order.
  i32 nk = kept.count;
  HandleArray<ChainEdge> edges(kOwner);
  HandleArray<i32> runOrder(kOwner);
  if (!edges.Reserve(nk) || !runOrder.Reserve(nk)) return 0;
  i64 total = 0;
  for (i32 k = 0; k < nk; k++) {
    const Kept& e = kept[k];
    Segment f, l;
    if (e.kind == 0) {
      f = l = pieces[e.first].s;
    } else {
      f = in[e.source].segs[e.first];
      l = in[e.source].segs[e.last];
    }
    if (e.reversed) {
      Segment t = {l.x2, l.y2, l.x1, l.y1};
      l = {f.x2, f.y2, f.x1, f.y1};
      f = t;
    }
    ChainEdge c = {f.x1, f.y1, l.x2, l.y2, (i64)f.x2 - f.x1, (i64)f.y2 - f.y1, (i64)l.x2 - l.x1, (i64)l.y2 - l.y1,
                   k,    0};
    edges.Add(c);
    total += e.last - e.first + 1;
  }
  runOrder.count = nk;
  if (ChainDirectedEdges(edges.Items(), nk, runOrder.Items()) != 0) return 0;
  HandleArray<Segment> result(kOwner);
  if (!result.Reserve((i32)total)) return 0;
  for (i32 r = 0; r < nk; r++) {
    const Kept& e = kept[runOrder[r]];
    if (e.kind == 0) {
      Segment s = pieces[e.first].s;
      result.Add(e.reversed ? Segment{s.x2, s.y2, s.x1, s.y1} : s);
      continue;
    }
    const Segment* segs = in[e.source].segs;
    if (!e.reversed) {
      i32 n = e.last - e.first + 1;  // room was reserved for every segment
      BlockMove(segs + e.first, result.Items() + result.count, n * (i32)sizeof(Segment));
      result.count += n;
    } else
      for (i32 i = e.last; i >= e.first; i--) result.Add(Segment{segs[i].x2, segs[i].y2, segs[i].x1, segs[i].y1});
  }
  return result.Take();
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
