// Splitting a set of segments at every place where two of them cross, where
// an end of one lies inside another, and where two overlap along one line,
// so that afterwards any two meet only at their ends or coincide. Crossing
// points are rounded to world units. Pairs are found by a sweep over x
// ranges with a y-range reject.
#pragma once

#include "geometry/handle_array.h"
#include "geometry/world_coords.h"

// One piece of a polygon's boundary during a combination.
struct Piece {
  Segment s;
  i32 source;  // 0 polygon A, 1 polygon B
  i32 ring;    // the input ring it was cut from
};

// Replaces the pieces by their parts, in order along each piece and in its
// direction; parts of zero length are dropped. 0, or -1 after a report.
i32 SplitPiecesAtCrossings(HandleArray<Piece>* pieces);
