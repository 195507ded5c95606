// Where the floating boxes stand on a map (or printed page) rect and how
// big they are: each box keeps its centre as fractions of the rect in the
// settings, and its size follows from what it shows, in inches of the
// current output.
#pragma once
#include <windows.h>

#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

constexpr i32 kBoxFractionUnit = 32000;  // a stored position part of 1.0
constexpr i32 kBoxFrameGrowth = 3;       // pixels around the box's contents

// The centre of a box in the rect: the stored fractions, where the stored
// (-32000, -32000) stands for the default and each part is clamped to
// 0..32000 and stored back.
Point BoxCentre(Point* stored, double defaultH, double defaultV, Rect r);

// The Legend box: a picture's own size (or 2 x 0.25 inches when it cannot
// be read), or 2 inches wide and 0.25 inch per row and title, plus 0.05.
Rect GetLegendRect(Rect mapRect);
// The Scale Bar box: 3 inches wide, 0.25 inch per number line and for the
// text lines, at least one row.
Rect GetScaleBarRect(Rect mapRect);
// The Time Stamp box: its widest line plus 0.2 inch, 0.2 inch per line;
// with measureInBox the lines are measured in the box window's port, else
// in the current port.
Rect GetTimeStampRect(Rect mapRect, i32 measureInBox);

// The box windows of the shell (null before it has made them).
HWND GetLegendBoxWindow();
