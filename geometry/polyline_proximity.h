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

// A segment list as the tests read it: the handle, its segment count, the
// bounds of its segments (the first reject) and, for a polygon, PointInPolygon's
// all-rings flag (a list read as a polyline ignores it).
struct BoundedSegments {
  Handle list = nullptr;
  i32 count = 0;
  WRect bounds = {0, 0, 0, 0};
  i16 allRings = 0;
};

i16 PointNearPolyline(i32 x, i32 y, const BoundedSegments& line, i32 slopX, i32 slopY, float tolerance);
i16 PointInOrNearPolygon(i32 x, i32 y, const BoundedSegments& polygon, i32 slopX, i32 slopY, float tolerance);
i16 SegmentNearPolyline(Segment s, const BoundedSegments& line, i32 slopX, i32 slopY, float tolerance);
i16 SegmentMeetsPolygon(Segment s, const BoundedSegments& polygon, i32 slopX, i32 slopY, float tolerance);
i16 PolylineNearRect(const BoundedSegments& line, WRect r, i32 slopX, i32 slopY, float tolerance);
// 1 when some segment of A is near some segment of B; long lists are compared
// through 100-segment buckets of B's candidates.
i16 PolylinesNear(const BoundedSegments& a, const BoundedSegments& b, i32 slopX, i32 slopY, float tolerance);
i16 PolylineMeetsPolygon(const BoundedSegments& line, const BoundedSegments& polygon, i32 slopX, i32 slopY,
                         float tolerance);
i16 PolygonsMeet(const BoundedSegments& a, const BoundedSegments& b, i32 slopX, i32 slopY, float tolerance);
i16 CircleOutlineNearPolyline(WRect circle, const BoundedSegments& line, i32 slopX, i32 slopY, float tolerance);
i16 CircleMeetsPolygon(WRect circle, const BoundedSegments& polygon, i32 slopX, i32 slopY, float tolerance);
i16 PolylineThroughCircle(const BoundedSegments& line, WRect circle, i32 slopX, i32 slopY, float tolerance);

// Whether the last PolylinesNear call compared through buckets (for tests of the threshold).
i16 PolylinesNearUsedBuckets(void);
