/*
 * Decides whether world points, rectangles, circles and segments lie within an allowance of each
 * other. Cheap rectangle rejects come early, and great-circle distances are worked out for what
 * remains. The tests build on one another: SegmentNearRect relies on SegmentsNear, that on
 * PointNearSegment, and that on PointNearPoint. Circles are first reduced to a centre and a ground
 * radius, which are then compared with distances. The tolerance must be in the unit that
 * GreatCircleDistance returns.
 */
#include "render/geometry/proximity.h"

#include <math.h>

#include "render/geometry/great_circle.h"
#include "render/geometry/segment_intersect.h"

static bool SlopsGiven(int32_t slopX, int32_t slopY) {
    return slopX > 0 && slopY > 0;
}

// The distance allowance of a tolerance: none when it is 0 or less.
static double Allowance(float tolerance) {
    return tolerance > 0.0f ? (double)tolerance : 0.0;
}

static WRect Grown(WRect r, int32_t slopX, int32_t slopY) {
    OutsetWRect(&r, slopX, slopY);
    return r;
}

// Takes 64 bits because the difference of two int32_t coordinates may not fit in 32.
static int64_t Abs64(int64_t v) {
    return v < 0 ? -v : v;
}

int16_t WPtInWRect(int32_t x, int32_t y, WRect r) {
    return x >= r.xMin && x <= r.xMax && y >= r.yMin && y <= r.yMax;
}

int16_t WRectsOverlap(WRect a, WRect b) {
    return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

int16_t WRectInWRect(WRect a, WRect b) {
    return WPtInWRect(a.xMin, a.yMin, b) && WPtInWRect(a.xMax, a.yMin, b) && WPtInWRect(a.xMin, a.yMax, b) &&
           WPtInWRect(a.xMax, a.yMax, b);
}

int16_t WRectsNear(WRect a, WRect b, int32_t slopX, int32_t slopY, float tolerance) {
    if (SlopsGiven(slopX, slopY) && !WRectsOverlap(a, Grown(b, slopX, slopY))) return 0;
    if (WRectsOverlap(a, b)) return 1;
    if (tolerance <= 0.0f) return 0;
    bool xOverlap = a.xMin <= b.xMax && b.xMin <= a.xMax;
    bool yOverlap = a.yMin <= b.yMax && b.yMin <= a.yMax;
    double gap;
    if (xOverlap) {
        // The larger xMin is an x that both rectangles cover, so the gap is measured straight
        // along y between the facing edges.
        int32_t x = a.xMin > b.xMin ? a.xMin : b.xMin;
        gap = a.yMax < b.yMin ? GreatCircleDistance(x, a.yMax, x, b.yMin) : GreatCircleDistance(x, b.yMax, x, a.yMin);
    } else if (yOverlap) {
        // Along the northern edge of the band the two share.
        int32_t y = a.yMax < b.yMax ? a.yMax : b.yMax;
        gap = a.xMax < b.xMin ? GreatCircleDistance(a.xMax, y, b.xMin, y) : GreatCircleDistance(b.xMax, y, a.xMin, y);
    } else {
        // Neither range overlaps, so the gap runs between the two facing corners. With a from 0 to
        // 10 and b from 20 to 30 in x, ax is 10 and bx is 20; with the two exchanged, ax is 20 and
        // bx is 10.
        int32_t ax = a.xMax < b.xMin ? a.xMax : a.xMin, bx = a.xMax < b.xMin ? b.xMin : b.xMax;
        int32_t ay = a.yMax < b.yMin ? a.yMax : a.yMin, by = a.yMax < b.yMin ? b.yMin : b.yMax;
        gap = GreatCircleDistance(ax, ay, bx, by);
    }
    return gap <= (double)tolerance;
}

int16_t PointNearPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t slopX, int32_t slopY,
                       float tolerance) {
    if (x1 == x2 && y1 == y2) return 1;
    // Here each slop works by itself as soon as it is above 0, and a difference equal to it still
    // passes.
    if (slopY > 0 && Abs64((int64_t)y1 - y2) > slopY) return 0;
    if (slopX > 0 && Abs64((int64_t)x1 - x2) > slopX) return 0;
    if (tolerance <= 0.0f) return 0;
    return GreatCircleDistance(x1, y1, x2, y2) <= (double)tolerance;
}

