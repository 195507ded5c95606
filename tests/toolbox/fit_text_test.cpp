#include <gtest/gtest.h>

#include <cstring>

#include "toolbox/color_text.h"
#include "toolbox/fit_text.h"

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

TEST(FitTextToWidth, UsesTheInstalledMeasure) {
  SetFitTextMeasure(TenPerChar);
  char t[32] = "Interstate Highways";
  FitTextToWidth(t, 100, sizeof t);
  EXPECT_STREQ(t, "Inters...");
  SetFitTextMeasure(nullptr);
  char u[64] = "A rather long layer name that cannot fit";
  FitTextToWidth(u, 60, sizeof u);
  EXPECT_LT(std::strlen(u), 40u);
  EXPECT_EQ(std::strcmp(u + std::strlen(u) - 3, "..."), 0);
}

TEST(ColorText, WritesAndReadsTheRGBForm) {
  char t[16];
  ColorToText(PackRGB(255, 128, 7), t);
  EXPECT_STREQ(t, "R255G128B7");
  EXPECT_EQ(PackRGB(1, 2, 3), 0x030201u);
  EXPECT_EQ(PackRGB(0x1FF, -1, 0x100), 0x00FFFFu);  // low bytes only
  EXPECT_EQ(TextToColor("R255G128B7"), PackRGB(255, 128, 7));
  EXPECT_EQ(TextToColor("R300G0B0"), PackRGB(44, 0, 0));
  EXPECT_EQ(TextToColor("R1G2"), 0u);
  EXPECT_EQ(TextToColor("red"), 0u);
  EXPECT_EQ(IsColorText("R0G0B0"), 1);
  EXPECT_EQ(IsColorText("R0G0"), 0);
  EXPECT_EQ(IsColorText(""), 0);
}

TEST(ColorText, NearestPaletteColorPrefersTheLowerNumberOnTies) {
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
