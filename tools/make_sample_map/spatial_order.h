// The order the sample map's objects are written in: along a Hilbert curve
// over the world by the centre of each object's bounds, so that objects
// that lie near each other sit near each other in the layer file and each
// block of 1000 summary records covers a compact area, which a walk by
// area can then skip as a whole.
#pragma once

#include <vector>

#include "tools/make_sample_map/atlas_objects.h"

// The position of the world point (x, y) along the curve through a grid of
// 65,536 x 65,536 cells over the whole world.
u64 WorldCurveIndex(i32 x, i32 y);

// Sorts the objects by the curve index of their bounds' centres; objects of
// the same cell keep their order.
void SortObjectsSpatially(std::vector<SampleObject>* objects);
