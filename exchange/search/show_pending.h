// Carrying out the objects queued for showing on the map.
#pragma once

// Called by the idle step and by partner handlers that need the result at once.
void ShowPendingObjects();
