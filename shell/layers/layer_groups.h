// Layer groups: a group names its first and last member layer and covers
// the run of layers between them in LayerList (drawing) order. Adding,
// deleting, sorting and renaming groups, their member ranges, moving a
// layer into or out of a group and reordering runs of layers.
//
// A group whose member names are missing from LayerList, reversed, or
// overlap an earlier group's run counts as memberless: its record is kept
// (and saved) as it is, but it covers no layer, so every layer stays in at
// most one group and keeps its own row.
//
// Each function ending in "In" works on the tables it is given (the Layer
// List's copy); the one of the same name without it, on the live tables.
#pragma once
#include "store/tables/group_record.h"
#include "store/tables/layer_lists.h"
#include "toolbox/memory/status.h"

// Appends a group without members (not collapsed); the caller sorts. 0, or -1 after a report.
i32 AddGroup(const char* name);
i32 AddGroupIn(LayerTables* t, const char* name);
// Deletes the group; its members that hold no objects and that Delete may
// remove go with it, the others stay as ungrouped layers. 0, or -1.
i32 DeleteGroup(i32 groupIndex);
i32 DeleteGroupIn(LayerTables* t, i32 groupIndex);

// The member count, the LayerList indexes of the first and last member (-1
// for a memberless group) and the layer's position in the run (-1 when the
// layer is not in it, or layerIndex is -1). A group index of -1 gives -1 for all.
i32 GroupLayerRange(i32 groupIndex, i32* first, i32* last, i32 layerIndex, i32* position);
i32 GroupLayerRangeIn(const LayerTables& t, i32 groupIndex, i32* first, i32* last, i32 layerIndex, i32* position);
// The group whose run holds the layer, or -1.
i32 FindLayerGroup(i32 layerIndex);
i32 FindLayerGroupIn(const LayerTables& t, i32 layerIndex);

// Groups with members first, by their first member's place in LayerList;
// memberless groups after them by name. Installed as the store's sortGroups hook.
void SortGroups();
void SortGroupsIn(LayerTables* t);
void InstallGroupHooks();

// The layer becomes the group's first member; the LayerList index it is to
// be moved before (the layer count: to the end).
i32 PutLayerIntoGroup(i32 layerIndex, i32 groupIndex);
i32 PutLayerIntoGroupIn(LayerTables* t, i32 layerIndex, i32 groupIndex);
// The group's member names no longer name the layer (first..last: the run).
void TakeLayerOutOfGroup(i32 layerIndex, i32 groupIndex, i32 first, i32 last);
void TakeLayerOutOfGroupIn(LayerTables* t, i32 layerIndex, i32 groupIndex, i32 first, i32 last);
// After a layer taken out of LayerList is put back at layerIndex: each group
// that (in before, the groups as they were) began or ended with it and
// whose end TakeLayerOutOfGroup moved to its neighbour begins or ends with
// it again. The caller sorts.
void PutLayerBackIntoGroups(i32 layerIndex, const GroupRecord* before, i32 beforeCount);
void PutLayerBackIntoGroupsIn(LayerTables* t, i32 layerIndex, const GroupRecord* before, i32 beforeCount);
// Every first or last member name equal to oldName becomes newName.
void RenameLayerInGroups(const char* oldName, const char* newName);
void RenameLayerInGroupsIn(LayerTables* t, const char* oldName, const char* newName);
// Moves the run from..to of LayerList, in its order, to just before the
// layer that was at target (the end when target is the layer count).
// The live version rebuilds the ID cache.
i32 ReorderLayers(i32 from, i32 to, i32 target);
i32 ReorderLayersIn(LayerTables* t, i32 from, i32 to, i32 target);
