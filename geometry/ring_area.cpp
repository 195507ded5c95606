#include "geometry/ring_area.h"

#include "geometry/great_circle.h"
#include "geometry/segment_intersect.h"
#include "geometry/segment_list.h"

float RingArea(i32 count, const FlaggedPoint* points, WRect rect) {
  if (count < 3 || !points) return 0.0f;
  WPoint centre = WRectCenter(rect.xMin, rect.yMin, rect.xMax, rect.yMax);
  const FlaggedPoint& origin = points[0];
  double total = 0.0;
  double pieceSum = 0.0;
  // Ground coordinates relative to the first point; the previous point's
  // are kept so that each is computed once.
  float prevX = 0.0f, prevY = 0.0f;
  for (i32 i = 1; i < count; ++i) {
    float x = (float)WorldDXToDistance((i64)points[i].x - origin.x, centre.x, centre.y);
    float y = (float)WorldDYToDistance((i64)points[i].y - origin.y);
    // The first point of a piece only starts it: the edge from the
    // previous piece's last point would add a sliver that belongs to
    // neither piece.
    if (!points[i].flag) pieceSum += (double)prevX * y - (double)x * prevY;
    if (i == count - 1 || points[i + 1].flag) {
      total += pieceSum;
      pieceSum = 0.0;
    }
    prevX = x;
    prevY = y;
  }
  return (float)(total / 2.0);
}

float WRectArea(i32 xMin, i32 yMin, i32 xMax, i32 yMax) {
  const FlaggedPoint corners[5] = {{1, xMin, yMin}, {0, xMax, yMin}, {0, xMax, yMax}, {0, xMin, yMax}, {0, xMin, yMin}};
  WRect r;
  SetWRect(&r, xMin, yMin, xMax, yMax);
  return RingArea(5, corners, r);
}

i16 IsHolePiece(Handle piece, Handle all) {
  i32 pieceCount = SegmentCount(piece);
  i32 allCount = SegmentCount(all);
  if (pieceCount <= 0 || allCount <= 0) return 0;
  const Segment first = SegmentsIn(piece)[0];
  const Segment* segs = SegmentsIn(all);
  i32 hits = 0;
  i32 a = 0;
  while (a < allCount) {
    // The ring ends at the first segment from a on that comes back to a's start.
    i32 c = a;
    while (c < allCount && !(segs[c].x2 == segs[a].x1 && segs[c].y2 == segs[a].y1)) ++c;
    if (c >= allCount) break;  // an unclosed ring ends the walk
    if (!EqualSegments(segs[a], first) && PointInSegments(first.x1, first.y1, segs + a, c - a + 1, 0)) {
      ++hits;
    }
    a = c + 1;
  }
  return (hits & 1) ? 1 : 0;
}
