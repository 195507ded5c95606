// Edit > Clear: deleting the selected objects, which on a map a partner
// owns may instead ask that partner (MAPA), as the map's delete permission
// says. The owner decides, typically by sending DELO back.
#pragma once
#include "toolbox/memory/status.h"

// 0 also after a refusal shown to the user; -1 or a status on failure.
i32 DeleteSelectedObjects();
