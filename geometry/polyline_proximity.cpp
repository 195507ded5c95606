#include "geometry/polyline_proximity.h"

#include "geometry/great_circle.h"
#include "geometry/polygon_index.h"
#include "geometry/proximity.h"
#include "geometry/segment_intersect.h"

static const Segment* SegmentsOf(Handle list) { return list ? (const Segment*)*list : 0; }

// World-unit reaches that no pair of points within the tolerance of each
// other exceeds anywhere in the box: a quick planar reject before any
// great-circle distance, whatever slops the caller gave. The north-south
// reach is the same everywhere; the east-west one is taken at the box's
// poleward edge (grown by the north-south reach, which bounds how far a
// great circle bulges towards the pole), where a degree of longitude is
// shortest. Both are rounded up. Near a pole there is no east-west reach.
struct PlanarReach {
  bool active;
  bool eastWest;
  i64 dx, dy;
};

static PlanarReach ToleranceReach(float tolerance, WRect box) {
  PlanarReach r = {false, false, 0, 0};
  if (tolerance <= 0.0f) return r;  // exact tests: the slops or the geometry decide
  r.active = true;
  r.dy = (i64)DistanceToWorldDY((double)tolerance * 1.001) + 2;
  i64 south = (i64)box.yMin - r.dy - kWorldOriginY, north = (i64)box.yMax + r.dy - kWorldOriginY;
  i64 pole = (north < 0 ? -north : north) > (south < 0 ? -south : south) ? north : south;
  if (pole < 0) pole = -pole;
  if (pole >= 89000000) return r;
  r.eastWest = true;
  r.dx = (i64)DistanceToWorldDX((double)tolerance * 1.001, 0, (i32)(kWorldOriginY + pole)) + 2;
  return r;
}

// Whether the point lies beyond the reach of every point of the segment.
static bool BeyondReach(const PlanarReach& r, i32 x, i32 y, const Segment& s) {
  if (!r.active) return false;
  i64 lo = s.y1 < s.y2 ? s.y1 : s.y2, hi = s.y1 < s.y2 ? s.y2 : s.y1;
  if (y < lo - r.dy || y > hi + r.dy) return true;
  if (!r.eastWest) return false;
  lo = s.x1 < s.x2 ? s.x1 : s.x2, hi = s.x1 < s.x2 ? s.x2 : s.x1;
  return x < lo - r.dx || x > hi + r.dx;
}

static WRect WithPoint(WRect box, i32 x, i32 y) {
  ExtendWRect(y, x, &box);
  return box;
}

i16 PointNearPolyline(i32 x, i32 y, const BoundedSegments& line, i32 slopX, i32 slopY, float tolerance) {
  const WRect bounds = line.bounds;
  const i32 count = line.count;
  if (!PointNearRect(x, y, bounds, slopX, slopY, tolerance)) return 0;
  const Segment* segs = SegmentsOf(line.list);
  PlanarReach reach = ToleranceReach(tolerance, WithPoint(bounds, x, y));
  for (i32 i = 0; segs && i < count; i++) {
    if (BeyondReach(reach, x, y, segs[i])) continue;
    if (PointNearSegment(x, y, segs[i], slopX, slopY, tolerance)) return 1;
  }
  return 0;
}

i16 PointInOrNearPolygon(i32 x, i32 y, const BoundedSegments& polygon, i32 slopX, i32 slopY, float tolerance) {
  if (!PointNearRect(x, y, polygon.bounds, slopX, slopY, tolerance)) return 0;
  if (PointInPolygonOrIndex(x, y, polygon.list, polygon.count, polygon.allRings)) return 1;
  return PointNearPolyline(x, y, polygon, slopX, slopY, tolerance);
}

// Whether every point of b lies beyond the reach of every point of a (their
// boxes apart by more than the reach, so they cannot meet either).
static bool SegmentBeyondReach(const PlanarReach& r, const Segment& a, const Segment& b) {
  if (!r.active) return false;
  WRect ba = SegmentBounds(a), bb = SegmentBounds(b);
  if ((i64)bb.yMin > ba.yMax + r.dy || (i64)bb.yMax < ba.yMin - r.dy) return true;
  if (!r.eastWest) return false;
  return (i64)bb.xMin > ba.xMax + r.dx || (i64)bb.xMax < ba.xMin - r.dx;
}

