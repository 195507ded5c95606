// Clipping a polygon to a rectangle for drawing. Large polygons take a fast
// linear path: runs of segments wholly outside on one side collapse to one
// segment, long runs inside travel as one shortcut and are put back at the
// end, only the remaining segments are cut at the rectangle's edges, and
// every coordinate is finally clamped into the rectangle so that outside
// parts run along its edges. Smaller polygons are intersected exactly.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"
#include "toolbox/memory/memory.h"

// A run of inside segments replaced by one shortcut segment.
struct SegChain {
  Segment shortcut;  // all four set to kSegChainUsed once put back
  i32 first;         // index of the run's first segment in the polygon list
  i32 last;          // index of its last segment
};
static_assert(sizeof(SegChain) == 24, "SegChain is 24 bytes");

enum : i32 {
  kSegChainUsed = -200000000,  // a value no world coordinate takes
  kFastClipMinSegments = 100,  // polygons with fewer segments are intersected exactly
  kInsideRunShortcutMin = 30   // inside runs this long travel as one shortcut
};

// The configuration flag that enables the fast path (1 at start); the shell
// sets it from the configuration file through SetClipPolyBeforeIntersect.
extern const i32& ClipPolyBeforeIntersect;
void SetClipPolyBeforeIntersect(i32 on);

// Appends a chain record to the list and increments *count; 0, or -1 after a report.
i32 AddSegChain(Handle chains, i32* count, const SegChain* record);

// The segment cut at the rectangle's edges into 1 to 3 parts, in order along it; returns the count.
i16 SplitSegmentAtRect(Segment s, Segment* part1, Segment* part2, Segment* part3, WRect r);

// New list of the polygon clipped to the rectangle r (also given as a ring in
// *rectList) for drawing, or null (nothing left, or a failure after a report).
Handle ClipPolygonToRing(WRect r, Handle* rectList, Handle* polygon);

// The clipping engine over the polygon's segments [first, end).
Handle IntersectPolygonToRect(WRect r, Handle* rectList, Handle* polygon, i32 first, i32 end);

// A polygon of the fast path's length whose runs beyond one side of r were
// shortened to one segment each, clipped as the fast path clips: its own
// length no longer says which way it is taken.
Handle ClipShortenedPolygonToRect(WRect r, Handle* polygon);

// The fast path itself over the polygon's segments [first, end), whatever their count.
Handle ReducePolygonToRect(WRect r, Handle* polygon, i32 first, i32 end);
