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


// Per point, how many edges start there, plus the edges that end there
// without starting there: an open-addressed table twice or more the size of
// its entries, a count of 0 marking a free slot.
struct PointCount {
  u64 key;
  i32 count;
  i32 unused;
};

struct PointCounts {
  PointCount* slots;
  u64 mask;
  int shift;

  PointCount* Find(u64 key) const {
    u64 h = (key * 0x9E3779B97F4A7C15ull) >> shift;
    while (slots[h].count && slots[h].key != key) h = (h + 1) & mask;
    return &slots[h];
  }
  void Count(u64 key) {
    PointCount* p = Find(key);
    p->key = key;
    p->count++;
  }
};

}  // namespace

i32 ChainDirectedEdges(const ChainEdge* edges, i32 n, i32* order) {
  if (n <= 0) return 0;
  HandleArray<KeyedEdge> byStart(kOwner);
  HandleArray<i32> nextFrom(kOwner);   // per edge: the first entry of byStart at or after its end
  HandleArray<u8> flags(kOwner);       // per edge: kUsed, kReached
  HandleArray<PointCount> table(kOwner);  // cleared by its allocation
  int bits = 4;
  while (((i32)1 << bits) < 4 * n) bits++;
  if (!byStart.Reserve(n) || !nextFrom.Reserve(n) || !flags.Reserve(n) || !table.Reserve((i32)1 << bits)) return -1;
  enum : u8 { kUsed = 1, kReached = 2 };
  auto closed = [edges](i32 e) { return edges[e].x1 == edges[e].x2 && edges[e].y1 == edges[e].y2; };
  // An edge that ends where it starts and meets no other edge at that point
  // (a ring passed on whole, most of them) is a run of its own wherever its
  // turn comes: it takes no part in the search for next edges.
  PointCounts at = {table.Items(), ((u64)1 << bits) - 1, 64 - bits};
  for (i32 i = 0; i < n; i++) {
    at.Count(PointKey(edges[i].x1, edges[i].y1));
    if (!closed(i)) at.Count(PointKey(edges[i].x2, edges[i].y2));
  }
  for (i32 i = 0; i < n; i++) {
    const u64 key = PointKey(edges[i].x1, edges[i].y1);
    if (closed(i) && at.Find(key)->count == 1) {
      flags.Add(kReached);
      continue;
    }
    byStart.Add(KeyedEdge{key, i, 0});
    flags.Add(0);
  }
  nextFrom.count = n;
  KeyedEdge* bs = byStart.Items();
  const i32 m = byStart.count;
  i32* next = nextFrom.Items();
  u8* flag = flags.Items();
  // Edges leaving one point are tried in the order of their numbers.
  std::sort(bs, bs + m, [](const KeyedEdge& a, const KeyedEdge& b) {
    return a.key != b.key ? a.key < b.key : a.edge < b.edge;
  });
  // An edge that ends where it starts leads into its own group of start
  // points, found in one walk over the groups; the others are searched for.
  for (i32 g = 0, h; g < m; g = h) {
    bool anyClosed = false;
    for (h = g; h < m && bs[h].key == bs[g].key; h++)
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
    i32 k = (i32)(std::lower_bound(bs, bs + m, at, KeyLess) - bs);
    next[e] = k;
    if (k < m && bs[k].key == at.key && !(flag[bs[k].edge] & kReached))
      for (i32 j = k; j < m && bs[j].key == at.key; j++) flag[bs[j].edge] |= kReached;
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
      for (i32 k = next[cur]; k < m && bs[k].key == at; k++) {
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
