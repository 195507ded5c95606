// Ground areas of rings and rectangles in square units of the current
// distance unit, and the test that tells a hole of a polygon from one of its
// outer rings.
#pragma once

#include <stdint.h>

#include "render/geometry/world_coords.h"
#include "toolbox/memory.h"

// One point of a flagged point list: flag is non-zero on the first point of
// a piece (ring).
struct FlaggedPoint {
    int32_t flag;
    int32_t x;
    int32_t y;
};
static_assert(sizeof(FlaggedPoint) == 12, "FlaggedPoint is three i32");

// Signed area of the count flagged points, east-west lengths taken at the
// latitude of rect's centre: positive for rings that run counterclockwise
// with north up. Every piece contributes its own area; nothing joins the end
// of one piece to the start of the next.
float RingArea(int32_t count, const FlaggedPoint* points, WRect rect);

// Area of a world rectangle (positive for a normal rectangle).
float WRectArea(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

// 1 when the piece (a closed ring of segments) is a hole of the object whose
// segments are all: its first point lies inside an odd number of the
// object's other closed rings.
int16_t IsHolePiece(Handle piece, Handle all);
