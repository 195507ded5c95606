// The navigation tools: sliding the view, zooming to a band or about a
// point, and the scale check every zoom ends with.
#pragma once
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// The largest width or height of a view, in world units.
constexpr i32 kViewSizeLimit = 1000000000;

// Drags the map's outline; the view follows by the offset unless it would
// leave the world (a beep).
Rect TrackSlide(Point pt, u32 time);
// A zoom band (Esc aborts); with clickZoom a click zooms in about the point.
Rect TrackZoomRect(Point pt, u32 time, i32 clickZoom);
// The zoom band kept to the map rect's aspect, with its size message.
void ZoomBandFeedback(Rect* band, i32 centred);
// Mode 3 halves the view about the point, 4 doubles it; a negative mode
// (the tools') is inverted while Ctrl is held.
void ZoomAtPoint(Point pt, i16 mode);
