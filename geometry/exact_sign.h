// Exact signs of the products that the predicates form from world
// coordinates. Differences of two i32 coordinates need 33 bits and their
// products up to 66, so no product is ever formed in 32 bits: within the
// world (and anywhere a difference stays below 2^31) the products are exact
// in 64-bit integers; beyond that they fall back to 80-bit floating point,
// which is still free of overflow.
#pragma once

#include "toolbox/memory/status.h"

inline bool FitsProductRange(i64 v) { return v > -(i64)0x7FFFFFFF && v < (i64)0x7FFFFFFF; }

// Sign (-1, 0, 1) of a * b - c * d.
inline int SignOfProductDifference(i64 a, i64 b, i64 c, i64 d) {
  if (FitsProductRange(a) && FitsProductRange(b) && FitsProductRange(c) && FitsProductRange(d)) {
    i64 l = a * b, r = c * d;
    return (l > r) - (l < r);
  }
  long double l = (long double)a * (long double)b, r = (long double)c * (long double)d;
  return (l > r) - (l < r);
}

// Sign of the cross product (b - a) x (p - a): 1 when p lies left of the
// directed line a->b, -1 right, 0 on it.
inline int OrientSign(i64 ax, i64 ay, i64 bx, i64 by, i64 px, i64 py) {
  return SignOfProductDifference(bx - ax, py - ay, px - ax, by - ay);
}

// a * b - c * d as a long double (exact within the world's coordinate range).
inline long double ProductDifference(i64 a, i64 b, i64 c, i64 d) {
  if (FitsProductRange(a) && FitsProductRange(b) && FitsProductRange(c) && FitsProductRange(d))
    return (long double)(a * b - c * d);
  return (long double)a * (long double)b - (long double)c * (long double)d;
}