i16 SegmentNearPolyline(Segment s, const BoundedSegments& line, i32 slopX, i32 slopY, float tolerance) {
  const WRect bounds = line.bounds;
  const i32 count = line.count;
  if (!SegmentNearRect(s, bounds, slopX, slopY, tolerance)) return 0;
  const Segment* segs = SegmentsOf(line.list);
  PlanarReach reach = ToleranceReach(tolerance, UnionWRect(bounds, SegmentBounds(s)));
  for (i32 i = 0; segs && i < count; i++) {
    if (SegmentBeyondReach(reach, s, segs[i])) continue;
    if (SegmentsNear(s, segs[i], slopX, slopY, tolerance)) return 1;
  }
  return 0;
}

i16 SegmentMeetsPolygon(Segment s, const BoundedSegments& polygon, i32 slopX, i32 slopY, float tolerance) {
  if (!SegmentNearRect(s, polygon.bounds, slopX, slopY, tolerance)) return 0;
  if (PointInPolygonOrIndex(s.x1, s.y1, polygon.list, polygon.count, polygon.allRings) ||
      PointInPolygonOrIndex(s.x2, s.y2, polygon.list, polygon.count, polygon.allRings))
    return 1;
  return SegmentNearPolyline(s, polygon, slopX, slopY, tolerance);
}

i16 PolylineNearRect(const BoundedSegments& line, WRect r, i32 slopX, i32 slopY, float tolerance) {
  if (!WRectsNear(line.bounds, r, slopX, slopY, tolerance)) return 0;
  const Segment* segs = SegmentsOf(line.list);
  const i32 count = line.count;
  for (i32 i = 0; segs && i < count; i++)
    if (SegmentNearRect(segs[i], r, slopX, slopY, tolerance)) return 1;
  return 0;
}

// ---------------------------------------------------------------------------
// PolylinesNear

static i16 gUsedBuckets = 0;

i16 PolylinesNearUsedBuckets(void) { return gUsedBuckets; }

// Candidates of a list: the indices of its segments near the other list's
// bounds. Without memory for the index list every segment is a candidate
// (*indices stays 0).
static i32 FindCandidates(const BoundedSegments& list, WRect otherBounds, i32 slopX, i32 slopY, float tolerance,
                          Handle* indices) {
  const Segment* segs = SegmentsOf(list.list);
  const i32 count = list.count;
  *indices = MyNewHandle(count * (i32)sizeof(i32));
  if (!*indices) return count;
  i32* idx = (i32*)**indices;
  i32 n = 0;
  for (i32 i = 0; i < count; i++)
    if (SegmentNearRect(segs[i], otherBounds, slopX, slopY, tolerance)) idx[n++] = i;
  return n;
}

static i32 CandidateAt(Handle indices, i32 k) { return indices ? ((const i32*)*indices)[k] : k; }

i16 PolylinesNear(const BoundedSegments& a, const BoundedSegments& b, i32 slopX, i32 slopY, float tolerance) {
  gUsedBuckets = 0;
  const WRect boundsA = a.bounds, boundsB = b.bounds;
  if (!WRectsNear(boundsA, boundsB, slopX, slopY, tolerance)) return 0;
  const Segment* segsA = SegmentsOf(a.list);
  const Segment* segsB = SegmentsOf(b.list);
  if (!segsA || !segsB || a.count <= 0 || b.count <= 0) return 0;

  Handle candA = 0, candB = 0, buckets = 0;
  i32 nA = FindCandidates(a, boundsB, slopX, slopY, tolerance, &candA);
  i32 nB = FindCandidates(b, boundsA, slopX, slopY, tolerance, &candB);
  i16 result = 0;
  if (nA > 0 && nB > 0) {
    i32 bucketCount = 0;
    if (nA > kPolylineBucketThreshold || nB > kPolylineBucketThreshold) {
      if (nA > nB) {  // B is the list with more candidates
        const Segment* ts = segsA;
        segsA = segsB;
        segsB = ts;
        Handle th = candA;
        candA = candB;
        candB = th;
        i32 tn = nA;
        nA = nB;
        nB = tn;
      }
      bucketCount = nB / kPolylineBucketSize + 1;
      buckets = MyNewHandle(bucketCount * (i32)sizeof(WRect));
      if (buckets) {
        WRect* box = (WRect*)*buckets;
        for (i32 b = 0; b < bucketCount; b++) box[b] = EmptyWRect;
        for (i32 k = 0; k < nB; k++) {
          const Segment& s = segsB[CandidateAt(candB, k)];
          WRect* bb = &box[k / kPolylineBucketSize];
          ExtendWRect(s.y1, s.x1, bb);
          ExtendWRect(s.y2, s.x2, bb);
        }
        gUsedBuckets = 1;
      }
    }
    const WRect* box = buckets ? (const WRect*)*buckets : 0;
    PlanarReach reach = ToleranceReach(tolerance, UnionWRect(boundsA, boundsB));
    for (i32 i = 0; i < nA && !result; i++) {
      const Segment& a = segsA[CandidateAt(candA, i)];
      WRect boxA = SegmentBounds(a);
      for (i32 k = 0; k < nB; k++) {
        if (box && k % kPolylineBucketSize == 0 &&
            !WRectsNear(boxA, box[k / kPolylineBucketSize], slopX, slopY, tolerance)) {
          k += kPolylineBucketSize - 1;  // skip the whole bucket
          continue;
        }
        const Segment& b = segsB[CandidateAt(candB, k)];
        if (SegmentBeyondReach(reach, a, b)) continue;
        if (SegmentsNear(a, b, slopX, slopY, tolerance)) {
          result = 1;
          break;
        }
      }
    }
  }
  if (candA) DisposeHandle(candA);
  if (candB) DisposeHandle(candB);
  if (buckets) DisposeHandle(buckets);
  return result;
}