void RectDistances(int32_t x, int32_t y, WRect r, double* nearDistance, double* farDistance) {
    if (nearDistance) {
        // Clamping to the rectangle gives the nearest point: for a range of 10 to 20, an x of 5
        // becomes 10 and an x of 15 stays.
        int32_t cx = x < r.xMin ? r.xMin : (x > r.xMax ? r.xMax : x);
        int32_t cy = y < r.yMin ? r.yMin : (y > r.yMax ? r.yMax : y);
        *nearDistance = GreatCircleDistance(x, y, cx, cy);
    }
    if (farDistance) {
        // On each axis the side farther from the point is taken. For x = 12 in 10 to 20 the
        // offsets are 2 and 8, so xMax is chosen; a tie also gives the maximum.
        int32_t fx = ((int64_t)x - r.xMin > (int64_t)r.xMax - x) ? r.xMin : r.xMax;
        int32_t fy = ((int64_t)y - r.yMin > (int64_t)r.yMax - y) ? r.yMin : r.yMax;
        *farDistance = GreatCircleDistance(x, y, fx, fy);
    }
}

int16_t PointNearRect(int32_t x, int32_t y, WRect r, int32_t slopX, int32_t slopY, float tolerance) {
    if (WPtInWRect(x, y, r)) return 1;
    if (tolerance <= 0.0f) return 0;
    if (SlopsGiven(slopX, slopY) && !WPtInWRect(x, y, Grown(r, slopX, slopY))) return 0;
    double nearDistance;
    RectDistances(x, y, r, &nearDistance, 0);
    return nearDistance <= (double)tolerance;
}

WRect SegmentBounds(Segment s) {
    WRect r;
    r.xMin = s.x1 < s.x2 ? s.x1 : s.x2;
    r.xMax = s.x1 < s.x2 ? s.x2 : s.x1;
    r.yMin = s.y1 < s.y2 ? s.y1 : s.y2;
    r.yMax = s.y1 < s.y2 ? s.y2 : s.y1;
    return r;
}

// ---------------------------------------------------------------------------
// Circles

void CircleCentreAndRadius(WRect circle, WPoint* centre, double* radius) {
    WPoint c = WRectCenter(circle.xMin, circle.yMin, circle.xMax, circle.yMax);
    if (centre) *centre = c;
    // The radius is measured along y, since the ground length of a step in x changes with
    // latitude.
    if (radius) *radius = GreatCircleDistance(c.x, c.y, c.x, circle.yMax);
}

// The rejects PointInCircle and PointOnCircle share.
static bool PointPassesCircleRejects(int32_t x, int32_t y, WRect circle, int32_t slopX, int32_t slopY,
                                     float tolerance) {
    if (SlopsGiven(slopX, slopY) && !WPtInWRect(x, y, Grown(circle, slopX, slopY))) return false;
    if (tolerance <= 0.0f && !WPtInWRect(x, y, circle)) return false;
    return true;
}

int16_t PointInCircle(int32_t x, int32_t y, WRect circle, int32_t slopX, int32_t slopY, float tolerance) {
    if (!PointPassesCircleRejects(x, y, circle, slopX, slopY, tolerance)) return 0;
    WPoint c;
    double r;
    CircleCentreAndRadius(circle, &c, &r);
    return GreatCircleDistance(c.x, c.y, x, y) <= r + Allowance(tolerance);
}

int16_t PointOnCircle(int32_t x, int32_t y, WRect circle, int32_t slopX, int32_t slopY, float tolerance) {
    if (!PointPassesCircleRejects(x, y, circle, slopX, slopY, tolerance)) return 0;
    WPoint c;
    double r;
    CircleCentreAndRadius(circle, &c, &r);
    double d = GreatCircleDistance(c.x, c.y, x, y), a = Allowance(tolerance);
    // The tolerance widens the outline into a ring: radius 10 and tolerance 2 accept distances
    // from 8 to 12.
    return r - a <= d && d <= r + a;
}

