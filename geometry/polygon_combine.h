// Union, intersection and difference of polygons given as segment lists of
// closed rings (read with the even-odd rule over all rings): both lists are
// split where they cross or overlap, every piece is classified as inside or
// outside the other polygon, the chosen pieces are kept and chained into
// head-to-tail runs. Returned lists are new and belong to the caller; the
// inputs are never changed.
#pragma once

#include "toolbox/memory/status.h"

#include "toolbox/memory/memory.h"

// The chosen parts of A and B: A's parts inside B and/or outside B, B's parts
// inside A and/or outside A. Edges the two polygons share are kept once when
// they bound the result. Null after a report on memory failure.
Handle CombinePolygonPieces(Handle* a, Handle* b, i16 keepAInsideB, i16 keepAOutsideB, i16 keepBInsideA,
                            i16 keepBOutsideA);

// A union B: the parts of each outside the other, shared edges that bound
// the union once. *shared tells whether the result is only a join of the two
// lists (drawn without outline); the combination handles shared points and
// edges, so it is always 0.
Handle UnionPolygons(Handle* a, Handle* b, i16* shared);

Handle IntersectPolygons(Handle* a, Handle* b);  // A intersect B
Handle SubtractPolygons(Handle* a, Handle* b);   // A minus B
