#include "geometry/directed_chain.h"

#include <algorithm>

#include "geometry/exact_sign.h"

namespace {

const char* const kOwner = "ChainDirectedEdges()";

bool PointLess(i32 ax, i32 ay, i32 bx, i32 by) { return ax != bx ? ax < bx : ay < by; }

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

struct ByStart {
  const ChainEdge* e;
  bool operator()(i32 a, i32 b) const { return PointLess(e[a].x1, e[a].y1, e[b].x1, e[b].y1); }
};

}  // namespace

i32 ChainDirectedEdges(const ChainEdge* edges, i32 n, i32* order) {
  if (n <= 0) return 0;
  HandleArray<i32> byStart(kOwner), byEnd(kOwner);
  HandleArray<u8> used(kOwner);
  if (!byStart.Reserve(n) || !byEnd.Reserve(n) || !used.Reserve(n)) return -1;
  for (i32 i = 0; i < n; i++) {
    byStart.Add(i);
    byEnd.Add(i);
    used.Add(0);
  }
  i32* bs = byStart.Items();
  i32* be = byEnd.Items();
  std::sort(bs, bs + n, ByStart{edges});
  std::sort(be, be + n,
            [edges](i32 a, i32 b) { return PointLess(edges[a].x2, edges[a].y2, edges[b].x2, edges[b].y2); });
  // The first entry of byStart at or after a point.
  auto firstFrom = [&](i32 x, i32 y) {
    return (
        i32)(std::lower_bound(bs, bs + n, 0, [&](i32 a, i32) { return PointLess(edges[a].x1, edges[a].y1, x, y); }) -
             bs);
  };
  auto reached = [&](i32 x, i32 y) {
    i32* at = std::lower_bound(be, be + n, 0, [&](i32 a, i32) { return PointLess(edges[a].x2, edges[a].y2, x, y); });
    return at < be + n && edges[*at].x2 == x && edges[*at].y2 == y;
  };

  u8* done = used.Items();
  i32 placed = 0;
  auto runFrom = [&](i32 first) {
    const i32 sx = edges[first].x1, sy = edges[first].y1;
    i32 cur = first;
    for (;;) {
      done[cur] = 1;
      order[placed++] = cur;
      const ChainEdge& c = edges[cur];
      if (c.x2 == sx && c.y2 == sy) return;  // back at its own start: a ring
      i32 best = -1;
      for (i32 k = firstFrom(c.x2, c.y2); k < n && edges[bs[k]].x1 == c.x2 && edges[bs[k]].y1 == c.y2; k++) {
        i32 e = bs[k];
        if (done[e]) continue;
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
    if (!done[i] && !reached(edges[i].x1, edges[i].y1)) runFrom(i);
  for (i32 i = 0; i < n; i++)
    if (!done[i]) runFrom(i);
  return 0;
}
