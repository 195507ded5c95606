// The samples of the Fill Pattern menu and lists: ten 8 x 8 one-bit
// patterns drawn in the device context's text colour (0 bits) and
// background colour (1 bits).
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

constexpr i32 kFillSampleCount = 10;

// The eight rows of sample index (0-9), most significant bit leftmost.
extern const u8 kFillSampleRows[kFillSampleCount][8];

// Fills the rectangle with sample index; nothing for an index outside 0-9
// or when the bitmap or brush cannot be made.
void FillRectWithPattern(HDC dc, const RECT* rect, i32 index);
