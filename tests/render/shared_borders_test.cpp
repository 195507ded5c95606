// Two hollow polygons side by side share a border that each one's outline
// goes along (the second the other way round): with a wide solid pen the
// second drawing of the border is left out, and the canvas must hold the
// same pixels as when every line is drawn; with any other pen, or with
// anything but lines drawn between, every line is drawn.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "drawing_fixture.h"
#include "toolbox/drawing/stroke_memory.h"
#include "toolbox/drawing/wide_line_stencils.h"

namespace {

// The shared border, from top to bottom: a zigzag, so that diagonal lines
// (whose outlines the device builds from their direction) are shared too.
const std::vector<PixelVertex> kLeft = {{60, 40, true},   {150, 40, false}, {163, 81, false}, {139, 122, false},
                                        {156, 160, false}, {60, 160, false}, {60, 40, false}};
const std::vector<PixelVertex> kRight = {{150, 40, true},  {250, 40, false},  {250, 160, false}, {156, 160, false},
                                         {139, 122, false}, {163, 81, false}, {150, 40, false}};
// Lines of the border: top corner to the bottom corner through the zigzag.
const int kSharedLines = 3;
// A box about the border, away from the outlines' other lines.
const int kBorderLeft = 136, kBorderTop = 50, kBorderRight = 167, kBorderBottom = 150;

struct BorderCase {
  const char* what;
  ObjectGraphics left, right;
  i64 leftOut;       // lines of the second outline not drawn
  i16 borderColour;  // the colour the border is drawn in
};

// A colour as a pixel of the canvas holds it.
u32 Dib(u32 rgb) { return (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb); }

void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.what; }

class SharedBorders : public DrawingTest, public ::testing::WithParamInterface<BorderCase> {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    MakeMap({{"Borders"}});
  }
  void TearDown() override {
    SetSharedStrokeSkipping(1);
    SetWideLineStencils(1);
    DrawingTest::TearDown();
  }
  // The canvas's pixels, and the lines the drawing left out; with the
  // skipping off every line goes to the device.
  std::vector<COLORREF> DrawBoth(i32 skipping, i64* leftOut) {
    SetSharedStrokeSkipping(skipping);
    SetWideLineStencils(skipping);
    DrawingCanvas canvas(kCanvasW, kCanvasH);
    i64 before = StrokesLeftOut();
    EXPECT_EQ(Draw(canvas), kMapDrawn);
    *leftOut = StrokesLeftOut() - before;
    return RawPixels(canvas);
  }
};

TEST_P(SharedBorders, SecondDrawingOfTheBorderLeavesThePixelsAsTheyWere) {
  const BorderCase& c = GetParam();
  AddLine("Borders", kObjectPolygon, kLeft, c.left);
  AddLine("Borders", kObjectPolygon, kRight, c.right);
  i64 leftOut = 0, allDrawn = 0;
  std::vector<COLORREF> skipped = DrawBoth(1, &leftOut), every = DrawBoth(0, &allDrawn);
  EXPECT_EQ(allDrawn, 0);
  EXPECT_EQ(leftOut, c.leftOut);
  ASSERT_EQ(skipped.size(), every.size());
  int differ = 0;
  for (size_t i = 0; i < skipped.size(); ++i) differ += skipped[i] != every[i];
  EXPECT_EQ(differ, 0);
  int onBorder = 0;
  for (int v = kBorderTop; v < kBorderBottom; ++v)
    for (int h = kBorderLeft; h < kBorderRight; ++h) onBorder += (skipped[(size_t)v * kCanvasW + h] & 0xFFFFFF) == Dib(ColorTable[c.borderColour]);
  EXPECT_GT(onBorder, 20) << "the border is drawn in the second outline's colour";
}

const BorderCase kBorderCases[] = {
    {"TwoPixelsSolid", Graphics(kBlack, 2), Graphics(kBlack, 2), kSharedLines, kBlack},
    {"ThreePixelsSolid", Graphics(kBlue, 3), Graphics(kBlue, 3), kSharedLines, kBlue},
    {"OnePixelEveryLineDrawn", Graphics(kBlack, 1), Graphics(kBlack, 1), 0, kBlack},
    {"DashedEveryLineDrawn", Graphics(kBlack, 2, 6), Graphics(kBlack, 2, 6), 0, kBlack},
    {"ColourChangesBetween", Graphics(kBlack, 2), Graphics(kRed, 2), 0, kRed},
    {"WidthChangesBetween", Graphics(kBlack, 3), Graphics(kBlack, 2), 0, kBlack},
    {"SecondFilledEveryLineDrawn", Graphics(kBlack, 2), Graphics(kBlack, 2, 1, 4), 0, kBlack},
};

INSTANTIATE_TEST_SUITE_P(Pens, SharedBorders, ::testing::ValuesIn(kBorderCases),
                         [](const ::testing::TestParamInfo<BorderCase>& info) { return info.param.what; });

}  // namespace

namespace {

// A border of short lines (each within the reach of the painted lines)
// with one long line at its foot: the short ones are painted again, which
// costs less than remembering them, and only the long one, which goes to
// the device, is left out. The pixels are those of every line drawn.
const std::vector<PixelVertex> kShortLeft = {{60, 40, true},   {150, 40, false}, {158, 48, false}, {150, 57, false},
                                             {161, 66, false}, {152, 75, false}, {152, 140, false}, {60, 140, false},
                                             {60, 40, false}};
const std::vector<PixelVertex> kShortRight = {{150, 40, true},  {250, 40, false},  {250, 140, false}, {152, 140, false},
                                              {152, 75, false}, {161, 66, false},  {150, 57, false},  {158, 48, false},
                                              {150, 40, false}};

class ShortSharedBorders : public SharedBorders {};

TEST_F(ShortSharedBorders, ArePaintedAgainAndOnlyTheDevicesLinesLeftOut) {
  AddLine("Borders", kObjectPolygon, kShortLeft, Graphics(kBlack, 2));
  AddLine("Borders", kObjectPolygon, kShortRight, Graphics(kBlack, 2));
  i64 leftOut = 0, allDrawn = 0;
  std::vector<COLORREF> skipped = DrawBoth(1, &leftOut), every = DrawBoth(0, &allDrawn);
  EXPECT_EQ(allDrawn, 0);
  EXPECT_EQ(leftOut, 1) << "the one long line of the border";
  ASSERT_EQ(skipped.size(), every.size());
  int differ = 0, black = 0;
  for (size_t i = 0; i < skipped.size(); ++i) {
    differ += skipped[i] != every[i];
    black += (skipped[i] & 0xFFFFFF) == 0;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(black, 600) << "both outlines are drawn";
}

}  // namespace
