// Short lines of a solid pen painted straight into a 32-bit DIB section,
// each with the pixels the device itself paints for a line of that offset:
// the device builds a wide line as a region, segment by segment, which
// costs it far more than the few pixels are worth, and even a one-pixel
// line costs a call's set-up and clipping for its handful of pixels. The
// pixels of each offset are learned from the device once per pen width (a
// line between two whole points paints the same pixels wherever it lies),
// and a line of several segments paints the union of its segments drawn
// one by one, which is what the device paints for it.
#pragma once
#include <windows.h>

#include <cstdint>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// Where and how the lines are painted; see BeginStencilLines.
struct StencilTarget {
  uint8_t* bits = nullptr;  // row 0 (the top)
  i32 rowBytes = 0;         // from one row to the next one down; negative for a bottom-up DIB
  i32 width = 0, height = 0;
  RECT clip = {};           // the part of the bitmap drawn in
  u32 andMask = 0, xorMask = 0;  // a pixel becomes (pixel & andMask) ^ xorMask
  i32 penWidth = 0;
};

// True when pixels of colour can be painted straight into the DC's bitmap
// with the pen mode rop as the device would paint them: a 32-bit DIB
// section, no transform, a clip of one rectangle, and a mode that paints a
// pixel twice as once. Fills *t but its pen width.
bool FindPaintTarget(HDC dc, u32 colour, i32 rop, StencilTarget* t);
// True when lines of the DC's current pen (solid, penWidth wide, in
// colour, with the DC's pen mode) can be painted into its bitmap: a 32-bit
// DIB section, no transform, a clip of one rectangle, and a pen mode that
// paints a pixel twice as once. Fills *t.
bool BeginStencilLines(HDC dc, u32 colour, i32 penWidth, StencilTarget* t);
// Paints the line from a to b (both ends with the pen's round ends) and
// returns true; false when the line is too long to have been learned, and
// the device must draw it.
bool PaintStencilLine(const StencilTarget& t, Point a, Point b);
// Non-zero (the default): line runs of wide solid pens use the stencils;
// zero sends every line to the device, for comparing the two.
extern const i32& WideLineStencils;
void SetWideLineStencils(i32 on);
