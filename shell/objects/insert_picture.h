// Edit > Insert Picture Object... (command 208): a chosen bitmap or
// metafile is copied into a map's folder under a free name and a picture
// object showing it is made at the focus point, then opened in Object
// Settings. With no map at all, or when the user asks for one, a new map
// and layer named after the picture hold it.
#pragma once
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "toolbox/memory/status.h"

// 0 when done or cancelled, -1 when a choice failed or was refused, or
// the negative status of a failed step. A failure or Cancel in Object
// Settings after a new map was made removes the new object, map, layer
// and folder again.
i32 InsertPICTDialog();
