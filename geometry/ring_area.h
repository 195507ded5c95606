// Ground areas of rings and rectangles in square units of the current
// distance unit, and the test that tells a hole of a polygon from one of its
// outer rings.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"
#include "toolbox/memory/memory.h"

// One point of a flagged point list: flag is non-zero on the first point of
// a piece (ring).
struct FlaggedPoint {
  i32 flag;
  i32 x;
  i32 y;
};
static_assert(sizeof(FlaggedPoint) == 12, "FlaggedPoint is three i32");

// Signed area of the count flagged points, east-west lengths taken at the
// latitude of rect's centre: positive for rings that run counterclockwise
// with north up. Every piece contributes its own area; nothing joins the end
// of one piece to the start of the next.
float RingArea(i32 count, const FlaggedPoint* points, WRect rect);

// Area of a world rectangle (positive for a normal rectangle).
float WRectArea(i32 xMin, i32 yMin, i32 xMax, i32 yMax);

// 1 when the piece (a closed ring of segments) is a hole of the object whose
// segments are all: its first point lies inside an odd number of the
// object's other closed rings.
i16 IsHolePiece(Handle piece, Handle all);
