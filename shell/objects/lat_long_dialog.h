// "Go to Lat/Long" (dialog 2500, View > Go to Lat/Long..., command 304) and
// the same dialog for any caller that asks for one position.
#pragma once
#include "geometry/world_coords.h"
#include "resources/resource.h"
#include "toolbox/memory/status.h"

// Runs dialog 2500 with the title over the front window: 1 OK (the point
// holds the position entered), 3 Cancel, -1 when it fails to run. The
// caller installs the Go to Lat/Long rows (PopupTables.latLong) first.
i16 LatLongDialog(const char* title, WPoint* point);
// Asks for a position and centres the view on it; the format chosen lasts
// only for the dialog. -1 when it fails to run, else 0.
i32 GoToLatLongDialog();
