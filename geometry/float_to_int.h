// Conversions from floating point to integers that never leave the target
// range: NaN gives 0, infinities and values beyond the range give the
// nearest end. Every conversion of a computed coordinate, scale or pixel
// count goes through one of these, so that a degenerate view or a damaged
// value can never turn into an undefined conversion.
#pragma once

#include <math.h>
#include "toolbox/memory/status.h"

// Truncates toward zero.
inline i32 TruncToI32(double v) {
  if (v != v) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return (i32)v;
}

// floor(v + 0.5), the program's "nearest".
inline i32 NearestI32(double v) { return TruncToI32(floor(v + 0.5)); }

// The same into 16 bits.
inline i16 TruncToI16(double v) {
  if (v != v) return 0;
  if (v >= 32767.0) return INT16_MAX;
  if (v <= -32768.0) return INT16_MIN;
  return (i16)v;
}

// A 64-bit sum or product of coordinates held to the i32 range.
inline i32 SaturateI32(i64 v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return (i32)v;
}
