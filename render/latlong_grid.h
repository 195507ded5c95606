// The latitude/longitude grid over the view: meridians and parallels at the
// first spacing of a table that gives at most about five and six lines,
// labelled in the coordinate format, with optional intermediate lines.
#pragma once
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

struct GridSpacingRow {
  double spacing;  // world units
  i16 precision;   // label rounding level 0, 3 or 6
  i16 divisions;   // intermediate parts
};
constexpr i32 kGridRows = 24;

// The row of the format's table for a view extent and line limit: the
// first whose spacing exceeds extent / limit, else the last row.
const GridSpacingRow& ChooseGridRow(i16 format, i32 extent, i32 limit);

void DrawLatLongGrid(Rect screen, i32 xMin, i32 yMin, i32 xMax, i32 yMax);
void DrawMeridian(i32 x, Rect screen, i32 yMin, i32 yMax, i16 precision, i32 major);
void DrawParallel(i32 y, Rect screen, i32 xMin, i32 xMax, i16 precision, i32 major);
