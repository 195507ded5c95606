// Nearness tests against segment lists: polylines (runs of segments) and
// polygons (closed rings, read with PointInPolygon's all-rings flag). Each
// test first rejects by the list's bounds. Allowances as in proximity.h.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"
#include "toolbox/memory/memory.h"

enum {
  kPolylineBucketSize = 100,      // segments per bucket of PolylinesNear
  kPolylineBucketThreshold = 300  // buckets are used above this many candidates
};

i16 PointNearPolyline(i32 x, i32 y, Handle list, i32 count, WRect bounds, i32 slopX, i32 slopY, float tolerance);
i16 PointInOrNearPolygon(i32 x, i32 y, Handle list, i32 count, WRect bounds, i32 slopX, i32 slopY, float tolerance,
                         i16 allRings);
i16 SegmentNearPolyline(Segment s, Handle list, i32 count, WRect bounds, i32 slopX, i32 slopY, float tolerance);
i16 SegmentMeetsPolygon(Segment s, Handle list, i32 count, WRect bounds, i32 slopX, i32 slopY, float tolerance,
                        i16 allRings);
i16 PolylineNearRect(Handle list, i32 count, WRect bounds, WRect r, i32 slopX, i32 slopY, float tolerance);
// 1 when some segment of A is near some segment of B; long lists are compared
// through 100-segment buckets of B's candidates.
i16 PolylinesNear(Handle listA, i32 countA, WRect boundsA, Handle listB, i32 countB, WRect boundsB, i32 slopX,
                  i32 slopY, float tolerance);
i16 PolylineMeetsPolygon(Handle line, i32 lineCount, WRect lineBounds, Handle polygon, i32 polygonCount,
                         WRect polygonBounds, i16 allRings, i32 slopX, i32 slopY, float tolerance);
i16 PolygonsMeet(Handle listA, i32 countA, WRect boundsA, i16 allRingsA, Handle listB, i32 countB, WRect boundsB,
                 i16 allRingsB, i32 slopX, i32 slopY, float tolerance);
i16 CircleOutlineNearPolyline(WRect circle, Handle list, i32 count, WRect bounds, i32 slopX, i32 slopY,
                              float tolerance);
i16 CircleMeetsPolygon(WRect circle, Handle list, i32 count, WRect bounds, i32 slopX, i32 slopY, float tolerance,
                       i16 allRings);
i16 PolylineThroughCircle(Handle list, i32 count, WRect bounds, WRect circle, i32 slopX, i32 slopY, float tolerance);

// Whether the last PolylinesNear call compared through buckets (for tests of the threshold).
i16 PolylinesNearUsedBuckets(void);
