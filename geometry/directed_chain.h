// Chaining directed edges (single segments, or runs of segments already in
// order) into runs without ever reversing one: a run goes on from each
// edge's end along an unused edge that leaves that point, and where several
// leave it takes the sharpest left turn, the first met turning clockwise
// from the way back. With the area on the left of every edge this keeps two
// rings that touch at a corner apart, and it finds each next edge through an
// index of start points rather than a scan.
#pragma once

#include "geometry/handle_array.h"
#include "geometry/world_coords.h"

struct ChainEdge {
  i32 x1, y1;      // where the edge starts
  i32 x2, y2;      // where it ends
  i64 outX, outY;  // direction in which it leaves its start
  i64 inX, inY;    // direction in which it reaches its end
  i32 payload;     // the caller's own reference
  i32 unused;
};

// Fills order[0..n) with the edge indices run after run. Runs start first at
// edges whose start no edge reaches, then at the remaining edges in index
// order; a run ends where no unused edge leaves or where it returns to its
// own start. 0, or -1 after a report.
i32 ChainDirectedEdges(const ChainEdge* edges, i32 n, i32* order);
