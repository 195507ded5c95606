// World rectangles in files: four big-endian i32 (x min, y min, x max, y max).
#pragma once
#include <cstdint>

#include "geometry/world_coords.h"
#include "toolbox/memory/memory.h"

constexpr int kWRectDiskSize = 16;

// The stored 16 bytes to memory.
void WRectFromDisk(const uint8_t* in, WRect* r);

// Memory to the stored 16 bytes.
void WRectToDisk(const WRect& r, uint8_t* out);

// Converts a handle of rects (block bounds) between stored and memory order
// in place; the same call serves both directions. A trailing part shorter
// than a rect is left as it is.
void SwapWRectList(Handle h);
