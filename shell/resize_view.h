// Keeping the map's scale when the map rectangle changes size: the view's
// west and north edges stay and it grows or shrinks to the east and south.
#pragma once
#include "geometry/world_coords.h"
#include "toolbox/drawing/qd_geometry.h"

// The view for the new map rectangle, its edges computed in 64 bits and
// pinned to the world. 0, or -1 (view unchanged) when a side of either
// rectangle is not positive, or when there is no view yet (the empty
// rectangle of start-up, before the entry view is gone to): a window
// manager that sizes the window then must not invent a view, or the entry
// view is never applied.
i32 ResizedView(WRect view, Rect oldMap, Rect newMap, WRect* out);
