#include "toolbox/color_text.h"

#include <cstdio>

namespace {

// The program's fixed palette, colours 1-16 in Color menu order.
const uint8_t kPalette[16][3] = {
    {0, 0, 0},     {255, 255, 255}, {96, 96, 96}, {128, 128, 128}, {192, 192, 192}, {128, 0, 0},
    {128, 128, 0}, {0, 128, 0},     {0, 255, 0},  {0, 255, 255},   {0, 0, 255},     {0, 0, 128},
    {128, 0, 128}, {255, 0, 255},   {255, 0, 0},  {255, 255, 0},
};

bool ReadColorText(const char* text, short* r, short* g, short* b) {
  return text && std::sscanf(text, "R%hdG%hdB%hd", r, g, b) == 3;
}

}  // namespace

void ColorToText(uint32_t rgb, char* output) {
  std::sprintf(output, "R%hdG%hdB%hd", static_cast<short>(rgb & 0xFF),
               static_cast<short>((rgb >> 8) & 0xFF), static_cast<short>((rgb >> 16) & 0xFF));
}

uint32_t PackRGB(int32_t red, int32_t green, int32_t blue) {
  return (static_cast<uint32_t>(red) & 0xFF) | ((static_cast<uint32_t>(green) & 0xFF) << 8) |
         ((static_cast<uint32_t>(blue) & 0xFF) << 16);
}

uint32_t TextToColor(const char* text) {
  short r, g, b;
  if (!ReadColorText(text, &r, &g, &b)) return PackRGB(kPalette[0][0], kPalette[0][1], kPalette[0][2]);
  return PackRGB(r, g, b);
}

int32_t IsColorText(const char* text) {
  short r, g, b;
  return ReadColorText(text, &r, &g, &b) ? 1 : 0;
}

int16_t NearestPaletteColor(uint32_t rgb) {
  const int32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  int16_t best = 1;
  int32_t bestDistance = -1;
  for (int16_t i = 0; i < 16; ++i) {
    const int32_t dr = r - kPalette[i][0], dg = g - kPalette[i][1], db = b - kPalette[i][2];
    const int32_t d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<int16_t>(i + 1);
    }
  }
  return best;
}
