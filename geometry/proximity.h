// Nearness tests between world points, rectangles, circles and segments.
//
// Every test but the plain rectangle predicates takes two allowances:
// - slop x and slop y (world units), a quick reject used only when both are
//   greater than 0: one party's rectangle is grown by them and the other must
//   fall inside it;
// - a tolerance in the current distance unit (0 or less means exact), compared
//   with great-circle distances; a distance equal to the tolerance is near.
// A circle is given by its bounding rectangle. Results are 1 (near) or 0.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"

// Rectangles and points (rectangles are closed).
i16 WPtInWRect(i32 x, i32 y, WRect r);  // 1 when the point lies in r
i16 WRectsOverlap(WRect a, WRect b);    // 1 when they share a point
i16 WRectInWRect(WRect a, WRect b);     // 1 when all corners of a lie in b
i16 WRectsNear(WRect a, WRect b, i32 slopX, i32 slopY, float tolerance);
i16 PointNearPoint(WPoint a, WPoint b, i32 slopX, i32 slopY, float tolerance);
i16 PointNearRect(i32 x, i32 y, WRect r, i32 slopX, i32 slopY, float tolerance);
// Distances from the point to the nearest point of r and to its farthest corner (either may be null).
void RectDistances(i32 x, i32 y, WRect r, double* nearDistance, double* farDistance);
WRect SegmentBounds(Segment s);  // the segment's bounding box

// Circles.
void CircleCentreAndRadius(WRect circle, WPoint* centre,
                           double* radius);  // centre by integer halves, radius half the height on the ground
i16 PointInCircle(i32 x, i32 y, WRect circle, i32 slopX, i32 slopY, float tolerance);
i16 PointOnCircle(i32 x, i32 y, WRect circle, i32 slopX, i32 slopY, float tolerance);
i16 CircleOutlineNearCircle(WRect a, WRect b, i32 slopX, i32 slopY, float tolerance);  // a's outline near disc b
i16 CircleNearRect(WRect r, WRect circle, i32 slopX, i32 slopY, float tolerance);      // the disc near r
i16 CircleOutlineNearRect(WRect circle, WRect r, i32 slopX, i32 slopY, float tolerance);

// Segments.
i16 PointNearSegment(i32 x, i32 y, Segment s, i32 slopX, i32 slopY, float tolerance);
i16 SegmentsNear(Segment a, Segment b, i32 slopX, i32 slopY, float tolerance);
i16 SegmentNearRect(Segment s, WRect r, i32 slopX, i32 slopY, float tolerance);
i16 SegmentThroughCircle(Segment s, WRect circle, i32 slopX, i32 slopY, float tolerance);
i16 SegmentNearCircleOutline(WRect circle, Segment s, i32 slopX, i32 slopY, float tolerance);
