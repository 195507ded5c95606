/*
 * Converts packed colours to and from their text form, translates between stored colour numbers
 * and palette indexes through one pair table, and searches the palette for the closest colour.
 * Both text readers share one parser, so they accept exactly the same texts.
 */
#include "toolbox/text/color_text.h"

#include <cstdio>

#include "toolbox/drawing/port_pens.h"

namespace {

// Anything after the third number is ignored, and a null text simply fails.
bool ReadColorText(const char* text, short* r, short* g, short* b) {
  return text && std::sscanf(text, "R%hdG%hdB%hd", r, g, b) == 3;
}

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

// Searches all 17 pairs, so index 17 gives number 17, although the opposite direction turns 17
// into index 1.
i16 ColorIndexToNum(i16 index) {
  for (int i = 0; i < 17; ++i) {
    if (kColorPairs[i].index == index) return kColorPairs[i].number;
  }
  return 1;
}

void ColorToText(u32 rgb, char* output) {
  std::sprintf(output, "R%hdG%hdB%hd", static_cast<short>(rgb & 0xFF), static_cast<short>((rgb >> 8) & 0xFF),
               static_cast<short>((rgb >> 16) & 0xFF));
}

// Masking keeps each part inside its own byte: 256 packs as 0 and -1 as 255.
u32 PackRGB(i32 red, i32 green, i32 blue) {
  return (static_cast<u32>(red) & 0xFF) | ((static_cast<u32>(green) & 0xFF) << 8) |
         ((static_cast<u32>(blue) & 0xFF) << 16);
}

u32 TextToColor(const char* text) {
  short r, g, b;
  if (!ReadColorText(text, &r, &g, &b)) return ColorTable[1];
  return PackRGB(r, g, b);
}

i32 IsColorText(const char* text) {
  short r, g, b;
  return ReadColorText(text, &r, &g, &b) ? 1 : 0;
}

i16 NearestPaletteColor(u32 rgb) {
  const i32 r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  i16 best = 1;
  // Negative means no candidate yet, so the first palette entry is always taken.
  i32 bestDistance = -1;
  for (i16 i = 1; i <= 16; ++i) {
    const u32 c = ColorTable[i];
    const i32 dr = r - static_cast<i32>(c & 0xFF);
    const i32 dg = g - static_cast<i32>((c >> 8) & 0xFF);
    const i32 db = b - static_cast<i32>((c >> 16) & 0xFF);
    const i32 d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}
