// The union of many polygons, each a segment list of closed rings read with
// the even-odd rule, made in one combination of all their boundaries rather
// than one polygon after another: the cost grows as n log n in the pieces,
// where uniting one by one takes a pass over the growing result at every
// step. The outline is the one that uniting them one by one gives where the
// polygons meet along shared edges and vertices.
#pragma once

#include "toolbox/memory/status.h"

#include "toolbox/memory/memory.h"

// A new list holding the union of lists[0] to lists[count - 1] (null
// entries count as empty polygons); the lists are not changed. With one
// list, a copy of it. Null after a report on memory failure, and for no lists.
Handle UnionPolygonList(const Handle* lists, i32 count);
