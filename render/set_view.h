// Setting the view: the one way other code changes what the map window
// shows. Every change keeps the scale limits, records the previous view,
// keeps the focus point inside the view and asks for the redraw.
#pragma once

#include <stdint.h>

#include "render/geometry/world_coords.h"

// Makes r the current view: sides too narrow or short for 1:500 are widened
// about their centre, the old view becomes PreviousView, with fitAspect r
// is fitted to the map rectangle (keepHeight: its height stays), with
// clampScale the scale is held within 1:500..1:262,143,999.
void SetViewWRect(WRect r, int16_t clampScale, int16_t fitAspect, int16_t keepHeight);
// Scales the view about the focus point to 1:n (n held to the limits) and
// fixes the scale at n; returns n.
int32_t SetMapScale(int32_t n);
// SetMapScale about the view's centre; the focus point stays where it was.
void SetMapScaleAtCenter(int32_t n);
// Moves the view, keeping its size, to centre on the focus point.
void CenterViewOnFocus(void);
// Shows the rect between any two opposite corners, with a twentieth of
// room on every side.
void ZoomToWRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
