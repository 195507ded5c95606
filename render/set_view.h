// Setting the view: the one way other code changes what the map window
// shows. Every change keeps the scale limits, records the previous view,
// keeps the focus point inside the view and asks for the redraw.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"

// Makes r the current view: sides too narrow or short for 1:500 are widened
// about their centre, the old view becomes PreviousView, with fitAspect r
// is fitted to the map rectangle (keepHeight: its height stays), with
// clampScale the scale is held within 1:500..1:262,143,999.
void SetViewWRect(WRect r, i16 clampScale, i16 fitAspect, i16 keepHeight);
// Scales the view about the focus point to 1:n (n held to the limits) and
// fixes the scale at n; returns n.
i32 SetMapScale(i32 n);
// SetMapScale about the view's centre; the focus point stays where it was.
void SetMapScaleAtCenter(i32 n);
// Moves the view, keeping its size, to centre on the focus point.
void CenterViewOnFocus(void);
// Shows the rect between any two opposite corners, with a twentieth of
// room on every side.
void ZoomToWRect(i32 x1, i32 y1, i32 x2, i32 y2);
