// The union of many polygons, each a segment list of closed rings, in the
// order that costs least for their size: few segments in all are united in
// pairs of neighbours, then the pairs in pairs, and so on (each combination
// joins pieces of about the same size, where one by one every step would
// take the whole growing result); many are united one by one, since a small
// polygon joined to a large result costs only a quick pass over the result.
// Either order gives the same outline where the polygons meet along shared
// edges and vertices.
#pragma once

#include "toolbox/memory/status.h"

#include "toolbox/memory/memory.h"

// A new list holding the union of lists[0] to lists[count - 1] (null
// entries count as empty polygons); the lists are not changed. With one
// list, a copy of it. Null after a report on memory failure, and for no lists.
Handle UnionPolygonList(const Handle* lists, i32 count);
