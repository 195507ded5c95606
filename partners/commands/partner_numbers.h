// Numbers in partner requests: the whole value must be a finite number
// (blanks around it allowed), so text, NaN, infinities and trailing garbage
// are refused instead of being read as zero or as a prefix.
#pragma once
#include "geometry/world_coords.h"
#include "toolbox/memory/status.h"

// A decimal number, read as a 32-bit float; 0, or -1 when the text is not
// one whole finite number that fits a float.
i32 ParsePartnerFloat(const char* text, float* out);
// A whole decimal number in [low, high]; 0 or -1.
i32 ParsePartnerLong(const char* text, i32 low, i32 high, i32* out);
// Latitude and longitude texts in degrees to world units (cut toward zero);
// 0, or -1 when either is not a number or lies outside -90..90, -180..180.
i32 ParsePartnerLatLong(const char* latitude, const char* longitude, WPoint* out);

// Degrees of a world y or x, for "%f" in replies.
double WorldYToDegrees(i32 y);
double WorldXToDegrees(i32 x);
