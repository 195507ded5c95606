// Polylines that leave the view for a run of vertices and come back: the
// run draws nothing, and the segment that comes back is drawn from the
// image edge, never from where the line left.
#include <gtest/gtest.h>

#include "drawing_fixture.h"

namespace {

class OffscreenRuns : public DrawingTest {};

TEST_F(OffscreenRuns, ALineComingBackIntoTheViewStartsAtTheEdge) {
  MakeMap({{"Lines"}});
  AddLine("Lines", kObjectPolyline,
          {{50, 100, true},
           {-300, 100, false},
           {-300, -400, false},
           {-900, 600, false},
           {-300, 200, false},
           {150, 200, false}},
          Graphics(kRed, 1, 1));
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_TRUE(IsColour(canvas.At(25, 100), kRed)) << "the way out";
  EXPECT_TRUE(IsColour(canvas.At(2, 200), kRed)) << "the way back from the left edge";
  EXPECT_TRUE(IsColour(canvas.At(100, 200), kRed));
  EXPECT_TRUE(canvas.IsWhite(200, 200)) << "the line ends at its last vertex";
  EXPECT_EQ(CountColour(canvas, kRed, 0, 110, kCanvasW, 190), 0) << "no line joins where it left and came back";
  EXPECT_EQ(CountColour(canvas, kRed, 60, 0, kCanvasW, 190), 0);
}

}  // namespace
