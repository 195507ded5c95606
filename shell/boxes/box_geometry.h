// The shell's side of the floating boxes' geometry: the Reference View
// box's rectangle, the Time Stamp measured for a drag, how a drag moves a
// box's stored position, and whether the Legend box follows the scale.
// The Legend, Scale Bar and Time Stamp rectangles are the drawing
// engine's (render/boxes/box_rects.h).
#pragma once
#include <windows.h>

#include "render/boxes/box_rects.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// The Reference View box: a 150-pixel square (1.6 inches on paper) shrunk
// to the ground aspect of the reference view, centred on its position.
Rect GetRefViewRect(Rect mapRect);
// The Time Stamp rectangle measured in the box window, as a drag needs it.
Rect GetTimeStampRectForDrag(Rect mapRect);

// Moves a stored box position by a drag of (dh, dv) pixels over the map
// rectangle, each part clamped to 0..32000; a drag of at most 2 pixels
// both ways is a click and changes nothing. 1 when the position moved.
i32 MoveBoxPosition(Point* position, i32 dh, i32 dv, Rect mapRect);

// True when the Legend box shows something else at scale b than at a.
bool LegendChangesWithScale(i32 a, i32 b);
