// The band callbacks of the arrow and drawing tools: the band's corner in
// the info bar with its size or radius in the message bar, kept square,
// to an object's aspect, or round on the ground.
#pragma once
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// The bands' tracking record is band_feedback.cpp's; these read it.
// Set while a rectangle, text or picture handle is dragged: no radius then.
extern const i32& ReshapingBand;
// The object's screen rect at the start of a keep-aspect drag.
extern const Rect& KeepAspectRect;
// A handle drag begins (1) or ends (0).
void SetReshapingBand(i32 on);
// The rect whose aspect KeepAspectFeedback keeps.
void KeepAspectOf(Rect r);

void ArrowBandFeedback(Rect* band, i32 centred);
// Shift keeps the band square.
void RectBandFeedback(Rect* band, i32 centred);
// The band keeps KeepAspectRect's aspect unless Ctrl is held.
void KeepAspectFeedback(Rect* band, i32 centred);
// The band made round on the ground, with its radius.
void CircleBandFeedback(Rect* band, i32 centred);

// The shorter side lengthened to the longer, away from the anchor (the band's top-left).
void MakeRectSquare(Rect* band);
// The band's mouse corner moved so that its ground width and height are
// equal (the larger); returns the circle's radius on the ground.
double MakeGroundSquareBand(Rect* band, i32 centred);