int16_t CircleOutlineNearCircle(WRect a, WRect b, int32_t slopX, int32_t slopY, float tolerance) {
    if (SlopsGiven(slopX, slopY) && !WRectsOverlap(a, Grown(b, slopX, slopY))) return 0;
    WPoint ca, cb;
    double ra, rb;
    CircleCentreAndRadius(a, &ca, &ra);
    CircleCentreAndRadius(b, &cb, &rb);
    double d = GreatCircleDistance(ca.x, ca.y, cb.x, cb.y), t = Allowance(tolerance);
    // The first condition lets the discs reach each other; the second fails when b lies wholly
    // within a, clear of its outline. With ra = 10, rb = 2, d = 3 and no tolerance, 3 <= 12 holds
    // but 10 <= 5 does not, so the result is 0.
    return d <= ra + rb + t && ra <= rb + d + t;
}

int16_t CircleNearRect(WRect r, WRect circle, int32_t slopX, int32_t slopY, float tolerance) {
    if (SlopsGiven(slopX, slopY) && !WRectsOverlap(r, Grown(circle, slopX, slopY))) return 0;
    WPoint c;
    double radius, nearDistance;
    CircleCentreAndRadius(circle, &c, &radius);
    RectDistances(c.x, c.y, r, &nearDistance, 0);
    return nearDistance <= radius + Allowance(tolerance);
}

int16_t CircleOutlineNearRect(WRect circle, WRect r, int32_t slopX, int32_t slopY, float tolerance) {
    if (SlopsGiven(slopX, slopY) && !WRectsOverlap(circle, Grown(r, slopX, slopY))) return 0;
    WPoint c;
    double radius, nearDistance, farDistance;
    CircleCentreAndRadius(circle, &c, &radius);
    RectDistances(c.x, c.y, r, &nearDistance, &farDistance);
    double t = Allowance(tolerance);
    // The outline passes through r when the radius lies between the distances to its nearest and
    // farthest points. A farthest corner closer than the radius means that r is wholly inside the
    // circle.
    return nearDistance - t <= radius && radius <= farDistance + t;
}

// ---------------------------------------------------------------------------
// Segments

int16_t PointNearSegment(int32_t x, int32_t y, Segment s, int32_t slopX, int32_t slopY, float tolerance) {
    if (SlopsGiven(slopX, slopY) && !WPtInWRect(x, y, Grown(SegmentBounds(s), slopX, slopY))) return 0;
    // Both ends are tested by themselves because the projection below gives up when its foot falls
    // beyond either end.
    if (PointNearPoint(x, y, s.x1, s.y1, slopX, slopY, tolerance)) return 1;
    if (s.x1 == s.x2 && s.y1 == s.y2) return 0;
    if (PointNearPoint(x, y, s.x2, s.y2, slopX, slopY, tolerance)) return 1;
    // Project in local ground units at the point's latitude.
    double dx = WorldDXToDistance((int64_t)s.x2 - s.x1, x, y);
    double dy = WorldDYToDistance((int64_t)s.y2 - s.y1);
    double rx = WorldDXToDistance((int64_t)x - s.x1, x, y);
    double ry = WorldDYToDistance((int64_t)y - s.y1);
    double den = dy * dy + dx * dx;
    if (den == 0.0) return 0;
    // t is the foot of the perpendicular as a fraction of the segment, 0 at the first end and 1 at
    // the second. For a segment of (10, 0) and a point at (4, 3) from its start, t = 40 / 100 =
    // 0.4.
    double t = (ry * dy + rx * dx) / den;
    if (t < 0.0 || t > 1.0) return 0;
    // The fraction found in ground units is applied to the world coordinates, and the foot is cut
    // to whole units.
    int32_t fx = (int32_t)((1.0 - t) * s.x1 + t * s.x2);
    int32_t fy = (int32_t)((1.0 - t) * s.y1 + t * s.y2);
    return GreatCircleDistance(x, y, fx, fy) <= Allowance(tolerance);
}

