// "Select Layer...": one shown layer picked from a list, for the repair
// menu's recovery of deleted objects.
#pragma once
#include "toolbox/memory/status.h"

// 0 with the chosen layer's ID, or -1 (cancelled or no row chosen).
i32 PickLayerDialog(i32* layerID);
