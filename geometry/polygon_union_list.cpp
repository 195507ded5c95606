#include "geometry/polygon_union_list.h"

#include <algorithm>

#include "geometry/directed_chain.h"
#include "geometry/exact_sign.h"
#include "geometry/handle_array.h"
#include "geometry/polygon_list_sides.h"
#include "geometry/segment_list.h"
#include "geometry/segment_split.h"

// All the polygons are combined at once, on the arrangement of all their
// boundaries: every piece of every boundary is cut where it meets another,
// pieces that one polygon runs twice cancel in pairs (the even-odd rule),
// and each remaining piece learns on which side its own polygon lies. The
// pieces along one edge (a border that neighbours share) are decided
// together: the edge bounds the union when one of its sides is covered by
// one of them and the other side by none of them and by no other polygon.
// Only such edges need a look at the polygons around them, and only at
// those whose box holds the edge's midpoint; a border between two
// neighbours is decided from the two pieces alone. The kept edges, turned
// so that the union lies on their left, are chained into rings.
//
// Cost: one sort of all pieces for the cuts and one for the edges, a
// constant amount of work per piece for the sides of polygons whose rings
// neither touch nor cross each other (most areas), and an interval-index
// look-up per piece otherwise: n log n in the pieces.

namespace {

const char* const kOwner = "UnionPolygonList()";

bool IsPoint(const Segment& s) { return s.x1 == s.x2 && s.y1 == s.y2; }
i32 MinOf(i32 a, i32 b) { return a < b ? a : b; }
i32 MaxOf(i32 a, i32 b) { return a < b ? b : a; }

// A point as one number that orders as x, then y.
u64 PointKey(i32 x, i32 y) { return ((u64)((u32)x ^ 0x80000000u) << 32) | ((u32)y ^ 0x80000000u); }

// A piece by the edge it lies on (the same whichever way it runs) and its polygon.
struct EdgeKey {
  u64 from, to;
  i32 source;
  i32 piece;
};

bool EdgeLess(const EdgeKey& a, const EdgeKey& b) {
  if (a.from != b.from) return a.from < b.from;
  if (a.to != b.to) return a.to < b.to;
  if (a.source != b.source) return a.source < b.source;
  return a.piece < b.piece;
}

EdgeKey KeyOf(const Piece& p, i32 index) {
  const Segment& s = p.s;
  u64 a = PointKey(s.x1, s.y1), b = PointKey(s.x2, s.y2);
  EdgeKey k = {a < b ? a : b, a < b ? b : a, p.source, index};
  return k;
}

// Every polygon's segments as pieces, its rings numbered: a ring runs while
// each segment starts where the previous one ended, and ends after coming
// back to its first point (closed) or where the next one starts elsewhere.
bool GatherPieces(const Handle* lists, i32 count, HandleArray<Piece>* pieces, HandleArray<RingSpan>* rings) {
  i64 total = 0;
  for (i32 k = 0; k < count; k++) total += SegmentCount(lists[k]);
  if (total > 0x7FFFFFF0 / (i64)sizeof(Piece)) total = 0x7FFFFFF0 / (i64)sizeof(Piece);
  if (!pieces->Reserve((i32)total)) return false;
  for (i32 k = 0; k < count; k++) {
    const Segment* segs = SegmentsIn(lists[k]);
    const i32 n = SegmentCount(lists[k]);
    bool ended = true, ringOpen = false;
    i32 fx = 0, fy = 0;
    for (i32 i = 0; i < n; i++) {
      const Segment& s = segs[i];
      if (ended || s.x1 != segs[i - 1].x2 || s.y1 != segs[i - 1].y2) {
        if (ringOpen) (*rings)[rings->count - 1].closed = ended;
        RingSpan r = {k, -1, -1, 0, 0};
        if (!rings->Add(r)) return false;
        ringOpen = true;
        fx = s.x1, fy = s.y1;
      }
      ended = s.x2 == fx && s.y2 == fy;
      if (IsPoint(s)) continue;
      Piece p = {s, k, rings->count - 1};
      if (!pieces->Add(p)) return false;
    }
    if (ringOpen) (*rings)[rings->count - 1].closed = ended;
  }
  return true;
}

// Where each ring's and each polygon's pieces lie (they stay in order when
// cut), and each polygon's box.
bool SpanPieces(const HandleArray<Piece>& pieces, HandleArray<RingSpan>* rings, i32 count,
                HandleArray<PolygonSpan>* polygons) {
  if (!polygons->Reserve(count)) return false;
  for (i32 k = 0; k < count; k++) {
    PolygonSpan p = {};
    p.first = p.last = p.firstRing = p.lastRing = -1;
    p.box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    polygons->Add(p);  // room was made
  }
  for (i32 i = 0; i < pieces.count; i++) {
    const Piece& p = pieces[i];
    RingSpan& r = (*rings)[p.ring];
    if (r.first < 0) r.first = i;
    r.last = i + 1;
    PolygonSpan& g = (*polygons)[p.source];
    if (g.first < 0) g.first = i, g.firstRing = p.ring;
    g.last = i + 1;
    g.lastRing = p.ring + 1;
    WRect& b = g.box;
    b.xMin = MinOf(b.xMin, MinOf(p.s.x1, p.s.x2)), b.yMin = MinOf(b.yMin, MinOf(p.s.y1, p.s.y2));
    b.xMax = MaxOf(b.xMax, MaxOf(p.s.x1, p.s.x2)), b.yMax = MaxOf(b.yMax, MaxOf(p.s.y1, p.s.y2));
  }
  return true;
}

// Pieces one polygon runs twice cancel in pairs: the first of each odd set
// lives on. A polygon that runs an edge twice is not simple.
bool PairEqualPieces(const HandleArray<Piece>& pieces, HandleArray<EdgeKey>* edges, HandleArray<u8>* alive,
                     HandleArray<PolygonSpan>* polygons) {
  const i32 n = pieces.count;
  if (!edges->Reserve(n) || !alive->Reserve(n)) return false;
  for (i32 i = 0; i < n; i++) edges->Add(KeyOf(pieces[i], i)), alive->Add(0);
  EdgeKey* e = edges->Items();
  std::sort(e, e + n, EdgeLess);
  for (i32 g = 0; g < n;) {
    i32 h = g + 1;
    while (h < n && e[h].from == e[g].from && e[h].to == e[g].to && e[h].source == e[g].source) h++;
    if ((h - g) & 1) (*alive)[e[g].piece] = 1;
    if (h - g > 1) (*polygons)[e[g].source].simple = 2;  // known not to be
    g = h;
  }
  return true;
}

// A polygon is simple when its rings are closed and no two of its pieces
// start at one point: its rings are then curves that neither touch nor
// cross, and the side a ring's area lies on is the same all along it.
bool FindSimplePolygons(const HandleArray<Piece>& pieces, const HandleArray<RingSpan>& rings,
                        HandleArray<PolygonSpan>* polygons) {
  HandleArray<u64> starts(kOwner);
  if (!starts.Reserve(pieces.count)) return false;
  for (i32 i = 0; i < pieces.count; i++) starts.Add(PointKey(pieces[i].s.x1, pieces[i].s.y1));
  for (i32 k = 0; k < polygons->count; k++) {
    PolygonSpan& g = (*polygons)[k];
    if (g.first < 0 || g.simple == 2) continue;
    bool simple = true;
    for (i32 r = g.firstRing; r < g.lastRing && simple; r++)
      if (rings[r].first >= 0 && !rings[r].closed) simple = false;
    if (simple) {
      u64* s = starts.Items() + g.first;
      const i32 n = g.last - g.first;
      std::sort(s, s + n);
      for (i32 i = 1; i < n && simple; i++)
        if (s[i] == s[i - 1]) simple = false;
    }
    g.simple = simple ? 1 : 2;
  }
  return true;
}

// Whether the closed ring of pieces [first, last) runs counterclockwise:
// the turn at its lowest leftmost point, which no simple ring passes
// straight through.
bool Counterclockwise(const Piece* p, i32 first, i32 last) {
  i32 low = first;
  u64 lowKey = PointKey(p[first].s.x1, p[first].s.y1);
  for (i32 i = first + 1; i < last; i++) {
    u64 k = PointKey(p[i].s.x1, p[i].s.y1);
    if (k < lowKey) low = i, lowKey = k;
  }
  const Segment& before = p[low == first ? last - 1 : low - 1].s;
  const Segment& from = p[low].s;
  return OrientSign(before.x1, before.y1, from.x1, from.y1, from.x2, from.y2) > 0;
}

// On which side of each live piece its own polygon lies.
bool FindOwnSides(PolygonSides* sides, const HandleArray<RingSpan>& rings, HandleArray<u8>* ownLeft) {
  const HandleArray<Piece>& pieces = *sides->pieces;
  const HandleArray<u8>& alive = *sides->alive;
  if (!ownLeft->Reserve(pieces.count)) return false;
  for (i32 i = 0; i < pieces.count; i++) ownLeft->Add(0);
  u8* left = ownLeft->Items();
  for (i32 k = 0; k < sides->polygons->count; k++) {
    const PolygonSpan& g = (*sides->polygons)[k];
    if (g.first < 0) continue;
    if (g.simple == 2) {
      for (i32 i = g.first; i < g.last; i++) {
        if (!alive[i]) continue;
        left[i] = (u8)sides->LeftInOwn(i);
      }
      continue;
    }
    i32 used = 0;
    for (i32 r = g.firstRing; r < g.lastRing; r++) used += rings[r].first >= 0;
    for (i32 r = g.firstRing; r < g.lastRing; r++) {
      const RingSpan& ring = rings[r];
      if (ring.first < 0) continue;
      int side = used == 1 ? (int)Counterclockwise(pieces.Items(), ring.first, ring.last) : sides->LeftInOwn(ring.first);
      for (i32 i = ring.first; i < ring.last; i++) left[i] = (u8)side;
    }
  }
  return true;
}

// The edges that bound the union, each turned so that the union lies on
// its left, as edges to chain.
bool KeepBoundingEdges(PolygonSides* sides, const HandleArray<EdgeKey>& edges, const HandleArray<u8>& ownLeft,
                       HandleArray<ChainEdge>* kept) {
  const HandleArray<Piece>& pieces = *sides->pieces;
  const HandleArray<u8>& alive = *sides->alive;
  const EdgeKey* e = edges.Items();
  const i32 n = edges.count;
  HandleArray<i32> members(kOwner);
  if (!members.Reserve(8)) return false;
  for (i32 g = 0; g < n;) {
    i32 h = g;
    while (h < n && e[h].from == e[g].from && e[h].to == e[g].to) h++;
    // The live pieces of the edge, one per polygon; the first sets the way.
    const Segment* way = nullptr;
    bool coverLeft = false, coverRight = false;
    members.count = 0;
    for (i32 k = g; k < h; k++) {
      i32 i = e[k].piece;
      if (!alive[i]) continue;
      const Segment& s = pieces[i].s;
      if (!way) way = &s;
      bool along = s.x1 == way->x1 && s.y1 == way->y1;
      bool leftIn = (ownLeft[i] != 0) == along;
      (leftIn ? coverLeft : coverRight) = true;
      if (!members.Add(pieces[i].source)) return false;
    }
    g = h;
    if (!way || (coverLeft && coverRight)) continue;
    // One side is covered by the edge's own polygons: the other by any
    // polygon around it that holds the midpoint?
    if (sides->InsideAnyOther(*way, members.Items(), members.count)) continue;
    Segment s = coverLeft ? *way : Segment{way->x2, way->y2, way->x1, way->y1};
    i64 dx = (i64)s.x2 - s.x1, dy = (i64)s.y2 - s.y1;
    ChainEdge c = {s.x1, s.y1, s.x2, s.y2, dx, dy, dx, dy, 0, 0};
    if (!kept->Add(c)) return false;
  }
  return true;
}

// The kept edges chained into runs, as a new list.
Handle ChainKept(const HandleArray<ChainEdge>& kept) {
  HandleArray<i32> order(kOwner);
  HandleArray<Segment> result(kOwner);
  if (!order.Reserve(kept.count) || !result.Reserve(kept.count)) return 0;
  if (ChainDirectedEdges(kept.Items(), kept.count, order.Items()) != 0) return 0;
  for (i32 k = 0; k < kept.count; k++) {
    const ChainEdge& c = kept[order[k]];
    result.Add(Segment{c.x1, c.y1, c.x2, c.y2});
  }
  return result.Take();
}

// A new list with the segments of list (none for a null list); null after
// a report.
Handle CopyList(Handle list) {
  Handle copy = MyNewHandle(0);
  if (!copy) {
    ReportTechError(kOwner, "MyNewHandle()", 0);
    return 0;
  }
  if (list && AppendPolygons(&copy, &list) != 0) {
    DisposeHandle(copy);
    return 0;
  }
  return copy;
}

}  // namespace

Handle UnionPolygonList(const Handle* lists, i32 count) {
  if (count <= 0) return 0;
  if (count == 1) return CopyList(lists[0]);
  HandleArray<Piece> pieces(kOwner);
  HandleArray<RingSpan> rings(kOwner);
  HandleArray<PolygonSpan> polygons(kOwner);
  HandleArray<EdgeKey> edges(kOwner);
  HandleArray<u8> alive(kOwner), ownLeft(kOwner);
  HandleArray<ChainEdge> kept(kOwner);
  if (!GatherPieces(lists, count, &pieces, &rings)) return 0;
  if (SplitPiecesAtCrossings(&pieces) != 0) return 0;
  if (!SpanPieces(pieces, &rings, count, &polygons)) return 0;
  if (!PairEqualPieces(pieces, &edges, &alive, &polygons)) return 0;
  if (!FindSimplePolygons(pieces, rings, &polygons)) return 0;
  PolygonSides sides(&pieces, &alive, &polygons);
  if (!sides.IndexBoxes()) return 0;
  if (!FindOwnSides(&sides, rings, &ownLeft)) return 0;
  if (!KeepBoundingEdges(&sides, edges, ownLeft, &kept)) return 0;
  return ChainKept(kept);
}
