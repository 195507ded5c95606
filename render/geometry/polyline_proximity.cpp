/*
 * Tests points, segments, rectangles, circles and whole lists against segment lists held in
 * handles. The usual path is a reject by bounding rectangle, then a walk that stops at the first
 * segment found near, with each pair judged by the tests of proximity.h. Polygon tests add a
 * containment check, because a shape deep inside a polygon comes near none of its edges. Comparing
 * two lists first narrows both to candidates and, for long ones, groups them into buckets that can
 * be skipped whole.
 */
#include "render/geometry/polyline_proximity.h"

#include "render/geometry/proximity.h"
#include "render/geometry/segment_intersect.h"

// A null handle gives a null pointer, which the loops check along with their index, so a missing
// list is near nothing.
static const Segment* SegmentsOf(Handle list) {
    return list ? (const Segment*)*list : 0;
}

int16_t PointNearPolyline(int32_t x, int32_t y, Handle list, int32_t count, WRect bounds, int32_t slopX,
                          int32_t slopY, float tolerance) {
    // The bounds must enclose the whole list: a point too far from them is rejected without
    // looking at a single segment.
    if (!PointNearRect(x, y, bounds, slopX, slopY, tolerance)) return 0;
    const Segment* segs = SegmentsOf(list);
    for (int32_t i = 0; segs && i < count; i++)
        if (PointNearSegment(x, y, segs[i], slopX, slopY, tolerance)) return 1;
    return 0;
}

int16_t PointInOrNearPolygon(int32_t x, int32_t y, Handle list, int32_t count, WRect bounds, int32_t slopX,
                             int32_t slopY, float tolerance, int16_t allRings) {
    if (!PointNearRect(x, y, bounds, slopX, slopY, tolerance)) return 0;
    // A point deep inside is far from each edge, so the edge walk alone would miss it.
    if (PointInPolygon(x, y, list, count, allRings)) return 1;
    return PointNearPolyline(x, y, list, count, bounds, slopX, slopY, tolerance);
}

int16_t SegmentNearPolyline(Segment s, Handle list, int32_t count, WRect bounds, int32_t slopX, int32_t slopY,
                            float tolerance) {
    if (!SegmentNearRect(s, bounds, slopX, slopY, tolerance)) return 0;
    const Segment* segs = SegmentsOf(list);
    for (int32_t i = 0; segs && i < count; i++)
        if (SegmentsNear(s, segs[i], slopX, slopY, tolerance)) return 1;
    return 0;
}

int16_t SegmentMeetsPolygon(Segment s, Handle list, int32_t count, WRect bounds, int32_t slopX, int32_t slopY,
                            float tolerance, int16_t allRings) {
    if (!SegmentNearRect(s, bounds, slopX, slopY, tolerance)) return 0;
    // One end inside is enough. A segment that crosses the polygon with both ends outside is left
    // to the edge walk that follows.
    if (PointInPolygon(s.x1, s.y1, list, count, allRings) || PointInPolygon(s.x2, s.y2, list, count, allRings))
        return 1;
    return SegmentNearPolyline(s, list, count, bounds, slopX, slopY, tolerance);
}

int16_t PolylineNearRect(Handle list, int32_t count, WRect bounds, WRect r, int32_t slopX, int32_t slopY,
                         float tolerance) {
    if (!WRectsNear(bounds, r, slopX, slopY, tolerance)) return 0;
    const Segment* segs = SegmentsOf(list);
    for (int32_t i = 0; segs && i < count; i++)
        if (SegmentNearRect(segs[i], r, slopX, slopY, tolerance)) return 1;
    return 0;
}

// ---------------------------------------------------------------------------
// PolylinesNear

static int16_t gUsedBuckets = 0;

int16_t PolylinesNearUsedBuckets(void) {
    return gUsedBuckets;
}

// Candidates of a list: the indices of its segments near the other list's
// bounds. Without memory for the index list every segment is a candidate
// (*indices stays 0).
static int32_t FindCandidates(const Segment* segs, int32_t count, WRect otherBounds, int32_t slopX, int32_t slopY,
                              float tolerance, Handle* indices) {
    *indices = MyNewHandle(count * (int32_t)sizeof(int32_t));
    // The full count goes with the null index list, and CandidateAt then maps k to itself.
    if (!*indices) return count;
    int32_t* idx = (int32_t*)**indices;
    int32_t n = 0;
    // Indices are kept in list order, so neighbouring candidates tend to lie close together, which
    // helps the bucket rectangles of PolylinesNear stay small.
    for (int32_t i = 0; i < count; i++)
        if (SegmentNearRect(segs[i], otherBounds, slopX, slopY, tolerance)) idx[n++] = i;
    return n;
}

