// The map chooser: moving selected objects to a map, or picking a map for
// an object or a view.
#pragma once
#include "geometry/world_coords.h"
#include "store/tables/map_record.h"
#include "toolbox/memory/status.h"

// What decides whether a map is offered.
struct MapMoveOffer {
  i32 excludedMapID;
  bool excludeLocked;
  bool requireInUse;
  const WRect* bounds;  // null: any place
};

// The chosen map ID, or -1. mapID -1 means the map all selected objects
// share. bounds, when given, limits the offer to maps overlapping it.
i32 MoveToMapDialog(i32 mapID, bool excludeLocked, bool requireInUse, bool apply, const WRect* bounds,
                    const char* caption);
// 1 when the map (its bounds freshly taken) is offered.
i32 IsMapEligibleForMove(const MapRecord& map, const WRect& mapBounds, const MapMoveOffer& offer);
// Eligible maps first, then by name: -1, 0 or 1.
i32 CompareMapsForMove(const MapRecord& a, i32 aEligible, const MapRecord& b, i32 bEligible);
// Objects > Move Objects to Map (506).
void MoveObjectsToMap();
