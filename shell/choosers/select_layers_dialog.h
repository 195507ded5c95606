// The layer chooser for the arrow tool's search: which layers a click or
// band looks at.
#pragma once
#include "toolbox/memory/status.h"

// The number of the item that ended the dialog (1 Select, 3 Cancel); 3
// when the sorted copy cannot be made.
i16 SelectLayersDialog();
