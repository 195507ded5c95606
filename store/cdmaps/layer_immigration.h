// Layers and groups that an index brings (its .LNX and .GNX lists) merge
// into the program's tables: layers the program has keep their settings,
// immigrating layers only fill gaps, each placed with its group.
#pragma once
#include "toolbox/memory/memory.h"

// layers: LayerRecords, groups: GroupRecords (either may be null). 0, or -1
// when a table could not grow (reported). Every group mark is 0 afterwards.
i32 ProcessImmigratingLayersAndGroups(Handle layers, Handle groups);
