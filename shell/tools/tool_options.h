// The small options dialogs of the arrow, zoom-in, rectangle and circle
// tools: from the corner or from the centre.
#pragma once
#include "toolbox/memory/status.h"

// Runs the tool's dialog (3100-3400): the end item (1 OK stores the
// choice, 3 Cancel keeps it); 0 for a tool without options.
i16 ToolOptionDialog(i16 tool);
// The palette's double click: the same, result unused.
void OpenToolOptions(i16 tool);
