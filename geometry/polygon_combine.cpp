#include "geometry/polygon_combine.h"

#include <string.h>

#include <algorithm>

#include "geometry/directed_chain.h"
#include "geometry/polygon_combine_walls.h"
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
// as whole runs. Each input is boxed a block of positions at a time, so that
// blocks away from the other polygon pass without a box test per segment and
// the inside tests look only into the blocks near the pieces. A small polygon
// added to a large one thus costs one quick pass over the large one and a
// copy of it.

namespace {

// A polygon larger than this many times the other, plus the allowance, is
// worked on only where it reaches the other's box.
const i32 kWholeRatio = 4;
const i32 kWholeAllowance = 1024;

// Inputs are boxed this many positions at a time.
const i32 kBlockLength = 32;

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

void Enclose(WRect* r, const WRect& b) {
  r->xMin = MinOf(r->xMin, b.xMin), r->yMin = MinOf(r->yMin, b.yMin);
  r->xMax = MaxOf(r->xMax, b.xMax), r->yMax = MaxOf(r->yMax, b.yMax);
}

WRect Grown(WRect r, i32 d) {
  if (r.xMin > r.xMax) return r;
  r.xMin = (i32)((i64)r.xMin - d < INT32_MIN ? INT32_MIN : (i64)r.xMin - d);
  r.yMin = (i32)((i64)r.yMin - d < INT32_MIN ? INT32_MIN : (i64)r.yMin - d);
  r.xMax = (i32)((i64)r.xMax + d > INT32_MAX ? INT32_MAX : (i64)r.xMax + d);
  r.yMax = (i32)((i64)r.yMax + d > INT32_MAX ? INT32_MAX : (i64)r.yMax + d);
  return r;
}

struct Input {
  const Segment* segs = 0;
  i32 count = 0;
  i32 live = 0;  // segments of non-zero length
  WRect box = EmptyWRect;
  bool whole = true;
};

// The box of the live segments at positions [k * kBlockLength, (k + 1) *
// kBlockLength) of an input; minima above maxima when there are none.
struct BlockBox {
  WRect box;
};

// Consecutive input segments of one ring that pass through: kept or left
// as one edge.
struct PassingRun {
  i32 first, last;
  i32 ring;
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

struct KeepFlags {
  i16 aInB, aOutB, bInA, bOutA;
};

struct Kept {
  i32 kind;  // 0 a piece, 1 a run of input segments
  i32 source;
  i32 first, last;  // the piece, or the run's first and last input segment
  bool reversed;
};

// Everything one combination builds, each list filled by one phase and
// reported in that phase's name.
struct Combination {
  Input in[2];
  KeepFlags keep;
  i32 rings = 0;  // input rings over both polygons, A's first
  HandleArray<Piece> pieces{"GatherPieces()"};
  HandleArray<PassingRun> runs[2] = {HandleArray<PassingRun>("GatherPieces()"),
                                     HandleArray<PassingRun>("GatherPieces()")};
  HandleArray<BlockBox> blocks[2] = {HandleArray<BlockBox>("GatherPieces()"), HandleArray<BlockBox>("GatherPieces()")};
  HandleArray<i32> twin{"PairEqualPieces()"};  // the other polygon's piece along the same edge, or -1
  HandleArray<u8> alive{"PairEqualPieces()"};  // 0 for a piece cancelled by its own polygon
  Walls walls[2] = {Walls("RaiseWalls()"), Walls("RaiseWalls()")};
  HandleArray<i32> wallOf{"RaiseWalls()"};  // the wall number of each piece in its own polygon
  i64 tx = 0, ty = 0;                       // the far point, doubled
  i32 farParity[2] = {0, 0};
  HandleArray<u8> ownLeft{"ClassifyPieces()"};   // whether a piece's own polygon lies on its left
  HandleArray<i8> ringLeft{"ClassifyPieces()"};  // per ring: 1 its area left of it as given, 0 right, -1 unknown
  HandleArray<Kept> kept{"ClassifyPieces()"};
};

// Four lanes of i32, or two points as lanes of i64; the compiler uses
// vector instructions where the target has them and plain ones elsewhere.
typedef i32 Lanes __attribute__((vector_size(16)));
typedef i64 PointPair __attribute__((vector_size(16)));

inline __attribute__((always_inline)) Lanes SegmentLanes(const Segment* s) {
  Lanes v;
  memcpy(&v, s, sizeof v);
  return v;
}

inline __attribute__((always_inline)) PointPair SegmentPoints(const Segment* s) {
  PointPair v;
  memcpy(&v, s, sizeof v);
  return v;
}

// The box of the live segments of positions [first, last), how many of them
// have no length, and whether it is plain: every segment after first starts
// where the one before ended, and none returns to ringStart, the first point
// of the ring running at first (so no ring ends within; a block whose last
// segment closes its ring is merely not plain).
// The joins are checked first, two segments a step with each point compared
// whole and no branch to mispredict on vertical segments. In a block whose
// segments all join, every end but the last is the next one's start, so the
// starts and that one end give the box at half the comparisons; a block
// with a gap takes every end. A segment of no length widens nothing, so the
// few blocks that hold one are counted and boxed again without it.
inline __attribute__((always_inline)) BlockBox ScanBlockWith(const Segment* segs, i32 first, i32 last, WPoint ringStart,
                                                             i32* points, bool* plain) {
  const Lanes startLanes = {ringStart.x, ringStart.y, ringStart.x, ringStart.y};
  const PointPair start = (PointPair)startLanes;
  PointPair point = {0, 0}, gap = {0, 0}, closes = {0, 0};
  // Lane 1 stands for the end before first, which counts as joined.
  PointPair previous = SegmentPoints(segs + first);
  previous = __builtin_shuffle(previous, PointPair{0, 0});
  i32 k = first;
  for (; k + 1 < last; k += 2) {
    PointPair a = SegmentPoints(segs + k), b = SegmentPoints(segs + k + 1);
    PointPair starts = __builtin_shuffle(a, b, PointPair{0, 2}), finishes = __builtin_shuffle(a, b, PointPair{1, 3});
    PointPair before = __builtin_shuffle(previous, a, PointPair{1, 3});
    point |= starts == finishes;
    gap |= before != starts;
    closes |= finishes == start;
    previous = b;
  }
  if (k < last) {
    PointPair a = SegmentPoints(segs + k);
    PointPair starts = __builtin_shuffle(a, PointPair{0, 0}), finishes = __builtin_shuffle(a, PointPair{1, 1});
    PointPair before = __builtin_shuffle(previous, PointPair{1, 1});
    point |= starts == finishes;
    gap |= before != starts;
    closes |= finishes == start;
  }
  const bool joined = !(gap[0] | gap[1]);
  *plain = joined && !(closes[0] | closes[1]);
  Lanes lo = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, hi = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  if (joined) {
    const Segment& e = segs[last - 1];
    Lanes v = {e.x2, e.y2, e.x2, e.y2};
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
    for (k = first; k + 1 < last; k += 2) {
      v = __builtin_shuffle(SegmentLanes(segs + k), SegmentLanes(segs + k + 1), Lanes{0, 1, 4, 5});
      lo = v < lo ? v : lo;
      hi = v > hi ? v : hi;
    }
    if (k < last) {
      v = SegmentLanes(segs + k);
      lo = v < lo ? v : lo;
      hi = v > hi ? v : hi;
    }
  } else {
    for (k = first; k < last; k++) {
      Lanes v = SegmentLanes(segs + k);
      lo = v < lo ? v : lo;
      hi = v > hi ? v : hi;
    }
  }
  i32 xMin = MinOf(lo[0], lo[2]), yMin = MinOf(lo[1], lo[3]), xMax = MaxOf(hi[0], hi[2]), yMax = MaxOf(hi[1], hi[3]),
      n = 0;
  if (point[0] | point[1]) {
    xMin = yMin = INT32_MAX, xMax = yMax = INT32_MIN;
    for (i32 i = first; i < last; i++) {
      const Segment& s = segs[i];
      if (IsPoint(s)) {
        n++;
        continue;
      }
      xMin = MinOf(xMin, MinOf(s.x1, s.x2));
      yMin = MinOf(yMin, MinOf(s.y1, s.y2));
      xMax = MaxOf(xMax, MaxOf(s.x1, s.x2));
      yMax = MaxOf(yMax, MaxOf(s.y1, s.y2));
    }
  }
  *points = n;
  BlockBox b = {{xMin, yMin, xMax, yMax}};
  return b;
}

// The same scan for the targets' baseline, and for processors that compare
// whole points and take minima of four lanes in one instruction each.
BlockBox ScanBlockBaseline(const Segment* segs, i32 first, i32 last, WPoint ringStart, i32* points, bool* plain) {
  return ScanBlockWith(segs, first, last, ringStart, points, plain);
}

__attribute__((target("sse4.1"))) BlockBox ScanBlockSse41(const Segment* segs, i32 first, i32 last, WPoint ringStart,
                                                          i32* points, bool* plain) {
  return ScanBlockWith(segs, first, last, ringStart, points, plain);
}

typedef BlockBox (*BlockScan)(const Segment* segs, i32 first, i32 last, WPoint ringStart, i32* points, bool* plain);

// The scan this processor runs best, chosen once.
BlockScan ChooseBlockScan() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse4.1") ? ScanBlockSse41 : ScanBlockBaseline;
}

const BlockScan ScanBlock = ChooseBlockScan();

// Live segments of an input and their box.
void MeasureInput(Input* in) {
  i32 points = 0;
  WRect all = EmptyWRect;
  for (i32 first = 0; first < in->count; first += kBlockLength) {
    i32 n;
    bool plain;
    Enclose(&all, ScanBlock(in->segs, first, MinOf(in->count, first + kBlockLength), WPoint{0, 0}, &n, &plain).box);
    points += n;
  }
  in->live = in->count - points;
  in->box = all;
}

// Whether live segment s of polygon x takes part as a piece.
bool TakesPart(const Combination& c, int x, const Segment& s, const WRect& reach) {
  return c.in[x].whole || Overlap(BoxOf(s), reach);
}

// The box of polygon x's segments that polygon x must reach to take part.
WRect ReachOf(const Combination& c, int x) { return Grown(c.in[1 - x].box, 1); }

// Boxes polygon x a block at a time (its live segments and box come out as
// the measure would give them), numbers its rings (a ring runs while each
// segment starts where the previous one ended, and ends after returning to
// its first point) and sorts its live segments into pieces and runs passing
// through, testing single segments only in blocks that reach the other
// polygon.
bool GatherPieces(Combination* c, int x) {
  Input& in = c->in[x];
  const Segment* segs = in.segs;
  const i32 count = in.count;
  const bool whole = in.whole;
  const WRect reach = ReachOf(*c, x);
  HandleArray<PassingRun>& runs = c->runs[x];
  HandleArray<BlockBox>& blocks = c->blocks[x];
  // Most blocks of a large list hold a ring end or two (islands and holes):
  // room for a run per block spares the growing of the list.
  const i32 blockCount = (count + kBlockLength - 1) / kBlockLength;
  if (!blocks.Reserve(blockCount) || !runs.Reserve(blockCount)) return false;
  i32 ring = c->rings - 1, points = 0;
  bool ended = true, open = false;  // open: segment i - 1 passes and its run goes on
  i32 fx = 0, fy = 0;
  PassingRun run = {0, 0, 0};
  WRect all = EmptyWRect;
  // Segment i begins a ring when the one before it closed its own ring or
  // ends elsewhere; the ring's first point is then where i begins.
  auto beginsRing = [&](const Segment& s, i32 i) {
    if (!(ended || s.x1 != segs[i - 1].x2 || s.y1 != segs[i - 1].y2)) return false;
    ring++;
    fx = s.x1, fy = s.y1;
    return true;
  };
  for (i32 first = 0; first < count; first += kBlockLength) {
    const i32 last = MinOf(count, first + kBlockLength);
    const Segment& s0 = segs[first];
    const bool starts = ended || s0.x1 != segs[first - 1].x2 || s0.y1 != segs[first - 1].y2;
    const i32 sx = starts ? s0.x1 : fx, sy = starts ? s0.y1 : fy;
    i32 n;
    bool plain;
    BlockBox b = ScanBlock(segs, first, last, WPoint{sx, sy}, &n, &plain);
    blocks.Add(b);  // room was made
    points += n;
    Enclose(&all, b.box);
    const bool reaches = whole || Overlap(b.box, reach);
    if (!reaches && n == 0) {
      // Every segment passes: only where a ring ends matters, and most
      // blocks hold no such place after their first segment.
      if (plain) {
        if (starts) {
          ring++;
          fx = sx, fy = sy;
          if (open) {
            run.last = first - 1;
            if (!runs.Add(run)) return false;
          }
          open = false;
        }
        if (!open) run = {first, first, ring}, open = true;
        run.last = last - 1;
        ended = (segs[last - 1].x2 == fx) & (segs[last - 1].y2 == fy);
        continue;
      }
      // Ring by ring: a ring goes on while each segment starts where the
      // one before ended and has not come back to the ring's first point.
      for (i32 i = first; i < last;) {
        if (beginsRing(segs[i], i)) {
          if (open) {
            run.last = i - 1;
            if (!runs.Add(run)) return false;
          }
          run = {i, i, ring};
        } else if (!open) {
          run = {i, i, ring};
        }
        open = true;
        i32 j = i;
        while ((segs[j].x2 != fx || segs[j].y2 != fy) && j + 1 < last && segs[j + 1].x1 == segs[j].x2 &&
               segs[j + 1].y1 == segs[j].y2)
          j++;
        ended = (segs[j].x2 == fx) & (segs[j].y2 == fy);
        i = j + 1;
      }
      run.last = last - 1;
      continue;
    }
    for (i32 i = first; i < last; i++) {
      const Segment& s = segs[i];
      if (beginsRing(s, i)) {
        if (open && !runs.Add(run)) return false;
        open = false;
      }
      ended = s.x2 == fx && s.y2 == fy;
      if (IsPoint(s)) {
        if (open && !runs.Add(run)) return false;
        open = false;
        continue;
      }
      if (reaches && (whole || Overlap(BoxOf(s), reach))) {
        if (open && !runs.Add(run)) return false;
        open = false;
        Piece p = {s, x, ring};
        if (!c->pieces.Add(p)) return false;
        continue;
      }
      if (open) {
        run.last = i;
      } else {
        run = {i, i, ring};
        open = true;
      }
    }
  }
  if (open && !runs.Add(run)) return false;
  c->rings = ring + 1;
  in.live = count - points;
  in.box = all;
  return true;
}

bool TakesPartWhole(const Input& in, const Input& other) {
  return in.live <= (i64)kWholeRatio * other.live + kWholeAllowance;
}

// Both polygons gathered: B is measured first, since whether A takes part
// whole and where it must reach depend on B. A is gathered as whole when
// even all its segments are few enough, else as not, and again as whole
// when its segments of no length made it few enough after all.
bool GatherBothPolygons(Combination* c) {
  Input& a = c->in[0];
  Input& b = c->in[1];
  MeasureInput(&b);
  a.whole = a.count <= (i64)kWholeRatio * b.live + kWholeAllowance;
  if (!GatherPieces(c, 0)) return false;
  if (!a.whole && TakesPartWhole(a, b)) {
    c->pieces.count = 0;
    c->runs[0].count = 0;
    c->blocks[0].count = 0;
    c->rings = 0;
    a.whole = true;
    if (!GatherPieces(c, 0)) return false;
  }
  b.whole = TakesPartWhole(b, a);
  return GatherPieces(c, 1);
}

// The edge a piece lies on, the same whichever way it runs, and its polygon.
void PieceKey(const Piece& p, i32* k) {
  const Segment& s = p.s;
  bool fwd = s.x1 != s.x2 ? s.x1 < s.x2 : s.y1 < s.y2;
  k[0] = fwd ? s.x1 : s.x2, k[1] = fwd ? s.y1 : s.y2, k[2] = fwd ? s.x2 : s.x1, k[3] = fwd ? s.y2 : s.y1;
  k[4] = p.source;
}

// Pieces one polygon runs twice cancel in pairs; a piece both polygons run
// is a shared edge, decided once from A's side.
bool PairEqualPieces(Combination* c) {
  i32 np = c->pieces.count;
  HandleArray<i32> order("PairEqualPieces()");
  if (!order.Reserve(np) || !c->twin.Reserve(np) || !c->alive.Reserve(np)) return false;
  for (i32 i = 0; i < np; i++) order.Add(i), c->twin.Add(-1), c->alive.Add(0);
  const Piece* p = c->pieces.Items();
  i32* ord = order.Items();
  std::sort(ord, ord + np, [p](i32 i, i32 j) {
    i32 ki[5], kj[5];
    PieceKey(p[i], ki), PieceKey(p[j], kj);
    for (int k = 0; k < 5; k++)
      if (ki[k] != kj[k]) return ki[k] < kj[k];
    return i < j;
  });
  for (i32 g = 0; g < np;) {
    i32 kg[5], kh[5];
    PieceKey(p[ord[g]], kg);
    i32 h = g, keptOf[2] = {-1, -1}, runOf[2] = {0, 0};
    for (; h < np; h++) {
      PieceKey(p[ord[h]], kh);
      if (kh[0] != kg[0] || kh[1] != kg[1] || kh[2] != kg[2] || kh[3] != kg[3]) break;
      if (runOf[kh[4]]++ == 0) keptOf[kh[4]] = ord[h];
    }
    for (int x = 0; x < 2; x++)
      if (runOf[x] & 1) c->alive[keptOf[x]] = 1;
    if ((runOf[0] & 1) && (runOf[1] & 1)) {
      c->twin[keptOf[0]] = keptOf[1];
      c->twin[keptOf[1]] = keptOf[0];
    }
    g = h;
  }
  return true;
}

// The walls of each polygon inside the window of all pieces, and the far
// point beyond it with its parity in each polygon. Segments that became
// pieces lie inside the window, so only passing ones can reach the far
// point's ray.
bool RaiseWalls(Combination* c) {
  i32 np = c->pieces.count;
  WRect window = EmptyWRect;
  for (i32 i = 0; i < np; i++) Enclose(&window, BoxOf(c->pieces[i].s));
  window = Grown(window, 1);
  // Room for every wall there can be (the pieces, and the segments of the
  // blocks that reach the window) is made at once, not grown wall by wall.
  i32 room[2] = {0, 0};
  for (i32 i = 0; i < np; i++) room[c->pieces[i].source]++;
  for (int x = 0; x < 2; x++) {
    if (c->in[x].whole) continue;
    const BlockBox* b = c->blocks[x].Items();
    for (i32 k = 0; k < c->blocks[x].count; k++)
      if (Overlap(b[k].box, window)) room[x] += kBlockLength;
  }
  if (!c->wallOf.Reserve(np) || !c->walls[0].Reserve(room[0]) || !c->walls[1].Reserve(room[1])) return false;
  for (i32 i = 0; i < np; i++) {
    c->wallOf.Add(-1);
    if (!c->alive[i]) continue;
    Walls& w = c->walls[c->pieces[i].source];
    c->wallOf[i] = w.segs.count;
    if (!w.Add(c->pieces[i].s)) return false;
  }
  c->tx = 2 * (i64)window.xMax + 3;
  c->ty = 2 * (i64)window.yMax + 3;
  for (int x = 0; x < 2; x++) {
    if (c->in[x].whole) continue;  // every segment is a piece
    const Input& in = c->in[x];
    const WRect reach = ReachOf(*c, x);
    const BlockBox* b = c->blocks[x].Items();
    i32 crossings = 0;
    for (i32 first = 0, k = 0; first < in.count; first += kBlockLength, k++) {
      const WRect& box = b[k].box;
      const i32 last = MinOf(in.count, first + kBlockLength);
      if (Overlap(box, window)) {
        const bool reaches = Overlap(box, reach);  // else no segment of the block is a piece
        for (i32 i = first; i < last; i++) {
          const Segment& s = in.segs[i];
          if (IsPoint(s) || (reaches && TakesPart(*c, x, s, reach)) || !Overlap(BoxOf(s), window)) continue;
          if (!c->walls[x].Add(s)) return false;
        }
      }
      // Pieces and segments of no length never reach the ray.
      if (np && 2 * (i64)box.xMin < c->tx && 2 * (i64)box.xMax > c->tx && 2 * (i64)box.yMax > c->ty)
        for (i32 i = first; i < last; i++) {
          const Segment& s = in.segs[i];
          if ((2 * s.x1 > c->tx) != (2 * s.x2 > c->tx)) crossings += CrossesRayAbove(s, c->tx, c->ty);
        }
    }
    c->farParity[x] = crossings & 1;
  }
  for (int x = 0; x < 2; x++) c->walls[x].Build();
  return true;
}

// Parity of a piece's midpoint against polygon x; self is the wall to leave
// out (the piece itself in its own polygon).
int ParityAt(const Combination& c, const Segment& s, int x, i32 self) {
  i64 mx = (i64)s.x1 + s.x2, my = (i64)s.y1 + s.y2;
  i32 n = s.x1 != s.x2 ? CrossingsUpThenRight(c.walls[x], self, mx, my, c.tx, c.ty)
                       : CrossingsRightThenUp(c.walls[x], self, mx, my, c.tx, c.ty);
  return (n + c.farParity[x]) & 1;
}

// Whether the piece's own polygon lies on its left: the side the walk
// starts into is above it (or right of it, for a vertical piece).
int LeftInOwn(const Combination& c, i32 i) {
  const Segment& s = c.pieces[i].s;
  int side = ParityAt(c, s, c.pieces[i].source, c.wallOf[i]);
  if (s.x1 != s.x2) return s.x1 < s.x2 ? side : side ^ 1;
  return s.y2 < s.y1 ? side : side ^ 1;
}

// Which live pieces the result keeps and which way each runs, and on which
// side of each ring touched by a piece its own area lies. Room is made for
// the passing runs too.
bool ClassifyPieces(Combination* c) {
  const KeepFlags& f = c->keep;
  Membership m(f.aInB, f.aOutB, f.bInA, f.bOutA);
  bool keepSharedSame = (f.aInB && f.bInA) || (f.aOutB && f.bOutA);
  bool keepSharedOpposite = (f.aOutB && f.bInA) || (f.aInB && f.bOutA);
  i32 np = c->pieces.count;
  if (!c->ringLeft.Reserve(c->rings + 1) || !c->ownLeft.Reserve(np) ||
      !c->kept.Reserve(np + c->runs[0].count + c->runs[1].count))
    return false;
  for (i32 r = 0; r < c->rings; r++) c->ringLeft.Add(-1);
  for (i32 i = 0; i < np; i++) c->ownLeft.Add(c->alive[i] ? (u8)LeftInOwn(*c, i) : 0);
  for (i32 i = 0; i < np; i++) {
    if (!c->alive[i]) continue;
    const Piece& p = c->pieces[i];
    if (c->ringLeft[p.ring] < 0) c->ringLeft[p.ring] = (i8)c->ownLeft[i];
    i32 twin = c->twin[i];
    if (p.source == 1 && twin >= 0) continue;  // decided with A's piece
    int x = p.source;
    int own = c->ownLeft[i], otherLeft, otherRight;
    if (twin >= 0) {
      const Segment& t = c->pieces[twin].s;
      bool same = t.x1 == p.s.x1 && t.y1 == p.s.y1;
      otherLeft = same ? c->ownLeft[twin] : !c->ownLeft[twin];
      otherRight = !otherLeft;
    } else {
      otherLeft = otherRight = ParityAt(*c, p.s, 1 - x, -1);
    }
    bool keep, reverse;
    if (m.consistent) {
      int left = x == 0 ? m.Of(own, otherLeft) : m.Of(otherLeft, own);
      int right = x == 0 ? m.Of(!own, otherRight) : m.Of(otherRight, !own);
      keep = left != right;
      reverse = right != 0;
    } else if (twin >= 0) {
      keep = otherLeft == own ? keepSharedSame : keepSharedOpposite;
      reverse = !own;
    } else {
      bool inside = otherLeft != 0;
      keep = x == 0 ? (inside ? f.aInB : f.aOutB) != 0 : (inside ? f.bInA : f.bOutA) != 0;
      reverse = !own;
    }
    if (keep) {
      Kept k = {0, x, i, i, reverse};
      if (!c->kept.Add(k)) return false;
    }
  }
  return true;
}

// Segments passing through lie outside the other polygon: kept when that
// part of their own polygon is, turned by what their ring's pieces found.
void KeepPassingRuns(Combination* c) {
  const KeepFlags& f = c->keep;
  Membership m(f.aInB, f.aOutB, f.bInA, f.bOutA);
  for (int x = 0; x < 2; x++) {
    int left = x == 0 ? m.Of(1, 0) : m.Of(0, 1);
    bool keepOutside = m.consistent ? left != 0 : (x == 0 ? f.aOutB : f.bOutA) != 0;
    if (!keepOutside) continue;
    for (i32 k = 0; k < c->runs[x].count; k++) {
      const PassingRun& r = c->runs[x][k];
      Kept run = {1, x, r.first, r.last, c->ringLeft[r.ring] == 0};
      c->kept.Add(run);  // room was made by ClassifyPieces
    }
  }
}

// The order in which the kept edges run, chained head to tail.
bool ChainKeptEdges(Combination* c, HandleArray<i32>* runOrder, i32* total) {
  i32 nk = c->kept.count;
  HandleArray<ChainEdge> edges("ChainKeptEdges()");
  if (!edges.Reserve(nk) || !runOrder->Reserve(nk)) return false;
  *total = 0;
  for (i32 k = 0; k < nk; k++) {
    const Kept& e = c->kept[k];
    Segment f, l;
    if (e.kind == 0) {
      f = l = c->pieces[e.first].s;
    } else {
      f = c->in[e.source].segs[e.first];
      l = c->in[e.source].segs[e.last];
    }
    if (e.reversed) {
      Segment t = {l.x2, l.y2, l.x1, l.y1};
      l = {f.x2, f.y2, f.x1, f.y1};
      f = t;
    }
    ChainEdge ce = {f.x1, f.y1, l.x2, l.y2, (i64)f.x2 - f.x1, (i64)f.y2 - f.y1, (i64)l.x2 - l.x1, (i64)l.y2 - l.y1,
                    k,    0};
    edges.Add(ce);
    *total += e.last - e.first + 1;
  }
  runOrder->count = nk;
  return ChainDirectedEdges(edges.Items(), nk, runOrder->Items()) == 0;
}

// The kept edges in run order as a new list.
Handle WriteKeptEdges(const Combination& c, const HandleArray<i32>& runOrder, i32 total) {
  HandleArray<Segment> result("WriteKeptEdges()");
  // The room is grown from a small block: a resize leaves the new room as it
  // is, where a new block of the full size would be cleared first, only to
  // be written over (a copy of the whole large polygon, each time).
  if (!result.Reserve(0) || !result.Reserve(total)) return 0;
  for (i32 r = 0; r < runOrder.count; r++) {
    const Kept& e = c.kept[runOrder[r]];
    if (e.kind == 0) {
      Segment s = c.pieces[e.first].s;
      result.Add(e.reversed ? Segment{s.x2, s.y2, s.x1, s.y1} : s);
      continue;
    }
    const Segment* segs = c.in[e.source].segs;
    if (!e.reversed) {
      // Runs that follow each other in their list as in the result (rings
      // left whole, most of them) are copied in one move.
      i32 last = e.last;
      for (; r + 1 < runOrder.count; r++) {
        const Kept& f = c.kept[runOrder[r + 1]];
        if (f.kind != 1 || f.reversed || f.source != e.source || f.first != last + 1) break;
        last = f.last;
      }
      i32 n = last - e.first + 1;  // room was reserved for every segment
      BlockMove(segs + e.first, result.Items() + result.count, n * (i32)sizeof(Segment));
      result.count += n;
    } else
      for (i32 i = e.last; i >= e.first; i--) result.Add(Segment{segs[i].x2, segs[i].y2, segs[i].x1, segs[i].y1});
  }
  return result.Take();
}

}  // namespace

Handle CombinePolygonPieces(Handle* a, Handle* b, i16 keepAInsideB, i16 keepAOutsideB, i16 keepBInsideA,
                            i16 keepBOutsideA) {
  Combination c;
  Handle lists[2] = {a ? *a : 0, b ? *b : 0};
  for (int x = 0; x < 2; x++) {
    c.in[x].segs = SegmentsIn(lists[x]);
    c.in[x].count = SegmentCount(lists[x]);
  }
  c.keep = {keepAInsideB, keepAOutsideB, keepBInsideA, keepBOutsideA};
  if (!GatherBothPolygons(&c)) return 0;
  if (SplitPiecesAtCrossings(&c.pieces) != 0) return 0;
  if (!PairEqualPieces(&c) || !RaiseWalls(&c) || !ClassifyPieces(&c)) return 0;
  KeepPassingRuns(&c);
  HandleArray<i32> runOrder("ChainKeptEdges()");
  i32 total = 0;
  if (!ChainKeptEdges(&c, &runOrder, &total)) return 0;
  return WriteKeptEdges(c, runOrder, total);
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
