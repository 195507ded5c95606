// "Move Layer Into Group..." (dialog 806): the groups by name, one left out.
#pragma once
#include "store/tables/layer_lists.h"
#include "toolbox/memory/status.h"

// The index in the tables' groups of the chosen group, or -1 (cancelled, or after a report).
i32 ChooseGroupDialog(const LayerTables& tables, i32 leaveOut);
