// Small conversions behind point boxes and vector-field polylines (class
// "V00"), whose vertex pairs each stand for one vector drawn at a paper
// scale: one inch is a value in the object's units.
#pragma once

#include <stdint.h>

// Moves (x, y) to the south-west corner of a box around it and gives the
// north-east corner: half-width size x a / cos(latitude), half-height size x b.
void MakeWBoxAroundPoint(int32_t* x, int32_t* y, float a, float b, int32_t size, int32_t* x2, int32_t* y2);
// Half the pair's ground vector in the object's units: divided by the
// digitisation scale (divisor), times factor / 1,000,000.
void ComputeVectorComponents(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t divisor, int32_t factor,
                             float* cx, float* cy);
// Replaces the pair by its vector at the current scale, drawn from the
// pair's midpoint; 1 when replaced, 0 (pair unchanged) when the vector would
// be longer than half the pair's extent in x or in y.
int16_t ComputeVectorSegment(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, float paperValue,
                             int32_t divisor, int32_t factor);
