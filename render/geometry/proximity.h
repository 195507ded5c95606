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

#include <stdint.h>

#include "render/geometry/world_coords.h"

// Rectangles and points (rectangles are closed).
int16_t WPtInWRect(int32_t x, int32_t y, WRect r);      // 1 when the point lies in r
int16_t WRectsOverlap(WRect a, WRect b);                 // 1 when they share a point
int16_t WRectInWRect(WRect a, WRect b);                  // 1 when all corners of a lie in b
int16_t WRectsNear(WRect a, WRect b, int32_t slopX, int32_t slopY, float tolerance);
int16_t PointNearPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t slopX, int32_t slopY,
                       float tolerance);
int16_t PointNearRect(int32_t x, int32_t y, WRect r, int32_t slopX, int32_t slopY, float tolerance);
// Distances from the point to the nearest point of r and to its farthest corner (either may be null).
void RectDistances(int32_t x, int32_t y, WRect r, double* nearDistance, double* farDistance);
WRect SegmentBounds(Segment s);                          // the segment's bounding box

// Circles.
void CircleCentreAndRadius(WRect circle, WPoint* centre, double* radius);  // centre by integer halves, radius half the height on the ground
int16_t PointInCircle(int32_t x, int32_t y, WRect circle, int32_t slopX, int32_t slopY, float tolerance);
int16_t PointOnCircle(int32_t x, int32_t y, WRect circle, int32_t slopX, int32_t slopY, float tolerance);
int16_t CircleOutlineNearCircle(WRect a, WRect b, int32_t slopX, int32_t slopY, float tolerance);  // a's outline near disc b
int16_t CircleNearRect(WRect r, WRect circle, int32_t slopX, int32_t slopY, float tolerance);      // the disc near r
int16_t CircleOutlineNearRect(WRect circle, WRect r, int32_t slopX, int32_t slopY, float tolerance);

// Segments.
int16_t PointNearSegment(int32_t x, int32_t y, Segment s, int32_t slopX, int32_t slopY, float tolerance);
int16_t SegmentsNear(Segment a, Segment b, int32_t slopX, int32_t slopY, float tolerance);
int16_t SegmentNearRect(Segment s, WRect r, int32_t slopX, int32_t slopY, float tolerance);
int16_t SegmentThroughCircle(Segment s, WRect circle, int32_t slopX, int32_t slopY, float tolerance);
int16_t SegmentNearCircleOutline(WRect circle, Segment s, int32_t slopX, int32_t slopY, float tolerance);
