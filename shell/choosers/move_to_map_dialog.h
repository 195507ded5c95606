// The map chooser: moving selected objects to a map, or picking a map for
// an object or a view.
#pragma once
#include "geometry/world_coords.h"
#include "toolbox/memory/status.h"

// The chosen map ID, or -1. mapID -1 means the map all selected objects
// share. bounds, when given, limits the offer to maps overlapping it.
i32 MoveToMapDialog(i32 mapID, bool excludeLocked, bool requireInUse, bool apply, const WRect* bounds,
                    const char* caption);
