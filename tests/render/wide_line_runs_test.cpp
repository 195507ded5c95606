// The wide outlines of the bundled United States map (the states' lines are
// two pixels wide) go to the device a few points at a time: every view,
// from the middle of the country to a corner where the borders cross the
// canvas in a few long segments, must draw the same pixels as when each run of the
// line goes whole, on a white and on a grey background (mask and merge
// modes of the pen).
#include <gtest/gtest.h>

#include <vector>

#include "drawing_fixture.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/dib.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/stroke_memory.h"
#include "toolbox/drawing/wide_line_stencils.h"

namespace {

class SampleMapWideRuns : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    if (!HaveBuiltSample()) GTEST_SKIP() << "the build has not written the sample map";
    CopyBuiltSample();
    ASSERT_EQ(MapCount, 1);
  }
  void TearDown() override {
    SetWideRunSplitting(1);
    SetSharedStrokeSkipping(1);
    SetWideLineStencils(1);
    EditSettings().backgroundColour = kBackgroundWhite;
    DrawingTest::TearDown();
  }
  // The canvas's pixels as the bitmap holds them.
  std::vector<COLORREF> DrawView(i32 splitting, int* black) {
    SetWideRunSplitting(splitting);
    DrawingCanvas canvas(kCanvasW, kCanvasH);
    EXPECT_EQ(Draw(canvas), kMapDrawn);
    *black = CountColour(canvas, kBlack);
    return RawPixels(canvas);
  }
};

TEST_F(SampleMapWideRuns, EveryViewDrawsTheSameAsWholeRuns) {
  const struct {
    const char* what;
    double lon, lat, degrees;
  } views[] = {{"the middle of the country", -96.0, 37.5, 24.0},
               {"four times Colorado", -105.5, 39.0, 16.0},
               {"Colorado", -105.5, 39.0, 4.0},
               {"the Four Corners, borders in long segments", -109.05, 37.0, 0.4}};
  const struct {
    const char* what;
    i16 background;
  } backgrounds[] = {{"white (mask mode)", kBackgroundWhite}, {"grey (merge mode)", 3}};
  for (const auto& b : backgrounds) {
    EditSettings().backgroundColour = b.background;
    for (const auto& v : views) {
      ViewAround(v.lon, v.lat, v.degrees);
      int blackSplit = 0, blackWhole = 0;
      std::vector<COLORREF> split = DrawView(1, &blackSplit), whole = DrawView(0, &blackWhole);
      ASSERT_EQ(split.size(), whole.size());
      int differ = 0;
      for (size_t i = 0; i < split.size(); ++i) differ += split[i] != whole[i];
      EXPECT_EQ(differ, 0) << v.what << " on " << b.what;
      if (b.background == kBackgroundWhite) EXPECT_GT(blackSplit, 100) << v.what << ": the states' outlines drawn";
    }
  }
}

// The states' borders are each drawn by the two states they part, the
// second drawing left out, and their short lines are painted from what the
// device paints for each offset: each way, and both, the same pixels as
// when the device draws every line.
TEST_F(SampleMapWideRuns, BordersDrawnOnceAndShortLinesPaintedDrawTheSamePixels) {
  const struct {
    const char* what;
    double lon, lat, degrees;
  } views[] = {{"the middle of the country", -96.0, 37.5, 24.0},
               {"four times Colorado", -105.5, 39.0, 16.0},
               {"the Four Corners, borders in long segments", -109.05, 37.0, 0.4}};
  const struct {
    const char* what;
    i32 sharing, stencils;
  } ways[] = {{"borders drawn once", 1, 0}, {"short lines painted", 0, 1}, {"both", 1, 1}};
  for (i16 background : {(i16)kBackgroundWhite, (i16)3}) {
    EditSettings().backgroundColour = background;
    for (const auto& v : views) {
      ViewAround(v.lon, v.lat, v.degrees);
      int black = 0;
      SetSharedStrokeSkipping(0);
      SetWideLineStencils(0);
      std::vector<COLORREF> device = DrawView(1, &black);
      for (const auto& w : ways) {
        SetSharedStrokeSkipping(w.sharing);
        SetWideLineStencils(w.stencils);
        i64 before = StrokesLeftOut();
        std::vector<COLORREF> drawn = DrawView(1, &black);
        i64 leftOut = StrokesLeftOut() - before;
        ASSERT_EQ(drawn.size(), device.size());
        int differ = 0;
        for (size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != device[i];
        EXPECT_EQ(differ, 0) << w.what << ", " << v.what << " on background " << background;
        if (w.sharing) {
          EXPECT_GT(leftOut, 0) << v.what << ": the borders the states share are drawn once";
        }
      }
    }
  }
}

}  // namespace

namespace {

// The learned pixels are tried against the device's own runs before they
// are used; on this device they must pass, or every map would silently go
// back to the device's slow wide lines. Both row orders of a DIB section.
TEST(WideLineStencils, AreTrustedOnThisDeviceForEveryWidthAndRowOrder) {
  for (bool topDown : {false, true}) {
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = NewDIBSection32(dc, 200, 200, topDown, &bits);
    ASSERT_TRUE(bitmap && bits);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (i32 width = 1; width <= 4; ++width) {
      StencilTarget t;
      EXPECT_TRUE(BeginStencilLines(dc, RGB(10, 20, 30), width, &t)) << "pen " << width << (topDown ? ", top-down" : ", bottom-up");
    }
    SetROP2(dc, R2_XORPEN);
    StencilTarget t;
    EXPECT_FALSE(BeginStencilLines(dc, RGB(10, 20, 30), 2, &t)) << "an XOR pen paints a pixel twice as none";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
}

}  // namespace

namespace {

class ColouredWideLines : public DrawingTest {
 protected:
  void TearDown() override {
    SetWideLineStencils(1);
    DrawingTest::TearDown();
  }
};

// A line whose red and blue differ paints the same pixels, colour by
// colour, through the map's own painter as through the device: lines of
// the colours where red and blue differ most, of every width the painter
// takes (one pixel too, whose lines leave out their last pixel), short
// segments in every direction.
TEST_F(ColouredWideLines, PaintTheDevicesPixelsInTheirOwnColour) {
  MakeMap({{"Lines"}});
  const i16 colours[] = {kRed, kBlue};
  int y = 20;
  for (i16 colour : colours)
    for (i16 width = 1; width <= 4; ++width) {
      AddLine("Lines", kObjectPolyline,
              {{20, y, true}, {26, y + 3}, {31, y + 1}, {35, y + 9}, {30, y + 14}, {24, y + 12}, {40, y + 12}},
              Graphics(colour, width));
      y += 30;
    }
  std::vector<COLORREF> drawn[2];
  for (i32 stencils : {1, 0}) {
    SetWideLineStencils(stencils);
    DrawingCanvas canvas(kCanvasW, kCanvasH);
    ASSERT_TRUE(canvas.ok());
    ASSERT_EQ(Draw(canvas), kMapDrawn);
    for (int v = 0; v < kCanvasH; ++v)
      for (int h = 0; h < kCanvasW; ++h) drawn[stencils].push_back(canvas.At(h, v));
    EXPECT_GT(CountColour(canvas, kRed), 30) << "stencils " << stencils;
    EXPECT_GT(CountColour(canvas, kBlue), 30) << "stencils " << stencils;
  }
  int differ = 0;
  for (size_t i = 0; i < drawn[0].size(); ++i) differ += drawn[0][i] != drawn[1][i];
  EXPECT_EQ(differ, 0) << "pixels painted otherwise than by the device";
}

}  // namespace