static int32_t CandidateAt(Handle indices, int32_t k) {
    return indices ? ((const int32_t*)*indices)[k] : k;
}

int16_t PolylinesNear(Handle listA, int32_t countA, WRect boundsA, Handle listB, int32_t countB, WRect boundsB,
                      int32_t slopX, int32_t slopY, float tolerance) {
    // Cleared before the rejects, so that a call returning early does not report the buckets of
    // the one before.
    gUsedBuckets = 0;
    if (!WRectsNear(boundsA, boundsB, slopX, slopY, tolerance)) return 0;
    const Segment* segsA = SegmentsOf(listA);
    const Segment* segsB = SegmentsOf(listB);
    if (!segsA || !segsB || countA <= 0 || countB <= 0) return 0;

    Handle candA = 0, candB = 0, buckets = 0;
    // Each list is filtered by the other's bounds; if either filter leaves nothing, the result
    // stays 0.
    int32_t nA = FindCandidates(segsA, countA, boundsB, slopX, slopY, tolerance, &candA);
    int32_t nB = FindCandidates(segsB, countB, boundsA, slopX, slopY, tolerance, &candB);
    int16_t result = 0;
    if (nA > 0 && nB > 0) {
        int32_t bucketCount = 0;
        // With 300 candidates on both sides the pairs are still compared directly; 301 on either
        // side brings in the buckets.
        if (nA > kPolylineBucketThreshold || nB > kPolylineBucketThreshold) {
            // Buckets go over the longer list, where one rectangle test can spare up to 100 pair
            // tests. Pointer, index list and count must change places together, or CandidateAt
            // would read indices that belong to the other list. The bounds can stay as they are,
            // since they are not used again.
            if (nA > nB) {  // B is the list with more candidates
                const Segment* ts = segsA; segsA = segsB; segsB = ts;
                Handle th = candA; candA = candB; candB = th;
                int32_t tn = nA; nA = nB; nB = tn;
            }
            // The extra bucket takes the remainder: 350 candidates give 4 buckets, the last
            // holding 50. An exact multiple such as 400 gives 5, and the walk ends before it
            // reaches the empty one.
            bucketCount = nB / kPolylineBucketSize + 1;
            buckets = MyNewHandle(bucketCount * (int32_t)sizeof(WRect));
            // Without memory for the buckets only speed is lost: box stays null below and the
            // candidates are compared pair by pair.
            if (buckets) {
                WRect* box = (WRect*)*buckets;
                for (int32_t b = 0; b < bucketCount; b++) box[b] = EmptyWRect;
                for (int32_t k = 0; k < nB; k++) {
                    const Segment& s = segsB[CandidateAt(candB, k)];
                    WRect* bb = &box[k / kPolylineBucketSize];
                    ExtendWRect(s.y1, s.x1, bb);
                    ExtendWRect(s.y2, s.x2, bb);
                }
                gUsedBuckets = 1;
            }
        }
        const WRect* box = buckets ? (const WRect*)*buckets : 0;
        for (int32_t i = 0; i < nA && !result; i++) {
            const Segment& a = segsA[CandidateAt(candA, i)];
            WRect boxA = SegmentBounds(a);
            for (int32_t k = 0; k < nB; k++) {
                // The rectangle is tested only at a bucket's first candidate, at k = 0, 100, 200
                // and so on; the others in the bucket go straight to the pair test.
                if (box && k % kPolylineBucketSize == 0 &&
                    !WRectsNear(boxA, box[k / kPolylineBucketSize], slopX, slopY, tolerance)) {
                    // The loop's own ++k adds the last step: from 100, adding 99 gives 199 and the
                    // next round starts at 200.
                    k += kPolylineBucketSize - 1;  // skip the whole bucket
                    continue;
                }
                if (SegmentsNear(a, segsB[CandidateAt(candB, k)], slopX, slopY, tolerance)) {
                    result = 1;
                    break;
                }
            }
        }
    }
    // The early returns all come before FindCandidates, so each path that allocated a handle
    // passes here.
    if (candA) DisposeHandle(candA);
    if (candB) DisposeHandle(candB);
    if (buckets) DisposeHandle(buckets);
    return result;
}

