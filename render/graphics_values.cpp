#include "render/graphics_values.h"

namespace {

struct ColorPair {
  i16 number;
  i16 index;
};

const ColorPair kColorPairs[17] = {{1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},
                                   {7, 7},   {8, 8},   {9, 9},   {10, 10}, {11, 11}, {12, 13},
                                   {13, 14}, {14, 15}, {15, 12}, {16, 16}, {17, 17}};

}  // namespace

i16 ColorNumToIndex(i16 number) {
  // A stored 17 (custom) has no palette index of its own: it shows as black.
  for (int i = 0; i < 16; ++i) {
    if (kColorPairs[i].number == number) return kColorPairs[i].index;
  }
  return 1;
}

i16 ColorIndexToNum(i16 index) {
  for (int i = 0; i < 17; ++i) {
    if (kColorPairs[i].index == index) return kColorPairs[i].number;
  }
  return 1;
}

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
  if (code < 2 || code > 32) return 0;
  return (i32)(1u << (code - 2));
}
