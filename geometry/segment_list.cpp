/*
 * Builds, edits and reorders lists of segments packed in a resizable handle block. Operations that
 * grow a list resize the handle first and write only once that has worked, so a failure leaves the
 * records as they were. Record pointers are fetched after the resize, because the block may move.
 * Chaining works in place: a prefix of placed segments grows from the front while the searches
 * look at the rest.
 */
#include "geometry/segment_list.h"

#include <string.h>

#include "toolbox/memory/handle_resize.h"
#include "toolbox/memory/tech_error.h"

i32 SegmentCount(Handle list) { return list ? GetHandleSize(list) / (i32)sizeof(Segment) : 0; }

Segment* SegmentsIn(Handle list) { return list ? (Segment*)*list : 0; }

Handle SegmentsToWPoints(Handle list, i32 count, WRect* bounds) {
  if (bounds) *bounds = EmptyWRect;
  if (count < 0) count = 0;
  // Room for the worst case, two points for each segment; the resize at the end trims it. A closed
  // triangle fills 4 of its 6 points.
  Handle points = MyNewHandle(count * 2 * (i32)sizeof(WPoint));
  if (!points) {
    ReportTechError("SegmentsToWPoints()", "MyNewHandle()", 0);
    return 0;
  }
  const Segment* segs = SegmentsIn(list);
  WPoint* out = (WPoint*)*points;
  i32 n = 0;
  bool partClosed = true;
  WPoint first = {0, 0};
  for (i32 i = 0; i < count && segs; i++) {
    const Segment& s = segs[i];
    // On the first pass partClosed is true, which keeps out[n - 1] from being read at n = 0. Later
    // out[n - 1] is the previous segment's end, stored without the flag, so it compares directly.
    if (partClosed || s.x1 != out[n - 1].x || s.y1 != out[n - 1].y) {
      first.x = s.x1;
      first.y = s.y1;
      out[n].x = (i32)((u32)s.x1 | kPieceStartFlag);
      out[n].y = s.y1;
      n++;
      if (bounds) ExtendWRect(s.y1, s.x1, bounds);
    }
    out[n].x = s.x2;
    out[n].y = s.y2;
    n++;
    if (bounds) ExtendWRect(s.y2, s.x2, bounds);
    partClosed = s.x2 == first.x && s.y2 == first.y;
  }
  if (ResizeHandleOrReport(points, n * (i32)sizeof(WPoint), "SegmentsToWPoints()") != 0) {
    DisposeHandle(points);
    return 0;
  }
  return points;
}

i32 AddSegment(Handle* list, i32* count, i32 x1, i32 y1, i32 x2, i32 y2) {
  if (!*list) {
    *list = MyNewHandle(0);
    if (!*list) {
      ReportTechError("AddSegment()", "MyNewHandle()", 0);
      return -1;
    }
    *count = 0;
  }
  if (ResizeHandleOrReport(*list, (*count + 1) * (i32)sizeof(Segment), "AddSegment()") != 0) return -1;
  Segment* s = SegmentsIn(*list) + *count;
  s->x1 = x1;
  s->y1 = y1;
  s->x2 = x2;
  s->y2 = y2;
  (*count)++;
  return 0;
}

i32 SplitSegment(Handle* list, i32* count, i32 index, i32 x, i32 y) {
  // A copy, since the old end is still needed after the record is overwritten.
  Segment s = SegmentsIn(*list)[index];
  if ((x == s.x2 && y == s.y2) || (x == s.x1 && y == s.y1)) return 0;
  if (ResizeHandleOrReport(*list, (*count + 1) * (i32)sizeof(Segment), "SplitSegment()") != 0) return -1;
  Segment* segs = SegmentsIn(*list);
  // Opens a gap behind index: with 5 segments and index 1, records 2 to 4 move to 3 to 5.
  memmove(segs + index + 2, segs + index + 1, (size_t)(*count - index - 1) * sizeof(Segment));
  segs[index].x2 = x;
  segs[index].y2 = y;
  segs[index + 1].x1 = x;
  segs[index + 1].y1 = y;
  segs[index + 1].x2 = s.x2;
  segs[index + 1].y2 = s.y2;
  (*count)++;
  return 0;
}

