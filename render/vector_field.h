// Small conversions behind point boxes and vector-field polylines (class
// "V00"), whose vertex pairs each stand for one vector drawn at a paper
// scale: one inch is a value in the object's units.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"

// Moves the point to the south-west corner of a box around it and gives the
// north-east corner: half-width size x a / cos(latitude), half-height size x b.
void MakeWBoxAroundPoint(WPoint* point, float a, float b, i32 size, WPoint* opposite);
// Half the ground vector of the vertex pair (x1, y1 to x2, y2) in the
// object's units: divided by the digitisation scale (divisor), times
// factor / 1,000,000.
void ComputeVectorComponents(Segment pair, i32 divisor, i32 factor, float* cx, float* cy);
// Replaces the pair by its vector at the current scale, drawn from the
// pair's midpoint; 1 when replaced, 0 (pair unchanged) when the vector would
// be longer than half the pair's extent in x or in y.
i16 ComputeVectorSegment(Segment* pair, float paperValue, i32 divisor, i32 factor);
