#include "geometry/directed_chain.h"

#include <algorithm>

#include "geometry/exact_sign.h"

namespace {

const char* const kOwner = "ChainDirectedEdges()";

// Sign of the cross product u x v.
int Cross(i64 ux, i64 uy, i64 vx, i64 vy) { return SignOfProductDifference(ux, vy, uy, vx); }

// 0 when v lies in [0, pi) counterclockwise from r, else 1.
int HalfTurn(i64 rx, i64 ry, i64 vx, i64 vy) {
  int c = Cross(rx, ry, vx, vy);
  if (c > 0) return 0;
  if (c < 0) return 1;
  // Along r: 0 for the same way (angle 0), 1 for the opposite (angle pi).
  long double dot = (long double)rx * vx + (long double)ry * vy;
  return dot > 0 ? 0 : 1;
}

// Whether v1 lies farther counterclockwise from r than v2 (angles in [0, 2 pi)).
bool FartherCounterclockwise(i64 rx, i64 ry, i64 v1x, i64 v1y, i64 v2x, i64 v2y) {
  int h1 = HalfTurn(rx, ry, v1x, v1y), h2 = HalfTurn(rx, ry, v2x, v2y);
  if (h1 != h2) return h1 > h2;
  return Cross(v2x, v2y, v1x, v1y) > 0;
}

// A point as one number that orders as x, then y.
u64 PointKey(i32 x, i32 y) { return ((u64)((u32)x ^ 0x80000000u) << 32) | ((u32)y ^ 0x80000000u); }

struct KeyedEdge {
  u64 key;
  i32 edge;
  i32 unused;
};

bool KeyLess(const KeyedEdge& a, const KeyedEdge& b) { return a.key < b.key; }

}  // namespace

i32 ChainDirectedEdges(const ChainEdge* edges, i32 n, i32* order) {
  if (n <= 0) return 0;
  HandleArray<KeyedEdge> byStart(kOwner);
  HandleArray<i32> nextFrom(kOwner);  // per edge: the first entry of byStart at or after its end
  HandleArray<u8> flags(kOwner);      // per edge: kUsed, kReached
  if (!byStart.Reserve(n) || !nextFrom.Reserve(n) || !flags.Reserve(n)) return -1;
  enum : u8 { kUsed = 1, kReached = 2 };
  for (i32 i = 0; i < n; i++) {
    byStart.Add(KeyedEdge{PointKey(edges[i].x1, edges[i].y1), i, 0});
    flags.Add(0);
  }
  nextFrom.count = n;
  KeyedEdge* bs = byStart.Items();
  i32* next = nextFrom.Items();
  u8* flag = flags.Items();
  // Edges leaving one point are tried in this order, so it must not change.
  std::sort(bs, bs + n, [](const KeyedEdge& a, const KeyedEdge& b) { return a.key < b.key; });
  // An edge that ends where it starts (a whole ring passed on as one edge,
  // most of them) leads into its own group of start points, found in one
  // walk over the groups; the others are searched for.
  auto closed = [edges](i32 e) { return edges[e].x1 == edges[e].x2 && edges[e].y1 == edges[e].y2; };
  for (i32 g = 0, h; g < n; g = h) {
    bool anyClosed = false;
    for (h = g; h < n && bs[h].key == bs[g].key; h++)
      if (closed(bs[h].edge)) {
        anyClosed = true;
        next[bs[h].edge] = g;
      }
    if (anyClosed)
      for (i32 k = g; k < h; k++) flag[bs[k].edge] |= kReached;
  }
  for (i32 e = 0; e < n; e++) {
    if (closed(e)) continue;
    const KeyedEdge at = {PointKey(edges[e].x2, edges[e].y2), 0, 0};
    i32 k = (i32)(std::lower_bound(bs, bs + n, at, KeyLess) - bs);
    next[e] = k;
    if (k < n && bs[k].key == at.key && !(flag[bs[k].edge] & kReached))
      for (i32 j = k; j < n && bs[j].key == at.key; j++) flag[bs[j].edge] |= kReached;
  }

  i32 placed = 0;
  auto runFrom = [&](i32 first) {
    const i32 sx = edges[first].x1, sy = edges[first].y1;
    i32 cur = first;
    for (;;) {
      flag[cur] |= kUsed;
      order[placed++] = cur;
      const ChainEdge& c = edges[cur];
      if (c.x2 == sx && c.y2 == sy) return;  // back at its own start: a ring
      const u64 at = PointKey(c.x2, c.y2);
      i32 best = -1;
      for (i32 k = next[cur]; k < n && bs[k].key == at; k++) {
        i32 e = bs[k].edge;
        if (flag[e] & kUsed) continue;
        // The way back is -in; the sharpest left turn lies farthest
        // counterclockwise from it.
        if (best < 0 ||
            FartherCounterclockwise(-c.inX, -c.inY, edges[e].outX, edges[e].outY, edges[best].outX, edges[best].outY))
          best = e;
      }
      if (best < 0) return;
      cur = best;
    }
  };
  for (i32 i = 0; i < n; i++)
    if (!(flag[i] & (kUsed | kReached))) runFrom(i);
  for (i32 i = 0; i < n; i++)
    if (!(flag[i] & kUsed)) runFrom(i);
  return 0;
}
