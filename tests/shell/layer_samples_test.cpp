// The layer graphics samples the rows, the graphics box and the legend
// draw, probed in a DIB.
#include <gtest/gtest.h>

#include "render/boxes/legend.h"
#include "store/records/object_types.h"
#include "support/drawing_canvas.h"

namespace {

ObjectGraphics Graphics(i16 lineStyle, i16 fill) {
  ObjectGraphics g = {};
  g.v[kGraphicsSymbol] = 34;
  g.v[kGraphicsColor] = 1;
  g.v[kGraphicsSize] = 1;
  g.v[kGraphicsLineStyle] = lineStyle;
  g.v[kGraphicsFill] = fill;
  return g;
}

TEST(LayerSamples, WhiteOutlineWithoutFillStillShowsTheArea) {
  DrawingCanvas canvas(40, 30);
  ObjectGraphics g = Graphics(2, 2);  // "white" line style, no fill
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

}  // namespace
