/*
 * Packs and unpacks small object graphics values with stateless bit arithmetic.
 */
#include "render/graphics_values.h"

u8 PackNibbles(i16 high, i16 low) { return (u8)(high * 16 + low); }

void UnpackNibbles(u8 byte, i16* high, i16* low) {
  *high = (i16)((byte >> 4) & 15);
  *low = (i16)(byte & 15);
}

i16 CountMaskBits(i16 mask) {
  i16 n = 0;
  for (int bit = 0; bit < 15; ++bit) {
    if (mask & (1 << bit)) ++n;
  }
  return n;
}

i16 GetPointH(Point pt) { return pt.h; }

i32 StyleCodeToFace(i16 code) {
  // Plain (1) has no face bit; code 2 gives 1 and code 4 gives 4.
  if (code < 2 || code > 32) return 0;
  return (i32)(1u << (code - 2));
}
