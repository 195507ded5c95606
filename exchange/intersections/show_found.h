// Showing what the intersection and address lists found: a pair of objects
// centred on their first shared vertex, and one stretch of a street, both
// through the search's pending show list.
#pragma once
#include "toolbox/memory/status.h"

// Queues both objects (selected) and focuses on the first vertex of the
// first that the second shares; with zoom at 1:4500. -1 after "Intersection
// not found." when they share none, or a read status.
i32 ShowIntersectionOnMap(i32 mapID, i32 layerID, i32 position, i32 otherMapID, i32 otherLayerID, i32 otherPosition,
                          i32 zoom);
// Queues the street (selected) and focuses on the middle of the stretch
// that ends at the vertex, or on the vertex itself when it starts a piece.
// 0 or a read status.
i32 ShowAddressOnMap(i32 mapID, i32 layerID, i32 position, i32 low, i32 high, i32 vertex, i32 zoom);
