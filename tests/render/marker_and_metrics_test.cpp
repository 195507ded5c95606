/*
 * Checks the bars that mark a rect, the measuring of symbols and text, and the marking of a
 * changed world area. The drawing and measuring calls are handed no canvas, so their tests make a
 * DrawingCanvas first; the marker tests then read its pixels back. The invalidation test instead
 * installs hooks that count calls and supply a stop position.
 */
#include <gtest/gtest.h>

#include "render/invalidation.h"
#include "render/rect_marker.h"
#include "render/text_metrics.h"
#include "toolbox/drawing/draw_text.h"
#include "support/drawing_canvas.h"
#include "toolbox/drawing/port_fonts.h"
#include "view_fixture.h"

namespace {

// The order is top, left, bottom, right, while the canvas is probed with x before y: R(10, 10, 40,
// 50) is 40 wide and 30 high.
Rect R(int16_t top, int16_t left, int16_t bottom, int16_t right) {
  Rect r;
  r.top = top;
  r.left = left;
  r.bottom = bottom;
  r.right = right;
  return r;
}

// Pattern base -12 makes the horizontal bars solid (pattern 1).
const int32_t kSolidHorizontal = -12;

TEST(RectMarker, FrameBarsAroundALargeRect) {
  DrawingCanvas canvas(60, 60);
  ASSERT_TRUE(canvas.ok());
  DrawRectMarker(R(10, 10, 40, 50), kSolidHorizontal, R(0, 0, 60, 60), 1, 2);
  // Top bar from top - 1 to top + 2, bottom bar likewise, left to right.
  EXPECT_FALSE(canvas.IsWhite(30, 9));
  // The end row is exclusive: with top at 10 the bar fills rows 9 to 11, so 8 and 12 must be
  // white.
  EXPECT_FALSE(canvas.IsWhite(30, 11));
  EXPECT_TRUE(canvas.IsWhite(30, 12));
  EXPECT_TRUE(canvas.IsWhite(30, 8));
  EXPECT_FALSE(canvas.IsWhite(30, 39));
  EXPECT_TRUE(canvas.IsWhite(30, 25)) << "the inside stays empty";
  EXPECT_TRUE(canvas.IsWhite(55, 11)) << "bars end at the rect's right edge";
}

TEST(RectMarker, BarsAreCutToTheClip) {
  DrawingCanvas canvas(60, 60);
  DrawRectMarker(R(10, 10, 40, 50), kSolidHorizontal, R(0, 0, 30, 60), 1, 2);
  EXPECT_FALSE(canvas.IsWhite(30, 10));
  // The bottom bar would start at row 39, past the clip's end at 30, so it vanishes entirely.
  EXPECT_EQ(canvas.Rows(0, 30, 60, 60).find('#'), std::string::npos) << "nothing below the clip";
}

TEST(RectMarker, TinyRectGetsACrossThroughTheClip) {
  DrawingCanvas canvas(60, 60);
  DrawRectMarker(R(20, 20, 22, 23), kSolidHorizontal, R(5, 5, 55, 55), 1, 1);
  EXPECT_FALSE(canvas.IsWhite(5, 21)) << "the horizontal bar spans the whole clip width";
  EXPECT_FALSE(canvas.IsWhite(54, 21));
  EXPECT_TRUE(canvas.IsWhite(3, 21));
  EXPECT_TRUE(canvas.IsWhite(40, 40));
  DrawingCanvas outside(60, 60);
  // The centre, near (21, 21), lies above and left of a clip starting at 30. The cross is then
  // left out, not cut.
  DrawRectMarker(R(20, 20, 22, 23), kSolidHorizontal, R(30, 30, 55, 55), 1, 1);
  EXPECT_EQ(outside.CountDrawn(), 0) << "no cross when the centre is outside the clip";
}

TEST(TextMetrics, SymbolMetricsOnScreen) {
  DrawingCanvas canvas(40, 40);
  // The 77 is a sentinel that shows whether widMax gets written.
  FontInfo info = {0, 0, 77, 0};
  SetSymbolFontMetrics(&info, nullptr);
  EXPECT_EQ(info.ascent, 12);
  EXPECT_EQ(info.descent, 4);
  EXPECT_EQ(info.leading, 8);
  EXPECT_EQ(info.widMax, 77) << "left as it was";
  PointSymbol symbol;
  symbol.symbol = 'A';
  symbol.size = 10;
  symbol.useSize = 1;
  Point at;
  at.h = 100;
  at.v = 200;
  // With useSize set, the box is a 16 by 16 square centred on the point. Without it, the height is
  // 24 and the width follows the character.
  Rect r = SymbolRectAtPoint(symbol, at, &info);
  EXPECT_EQ(r.left, 92);
  EXPECT_EQ(r.right, 108);
  EXPECT_EQ(r.top, 192);
  EXPECT_EQ(r.bottom, 208);
  symbol.useSize = 0;
  r = SymbolRectAtPoint(symbol, at, &info);
  EXPECT_EQ(r.top, 200 - 12);
  EXPECT_EQ(r.bottom, 200 + 12);
  EXPECT_EQ(r.right - 100, QDCharWidth('A') / 2);
}

TEST(TextMetrics, WidestOfSeveralLines) {
  DrawingCanvas canvas(40, 40);
  QDTextFont(4);
  QDTextSize(12);
  int16_t lines = 0;
  int32_t w = MeasureTextLines("ab\rlonger line\rc", &lines);
  EXPECT_EQ(lines, 3);
  int32_t expected = 0;
  // Summing the widths in the same font and size avoids a fixed pixel count, which would depend on
  // the fonts installed.
  for (const char* p = "longer line"; *p; ++p) expected += QDCharWidth(*p);
  EXPECT_EQ(w, expected);
  EXPECT_EQ(MeasureTextLines("", &lines), 0);
  // Carriage returns separate lines, so empty text still counts as one line.
  EXPECT_EQ(lines, 1);
  FontInfo info = {};
  GetFontMetrics(&info);
  EXPECT_GT(info.ascent, 0);
  EXPECT_GT(info.widMax, 0);
}

// The hooks are plain function pointers, so their state has to be global, and the test resets it
// before use.
int gStale = 0;
void Stale() { ++gStale; }
int32_t gStop = -1;
int32_t Stop() { return gStop; }

TEST_F(ViewTest, InvalidatingAWorldRectMarksTheImageStale) {
  ViewShellHooks hooks = {};
  hooks.getMapRect = &MapRect;
  hooks.invalMapAndBoxes = &Inval;
  hooks.invalidateMapImage = &Stale;
  hooks.drawStopPosition = &Stop;
  InstallViewShellHooks(&hooks);
  gStale = 0;
  gStop = -1;
  SetCurrentView(WorldWRect);
  InvalidateWorldRect({100000000, 50000000, 101000000, 51000000}, 15);
  EXPECT_EQ(gStale, 1);
  EXPECT_EQ(ViewTestState::invalFlags, -1) << "no incomplete drawing: only the area";
  gStop = 1234;
  InvalidateWorldRect({100000000, 50000000, 101000000, 51000000}, 15);
  EXPECT_EQ(ViewTestState::invalFlags, 30) << "an incomplete drawing is redrawn whole, boxes spared";
  // The image is marked stale once per call, whether or not a drawing was stopped.
  EXPECT_EQ(gStale, 2);
}

}  // namespace
