// Exact predicates on world segments: the ray test and point in polygon,
// whether two segments meet and where their lines cross, whether a segment
// meets a rectangle, and cutting a segment back to a rectangle. No tolerance
// enters here; the proximity tests add it.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"
#include "toolbox/memory/memory.h"

// 1 when the edge crosses the vertical ray from (px, py) towards greater y.
i16 RayCrossesEdge(i32 x1, i32 y1, i32 x2, i32 y2, i32 px, i32 py);

// The step of the point-in-polygon walk for one segment: 1 when the segment,
// with every end coordinate level with the point moved one unit up or right,
// crosses the vertical ray from (px, py). Only a segment whose x range holds
// px can cross it.
i16 NudgedSegmentCrossesRay(const Segment& s, i32 px, i32 py);

// 1 when (px, py) lies inside the polygon given as segments. allRings 1 counts
// the crossings of all rings together (even-odd: a ring inside another is a
// hole); 0 makes every ring a separate area (inside when inside any ring).
i16 PointInSegments(i32 px, i32 py, const Segment* segs, i32 count, i16 allRings);
i16 PointInPolygon(i32 px, i32 py, Handle list, i32 count, i16 allRings);

// 1 when the segments touch or cross, end points and collinear overlaps included.
i16 SegmentsIntersect(Segment a, Segment b);

// 1 when the segments lie on one line (both are points or one is a point on the other's line included).
i16 SegmentsCollinear(Segment a, Segment b);

// The crossing point of the line of a with the line of b, rounded to the
// nearest world unit. For parallel lines (collinear overlaps) there is no
// single crossing: the result is the first end of b that lies on a, else the
// first end of a that lies on b, else a's first end.
WPoint SegmentIntersectionPoint(Segment a, Segment b);

// 1 when the segment touches the closed rectangle.
i16 SegmentMeetsRect(Segment s, WRect r);

// When the segment meets the edge, sets *hit to 1 and moves the flagged end
// (moveFirst 1: first end, 0: second end) onto the crossing point. A segment
// lying along the edge meets it but is left unchanged.
void ClipSegmentAtEdge(Segment* s, Segment edge, i16 moveFirst, i16* hit);

// Moves the segment's outer ends onto the rectangle's edges; 1 when any edge was met.
i16 ClipSegmentToRect(i32* x1, i32* y1, i32* x2, i32* y2, WRect r);
