// Showing what the intersection and address lists found: a pair of objects
// centred on their first shared vertex, and one stretch of a street, both
// through the search's pending show list.
#pragma once
#include "exchange/intersections/address_ranges.h"
#include "store/records/object_id.h"
#include "toolbox/memory/status.h"

// Queues both objects (selected) and focuses on the first vertex of the
// first that the second shares; with zoom at 1:4500. -1 after "Intersection
// not found." when they share none, or a read status.
i32 ShowIntersectionOnMap(const ObjectRef& object, const ObjectRef& other, i32 zoom);
// Queues the street (selected) and focuses on the middle of the stretch
// that ends at the range's vertex, or on the vertex itself when it starts
// a piece. 0, -1 for a vertex the street does not have, or a read status.
i32 ShowAddressOnMap(const ObjectRef& street, const AddressRange& range, i32 zoom);
