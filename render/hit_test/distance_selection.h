// Objects within, or not within, a distance of the focus point, the marked
// point, the selection or the collection, as a new collection.
#pragma once
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// Set when the user stops a selection by shape or distance.
extern i32 SearchStopped;

// operation 4 within, any other not within; reference 1 focus point,
// 2 marked point, 3 selected objects, 4 collected objects (alias rows never
// count). Slops are in world units, the tolerance in the current distance
// unit. Returns a new handle of CollectionEntry rows (the caller frees it)
// or null after a memory report; the current collection is left unchanged.
Handle SelectInsideOutside(i32 operation, i32 slopX, i32 slopY, double tolerance, i32 reference, i32* stopped,
                           i32* sortedByIDs);
