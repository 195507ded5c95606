// Making a saved view the current view, the map window sized to show it at
// its saved scale when the user asked for that.
#pragma once
#include "resources/message_numbers.h"
#include "store/tables/view_record.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// The map rect for showing the view at its saved scale: the largest map
// rect fitted to the view's aspect, shrunk by the real quotient of the
// saved scale over the scale at which the view would fill it (never grown,
// never divided by zero).
Rect MapRectForView(const ViewRecord& view, Rect largest);
// Marks the view's map in use (a note when it is missing and reportMissing
// is set; the view still applies), sizes the window when
// ResizeMapWindowToView is on, and sets the view. -1 and nothing changed
// when the rect has no area once put in order and held in the world.
i32 GoToView(const ViewRecord& view, i32 reportMissing);
