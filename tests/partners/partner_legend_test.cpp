// LGND from the test partner: the partner's picture or rows take over the
// Legend box, the user's legend comes back when the partner hands it back,
// a save keeps the user's legend, and a picture that is no bitmap or lies
// behind a path a partner may not use is refused; and what the user sees
// of it: the box drawn offscreen with the partner's rows, its bitmap and
// the user's legend again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "partner_map_fixture.h"
#include "partners/commands/legend_command.h"
#include "render/boxes/box_paint.h"
#include "render/boxes/legend.h"
#include "store/tables/settings_file.h"
#include "store/tables/user_legend.h"
#include "support/drawing_canvas.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/text/color_text.h"

namespace {

// A 2 x 2 bitmap of 24 bits, rows padded to 8 bytes.
std::vector<uint8_t> SmallBitmap() {
  std::vector<uint8_t> b(70, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, 70);
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  b[26] = 1;
  b[28] = 24;
  put32(34, 16);
  for (size_t i = 54; i < 70; ++i) b[i] = 0x80;
  return b;
}

constexpr int kDPI = 96;
constexpr int kInset = 3;  // the frame: contents start 3 pixels in

// A 24-bit bitmap of width x height, its left half one colour and its
// right half another (rows bottom-up, padded to 4 bytes).
std::vector<uint8_t> HalvesBitmap(int width, int height, COLORREF left, COLORREF right) {
  const int row = (width * 3 + 3) / 4 * 4;
  const uint32_t size = 54 + row * height;
  std::vector<uint8_t> b(size, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  b[26] = 1;
  b[28] = 24;
  put32(34, row * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      COLORREF c = x < width / 2 ? left : right;
      uint8_t* p = &b[54 + y * row + x * 3];
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  }
  return b;
}

class PartnerLegend : public PartnerMapTest {
 protected:
  void SetUp() override {
    PartnerMapTest::SetUp();
    ForgetUserLegendSetting();
    DropLegendList();
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->showMode = 2;
    Write("part.bmp", SmallBitmap());
    EditSettings().LegendShown = 1;
    EditSettings().LegendMode = kLegendFromLayers;
  }
  void TearDown() override {
    ForgetUserLegendSetting();
    DropLegendList();
    PartnerMapTest::TearDown();
  }
  static void DropLegendList() { ReplaceLegendLayerList(nullptr); }
  // Shown flag and mode, as "1/3".
  static std::string Legend() {
    return std::to_string(gSettings.LegendShown) + "/" + std::to_string(gSettings.LegendMode);
  }
  static std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    i32 count = 0;
    Handle rows = CollectLegendRows(&count);
    for (i32 i = 0; i < count; ++i) names.push_back(reinterpret_cast<LayerRecord*>(*rows)[i].name);
    if (rows) DisposeHandle(rows);
    return names;
  }
  std::string Lgnd(const std::string& keys) {
    std::string reply = Ask("LGND", keys, 300);
    EXPECT_EQ(reply, "none") << "LGND has no reply";
    return Legend();
  }
};

TEST(LegendLine, CodesGiveTheRowsGraphics) {
  struct {
    const char* row;
    const char* name;
    i16 colour, fill, style, symbol, size;
  } cases[] = {
      {"Roads\tA2105", "Roads", ColorIndexToNum(10), 2, 1, '0', 5},
      {"Parks", "Parks", 0, 0, 0, 0, 0},
      {"Rivers\tRF", "Rivers", ColorIndexToNum(1), 15, 0, 0, 0},
      {"Odd\tzb", "Odd", ColorIndexToNum(1), 0, 0, 0, 0},
      {"Short\t9", "Short", ColorIndexToNum(9), 0, 0, 0, 0},
      {"A name much longer than thirty-one characters\t1", "A name much longer than thirty-", ColorIndexToNum(1), 0, 0,
       0, 0},
  };
  for (const auto& c : cases) {
    LayerRecord layer;
    ParseLegendLine(c.row, &layer);
    EXPECT_STREQ(layer.name, c.name) << c.row;
    EXPECT_EQ(layer.alternateFont, 100) << c.row;
    EXPECT_EQ(layer.defaultGraphics.v[kGraphicsColor], c.colour) << c.row;
    EXPECT_EQ(layer.defaultGraphics.v[kGraphicsFill], c.fill) << c.row;
    EXPECT_EQ(layer.defaultGraphics.v[kGraphicsLineStyle], c.style) << c.row;
    EXPECT_EQ(layer.defaultGraphics.v[kGraphicsSymbol], c.symbol) << c.row;
    EXPECT_EQ(layer.defaultGraphics.v[kGraphicsSize], c.size) << c.row;
  }
}

TEST(LegendLine, AnRGBCodeOfFourteenCharactersGivesThatColour) {
  LayerRecord layer;
  ParseLegendLine("Zone\tR1101012034255", &layer);
  EXPECT_EQ(layer.defaultGraphics.v[kGraphicsColor], 17);
  EXPECT_EQ(layer.colour[0], 12);
  EXPECT_EQ(layer.colour[1], 34);
  EXPECT_EQ(layer.colour[2], 255);
  EXPECT_EQ(layer.defaultGraphics.v[kGraphicsFill], 1);
  for (const char* row : {"Zone\tR110101203425", "Zone\tR1101012034256"}) {
    ParseLegendLine(row, &layer);
    EXPECT_EQ(layer.defaultGraphics.v[kGraphicsColor], ColorIndexToNum(1)) << row;
    EXPECT_EQ(layer.colour[0] | layer.colour[1] | layer.colour[2], 0) << row;
  }
}

TEST_F(PartnerLegend, RequestsTakeOverTheBoxAndHandItBack) {
  EditSettings().LegendShown = 0;
  EditSettings().LegendMode = kLegendFromPicture;
  EXPECT_EQ(Lgnd(""), "0/0") << "nothing kept: no change";
  EditSettings().LegendShown = 1;
  EditSettings().LegendMode = kLegendFromLayers;
  struct {
    std::string keys;
    const char* after;
  } steps[] = {
      {"PATH=" + In("part.bmp"), "1/2"},
      {"LIST=Roads^tA2105^r^nParks", "1/3"},
      {"", "1/1"},
      {"", "1/1"},
  };
  for (const auto& s : steps) EXPECT_EQ(Lgnd(s.keys), s.after) << s.keys;
  EXPECT_EQ(ReadText(In("legend2.bmp")), ReadText(In("part.bmp")));
}

TEST_F(PartnerLegend, RowsFollowedByTheShownLayersButThoseLeftOut) {
  std::vector<std::string> shown = RowNames();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(Lgnd("LIST=Roads^tA2105^r^nParks|XOUT=" + shown[0]), "1/3");
  std::vector<std::string> expected = {"Roads", "Parks"};
  expected.insert(expected.end(), shown.begin() + 1, shown.end());
  EXPECT_EQ(RowNames(), expected);

  EXPECT_EQ(Lgnd(""), "1/1");
  EditSettings().LegendMode = kLegendFromPicture;
  EXPECT_EQ(Lgnd("LIST=Parks"), "1/3");
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Parks"}) << "the user's picture legend adds no layers";
}

TEST_F(PartnerLegend, ASaveKeepsTheUsersLegend) {
  for (const std::string& keys : {std::string("LIST=Parks"), "PATH=" + In("part.bmp")}) {
    EXPECT_NE(Lgnd(keys), "1/1");
    ASSERT_EQ(SaveSettings(), 0);
    std::string saved = ReadText(In(kSettingsFile));
    ASSERT_EQ(saved.size(), (size_t)kSettingsBlockSize);
    EXPECT_EQ(saved[46] | saved[47] | saved[48] | saved[49], 1) << keys;
    EXPECT_EQ(saved[54] | saved[55], kLegendFromLayers) << keys;
  }
}

TEST_F(PartnerLegend, PicturesThatAreNoBitmapOrBadPathsAreRefused) {
  WriteText("fake.bmp", "BM not really a bitmap");
  std::string paths[] = {
      In("fake.bmp"),
      In("missing.bmp"),
      In("sub\\..\\part.bmp"),
      "\\\\server\\share\\part.bmp",
      "\\\\.\\C:\\part.bmp",
      In("part.bmp:stream"),
      "C:\\CON",
      "part.bmp",
      In(""),
  };
  for (const std::string& path : paths) {
    AlertScript script;
    EXPECT_EQ(Lgnd("PATH=" + path), "1/1") << path;
    EXPECT_EQ(ReadText(In("legend2.bmp")), "(missing)") << path;
  }
  EXPECT_EQ(Lgnd(""), "1/1");
}

// The Legend box drawn into a DIB as its window shows it, over a user's
// legend of shown layers that holds Roads alone, a red area.
class PartnerLegendDrawing : public PartnerLegend {
 protected:
  void SetUp() override {
    PartnerLegend::SetUp();
    for (i32 i = 0; i < LayerCount; ++i) {
      LayerRecord* layer = EditLayerAt(i);
      if (std::strcmp(layer->name, "Roads") == 0) {
        layer->flags &= ~kNotInLegendFlag;
      } else {
        layer->flags |= kNotInLegendFlag;
      }
      layer->defaultGraphics.v[kGraphicsSymbol] = kAreaSample;
      layer->defaultGraphics.v[kGraphicsColor] = ColorIndexToNum(15);
      layer->defaultGraphics.v[kGraphicsFill] = 1;
      layer->defaultGraphics.v[kGraphicsLineStyle] = 1;
    }
    QDSetPt(&EditSettings().LegendPosition, -32000, -32000);
  }

