// Small conversions behind point boxes and vector-field polylines (class
// "V00"), whose vertex pairs each stand for one vector drawn at a paper
// scale: one inch is a value in the object's units.
#pragma once

#include "toolbox/memory/status.h"

// Moves (x, y) to the south-west corner of a box around it and gives the
// north-east corner: half-width size x a / cos(latitude), half-height size x b.
void MakeWBoxAroundPoint(i32* x, i32* y, float a, float b, i32 size, i32* x2, i32* y2);
// Half the pair's ground vector in the object's units: divided by the
// digitisation scale (divisor), times factor / 1,000,000.
void ComputeVectorComponents(i32 x1, i32 y1, i32 x2, i32 y2, i32 divisor, i32 factor, float* cx, float* cy);
// Replaces the pair by its vector at the current scale, drawn from the
// pair's midpoint; 1 when replaced, 0 (pair unchanged) when the vector would
// be longer than half the pair's extent in x or in y.
i16 ComputeVectorSegment(i32* x1, i32* y1, i32* x2, i32* y2, float paperValue, i32 divisor, i32 factor);
