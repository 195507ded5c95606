// The source's vertices sorted on one axis, and the two tests that decide
// whether a candidate may share a vertex with it: the coarse test on the
// range of sorted vertices near the candidate's extent, and the exact test
// for one candidate vertex. Pure functions, no files.
#pragma once
#include "geometry/world_coords.h"
#include "toolbox/memory/status.h"

// The axis: y (1) when the rectangle is at least as tall as wide, else x (0).
i32 ChooseSortAxis(WRect r);
// Sorts the points by their coordinate on the axis, then the other one.
void SortVerticesOnAxis(WPoint* v, i32 n, i32 axisY);
// The range f..a of sorted vertices within one vertex of the candidate's
// extent on the axis; 1 when the candidate's other range meets theirs, 0
// when it is skipped. n must be at least 1.
i32 CoarseVertexRange(const WPoint* sorted, i32 n, i32 axisY, WRect candidate, i32* f, i32* a);
// 1 when some sorted vertex f..a equals p exactly.
i32 FindSortedVertex(const WPoint* sorted, i32 f, i32 a, i32 axisY, WPoint p);
