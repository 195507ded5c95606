// The one check every editing path asks before it changes objects of a
// layer file: mouse tools, dialogs, commands, imports and partner edits.
#pragma once
#include "toolbox/memory/status.h"

// 1 when objects of the layer file (map ID, layer ID) may be changed, else
// 0; with showAlert the refusal is shown as a stop alert. A map or layer
// that is not in the tables is refused.
i32 CanEditLayer(i32 mapID, i32 layerID, i32 showAlert);
