// The class (CFCC) chooser.
#pragma once
#include "resources/resource.h"
#include "toolbox/memory/status.h"

// Lets the user pick a class; cfcc (at least 4 bytes) receives the chosen
// three-character code. The ending item: 1 Select, 3 Cancel.
i16 SetClassDialog(char* cfcc);
// The number of class strings of list 300 (counted once per run).
i32 CountClassStrings();
