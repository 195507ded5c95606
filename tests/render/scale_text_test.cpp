/*
 * Checks how map scales turn into text and back, and the geometry of boxes and vectors measured in
 * world units. The formatters take the scale as an argument but read the distance unit, display
 * mode and decimal separator from settings, so each test sets what it needs before calling them.
 * The expected extents rest on a map of 800 x 500 pixels at 96 dots an inch.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/scale_text.h"
#include "render/vector_field.h"
#include "toolbox/text/decimal_text.h"
#include "view_fixture.h"

namespace {

// Returning a std::string copies the characters before the local buffer goes, and lets EXPECT_EQ
// compare contents rather than pointers.
std::string Text(int16_t mode, int32_t n) {
  char text[256];
  return FormatScaleTextRaw(text, mode, n);
}

// With 24000 and 800 pixels, 800 / 96 x 24000 = 200000 inches, which is 16667 ft or 3.16 mi. In
// the last case 78222000 / 63360 is 1234.56, and the result 1234 shows that the decimals are cut,
// not rounded.
TEST_F(ViewTest, ScaleTextsInTheirThreeFormats) {
  struct Case {
    int16_t unit;
    int16_t mode;
    int32_t n;
    const char* text;
  } cases[] = {
      {1, 0, 24000, "1:24000"},          {1, 1, 24000, "1 in = 2000 ft"},
      {5, 1, 63360, "1 in = 1.00 mi"},   {3, 1, 25000, "1 cm = 250 m"},
      {4, 1, 100000, "1 cm = 1.00 km"},  {5, 2, 24000, "3.16 x 1.97 mi"},     // 800 x 500 pixels at 96 dpi
      {1, 2, 24000, "16667 x 10417 ft"}, {5, 1, 78222000, "1 in = 1234 mi"},  // longer than 6 characters: no decimals
  };
  for (const Case& c : cases) {
    SetDistanceUnit(c.unit);
    EXPECT_EQ(Text(c.mode, c.n), c.text) << c.unit << " " << c.mode;
    EXPECT_EQ(GetScaleDisplayMode(), 1) << "the format setting is restored";
  }
}

TEST_F(ViewTest, ScaleValuesAndTheirReadingBack) {
  char text[64];
  SetDistanceUnit(1);
  SetScaleDisplayMode(1);
  EXPECT_STREQ(FormatScaleValueRaw(24000, text, 1), "2000");
  EXPECT_EQ(ScaleValueToScale(2000.0f, 1), 24000);
  SetScaleDisplayMode(2);
  EXPECT_STREQ(FormatScaleValueRaw(24000, text, 0), "2000") << "across the map only when allowed";
  EXPECT_STREQ(FormatScaleValueRaw(24000, text, 1), "16667");
  // 16667 ft is 200004 inches over 8.33 inches of map, about 24000.5, yet the exact scale must
  // come back.
  EXPECT_EQ(ScaleValueToScale(16667.0f, 1), 24000);
  SetScaleDisplayMode(0);
  EXPECT_STREQ(FormatScaleValueRaw(24000, text, 1), "24000");
  EXPECT_EQ(ScaleValueToScale(23999.6f, 1), 24000);
  EXPECT_STREQ(FormatScaleValueRaw(-5, text, 1), "") << "a negative value is shown empty";
  SetScaleDisplayMode(1);
  SetDistanceUnit(5);
  SetDecimalSeparator(',');
  EXPECT_STREQ(FormatScaleValue(63360, text, 0), "1,00");
  char whole[256];
  EXPECT_STREQ(FormatScaleText(whole, 1, 63360), "1 in = 1,00 mi");
  // The separator stays in force until it is set again, so the point is put back here; EXPECT
  // failures do not skip this line.
  SetDecimalSeparator('.');
}

TEST_F(ViewTest, ExtentPartsOfTheMapRectangle) {
  char w[64], h[64], unit[256];
  SetDistanceUnit(4);
  // Dots per centimetre count as a whole 37; the exact 37.8 would give 21.17 instead of 21.62.
  FormatMapExtentParts(100000, w, h, unit);
  // 800 / 37 and 500 / 37 dots per centimetre, one kilometre each.
  EXPECT_STREQ(w, "21.62");
  EXPECT_STREQ(h, "13.51");
  EXPECT_STREQ(unit, "km");
  char label[64], value[64];
  FormatPaperScaleParts(100000, label, value, nullptr);
  EXPECT_STREQ(label, "1 cm =");
  EXPECT_STREQ(value, "1.00");
}

TEST_F(ViewTest, PointBoxesAndVectorFieldPairs) {
  WPoint corner = {100000000, 150000000}, opposite = {0, 0};  // 60 north
  // The height is 2 x 3 x 100 = 600. The width, 2 x 2 x 100 = 400, is divided by cos 60 = 0.5 and
  // becomes 800.
  MakeWBoxAroundPoint(&corner, 2.0f, 3.0f, 100, &opposite);
  EXPECT_NEAR(opposite.x - corner.x, 2 * 400, 2);
  EXPECT_EQ(opposite.y - corner.y, 600);

  float cx = 0, cy = 0;
  ComputeVectorComponents(Segment{100000000, 90000000, 100002000, 90004000}, 2, 1000000, &cx, &cy);
  EXPECT_NEAR(cx, 500.0f, 0.01f);
  EXPECT_NEAR(cy, 1000.0f, 0.01f);

  // At a fixed scale the drawn vector is a known number of world units:
  // paper value 1000 per inch, 96 dots an inch.
  SetFixedScale(100000);
  Segment pair = {100000000, 90000000, 100200000, 90400000};
  EXPECT_EQ(ComputeVectorSegment(&pair, 100000.0f, 1, 1000000), 1);
  // The vector starts at the middle of the given pair: halfway along 200000 across and 400000 up.
  EXPECT_EQ(pair.x1, 100100000);
  EXPECT_EQ(pair.y1, 90200000);
  EXPECT_GT(pair.y2, pair.y1);
  EXPECT_LT(pair.y2 - pair.y1, 200000);
  // Too long a vector leaves the pair as it was.
  pair = Segment{100000000, 90000000, 100000100, 90000200};
  EXPECT_EQ(ComputeVectorSegment(&pair, 1.0f, 1, 1000000), 0);
  EXPECT_EQ(pair.x1, 100000000);
  EXPECT_EQ(pair.y2, 90000200);
  EXPECT_EQ(ComputeVectorSegment(&pair, 1.0f, 0, 1000000), 0) << "no digitisation scale";
}

}  // namespace
