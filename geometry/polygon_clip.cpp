#include "geometry/polygon_clip.h"

#include <string.h>

#include "geometry/handle_array.h"
#include "geometry/polygon_combine.h"
#include "geometry/segment_intersect.h"
#include "geometry/segment_list.h"
#include "toolbox/memory/handle_resize.h"
#include "toolbox/memory/tech_error.h"

static i32 gClipPolyBeforeIntersect = 1;
const i32& ClipPolyBeforeIntersect = gClipPolyBeforeIntersect;
void SetClipPolyBeforeIntersect(i32 on) { gClipPolyBeforeIntersect = on; }

i32 AddSegChain(Handle chains, i32* count, const SegChain* record) {
  if (ResizeHandleOrReport(chains, (*count + 1) * (i32)sizeof(SegChain), "AddSegChain()") != 0) return -1;
  ((SegChain*)*chains)[*count] = *record;
  (*count)++;
  return 0;
}

static Segment MakeSegment(i32 x1, i32 y1, i32 x2, i32 y2) {
  Segment s = {x1, y1, x2, y2};
  return s;
}

i16 SplitSegmentAtRect(Segment s, Segment* part1, Segment* part2, Segment* part3, WRect r) {
  Segment* parts[3] = {part1, part2, part3};
  Segment c = s;
  if (!ClipSegmentToRect(&c.x1, &c.y1, &c.x2, &c.y2, r)) {
    *part1 = s;
    return 1;
  }
  i16 n = 0;
  if (c.x1 != s.x1 || c.y1 != s.y1) *parts[n++] = MakeSegment(s.x1, s.y1, c.x1, c.y1);
  if (c.x1 != c.x2 || c.y1 != c.y2) *parts[n++] = c;
  if (c.x2 != s.x2 || c.y2 != s.y2) *parts[n++] = MakeSegment(c.x2, c.y2, s.x2, s.y2);
  if (n == 0) {  // a single point on an edge
    *part1 = s;
    n = 1;
  }
  return n;
}

Handle ClipPolygonToRing(WRect r, Handle* rectList, Handle* polygon) {
  i32 count = SegmentCount(polygon ? *polygon : 0);
  if (!ClipPolyBeforeIntersect || count < kFastClipMinSegments) return IntersectPolygons(rectList, polygon);
  return IntersectPolygonToRect(r, rectList, polygon, 0, count);
}

namespace {

// A segment list under construction (its handle grows by doubling), cut to
// its exact size when handed over.
struct GrowingList : HandleArray<Segment> {
  GrowingList() : HandleArray<Segment>("IntersectPolygonToRect()") {}
  bool Make() { return Reserve(64); }
  i32 Add(i32 x1, i32 y1, i32 x2, i32 y2) { return HandleArray<Segment>::Add(Segment{x1, y1, x2, y2}) ? 0 : -1; }
};

enum { kMixed = 0, kBelow = 1, kAbove = 2, kLeft = 3, kRight = 4, kInside = 5 };

int SegmentClass(const Segment& s, WRect r) {
  if (s.y1 < r.yMin && s.y2 < r.yMin) return kBelow;
  if (s.y1 > r.yMax && s.y2 > r.yMax) return kAbove;
  if (s.x1 < r.xMin && s.x2 < r.xMin) return kLeft;
  if (s.x1 > r.xMax && s.x2 > r.xMax) return kRight;
  if (s.x1 > r.xMin && s.x1 < r.xMax && s.x2 > r.xMin && s.x2 < r.xMax && s.y1 > r.yMin && s.y1 < r.yMax &&
      s.y2 > r.yMin && s.y2 < r.yMax)
    return kInside;
  return kMixed;
}

struct Reducer {
  WRect r;
  const Segment* polygon;  // the caller's list, never resized here, so the pointer stays valid
  GrowingList reduced;
  Handle chains = 0;
  Handle positions = 0;  // reduced-list index of each chain's shortcut
  i32 chainCount = 0;

  i32 Add(const Segment& s) { return reduced.Add(s.x1, s.y1, s.x2, s.y2); }

  // Puts a finished run [first, first + length) of one class into the reduced list.
  i32 FlushRun(int runClass, i32 first, i32 length) {
    if (length <= 0) return 0;
    if (runClass == kInside && length < kInsideRunShortcutMin) {
      for (i32 k = first; k < first + length; k++)
        if (Add(polygon[k]) != 0) return -1;
      return 0;
    }
    const Segment& a = polygon[first];
    const Segment& b = polygon[first + length - 1];
    Segment shortcut = MakeSegment(a.x1, a.y1, b.x2, b.y2);
    i32 at = reduced.count;
    if (Add(shortcut) != 0) return -1;
    if (runClass == kInside) {
      SegChain record = {shortcut, first, first + length - 1};
      if (AddSegChain(chains, &chainCount, &record) != 0) return -1;
      // Where the shortcut stands: a polygon segment may equal it (a ring
      // whose first segment is the reverse of the run's shortcut), so the
      // run is put back by position, never by matching coordinates.
      if (ResizeHandleOrReport(positions, chainCount * (i32)sizeof(i32), "IntersectPolygonToRect()") != 0) return -1;
      ((i32*)*positions)[chainCount - 1] = at;
    }
    return 0;
  }

