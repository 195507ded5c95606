// What the commands that make new objects from the selection share: the
// parameters of a new scratch object, and making it the selection.
#pragma once
#include "store/edits/object_create.h"
#include "toolbox/memory/status.h"

// The new object's fields on (map, layer): empty prefix, the current
// user's code as owner, the map's code, a new ID, the current map scale,
// class "X00", colour and place 0. The caller gives type, name, graphics,
// points and bounds.
void InitNewObjectParams(ObjectParams* p, i32 mapID, i32 layerID);
// Shows the layer, records the object for Undo (kind 15), makes it the
// only selected object and redraws the map.
void SelectNewObject(i32 mapID, i32 layerID, i32 position);
