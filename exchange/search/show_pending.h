// Carrying out the objects queued for showing on the map.
#pragma once
#include "toolbox/memory/status.h"

// Called by the idle step and by partner handlers that need the result at
// once. 0, or the status of a failed read (reported; the queue is emptied
// and the view left as it was).
i32 ShowPendingObjects();
