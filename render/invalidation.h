// Asking for a redraw: of a world rectangle's area of the map, of the whole
// map window and of the Legend box. Painting happens later from the message
// loop; each call also marks the offscreen map image stale.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"

// Invalidates the screen area of the world rect grown by margin pixels in
// the main window; a drawing left incomplete is given up for a whole redraw.
void InvalidateWorldRect(WRect r, i16 margin);
// Invalidates the main window's whole client area when it is visible.
void InvalidateMapWindow(void);
// Invalidates the Legend box, with erase, when it is shown.
void InvalidateLegend(void);