  // Cuts a segment that is neither inside nor wholly beyond one side: at
  // the rectangle's horizontal band first, then each part at the rectangle.
  // Every piece is written; the output grows with however many pieces a
  // ring that zig-zags across the edges produces.
  i32 AddCut(const Segment& s) {
    WRect band = r;
    i32 loX = s.x1 < s.x2 ? s.x1 : s.x2, hiX = s.x1 < s.x2 ? s.x2 : s.x1;
    if (loX < band.xMin) band.xMin = loX;
    if (hiX > band.xMax) band.xMax = hiX;
    Segment bandParts[3];
    i16 nb = SplitSegmentAtRect(s, &bandParts[0], &bandParts[1], &bandParts[2], band);
    for (i16 b = 0; b < nb; b++) {
      Segment parts[3];
      i16 np = SplitSegmentAtRect(bandParts[b], &parts[0], &parts[1], &parts[2], r);
      for (i16 p = 0; p < np; p++)
        if (Add(parts[p]) != 0) return -1;
    }
    return 0;
  }
};

// The reduced list with every shortcut that stands for an inside run
// replaced by the run's segments, in the run's own direction; null after a
// report.
Handle RestoreChains(Handle reduced, i32 reducedCount, Handle chains, Handle positions, i32 chainCount,
                     Handle polygonList) {
  GrowingList result;
  if (!result.Make()) return 0;
  i32 next = 0;  // shortcuts were written in reduced-list order
  for (i32 i = 0; i < reducedCount; i++) {
    Segment s = SegmentsIn(reduced)[i];
    SegChain* chain = (SegChain*)*chains;
    const i32* at = (const i32*)*positions;
    i32 rc = 0;
    if (next >= chainCount || at[next] != i) {
      rc = result.Add(s.x1, s.y1, s.x2, s.y2);
    } else {
      SegChain c = chain[next];
      chain[next].shortcut = MakeSegment(kSegChainUsed, kSegChainUsed, kSegChainUsed, kSegChainUsed);
      next++;
      for (i32 k = c.first; k <= c.last && rc == 0; k++) {
        const Segment& t = SegmentsIn(polygonList)[k];
        rc = result.Add(t.x1, t.y1, t.x2, t.y2);
      }
    }
    if (rc != 0) {
      result.Dispose();
      return 0;
    }
  }
  return result.Take();
}

i32 Clamp(i32 v, i32 lo, i32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

Handle IntersectPolygonToRect(WRect r, Handle* rectList, Handle* polygon, i32 first, i32 end) {
  if (!ClipPolyBeforeIntersect || end - first < kFastClipMinSegments) return IntersectPolygons(rectList, polygon);
  return ReducePolygonToRect(r, polygon, first, end);
}

Handle ClipShortenedPolygonToRect(WRect r, Handle* polygon) {
  return ReducePolygonToRect(r, polygon, 0, SegmentCount(polygon ? *polygon : 0));
}

Handle ReducePolygonToRect(WRect r, Handle* polygon, i32 first, i32 end) {
  Reducer red;
  red.r = r;
  red.polygon = SegmentsIn(*polygon);
  if (!red.reduced.Make()) return 0;
  red.chains = MyNewHandle(0);
  red.positions = red.chains ? MyNewHandle(0) : 0;
  if (!red.positions) {
    ReportTechError("ReducePolygonToRect()", "MyNewHandle()", 0);
    red.reduced.Dispose();
    if (red.chains) DisposeHandle(red.chains);
    return 0;
  }
  bool ok = true;
  int runClass = kMixed;
  i32 runFirst = 0, runLength = 0;
  for (i32 i = first; i < end && ok; i++) {
    const Segment& s = red.polygon[i];
    int cls = SegmentClass(s, r);
    // A run never spans a gap between rings, so that a shortcut never
    // joins two rings.
    bool connected = i > first && s.x1 == red.polygon[i - 1].x2 && s.y1 == red.polygon[i - 1].y2;
    if (i > first && i < end - 1 && cls != kMixed && cls == runClass && connected) {
      if (runLength == 0) runFirst = i;
      runLength++;
      continue;
    }
    ok = red.FlushRun(runClass, runFirst, runLength) == 0;
    runLength = 0;
    if (!ok) break;
    ok = (cls == kMixed ? red.AddCut(s) : red.Add(s)) == 0;
    runClass = cls;
  }

  Handle result = 0;
  if (ok && red.reduced.count >= 3) {
    if (red.chainCount > 0)
      result = RestoreChains(red.reduced.h, red.reduced.count, red.chains, red.positions, red.chainCount, *polygon);
    else
      result = red.reduced.Take();
  }
  red.reduced.Dispose();
  DisposeHandle(red.chains);
  DisposeHandle(red.positions);
  if (!result) return 0;
  i32 n = SegmentCount(result);
  Segment* segs = SegmentsIn(result);
  for (i32 i = 0; i < n; i++) {
    segs[i].x1 = Clamp(segs[i].x1, r.xMin, r.xMax);
    segs[i].x2 = Clamp(segs[i].x2, r.xMin, r.xMax);
    segs[i].y1 = Clamp(segs[i].y1, r.yMin, r.yMax);
    segs[i].y2 = Clamp(segs[i].y2, r.yMin, r.yMax);
  }
  return result;
}
