#include <gtest/gtest.h>

#include "store/records/object_colour.h"
#include "store/records/object_types.h"

// Graphics below list their eight values in order: symbol, colour, size,
// line style, fill, font, frame, text style.

TEST(ObjectGraphicsPacking, StoredBytesByType) {
  struct Case {
    int type;
    ObjectGraphics g;
    int count;
    uint8_t bytes[4];
  } cases[] = {
      // A POINT with colour 16 and dot size 3: the colour leaves a high nibble of 0.
      {kObjectPoint, ObjectGraphics{{207, 16, 3, 0, 0, 0, 0, 0}}, 2, {0x03, 207}},
      // A RECT with line style 1 and fill 2.
      {kObjectRect, ObjectGraphics{{0, 4, 5, 1, 2, 0, 0, 0}}, 2, {0x45, 0x12}},
      {kObjectPolygon, ObjectGraphics{{0, 15, 15, 15, 15, 0, 0, 0}}, 2, {0xFF, 0xFF}},
      // A TEXT with colour 5, frame 1, font 3 and style 1.
      {kObjectText, ObjectGraphics{{0, 5, 0, 0, 0, 3, 1, 1}}, 4, {0x51, 0x00, 0x03, 0x01}},
      {kObjectPicture, ObjectGraphics{{0, 0, 0, 0, 0, 0, 200, 0}}, 1, {200}},
      {kObjectAlias, ObjectGraphics{{1, 2, 3, 4, 5, 6, 7, 8}}, 0, {}},
  };
  for (const Case& c : cases) {
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_EQ(PackObjectGraphics(c.type, c.g, out), c.count) << c.type;
    EXPECT_EQ(PackedGraphicsSize(c.type), c.count);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(out[i], c.bytes[i]) << "type " << c.type << " byte " << i;
    for (int i = c.count; i < 4; ++i) EXPECT_EQ(out[i], 0xEE) << "wrote past its bytes";
  }
}

TEST(ObjectGraphicsPacking, UnpackRestoresStoredValuesAndDefaultsTheRest) {
  ObjectGraphics g = ObjectGraphics{{9, 9, 9, 9, 9, 9, 9, 9}};
  const uint8_t point[2] = {0x03, 51};
  UnpackObjectGraphics(kObjectPoint, point, &g);
  EXPECT_EQ(g.v[kGraphicsColor], 16);
  EXPECT_EQ(g.v[kGraphicsSize], 3);
  EXPECT_EQ(g.v[kGraphicsSymbol], 51);
  EXPECT_EQ(g.v[kGraphicsLineStyle], 1);  // a POINT stores no line style
  EXPECT_EQ(g.v[kGraphicsFill], 9);

  g = ObjectGraphics{{9, 9, 9, 9, 9, 9, 9, 9}};
  const uint8_t text[4] = {0x51, 0x01, 0x02, 0xFE};
  UnpackObjectGraphics(kObjectText, text, &g);
  EXPECT_EQ(g.v[kGraphicsColor], 5);
  EXPECT_EQ(g.v[kGraphicsFrame], 1);
  EXPECT_EQ(g.v[kGraphicsFont], 0x0102);
  EXPECT_EQ(g.v[kGraphicsTextStyle], 254);
  EXPECT_EQ(g.v[kGraphicsSize], 1);

  // An ALIAS reads nothing: colour, size and style become 1, the rest stay.
  g = ObjectGraphics{{9, 9, 9, 9, 9, 9, 9, 9}};
  UnpackObjectGraphics(kObjectAlias, nullptr, &g);
  EXPECT_EQ(g.v[0], 9);
  EXPECT_EQ(g.v[1], 1);
  EXPECT_EQ(g.v[2], 1);
  EXPECT_EQ(g.v[3], 1);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(g.v[i], 9);
}

TEST(ObjectGraphicsPacking, EightValuesStoredBigEndian) {
  ObjectGraphics g = ObjectGraphics{{51, 1, 1, 1, 2, 3, 0, 0x0102}};
  uint8_t out[16];
  GraphicsToDisk(g, out);
  const uint8_t expected[16] = {0, 51, 0, 1, 0, 1, 0, 1, 0, 2, 0, 3, 0, 0, 1, 2};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], expected[i]) << i;
  ObjectGraphics back{};
  GraphicsFromDisk(out, &back);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(back.v[i], g.v[i]);
}

TEST(ObjectColourWord, EncodeAndDecode) {
  const uint32_t orange = 0x000080FFu;  // COLORREF: red 255, green 128, blue 0
  EXPECT_EQ(EncodeObjectRGB(orange), 0x03FF8000u);
  struct Case {
    uint32_t word, colour;
    int32_t inUse;
  } cases[] = {
      {0x03FF8000u, orange, 1},
      {0x01FF8000u, orange, 0},
      {0x00FF8000u, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t inUse = -5;
    EXPECT_EQ(DecodeObjectRGB(c.word, &inUse), c.colour);
    EXPECT_EQ(inUse, c.inUse);
  }
  EXPECT_EQ(ClearColourWordInUse(0xFFFF8000u), 0x01FF8000u);
}
