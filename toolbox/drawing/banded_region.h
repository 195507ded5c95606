// The region of a set of rings filled alternately, built band by band of
// rows. The device builds a polygon's region from a table of its edges
// sorted by their top row, each edge put in place by a walk from the
// first row, so one region costs about its edges times its rows; a band
// holds only the edges that reach its rows and costs a fraction of that.
// Each row's pixels come from the edges that cross it alone, so every
// band, cut to its rows, holds the pixels the whole region holds there.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

// As CreatePolyPolygonRgn(points, counts, rings, ALTERNATE), the same
// pixels; a few rings or rows go to it at once. Null when out of memory.
HRGN CreateBandedPolyPolygonRgn(const POINT* points, const INT* counts, i32 rings);
