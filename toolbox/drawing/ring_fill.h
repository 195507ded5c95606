// Solid fills of rings painted straight into a 32-bit DIB section, with the
// pixels the device's own even-odd region of the same points holds: the
// device builds the region's edge table by walking a list of rows for
// every edge and merges rectangle bands row by row, which for a large
// map's fill costs several times the pixels it paints. The pixels are the
// device's by its rule (an edge's rows from its upper end to the row above
// its lower end, each row's runs from the first pixel at or right of the
// left edge to the pixel before the right one), and the rule is tried
// against the device's own fills once before it is trusted.
#pragma once
#include <windows.h>

#include <vector>

#include "toolbox/memory/status.h"

// One run of pixels of a row: left to right - 1.
struct FillRun {
  i32 y, left, right;
};

// The runs of the even-odd fill of the rings (each ring closed from its
// last point back to its first, as the device closes it) within the rows
// and columns of clip, row by row from the top.
void EvenOddRuns(const POINT* points, const INT* counts, i32 rings, RECT clip, std::vector<FillRun>* runs);
// Paints the rings' even-odd fill with the DC's current brush and pen mode
// into its bitmap and returns true; false (nothing painted) when the DC
// cannot be painted into (see FindPaintTarget), its brush is not a solid
// colour, or the device was found to fill otherwise; the caller then has
// the device fill them.
bool PaintEvenOddRings(HDC dc, const POINT* points, const INT* counts, i32 rings);
// The fills PaintEvenOddRings has painted since the program started.
i64 RingFillsPainted();
// Non-zero (the default): fills use PaintEvenOddRings; zero sends every
// fill to the device, for comparing the two.
extern const i32& OwnRingFills;
void SetOwnRingFills(i32 on);
