// LGND from the test partner: the partner's picture or rows take over the
// Legend box, the user's legend comes back when the partner hands it back,
// a save keeps the user's legend, and a picture that is no bitmap or lies
// behind a path a partner may not use is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "partner_map_fixture.h"
#include "partners/commands/legend_command.h"
#include "render/boxes/legend.h"
#include "store/tables/settings_file.h"
#include "store/tables/user_legend.h"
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

class PartnerLegend : public PartnerMapTest {
 protected:
  void SetUp() override {
    PartnerMapTest::SetUp();
    ForgetUserLegendSetting();
    DropLegendList();
    for (i32 i = 0; i < LayerCount; ++i) LayerAt(i)->showMode = 2;
    Write("part.bmp", SmallBitmap());
    gSettings.LegendShown = 1;
    gSettings.LegendMode = kLegendFromLayers;
  }
  void TearDown() override {
    ForgetUserLegendSetting();
    DropLegendList();
    PartnerMapTest::TearDown();
  }
  static void DropLegendList() {
    if (LegendLayerList) DisposeHandle(LegendLayerList);
    LegendLayerList = nullptr;
  }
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
  gSettings.LegendShown = 0;
  gSettings.LegendMode = kLegendFromPicture;
  EXPECT_EQ(Lgnd(""), "0/0") << "nothing kept: no change";
  gSettings.LegendShown = 1;
  gSettings.LegendMode = kLegendFromLayers;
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
  gSettings.LegendMode = kLegendFromPicture;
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

}  // namespace