// ---------------------------------------------------------------------------
// Polylines and polygons

// Whether the first vertex of any part of the list lies inside the polygon: a
// part wholly inside meets it without any two segments coming near.
static i16 PartStartInPolygon(const BoundedSegments& line, const BoundedSegments& polygon) {
  const Segment* segs = SegmentsOf(line.list);
  const i32 count = line.count;
  for (i32 i = 0; segs && i < count; i++) {
    bool partStart = i == 0 || segs[i].x1 != segs[i - 1].x2 || segs[i].y1 != segs[i - 1].y2;
    if (!partStart) continue;
    if (WPtInWRect(segs[i].x1, segs[i].y1, polygon.bounds) &&
        PointInPolygonOrIndex(segs[i].x1, segs[i].y1, polygon.list, polygon.count, polygon.allRings))
      return 1;
  }
  return 0;
}

i16 PolylineMeetsPolygon(const BoundedSegments& line, const BoundedSegments& polygon, i32 slopX, i32 slopY,
                         float tolerance) {
  if (PartStartInPolygon(line, polygon)) return 1;
  return PolylinesNear(line, polygon, slopX, slopY, tolerance);
}

i16 PolygonsMeet(const BoundedSegments& a, const BoundedSegments& b, i32 slopX, i32 slopY, float tolerance) {
  if (PartStartInPolygon(b, a)) return 1;
  return PolylineMeetsPolygon(a, b, slopX, slopY, tolerance);
}

i16 CircleOutlineNearPolyline(WRect circle, const BoundedSegments& line, i32 slopX, i32 slopY, float tolerance) {
  if (!WRectsNear(circle, line.bounds, slopX, slopY, tolerance)) return 0;
  const Segment* segs = SegmentsOf(line.list);
  const i32 count = line.count;
  for (i32 i = 0; segs && i < count; i++)
    if (SegmentNearCircleOutline(circle, segs[i], slopX, slopY, tolerance)) return 1;
  return 0;
}

i16 CircleMeetsPolygon(WRect circle, const BoundedSegments& polygon, i32 slopX, i32 slopY, float tolerance) {
  if (!WRectsNear(circle, polygon.bounds, slopX, slopY, tolerance)) return 0;
  if (CircleOutlineNearPolyline(circle, polygon, slopX, slopY, tolerance)) return 1;
  WPoint c = WRectCenter(circle.xMin, circle.yMin, circle.xMax, circle.yMax);
  return PointInOrNearPolygon(c.x, circle.yMax, polygon, slopX, slopY, tolerance);
}

i16 PolylineThroughCircle(const BoundedSegments& line, WRect circle, i32 slopX, i32 slopY, float tolerance) {
  if (!WRectsNear(line.bounds, circle, slopX, slopY, tolerance)) return 0;
  const Segment* segs = SegmentsOf(line.list);
  const i32 count = line.count;
  for (i32 i = 0; segs && i < count; i++)
    if (SegmentThroughCircle(segs[i], circle, slopX, slopY, tolerance)) return 1;
  return 0;
}
