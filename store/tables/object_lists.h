// The in-memory lists that name objects by (map ID, layer ID, position):
// the selection, the search collection and the intersection list. Until
// the lists themselves are kept, every list is empty: nothing is found,
// nothing needs renumbering or removing, and each operation succeeds.
#pragma once
#include "toolbox/memory/status.h"

// Replaces the first selection entry equal to the old triple by the new one; 0.
i32 RenumberSelectedObject(i32 oldMapID, i32 oldLayerID, i32 oldPosition, i32 newMapID, i32 newLayerID,
                           i32 newPosition);
// The same for the first equal collection row and intersection-list row; 0.
i32 RenumberCollectedObject(i32 oldMapID, i32 oldLayerID, i32 oldPosition, i32 newMapID, i32 newLayerID,
                            i32 newPosition);

// 1 when a selection entry matches (-1 matches any value in its field), else 0.
i32 IsObjectSelected(i32 mapID, i32 layerID, i32 position);
// Removes the first equal selection entry, erasing its tags with the flag; 0, or -1.
i32 RemoveSelectedObject(i32 mapID, i32 layerID, i32 position, i32 erase);
// Index of the first equal collection row, or -1.
i32 FindCollectedObject(i32 mapID, i32 layerID, i32 position);
// Removes the first equal collection row; 0, or -1.
i32 UncollectObject(i32 mapID, i32 layerID, i32 position);
// 1 when an intersection-list row is equal, else 0.
i32 IsObjectIntersected(i32 mapID, i32 layerID, i32 position);
// Removes the first equal intersection-list row; 0, or -1.
i32 RemoveIntersectedObject(i32 mapID, i32 layerID, i32 position);
// Empties the selection.
void RemoveAllSelectedObjects();