void MoveSegment(Handle list, i32 target, i32 source) {
  if (target >= source) return;
  Segment* segs = SegmentsIn(list);
  Segment moved = segs[source];
  memmove(segs + target + 1, segs + target, (size_t)(source - target) * sizeof(Segment));
  segs[target] = moved;
}

i32 AppendPolygons(Handle* destination, Handle* source) {
  i32 have = SegmentCount(*destination);
  i32 add = SegmentCount(*source);
  if (!*destination) {
    *destination = MyNewHandle(0);
    if (!*destination) {
      ReportTechError("AppendPolygons()", "MyNewHandle()", 0);
      return -1;
    }
  }
  // Tested after the list is made, so an empty source still turns a null destination into an empty
  // list.
  if (add == 0) return 0;
  if (ResizeHandleOrReport(*destination, (have + add) * (i32)sizeof(Segment), "AppendPolygons()") != 0) return -1;
  memcpy(SegmentsIn(*destination) + have, SegmentsIn(*source), (size_t)add * sizeof(Segment));
  return 0;
}

// ---------------------------------------------------------------------------
// Chaining

static bool SamePoint(i32 x1, i32 y1, i32 x2, i32 y2) { return x1 == x2 && y1 == y2; }

static bool TouchesSegment(i32 x, i32 y, const Segment& s) {
  return SamePoint(x, y, s.x1, s.y1) || SamePoint(x, y, s.x2, s.y2);
}

// A point is free at segment a when no neighbour of a in the list and no
// other unplaced segment has it as an end.
static bool PointIsFree(const Segment* segs, i32 count, i32 from, i32 a, i32 x, i32 y) {
  // When a equals from, the segment before it is already placed and the loop below does not visit
  // it.
  if (a > 0 && TouchesSegment(x, y, segs[a - 1])) return false;
  if (a < count - 1 && TouchesSegment(x, y, segs[a + 1])) return false;
  for (i32 k = from; k < count; k++)
    if (k != a && TouchesSegment(x, y, segs[k])) return false;
  return true;
}

static void ReverseSegment(Segment* s) {
  i32 x = s->x1, y = s->y1;
  s->x1 = s->x2;
  s->y1 = s->y2;
  s->x2 = x;
  s->y2 = y;
}

// With (5,0)-(9,0) listed before (0,0)-(5,0), the first start is shared and the second is free, so
// the second segment moves to the front and the other follows it.
void ChainSegments(Handle list, i32 count) {
  Segment* segs = SegmentsIn(list);
  if (!segs) return;
  i32 i = 0;
  while (i < count) {
    // Start a run at a free start point, else at a free end point
    // (reversed), else (only closed loops left) at the first unplaced one.
    i32 a = -1;
    for (i32 k = i; k < count && a < 0; k++)
      if (PointIsFree(segs, count, i, k, segs[k].x1, segs[k].y1)) a = k;
    if (a < 0) {
      for (i32 k = i; k < count && a < 0; k++)
        if (PointIsFree(segs, count, i, k, segs[k].x2, segs[k].y2)) a = k;
      if (a >= 0)
        ReverseSegment(&segs[a]);
      else
        a = i;
    }
    MoveSegment(list, i, a);
    i++;
    // Follow the run.
    while (i < count) {
      i32 ex = segs[i - 1].x2, ey = segs[i - 1].y2;
      i32 j = -1;
      for (i32 k = i; k < count; k++) {
        if (TouchesSegment(ex, ey, segs[k])) {
          j = k;
          break;
        }
      }
      if (j < 0) break;
      MoveSegment(list, i, j);
      // The segment touches the run's end with one of its ends; if that is not its start, it is
      // turned round to keep the run head to tail.
      if (!SamePoint(segs[i].x1, segs[i].y1, ex, ey)) ReverseSegment(&segs[i]);
      i++;
    }
  }
}
