// "Move Layer Into Group..." (dialog 806): the groups by name, one left out.
#pragma once
#include "toolbox/memory/status.h"

// The GroupList index of the chosen group, or -1 (cancelled, or after a report).
i32 ChooseGroupDialog(i32 leaveOut);
