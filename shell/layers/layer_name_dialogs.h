// Names in the layer list: the check every new or changed layer or group
// name passes, and the dialogs that ask for one (805 New Layer or Group,
// 803 Rename Layer or Group).
//
// All of them work on the tables they are given (the Layer List's copy).
#pragma once
#include "store/tables/layer_lists.h"
#include "toolbox/memory/status.h"

// Backslashes become '_' and double quotes apostrophes. 1 refused (empty, or
// borne by another layer or by another group), after stop alert 25006;
// 0 usable. The layer or group being renamed (or -1) may keep its own name.
i32 CheckLayerOrGroupName(const LayerTables& tables, char* name, i32 renamingLayer, i32 renamingGroup);

// Dialog 805: 1 when a layer (at the front of the tables' layers) or a group
// was made; *madeGroup says which, name the new name (32 bytes).
i32 NewLayerOrGroupDialog(LayerTables* tables, i32* madeGroup, char* name);
// Dialog 803 for the row's layer or group: 1 when a usable name was given
// into name (32 bytes, in: the present name).
i32 RenameLayerOrGroupDialog(const LayerTables& tables, i32 isGroup, i32 index, char* name);
