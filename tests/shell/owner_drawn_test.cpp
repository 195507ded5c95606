/*
 * Draws menu items and fill patterns into an off-screen canvas and compares single pixels with
 * positions worked out from the item's rectangle and the system's check mark width. Other tests
 * check without drawing how a control's index becomes a menu command, and how the text of a
 * colours file changes the colour table and the names. Both are shared state, so the fixture saves
 * the colours before a test and afterwards puts them back and drops the names.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/resource.h"
#include "shell/controls/fill_patterns.h"
#include "shell/menus/color_names.h"
#include "shell/menus/owner_drawn.h"
#include "support/drawing_canvas.h"
#include "toolbox/drawing/port_pens.h"

namespace {

const COLORREF kBlackPixel = RGB(0, 0, 0);
const COLORREF kWhitePixel = RGB(255, 255, 255);

class OwnerDrawn : public ::testing::Test {
 protected:
  void SetUp() override { std::memcpy(saved_, ColorTable, sizeof saved_); }
  // Names taken from a colours text are held apart from the table, so restoring the colours alone
  // would leave them to the next test.
  void TearDown() override {
    RestoreColors();
    ForgetColorNames();
  }
  void RestoreColors() {
    // Entries are numbered from 1, which is why saved_ has one more element than there are
    // colours; entry 0 is not written back.
    for (i32 i = 1; i <= kColorCount; ++i) SetColorTableEntry(i, saved_[i]);
  }
  // Draws menu item command into the canvas at the rectangle.
  static void DrawItem(DrawingCanvas& canvas, UINT command, RECT r, UINT state = 0, UINT type = ODT_MENU,
                       UINT control = 0) {
    DRAWITEMSTRUCT d = {};
    d.CtlType = type;
    d.CtlID = control;
    d.itemID = command;
    d.itemState = state;
    d.hDC = canvas.dc();
    d.rcItem = r;
    EXPECT_EQ(DrawOwnerDrawnItem(control, (LPARAM)&d), 1);
  }
  static int Check() { return GetSystemMetrics(SM_CXMENUCHECK); }
  u32 saved_[kColorCount + 1];
};

TEST_F(OwnerDrawn, TenPatternsPaintTheirRowsInTextAndBackgroundColours) {
  // The rows as the Fill Pattern menu shows them: 0 bits text colour.
  const u8 rows[10][8] = {
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77}, {0x7F, 0xEF, 0xFD, 0xBF, 0xF7, 0xFE, 0xDF, 0xFB},
      {0x7F, 0xFF, 0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF}, {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77},
      {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}, {0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE, 0x77},
      {0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB}, {0xEE, 0xEE, 0x00, 0xEE, 0xEE, 0xEE, 0x00, 0xEE}};
  DrawingCanvas canvas(16, 16);
  ASSERT_TRUE(canvas.ok());
  const COLORREF kText = RGB(0, 0, 255), kBack = RGB(255, 255, 0);
  for (int index = 0; index < 10; ++index) {
    SCOPED_TRACE(index);
    canvas.Clear(RGB(255, 0, 0));
    SetTextColor(canvas.dc(), kText);
    SetBkColor(canvas.dc(), kBack);
    RECT r = {0, 0, 16, 16};
    FillRectWithPattern(canvas.dc(), &r, index);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // The highest bit is the leftmost pixel: x 0 reads bit 7 and x 7 reads bit 0. At x 9 it is
        // bit 6, as at x 1, which checks that the pattern repeats.
        bool background = (rows[index][y % 8] >> (7 - x % 8)) & 1;
        ASSERT_EQ(canvas.At(x, y), background ? kBack : kText) << x << "," << y;
      }
  }
  canvas.Clear(RGB(255, 0, 0));
  RECT r = {0, 0, 16, 16};
  FillRectWithPattern(canvas.dc(), &r, 10);
  EXPECT_EQ(canvas.At(3, 3), RGB(255, 0, 0)) << "no pattern 10";
}

TEST_F(OwnerDrawn, ColourItemShowsAFramedSwatchAndItsName) {
  DrawingCanvas canvas(200, 24);
  RECT item = {0, 0, 200, 20};
  DrawItem(canvas, kCmdColorFirst + 14, item);
  SIZE gap;
  GetTextExtentPoint32A(canvas.dc(), "XXX ", 4, &gap);  // the system font the item uses
  // The swatch is as wide as "XXX " less half a check width, which leaves a gap before the name.
  // With a check width of 15 and a text width of 40 it runs from 15 to 48.
  int left = Check(), right = Check() + gap.cx - Check() / 2;
  EXPECT_EQ(canvas.At(left, 10), kBlackPixel) << "frame";
  EXPECT_EQ(canvas.At(left + 2, 10), (COLORREF)ColorTable[15]) << "red inside";
  EXPECT_EQ(canvas.At(right - 2, 10), (COLORREF)ColorTable[15]);
  EXPECT_EQ(canvas.At(left + 2, 2), kBlackPixel) << "top edge at T + 2";
  int ink = 0;
  for (int x = Check() + gap.cx; x < 200; ++x)
    for (int y = 0; y < 20; ++y) ink += canvas.At(x, y) == kBlackPixel;
  EXPECT_GT(ink, 10) << "the name";
}

TEST_F(OwnerDrawn, LineStyleItemsDrawTheirLines) {
  DrawingCanvas canvas(200, 24);
  RECT item = {0, 0, 200, 20};
  // The line's area leaves 2 pixels at the top and bottom and one and a half check widths at each
  // side. With a check width of 15, left is 22, right is 178 and middle is 10.
  int cw = Check(), left = cw + cw / 2, right = 200 - left, middle = (2 + 18) / 2;
  DrawItem(canvas, kCmdLineStyleSolid, item);
  EXPECT_EQ(canvas.At(left + 5, middle), kBlackPixel) << "solid";
  EXPECT_EQ(canvas.At(right - 5, middle), kBlackPixel);
  EXPECT_EQ(canvas.At(left + 5, middle - 3), kWhitePixel);

  canvas.Clear(kWhitePixel);
  DrawItem(canvas, kCmdLineStyleNone, item);
  EXPECT_EQ(canvas.At(left + 5, middle), kWhitePixel) << "no line";
  int ink = 0;
  for (int x = 80; x < 120; ++x)
    for (int y = 0; y < 20; ++y) ink += canvas.At(x, y) == kBlackPixel;
  EXPECT_GT(ink, 5) << "the stroked O in the middle";

  canvas.Clear(kWhitePixel);
  DrawItem(canvas, kCmdLineStyleRailroad, item);
  // With left 22 and right 178 the ties are 15 apart. They start a quarter of 16 below y 2, at y
  // 6, so y 7 hits a tie and y 4 lies above it. Halfway between two ties just the rail is black.
  int height = 16, inset = height / 4, step = (right - left) / 10;
  EXPECT_EQ(canvas.At(left + step / 2, middle), kBlackPixel) << "rail";
  EXPECT_EQ(canvas.At(left, 2 + inset + 1), kBlackPixel) << "first tie at the left edge";
  EXPECT_EQ(canvas.At(left + step, 2 + inset + 1), kBlackPixel) << "next tie a tenth on";
  EXPECT_EQ(canvas.At(left + step / 2, 2 + inset + 1), kWhitePixel) << "between ties";
  EXPECT_EQ(canvas.At(left, 2 + inset - 2), kWhitePixel) << "ties end a quarter in";
}

TEST_F(OwnerDrawn, FillItemFramesItsPatternRows) {
  DrawingCanvas canvas(200, 24);
  RECT item = {0, 0, 200, 20};
  DrawItem(canvas, kCmdFillPatternFirst + 6, item);  // Horiz Stripes
  int left = Check() + Check() / 2;
  EXPECT_EQ(canvas.At(left, 10), kBlackPixel) << "frame";
  int x = left + 4;
  // The stripes are counted from y 0 and not from the frame, so rows 4, 8, 12 and 16 are black.
  // Rows 3 to 16 stay clear of the frame's own black.
  for (int y = 3; y < 17; ++y) EXPECT_EQ(canvas.At(x, y), y % 4 == 0 ? kBlackPixel : kWhitePixel) << y;
}

TEST_F(OwnerDrawn, SymbolItemDrawsItsGlyphAndACheckedOneARedFrame) {
  DrawingCanvas canvas(40, 30);
  RECT item = {0, 0, 25, 27};
  DrawItem(canvas, kCmdSymbolFirst + 'A', item, ODS_CHECKED);
  const COLORREF kRedPixel = RGB(255, 0, 0);
  EXPECT_EQ(canvas.At(7, 12), kRedPixel) << "left edge of the frame";
  EXPECT_EQ(canvas.At(19, 12), kRedPixel) << "right edge at R - 5 - 1";
  EXPECT_EQ(canvas.At(12, 0), kRedPixel);
  int ink = 0;
  // These limits leave out the frame at x 7 and 19 and at y 0.
  for (int y = 1; y < 26; ++y)
    for (int x = 8; x < 19; ++x) ink += canvas.At(x, y) != kWhitePixel && canvas.At(x, y) != kRedPixel;
  EXPECT_GT(ink, 0) << "a glyph";

  canvas.Clear(kWhitePixel);
  DrawItem(canvas, kCmdSymbolFirst + 10, item);
  EXPECT_EQ(canvas.CountDrawn(), 0) << "codes below 32 are blank cells";
}

// With a control's ID the second argument is an index from 0, so fill index 9 is the last pattern;
// with 0 it is already a menu command.
TEST_F(OwnerDrawn, ListControlsMapIndexesOntoCommands) {
  i32 command = 0;
  EXPECT_EQ(OwnerDrawnItemKind(kObjectSettingsColor, 4, &command), kOwnerDrawnColor);
  EXPECT_EQ(command, kCmdColorFirst + 4);
  EXPECT_EQ(OwnerDrawnItemKind(kObjectSettingsWidth, 5, &command), kOwnerDrawnThickness);
  EXPECT_EQ(command, kCmdLineThicknessLast);
  EXPECT_EQ(OwnerDrawnItemKind(kObjectSettingsLineStyle, 1, &command), kOwnerDrawnLineStyle);
  EXPECT_EQ(command, kCmdLineStyleNone);
  EXPECT_EQ(OwnerDrawnItemKind(kObjectSettingsFill, 9, &command), kOwnerDrawnFill);
  EXPECT_EQ(command, kCmdFillPatternLast);
  EXPECT_EQ(OwnerDrawnItemKind(0, kCmdSymbolLast, &command), kOwnerDrawnSymbol);
  EXPECT_EQ(OwnerDrawnItemKind(0, kCmdSymbolLast + 1, &command), kOwnerDrawnNone);
  char name[64];
  // The background list has an order of its own: White is its index 0, though it is the second
  // colour of the menu.
  GetColorItemName(kPrefsBackground, 0, name, sizeof name);
  EXPECT_STREQ(name, "White");
  GetColorItemName(kPrefsBackground, 1, name, sizeof name);
  EXPECT_STREQ(name, "Black");
}

TEST_F(OwnerDrawn, ColorsFileRenamesAndRecoloursTheFirstSixteen) {
  std::string text;
  for (int k = 0; k < 20; ++k) text += "Shade_" + std::to_string(k + 1) + " " + std::to_string(k) + " 1 2\r\n";
  u32 custom = ColorTable[17];
  ApplyColorsText(text.c_str());
  EXPECT_EQ(ColorTable[1], (u32)RGB(0, 1, 2));
  EXPECT_EQ(ColorTable[16], (u32)RGB(15, 1, 2));
  EXPECT_EQ(ColorTable[17], custom) << "lines past 16 change nothing";
  char name[64];
  GetColorItemName(0, kCmdColorFirst + 10, name, sizeof name);
  EXPECT_STREQ(name, "Shade 11") << "underscores show as blanks";
  GetColorItemName(0, kCmdColorOther, name, sizeof name);
  EXPECT_STREQ(name, "Other...") << "the custom colour keeps its resource name";

  // This puts back only the colours. The old names go with the next ApplyColorsText: the second
  // colour reads White again below and no longer Shade 2.
  RestoreColors();
  ApplyColorsText(
      "Sky_Blue 135 206 235\n"
      "no numbers here\n"
      "ANameThatIsFarLongerThanThirtyOneCharacters 1 2 300\n");
  EXPECT_EQ(ColorTable[1], (u32)RGB(135, 206, 235));
  GetColorItemName(0, kCmdColorFirst, name, sizeof name);
  EXPECT_STREQ(name, "Sky Blue");
  // The bad line still uses up its entry: the line after it goes to entry 3, not 2.
  EXPECT_EQ(ColorTable[2], saved_[2]) << "a bad line changes nothing";
  GetColorItemName(0, kCmdColorFirst + 1, name, sizeof name);
  EXPECT_STREQ(name, "White");
  // 300 is 0x12C, so 0x2C, or 44, remains as the blue.
  EXPECT_EQ(ColorTable[3], (u32)RGB(1, 2, 300 & 0xFF)) << "the numbers' low bytes";
  GetColorItemName(0, kCmdColorFirst + 2, name, sizeof name);
  EXPECT_EQ(std::string(name), std::string("ANameThatIsFarLongerThanThirtyOneCharacters").substr(0, 31));
}

}  // namespace
