// Deleting objects with the permission tests: the selection (with undo),
// one object of it, the listed objects of a layer and a layer's files for
// partner commands. The last two test locks, indexed maps and edit
// permission here, whoever calls them. The exit empties the temporary
// layers without those tests.
#pragma once
#include "toolbox/memory/status.h"

// The number of selected objects when DeleteSelectedObjects2 began; owned
// by object_remove.cpp, which alone sets it as that walk begins.
extern const i32& DeleteCount;

// Deletes every selected object it may; UndoKind 1; one alert sums up the
// refusals; the message bar is cleared. The walk's status.
i32 DeleteSelectedObjects2();
// One object of that walk: refused (0, EditRefusal set), or deleted with
// its aliases and recorded in UndoList.
i32 DeleteOneObject(i32 mapID, i32 layerID, i32 position);

// Deletes the live objects of the layer (on one map, or every map for -1)
// whose ObjectID text is a whole line of idList; layer files that may not
// be changed are left alone (EditRefusal tells why). A single failed
// deletion does not stop the rest. 0, or -1 for a null list.
i32 DeleteObjectsOnLayer(i32 mapID, i32 layerID, const char* idList);
// Deletes the layer's files on the map (or every map for -1); with
// removeLayer, the layer itself goes once no map holds objects of it.
// -1 for an unknown map or layer, or when any of those maps may not be
// changed (nothing is deleted then; EditRefusal tells why).
i32 DeleteLayerFromMap(i32 mapID, i32 layerID, i32 removeLayer);
// The exit's emptying of a temporary layer on a map: its files go whatever
// the layer's lock state and the user's rights (the layer stays listed).
// -1 for a layer that is unknown or not temporary, for an unknown map, or
// when the map's files may not be written (EditRefusal tells why); a
// failed deletion has already been reported.
i32 DeleteTemporaryObjects(i32 mapID, i32 layerID);