int16_t SegmentsNear(Segment a, Segment b, int32_t slopX, int32_t slopY, float tolerance) {
    if (SegmentsIntersect(a, b)) return 1;
    // Two segments that do not cross are closest at an end of one of them, so the four end tests
    // cover the remaining cases.
    if (PointNearSegment(a.x1, a.y1, b, slopX, slopY, tolerance)) return 1;
    if (PointNearSegment(a.x2, a.y2, b, slopX, slopY, tolerance)) return 1;
    if (PointNearSegment(b.x1, b.y1, a, slopX, slopY, tolerance)) return 1;
    if (PointNearSegment(b.x2, b.y2, a, slopX, slopY, tolerance)) return 1;
    return 0;
}

int16_t SegmentNearRect(Segment s, WRect r, int32_t slopX, int32_t slopY, float tolerance) {
    if (!WRectsNear(SegmentBounds(s), r, slopX, slopY, tolerance)) return 0;
    if (SegmentMeetsRect(s, r)) return 1;
    // A segment that stays outside is closest to the rectangle at its border, so comparing it with
    // the four edges is enough.
    const Segment edges[4] = {
        {r.xMin, r.yMin, r.xMin, r.yMax},  // left
        {r.xMax, r.yMin, r.xMax, r.yMax},  // right
        {r.xMin, r.yMin, r.xMax, r.yMin},  // bottom
        {r.xMin, r.yMax, r.xMax, r.yMax},  // top
    };
    for (int i = 0; i < 4; i++)
        if (SegmentsNear(s, edges[i], slopX, slopY, tolerance)) return 1;
    return 0;
}

int16_t SegmentThroughCircle(Segment s, WRect circle, int32_t slopX, int32_t slopY, float tolerance) {
    // The slops enlarge the circle itself here, as the centre and radius below are taken from the
    // grown rectangle. A slop of 0 or less adds nothing on its axis, and the other still counts.
    WRect grown = Grown(circle, slopX > 0 ? slopX : 0, slopY > 0 ? slopY : 0);
    if (!SegmentNearRect(s, grown, slopX, slopY, tolerance)) return 0;
    // The slops are already part of the grown circle, so the ends are tested without further
    // allowance.
    if (PointInCircle(s.x1, s.y1, grown, 0, 0, 0.0f) || PointInCircle(s.x2, s.y2, grown, 0, 0, 0.0f)) return 1;
    WPoint c;
    double radius;
    CircleCentreAndRadius(grown, &c, &radius);
    double da = GreatCircleDistance(c.x, c.y, s.x1, s.y1);
    double db = GreatCircleDistance(c.x, c.y, s.x2, s.y2);
    double len = GreatCircleDistance(s.x1, s.y1, s.x2, s.y2);
    if (len == 0.0) return 0;
    // By the law of cosines, p is how far along the segment the perpendicular from the centre
    // meets it. With da = 5, db = 5 and len = 6, p = 36 / 12 = 3, h2 = 25 - 9 = 16 and the height
    // is 4.
    double p = (da * da - db * db + len * len) / (2.0 * len);
    // With the foot beyond an end, that end is the segment's nearest point, and both ends were
    // already found outside.
    if (p < 0.0 || p > len) return 0;
    double h2 = da * da - p * p;
    // Rounding can bring h2 just below 0 when the centre lies on the segment's line; the height
    // then counts as 0.
    double h = h2 > 0.0 ? sqrt(h2) : 0.0;
    return h <= radius;
}

int16_t SegmentNearCircleOutline(WRect circle, Segment s, int32_t slopX, int32_t slopY, float tolerance) {
    if (!WRectsNear(circle, SegmentBounds(s), slopX, slopY, tolerance)) return 0;
    WPoint c;
    double r;
    CircleCentreAndRadius(circle, &c, &r);
    double d1 = GreatCircleDistance(c.x, c.y, s.x1, s.y1);
    double d2 = GreatCircleDistance(c.x, c.y, s.x2, s.y2);
    double t = Allowance(tolerance);
    if ((r - t <= d1 && d1 <= r + t) || (r - t <= d2 && d2 <= r + t)) return 1;
    if (d1 < r) return d2 >= r;  // the segment leaves the disc
    // The first end is at or beyond the radius here, so a second end inside means that the segment
    // crosses the outline.
    if (d2 < r) return 1;
    // Both ends are now outside by more than the tolerance, so only the stretch between them can
    // still reach the circle.
    return SegmentThroughCircle(s, circle, slopX, slopY, tolerance);
}
