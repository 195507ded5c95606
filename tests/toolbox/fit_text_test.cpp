#include <gtest/gtest.h>

#include <cstring>

#include "support/drawing_canvas.h"
#include "toolbox/text/color_text.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/text/fit_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"

namespace {

// Every character is 10 pixels wide, so widths do not depend on fonts.
i32 TenPerChar(const char* text) { return static_cast<i32>(std::strlen(text)) * 10; }

TEST(FitTextToWidth, LeavesATextThatFits) {
  char t[32] = "Roads";
  FitTextToWidthWith(t, 50, sizeof t, TenPerChar);
  EXPECT_STREQ(t, "Roads");
}

TEST(FitTextToWidth, CutsAndEndsWithDots) {
  char t[32] = "Interstate Highways";
  // Room for the kept part: 100 - 30 - 2 = 68 pixels, 6 characters.
  FitTextToWidthWith(t, 100, sizeof t, TenPerChar);
  EXPECT_STREQ(t, "Inters...");
  char u[32] = "abcdef";
  FitTextToWidthWith(u, 20, sizeof u, TenPerChar);
  EXPECT_STREQ(u, "...");
}

// Letters 10 pixels, dots 1: "..." is narrow, as in proportional fonts.
i32 NarrowDots(const char* text) {
  i32 w = 0;
  for (; *text; ++text) w += *text == '.' ? 1 : 10;
  return w;
}

TEST(FitTextToWidth, StaysWithinTheBuffer) {
  // By width alone 7 letters and "..." would be kept: 11 bytes in a buffer of 9.
  char t[12] = "abcdefgh";
  t[9] = 'G';
  t[10] = 'G';
  FitTextToWidthWith(t, 79, 9, NarrowDots);
  EXPECT_STREQ(t, "abcde...");
  EXPECT_EQ(t[9], 'G');
  char wide[12] = "abcdefgh";
  FitTextToWidthWith(wide, 79, sizeof wide, NarrowDots);
  EXPECT_STREQ(wide, "abcdefg...");
  char full[8];
  std::memcpy(full, "12345678", 8);  // not terminated within its buffer
  FitTextToWidthWith(full, 200, sizeof full, TenPerChar);
  EXPECT_STREQ(full, "1234567");
  char tiny[3] = "ab";
  FitTextToWidthWith(tiny, 5, sizeof tiny, TenPerChar);
  EXPECT_STREQ(tiny, "");
}

TEST(FitTextToWidth, MeasuresInTheCurrentPortsFont) {
  DrawingCanvas canvas(200, 50);
  ASSERT_TRUE(canvas.ok());
  QDTextSize(10);
  char t[64] = "A rather long layer name that cannot fit";
  const i32 before = QDTextWidth(t);
  ASSERT_GT(before, 80);
  FitTextToWidth(t, 80, sizeof t);
  const size_t len = std::strlen(t);
  ASSERT_GT(len, 3u);
  EXPECT_EQ(std::strcmp(t + len - 3, "..."), 0);
  EXPECT_LE(QDTextWidth(t), 80);
  char fits[16] = "Roads";
  FitTextToWidth(fits, 200, sizeof fits);
  EXPECT_STREQ(fits, "Roads");
}

TEST(ColorText, WritesAndReadsTheRGBForm) {
  char t[16];
  ColorToText(PackRGB(255, 128, 7), t);
  EXPECT_STREQ(t, "R255G128B7");
  EXPECT_EQ(PackRGB(1, 2, 3), 0x030201u);
  EXPECT_EQ(PackRGB(0x1FF, -1, 0x100), 0x00FFFFu);  // low bytes only
  EXPECT_EQ(TextToColor("R255G128B7"), PackRGB(255, 128, 7));
  EXPECT_EQ(TextToColor("R300G0B0"), PackRGB(44, 0, 0));
  EXPECT_EQ(TextToColor("R1G2"), ColorTable[1]);  // black
  EXPECT_EQ(TextToColor("red"), 0u);
  EXPECT_EQ(IsColorText("R0G0B0"), 1);
  EXPECT_EQ(IsColorText("R0G0"), 0);
  EXPECT_EQ(IsColorText(""), 0);
}

TEST(ColorText, NearestPaletteColorPrefersTheLowerNumberOnTies) {
  for (i16 i = 1; i <= 16; ++i) EXPECT_EQ(NearestPaletteColor(ColorTable[i]), i);
  EXPECT_EQ(NearestPaletteColor(PackRGB(255, 0, 0)), 15);
  EXPECT_EQ(NearestPaletteColor(PackRGB(0, 0, 0)), 1);
  EXPECT_EQ(NearestPaletteColor(PackRGB(250, 250, 250)), 2);
  EXPECT_EQ(NearestPaletteColor(PackRGB(250, 250, 10)), 16);
  // Halfway between dark gray (96) and gray (128): the lower number wins.
  EXPECT_EQ(NearestPaletteColor(PackRGB(112, 112, 112)), 3);
  // Halfway between black and dark blue (0, 0, 128).
  EXPECT_EQ(NearestPaletteColor(PackRGB(0, 0, 64)), 1);
}

}  // namespace
