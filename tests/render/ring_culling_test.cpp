// Pieces of polylines and polygon outlines that lie apart from a zoomed
// view, and runs of vertices apart from it inside a piece that reaches it,
// are passed over: the drawing must be the same, pixel for pixel, as the
// one that walks every vertex.
#include <gtest/gtest.h>

#include <vector>

#include "drawing_fixture.h"
#include "render/object_draw.h"

namespace {

// A square ring of canvas pixels, starting a new piece.
std::vector<PixelVertex> Square(int left, int top, int right, int bottom) {
  return {{left, top, true}, {right, top, false}, {right, bottom, false}, {left, bottom, false}, {left, top, false}};
}

std::vector<PixelVertex> Join(std::initializer_list<std::vector<PixelVertex>> pieces) {
  std::vector<PixelVertex> all;
  for (const auto& p : pieces) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Same-image comparison of a drawing with culling on and off.
class CullingComparison : public DrawingTest {
 protected:
  void TearDown() override {
    SetPieceCulling(1);
    DrawingTest::TearDown();
  }
  // The whole canvas as drawn with culling on or off.
  std::vector<COLORREF> DrawView(i32 culling, DrawFlags flags) {
    SetPieceCulling(culling);
    DrawingCanvas canvas(kCanvasW, kCanvasH);
    EXPECT_EQ(Draw(canvas, flags), kMapDrawn);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kCanvasH; ++y)
      for (int x = 0; x < kCanvasW; ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
  }
  // On screen, as vector output and in print mode.
  void ExpectSameWithAndWithoutCulling() {
    const struct {
      const char* what;
      DrawFlags flags;
    } cases[] = {{"screen", Flags()},
                 {"vector output (rings filled one by one)", Flags({kDrawVector})},
                 {"print mode", Flags({kDrawVector, kDrawNotHatched})}};
    for (const auto& c : cases) {
      std::vector<COLORREF> culled = DrawView(1, c.flags), walked = DrawView(0, c.flags);
      ASSERT_EQ(culled.size(), walked.size());
      int differ = 0;
      for (size_t i = 0; i < culled.size(); ++i) differ += culled[i] != walked[i];
      EXPECT_EQ(differ, 0) << c.what;
    }
  }
};

class PieceCullingTest : public CullingComparison {
 protected:
  void SetUp() override {
    CullingComparison::SetUp();
    MakeMap({{"Lines", 1, 0, 3}, {"Areas"}});
    // Rings far to the left and right, one enclosing the whole zoomed view,
    // a hole inside it and one crossing the view's lower right corner.
    AddLine("Areas", kObjectPolygon,
            Join({Square(-300, -200, -200, -100), Square(50, 40, 350, 260), Square(150, 120, 180, 150),
                  Square(280, 200, 330, 240), Square(500, 100, 550, 150)}),
            Graphics(kRed, 1, 1, 1));
    // Every ring apart from the view although the object's bounds hold it.
    AddLine("Areas", kObjectPolygon, Join({Square(0, 0, 60, 60), Square(340, 240, 399, 299)}),
            Graphics(kBlue, 2, 1, 1));
    // A dashed polyline in pieces: far away, crossing the view, inside it.
    AddLine("Lines", kObjectPolyline,
            {{-100, 10, true},
             {-50, 20, false},
             {-20, 30, false},
             {90, 100, true},
             {320, 180, false},
             {200, 90, true},
             {260, 110, false},
             {250, 190, false}},
            Graphics(kBlack, 1, 3), "Long Road");
    // A railroad whose first piece lies above the view.
    AddLine("Lines", kObjectPolyline, {{100, 10, true}, {300, 20, false}, {120, 200, true}, {280, 210, false}},
            Graphics(kBlue, 1, 10));
    FlushBufferedFiles();
    // Twice the scale, about the canvas centre.
    SetCurrentView(PixelWRect(100, 75, 300, 225));
  }
};

TEST_F(PieceCullingTest, ZoomedViewDrawsTheSameWithAndWithoutCulling) { ExpectSameWithAndWithoutCulling(); }

TEST_F(PieceCullingTest, ARingThatEnclosesTheViewStillFillsIt) {
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  // The view's centre lies in the enclosing ring only; the hole at canvas
  // pixels (100..160, 90..150) stays white.
  EXPECT_TRUE(IsColour(canvas.At(200, 150), kRed));
  EXPECT_TRUE(IsColour(canvas.At(10, 290), kRed));
  EXPECT_TRUE(canvas.IsWhite(130, 120));
  // The object whose rings all lie apart from the view draws nothing.
  EXPECT_EQ(CountColour(canvas, kBlue, 0, 0, kCanvasW, 20), 0);
}

// Long excursions of one piece away from the view and back. Far beyond the
// image edge screen points are clamped, so many vertices of different world
// positions share one screen point and the walk keeps the first of them as
// the point the line comes back from: passing over a run must leave that
// same point, or the line comes back into the view at another angle.
class RunCullingTest : public CullingComparison {
 protected:
  // Vertices from (h0, v0) in steps of (dh, dv) canvas pixels.
  static std::vector<PixelVertex> Run(int n, int h0, int v0, int dh, int dv) {
    std::vector<PixelVertex> run;
    for (int i = 0; i < n; ++i) run.push_back({h0 + dh * i, v0 + dv * i, false});
    return run;
  }
  void SetUp() override {
    CullingComparison::SetUp();
    MakeMap({{"Lines", 1, 0, 3}, {"Areas"}});
    std::vector<PixelVertex> excursion = Join({
        {{150, 150, true}},
        Run(45, -400, 100, -40, 3),          // off the left edge, each on a screen point of its own
        Run(9, -2300, 240, 0, 0),            // one point repeated
        Run(70, -20000, -60000, -500, 500),  // clamped to one screen corner, far apart in the world
        {{250, 200, false}},                 // back into the view from the corner
        Run(50, 3000, 180, 20, 1),           // off the right edge
        Run(40, 40000, 30000, 300, -200),    // clamped to the other corner
        {{210, 120, false}},
        // A piece that starts at a clamped corner and comes into the view.
        {{-30000, 20000, true}},
        Run(66, -30000, 20000, -100, 250),
        {{180, 190, false}},
    });
    AddLine("Lines", kObjectPolyline, excursion, Graphics(kRed, 1, 1), "Long Excursion");
    std::vector<PixelVertex> below = excursion;
    for (PixelVertex& v : below) v.v += 12;
    AddLine("Lines", kObjectPolyline, below, Graphics(kBlue, 1, 10));
    // The same as the outline of a filled area.
    AddLine("Areas", kObjectPolygon, excursion, Graphics(kBlack, 1, 1, 1), "Far Reach");
    FlushBufferedFiles();
    SetCurrentView(PixelWRect(100, 75, 300, 225));
  }
};

TEST_F(RunCullingTest, ExcursionsFarFromTheViewDrawTheSameWithAndWithoutCulling) { ExpectSameWithAndWithoutCulling(); }

TEST_F(RunCullingTest, ALineComesBackFromTheFirstClampedVertex) {
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  // From canvas pixel (250, 200), image (300, 250), towards the first
  // clamped vertex (-20000, -60000): the line meets the image top near 216.
  EXPECT_GT(CountColour(canvas, kRed, 252, 120, 264, 130), 0);
  EXPECT_GT(CountColour(canvas, kRed, 210, 0, 222, 6), 0);
}

}  // namespace
