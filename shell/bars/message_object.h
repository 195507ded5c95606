// The object of the message bar's last object line: the Copy Object items
// of the message bar's pop-up act on it while it exists.
#pragma once
#include "store/records/object_id.h"
#include "toolbox/memory/status.h"

// Read here, changed only by the three functions below; (-1, -1, -1) none.
extern const ObjectRef& MessageObject;

void SetMessageObject(i32 mapID, i32 layerID, i32 position);
void ForgetMessageObject();
// The object moved (a renumbering of the store): the line follows it.
void RenumberMessageObject(i32 oldMapID, i32 oldLayerID, i32 oldPosition, i32 newMapID, i32 newLayerID,
                           i32 newPosition);
// 1 while MessageObject names a live object of a map in use; a deleted
// object, or one whose map or layer left, is forgotten and gives 0.
i32 IsMessageObjectLive();
