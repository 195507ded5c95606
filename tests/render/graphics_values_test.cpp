/*
 * Checks the two-way mapping between stored colour numbers and palette indexes, and the nibble,
 * bit-count, point and text-face helpers, with fixed inputs that include out-of-range ones.
 */
#include <gtest/gtest.h>

#include "render/graphics_values.h"

namespace {

TEST(GraphicsValues, ColourNumbersAndIndexes) {
  // Stored numbers 12-15 sit in other places of the colour table.
  struct Case {
    int16_t number, index;
  } pairs[] = {{1, 1}, {2, 2}, {5, 5}, {11, 11}, {12, 13}, {13, 14}, {14, 15}, {15, 12}, {16, 16}};
  for (const Case& c : pairs) {
    EXPECT_EQ(ColorNumToIndex(c.number), c.index) << c.number;
    EXPECT_EQ(ColorIndexToNum(c.index), c.number) << c.index;
  }
  // Number 17 gives index 1 while index 17 gives number 17, so this pair cannot round-trip and
  // stays out of the table above.
  EXPECT_EQ(ColorNumToIndex(17), 1) << "a custom colour has no palette index of its own";
  EXPECT_EQ(ColorIndexToNum(17), 17);
  EXPECT_EQ(ColorNumToIndex(0), 1);
  EXPECT_EQ(ColorIndexToNum(0), 1);
  EXPECT_EQ(ColorIndexToNum(99), 1);
}

TEST(GraphicsValues, NibblesMasksPointsAndFaces) {
  EXPECT_EQ(PackNibbles(3, 12), 0x3C);
  int16_t high = -1, low = -1;
  UnpackNibbles(0xA5, &high, &low);
  EXPECT_EQ(high, 10);
  EXPECT_EQ(low, 5);
  EXPECT_EQ(CountMaskBits((int16_t)0xFFFF), 15) << "bit 15 is not an attribute";
  EXPECT_EQ(CountMaskBits(0), 0);
  EXPECT_EQ(CountMaskBits(0x0105), 3);
  Point p;
  p.h = -7;
  p.v = 30;
  EXPECT_EQ(GetPointH(p), -7);
  struct Face {
    int16_t code;
    int32_t face;
  } faces[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 4}, {5, 8}};
  // From code 2 on the face is a single bit, 1 << (code - 2), so code 5 gives 8.
  for (const Face& f : faces) EXPECT_EQ(StyleCodeToFace(f.code), f.face) << f.code;
}

}  // namespace
