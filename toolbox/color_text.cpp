/*
 * Converts packed colours to and from text and matches them to a fixed palette. TextToColor and
 * IsColorText share one scan, so they agree on which texts are colours.
 */
#include "toolbox/color_text.h"

#include <cstdio>

namespace {

// The program's fixed palette, colours 1-16 in Color menu order.
const u8 kPalette[16][3] = {
    {0, 0, 0},     {255, 255, 255}, {96, 96, 96}, {128, 128, 128}, {192, 192, 192}, {128, 0, 0},
    {128, 128, 0}, {0, 128, 0},     {0, 255, 0},  {0, 255, 255},   {0, 0, 255},     {0, 0, 128},
    {128, 0, 128}, {255, 0, 255},   {255, 0, 0},  {255, 255, 0},
};

// A null text fails, and anything after the third number is ignored.
bool ReadColorText(const char* text, short* r, short* g, short* b) {
  return text && std::sscanf(text, "R%hdG%hdB%hd", r, g, b) == 3;
}

}  // namespace

void ColorToText(u32 rgb, char* output) {
  std::sprintf(output, "R%hdG%hdB%hd", static_cast<short>(rgb & 0xFF),
               static_cast<short>((rgb >> 8) & 0xFF), static_cast<short>((rgb >> 16) & 0xFF));
}

u32 PackRGB(i32 red, i32 green, i32 blue) {
  return (static_cast<u32>(red) & 0xFF) | ((static_cast<u32>(green) & 0xFF) << 8) |
         ((static_cast<u32>(blue) & 0xFF) << 16);
}

u32 TextToColor(const char* text) {
  short r, g, b;
  // The three numbers may be unset after a failed scan, so they are used only past this check.
  if (!ReadColorText(text, &r, &g, &b)) return PackRGB(kPalette[0][0], kPalette[0][1], kPalette[0][2]);
  // Only low bytes survive: "R256G0B0" gives black, although IsColorText accepts it.
  return PackRGB(r, g, b);
}

i32 IsColorText(const char* text) {
  short r, g, b;
  return ReadColorText(text, &r, &g, &b) ? 1 : 0;
}

i16 NearestPaletteColor(u32 rgb) {
  const i32 r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  i16 best = 1;
  // Negative means nothing has been measured yet, so the first colour is always taken.
  i32 bestDistance = -1;
  for (i16 i = 0; i < 16; ++i) {
    const i32 dr = r - kPalette[i][0], dg = g - kPalette[i][1], db = b - kPalette[i][2];
    const i32 d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<i16>(i + 1);
    }
  }
  return best;
}
