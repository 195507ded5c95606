// The Time Stamp box: the date, the time and a comment, each line only when
// the settings ask for it.
#pragma once
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

enum : i32 { kTimeStampLineCount = 3, kTimeStampLineSize = 257 };

// The lines the box shows at the program time, in order: the date (short,
// long or the custom text), the time (12-hour, 24-hour or the custom
// text), the comment. Returns how many.
i32 TimeStampLines(u32 programTime, char lines[kTimeStampLineCount][kTimeStampLineSize]);
// Draws the Time Stamp box of the map (or page) rect into the current port.
void DrawTimeStamp(Rect mapRect, i32 printing);
