// The handles of a selected object: 8 x 8 squares inverted into the image.
// Two squares that overlap would invert their shared pixels twice and leave
// only their edges, so each object's handles are kept apart: a handle whose
// square would overlap one already drawn for the object is left out.
#pragma once
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// Forgets the handles drawn so far: the next object's tags begin.
void BeginObjectTags();
// Inverts the handle on the point unless it would overlap a handle drawn
// since BeginObjectTags; 1 when it was drawn, else 0.
i32 DrawTagSquare(Point p);
