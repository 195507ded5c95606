// Exact predicates on world segments: the ray test and point in polygon,
// whether two segments meet and where their lines cross, whether a segment
// meets a rectangle, and cutting a segment back to a rectangle. No tolerance
// enters here; the proximity tests add it.
#pragma once

#include <stdint.h>

#include "render/geometry/world_coords.h"
#include "toolbox/memory.h"

// 1 when the edge crosses the vertical ray from (px, py) towards greater y.
int16_t RayCrossesEdge(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py);

// 1 when (px, py) lies inside the polygon given as segments. allRings 1 counts
// the crossings of all rings together (even-odd: a ring inside another is a
// hole); 0 makes every ring a separate area (inside when inside any ring).
int16_t PointInSegments(int32_t px, int32_t py, const Segment* segs, int32_t count, int16_t allRings);
int16_t PointInPolygon(int32_t px, int32_t py, Handle list, int32_t count, int16_t allRings);

// 1 when the segments touch or cross, end points and collinear overlaps included.
int16_t SegmentsIntersect(Segment a, Segment b);

// 1 when the segments lie on one line (both are points or one is a point on the other's line included).
int16_t SegmentsCollinear(Segment a, Segment b);

// The crossing point of the line of a with the line of b, rounded to the
// nearest world unit. For parallel lines (collinear overlaps) there is no
// single crossing: the result is the first end of b that lies on a, else the
// first end of a that lies on b, else a's first end.
WPoint SegmentIntersectionPoint(Segment a, Segment b);

// 1 when the segment touches the closed rectangle.
int16_t SegmentMeetsRect(Segment s, WRect r);

// When the segment meets the edge, sets *hit to 1 and moves the flagged end
// (moveFirst 1: first end, 0: second end) onto the crossing point. A segment
// lying along the edge meets it but is left unchanged.
void ClipSegmentAtEdge(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, Segment edge,
                       int16_t moveFirst, int16_t* hit);

// Moves the segment's outer ends onto the rectangle's edges; 1 when any edge was met.
int16_t ClipSegmentToRect(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, WRect r);
