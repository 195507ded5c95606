// The lines drawn so far by one pen, so that a line between two points
// already joined by that pen can be left out: two polygons that share a
// border each draw it, and for a wide solid pen the second drawing paints
// only pixels the first one painted (the device gives a line the same
// pixels either way round, and a line split into runs the pixels of the
// whole line). Only a pen mode that paints a pixel twice as once may use it.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// Everything that decides which pixels a line paints and how.
struct StrokePen {
  HDC dc;
  u32 colour;
  i32 type, width, rop;
  Rect clip;
};

// Between these two the memory is kept; the end forgets it. The caller
// (one layer's pass of lines) brackets only what may share lines.
void BeginSharedStrokes();
void EndSharedStrokes();
// Non-zero between BeginSharedStrokes and EndSharedStrokes.
i32 SharedStrokesOn();
// Forgets every line, the memory staying on: anything else drawn (a fill,
// a label) may have painted over the lines remembered.
void ForgetStrokes();
// 1 when the line between a and b (either way round) was drawn before by
// the same pen since the last forget; else remembers it (a new pen first
// forgets the old pen's lines) and returns 0. A memory that cannot grow
// returns 0 and the line is drawn.
i32 StrokeDrawnBefore(const StrokePen& pen, Point a, Point b);
// The lines StrokeDrawnBefore has found drawn before since the program
// started: what the memory spared the device.
i64 StrokesLeftOut();
// Non-zero (the default): runs that may share lines use the memory; zero
// draws every line, for comparing the two.
extern const i32& SharedStrokeSkipping;
void SetSharedStrokeSkipping(i32 on);