  // The Legend box as its window shows it.
  static void Paint(DrawingCanvas& canvas) {
    Rect map;
    QDSetRect(&map, 0, 0, 400, 300);
    PaintFloatingBox(canvas.dc(), kLegendBox, map);
  }
  // Pixels of the colour in the sample square of row r (1 the first under the title).
  static int SampleColour(const DrawingCanvas& canvas, int r, COLORREF colour) {
    int left = kInset + (int)(1.7 * kDPI), top = kInset + (int)(((r + 0.6) * 0.25 - 0.1) * kDPI);
    int side = (int)(0.2 * kDPI), n = 0;
    for (int y = top; y <= top + side; ++y)
      for (int x = left; x <= left + side; ++x) n += canvas.At(x, y) == colour;
    return n;
  }
  // The box holds the title and that many rows: its frame ends there and
  // nothing is drawn below.
  static bool EndsAfterRows(const DrawingCanvas& canvas, int rows) {
    const int bottom = (int)(((rows + 1) * 0.25 + 0.05) * kDPI) + 6;
    for (int y = bottom; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if (!canvas.IsWhite(x, y)) return false;
    return canvas.At(1, bottom - 1) == RGB(0, 0, 0);
  }

  static constexpr i16 kAreaSample = 34;
};

TEST_F(PartnerLegendDrawing, PartnerRowsThenPictureThenTheUsersLegendAgain) {
  const COLORREF red = (COLORREF)ColorTable[15], blue = (COLORREF)ColorTable[11];
  {
    DrawingCanvas canvas(400, 300);
    Paint(canvas);
    EXPECT_GT(SampleColour(canvas, 1, red), 20) << "the user's Roads";
    EXPECT_TRUE(EndsAfterRows(canvas, 1));
  }

  // Two partner rows in area samples: colour-menu position 11 (blue) and
  // an exact RGB colour.
  Lgnd("LIST=Wetlands^tB11\"1^r^nDeep water^tR11\"1012034255");
  {
    DrawingCanvas canvas(400, 300);
    Paint(canvas);
    EXPECT_GT(SampleColour(canvas, 1, blue), 20);
    EXPECT_GT(SampleColour(canvas, 2, RGB(12, 34, 255)), 20);
    EXPECT_EQ(SampleColour(canvas, 1, red) + SampleColour(canvas, 2, red), 0);
    EXPECT_GT(SampleColour(canvas, 3, red), 20) << "the user's shown layers follow";
    EXPECT_TRUE(EndsAfterRows(canvas, 3));
  }

  // The partner's picture fills the box at its own size.
  Write("part.bmp", HalvesBitmap(120, 40, RGB(0, 200, 0), RGB(200, 0, 200)));
  Lgnd("PATH=" + In("part.bmp"));
  {
    DrawingCanvas canvas(400, 300);
    Paint(canvas);
    EXPECT_EQ(canvas.At(kInset + 20, kInset + 20), RGB(0, 200, 0));
    EXPECT_EQ(canvas.At(kInset + 100, kInset + 20), RGB(200, 0, 200));
    EXPECT_EQ(SampleColour(canvas, 1, blue) + SampleColour(canvas, 1, red), 0) << "no rows";
  }

  // Handed back: the user's legend as before the partner came.
  Lgnd("");
  DrawingCanvas canvas(400, 300);
  Paint(canvas);
  EXPECT_GT(SampleColour(canvas, 1, red), 20);
  EXPECT_EQ(SampleColour(canvas, 1, blue) + SampleColour(canvas, 2, RGB(12, 34, 255)), 0);
  EXPECT_TRUE(EndsAfterRows(canvas, 1));
}

}  // namespace
