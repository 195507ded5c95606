// The rectangle marker: the outline of a rectangle drawn as four pattern
// bars (the current view's frame in the reference view and similar marks),
// or a cross through its centre when it is too small to show as a frame.
#pragma once

#include "toolbox/memory/status.h"

#include "toolbox/drawing/qd_geometry.h"

// Bars reach from edge - before to edge + after; horizontal bars are filled
// with pattern base + 13, vertical ones with base + 21, each cut to clip.
void DrawRectMarker(Rect rect, i32 patternBase, Rect clip, i16 before, i16 after);

// The marker in the frame colour (red) with a plain pen; the pen and the
// foreground colour are left as they were.
void DrawFrameMarker(Rect rect, i32 patternBase, Rect clip, i16 before, i16 after);
