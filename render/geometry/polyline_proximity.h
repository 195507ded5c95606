// Nearness tests against segment lists: polylines (runs of segments) and
// polygons (closed rings, read with PointInPolygon's all-rings flag). Each
// test first rejects by the list's bounds. Allowances as in proximity.h.
#pragma once

#include <stdint.h>

#include "render/geometry/world_coords.h"
#include "toolbox/memory.h"

enum {
    kPolylineBucketSize = 100,        // segments per bucket of PolylinesNear
    kPolylineBucketThreshold = 300    // buckets are used above this many candidates
};

int16_t PointNearPolyline(int32_t x, int32_t y, Handle list, int32_t count, WRect bounds, int32_t slopX,
                          int32_t slopY, float tolerance);
int16_t PointInOrNearPolygon(int32_t x, int32_t y, Handle list, int32_t count, WRect bounds, int32_t slopX,
                             int32_t slopY, float tolerance, int16_t allRings);
int16_t SegmentNearPolyline(Segment s, Handle list, int32_t count, WRect bounds, int32_t slopX, int32_t slopY,
                            float tolerance);
int16_t SegmentMeetsPolygon(Segment s, Handle list, int32_t count, WRect bounds, int32_t slopX, int32_t slopY,
                            float tolerance, int16_t allRings);
int16_t PolylineNearRect(Handle list, int32_t count, WRect bounds, WRect r, int32_t slopX, int32_t slopY,
                         float tolerance);
// 1 when some segment of A is near some segment of B; long lists are compared
// through 100-segment buckets of B's candidates.
int16_t PolylinesNear(Handle listA, int32_t countA, WRect boundsA, Handle listB, int32_t countB, WRect boundsB,
                      int32_t slopX, int32_t slopY, float tolerance);
int16_t PolylineMeetsPolygon(Handle line, int32_t lineCount, WRect lineBounds, Handle polygon, int32_t polygonCount,
                             WRect polygonBounds, int16_t allRings, int32_t slopX, int32_t slopY, float tolerance);
int16_t PolygonsMeet(Handle listA, int32_t countA, WRect boundsA, int16_t allRingsA, Handle listB, int32_t countB,
                     WRect boundsB, int16_t allRingsB, int32_t slopX, int32_t slopY, float tolerance);
int16_t CircleOutlineNearPolyline(WRect circle, Handle list, int32_t count, WRect bounds, int32_t slopX,
                                  int32_t slopY, float tolerance);
int16_t CircleMeetsPolygon(WRect circle, Handle list, int32_t count, WRect bounds, int32_t slopX, int32_t slopY,
                           float tolerance, int16_t allRings);
int16_t PolylineThroughCircle(Handle list, int32_t count, WRect bounds, WRect circle, int32_t slopX, int32_t slopY,
                              float tolerance);

// Whether the last PolylinesNear call compared through buckets (for tests of the threshold).
int16_t PolylinesNearUsedBuckets(void);