// ---------------------------------------------------------------------------
// Polylines and polygons

// Whether the first vertex of any part of the list lies inside the polygon: a
// part wholly inside meets it without any two segments coming near.
static int16_t PartStartInPolygon(Handle list, int32_t count, Handle polygon, int32_t polygonCount,
                                  WRect polygonBounds, int16_t allRings) {
    const Segment* segs = SegmentsOf(list);
    for (int32_t i = 0; segs && i < count; i++) {
        // A part begins where a segment does not start at the end of the one before. One vertex
        // per part is enough: a part lying only partly inside has to cross the outline, which the
        // segment comparison finds.
        bool partStart = i == 0 || segs[i].x1 != segs[i - 1].x2 || segs[i].y1 != segs[i - 1].y2;
        if (!partStart) continue;
        // The rectangle test is cheap and spares PointInPolygon for vertices that cannot be
        // inside.
        if (WPtInWRect(segs[i].x1, segs[i].y1, polygonBounds) &&
            PointInPolygon(segs[i].x1, segs[i].y1, polygon, polygonCount, allRings))
            return 1;
    }
    return 0;
}

int16_t PolylineMeetsPolygon(Handle line, int32_t lineCount, WRect lineBounds, Handle polygon, int32_t polygonCount,
                             WRect polygonBounds, int16_t allRings, int32_t slopX, int32_t slopY, float tolerance) {
    if (PartStartInPolygon(line, lineCount, polygon, polygonCount, polygonBounds, allRings)) return 1;
    return PolylinesNear(line, lineCount, lineBounds, polygon, polygonCount, polygonBounds, slopX, slopY, tolerance);
}

int16_t PolygonsMeet(Handle listA, int32_t countA, WRect boundsA, int16_t allRingsA, Handle listB, int32_t countB,
                     WRect boundsB, int16_t allRingsB, int32_t slopX, int32_t slopY, float tolerance) {
    // Containment is checked both ways: here a part of B inside A, then, within
    // PolylineMeetsPolygon, a part of A inside B before the outlines are compared.
    if (PartStartInPolygon(listB, countB, listA, countA, boundsA, allRingsA)) return 1;
    return PolylineMeetsPolygon(listA, countA, boundsA, listB, countB, boundsB, allRingsB, slopX, slopY, tolerance);
}

int16_t CircleOutlineNearPolyline(WRect circle, Handle list, int32_t count, WRect bounds, int32_t slopX,
                                  int32_t slopY, float tolerance) {
    if (!WRectsNear(circle, bounds, slopX, slopY, tolerance)) return 0;
    const Segment* segs = SegmentsOf(list);
    for (int32_t i = 0; segs && i < count; i++)
        if (SegmentNearCircleOutline(circle, segs[i], slopX, slopY, tolerance)) return 1;
    return 0;
}

int16_t CircleMeetsPolygon(WRect circle, Handle list, int32_t count, WRect bounds, int32_t slopX, int32_t slopY,
                           float tolerance, int16_t allRings) {
    if (!WRectsNear(circle, bounds, slopX, slopY, tolerance)) return 0;
    if (CircleOutlineNearPolyline(circle, list, count, bounds, slopX, slopY, tolerance)) return 1;
    WPoint c = WRectCenter(circle.xMin, circle.yMin, circle.xMax, circle.yMax);
    // With the outline clear of the edges, all of it lies on one side of them, so one of its
    // points tells whether the circle is inside the polygon. The point used is the top one, at the
    // centre's x and yMax.
    return PointInOrNearPolygon(c.x, circle.yMax, list, count, bounds, slopX, slopY, tolerance, allRings);
}

// Unlike CircleOutlineNearPolyline, this also accepts a segment lying wholly inside the circle.
int16_t PolylineThroughCircle(Handle list, int32_t count, WRect bounds, WRect circle, int32_t slopX, int32_t slopY,
                              float tolerance) {
    if (!WRectsNear(bounds, circle, slopX, slopY, tolerance)) return 0;
    const Segment* segs = SegmentsOf(list);
    for (int32_t i = 0; segs && i < count; i++)
        if (SegmentThroughCircle(segs[i], circle, slopX, slopY, tolerance)) return 1;
    return 0;
}
