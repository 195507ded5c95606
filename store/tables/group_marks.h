// Group marks: the scratch field groupMark of a LayerRecord says which group
// a layer is in while layers and groups are merged or deleted: 1 in no
// group, group index + 2 in a group, negated while the layer has a layer
// file on some map, 0 for a layer to be dropped.
#pragma once
#include "store/tables/group_record.h"
#include "toolbox/memory/memory.h"

// Marks the layers (count records of the handle) by the groups' first and
// last layer names, walking both lists together.
void MarkLayerGroups(Handle layers, i32 layerCount, Handle groups, i32 groupCount);
void ClearLayerGroupMarks(Handle layers, i32 layerCount);
i32 GroupMarkToIndex(i32 mark);   // |mark| - 2, or -1 when |mark| < 2
i32 GroupIndexToMark(i32 index);  // index + 2, or 1 for a negative index
i32 IsEmptyLayerMark(i32 mark);   // 1 when the mark is 0 or more: no layer file holds the layer
// Negates the positive mark of every layer of LayerList that has a layer
// file on some map (with objects, for the second).
void MarkLayersWithLayerFiles();
void MarkLayersWithObjects();
// The same for the layers of another table (count records of the handle).
void MarkLayersWithObjectsIn(Handle layers, i32 count);
