// Point in polygon for many points against one polygon: an index over the
// x ranges of the polygon's segments, built once, so that each point costs
// O(log n + k) for the k segments whose x range holds it, instead of a walk
// over all n. The answers are exactly those of PointInPolygon with the same
// list and all-rings flag.
#pragma once

#include "geometry/interval_index.h"
#include "geometry/world_coords.h"

struct PolygonIndex {
  Handle list = 0;  // the indexed segment list; it must not change while indexed
  i32 count = 0;
  i16 allRings = 1;
  i32 ringCount = 0;
  IntervalIndex byX{"BuildPolygonIndex()"};
  HandleArray<i32> ringOf{"BuildPolygonIndex()"};   // ring of each segment (all-rings flag 0)
  HandleArray<u8> parity{"BuildPolygonIndex()"};    // per ring, during a query
  HandleArray<i32> touched{"BuildPolygonIndex()"};  // rings whose parity a query changed
};

// Indexes the first count segments of the list; 0, or -1 after a report.
i32 BuildPolygonIndex(PolygonIndex* index, Handle list, i32 count, i16 allRings);

// 1 when (px, py) lies inside the indexed polygon, as PointInPolygon decides.
i16 PointInIndexedPolygon(PolygonIndex* index, i32 px, i32 py);

// While an index is in use, the proximity tests that ask whether a point
// lies inside a polygon ask it for that polygon (the same list, count and
// all-rings flag) and PointInPolygon for any other. Callers testing many
// objects against one polygon set it around their walk; null ends it.
void UsePolygonIndex(PolygonIndex* index);
i16 PointInPolygonOrIndex(i32 px, i32 py, Handle list, i32 count, i16 allRings);
