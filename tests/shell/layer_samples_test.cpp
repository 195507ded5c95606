// The layer graphics samples the rows, the graphics box and the legend
// draw, probed in a DIB.
#include <gtest/gtest.h>

#include <string>

#include "render/boxes/legend.h"
#include "store/records/object_types.h"
#include "support/drawing_canvas.h"

namespace {

ObjectGraphics Graphics(i16 penType, i16 fill) {
  ObjectGraphics g = {};
  g.v[kGraphicsSymbol] = 34;
  g.v[kGraphicsColor] = 1;
  g.v[kGraphicsSize] = 1;
  g.v[kGraphicsLineStyle] = penType;
  g.v[kGraphicsFill] = fill;
  return g;
}

TEST(LayerSamples, WhiteOutlineWithoutFillStillShowsTheArea) {
  DrawingCanvas canvas(40, 30);
  ObjectGraphics g = Graphics(2, 2);  // no pen ("white"), no fill
  DrawSamplePolygon(Rect{5, 5, 25, 35}, &g, 0);
  EXPECT_GT(canvas.CountDrawn(), 10) << "drawn as a dotted outline";
}

TEST(LayerSamples, RailroadHasTiesEveryFivePixels) {
  DrawingCanvas canvas(40, 30);
  ObjectGraphics g = Graphics(10, 2);
  Rect r = {5, 5, 25, 35};  // middle at y 15
  DrawSamplePolyline(r, &g, 0);
  EXPECT_FALSE(canvas.IsWhite(20, 15)) << "the line through the middle";
  for (int x = 5; x < 35; x += 5) {
    EXPECT_FALSE(canvas.IsWhite(x, 13)) << x;
    EXPECT_TRUE(canvas.IsWhite(x + 2, 13)) << x + 2;
  }
}

// The line sample draws the pen the layer holds (value 3 is a pen type, as
// the map reads it): a plain pen leaves no column of its zigzag empty, the
// dotted and dashed ones (and no pen, shown as dots) do; the graphics box
// asks for the pen's width, the rows and the legend for 1 pixel.
TEST(LayerSamples, LineSampleDrawsThePenTheLayerHolds) {
  const struct {
    i16 penType, width;
    i32 widthFlag;
    bool broken;
    int thickest;  // most pixels of one column, at least
  } cases[] = {
      {1, 1, 0, false, 1}, {1, 3, 0, false, 1}, {1, 3, 1, false, 3}, {2, 1, 0, true, 1}, {3, 1, 0, true, 1},
      {4, 1, 0, true, 1},  {5, 1, 0, true, 1},  {7, 1, 0, true, 1},  {3, 2, 1, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.penType) + "/" + std::to_string(c.width) + "/" + std::to_string(c.widthFlag));
    DrawingCanvas canvas(80, 50);
    ObjectGraphics g = Graphics(c.penType, 2);
    g.v[kGraphicsSymbol] = 33;
    g.v[kGraphicsSize] = c.width;
    // 60 wide and 30 high: each stroke of the zigzag moves 20 across and 10 up or down.
    DrawSamplePolyline(Rect{10, 10, 40, 70}, &g, c.widthFlag);
    int empty = 0, thinnest = 99, thickest = 0;
    for (int x = 12; x < 68; ++x) {
      int n = 0;
      for (int y = 0; y < 50; ++y) n += !canvas.IsWhite(x, y);
      empty += n == 0;
      if (n) thinnest = n < thinnest ? n : thinnest;
      thickest = n > thickest ? n : thickest;
    }
    EXPECT_EQ(empty > 0, c.broken) << canvas.Rows(10, 10, 70, 40);
    if (!c.broken) EXPECT_GE(thinnest, c.thickest) << canvas.Rows(10, 10, 70, 40);
    if (!c.widthFlag) EXPECT_LE(thickest, 2) << "1 pixel wide" << canvas.Rows(10, 10, 70, 40);
  }
}

}  // namespace
