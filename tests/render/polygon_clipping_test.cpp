// A filled polygon far larger than the view, with holes and islands across
// its edges, is clipped before it is drawn: the view must hold the pixels a
// drawing of the whole polygon (nothing clipped) puts there, fill, holes and
// wide outline alike, up to the canvas's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "drawing_fixture.h"
#include "render/object_draw.h"

namespace {

// A ring of n points about (h, v) whose radius swings between r - swing and
// r + swing k times round, so that it goes in and out of the view at slants.
std::vector<PixelVertex> Ring(double h, double v, double r, double swing, int k, int n) {
  std::vector<PixelVertex> ring;
  for (int i = 0; i <= n; ++i) {
    double a = 2 * 3.14159265358979 * (i % n) / n;
    double radius = r + swing * std::sin(k * a);
    ring.push_back({(int)std::lround(h + radius * std::cos(a)), (int)std::lround(v + radius * 0.8 * std::sin(a)), i == 0});
  }
  return ring;
}

// The outer ring reaches 140 to 380 pixels beyond the canvas; a hole of 140
// points across the top edge and one of 40 across the left one; islands of
// a few pixels across the right and bottom edges (within the clip margin); a
// ring wholly inside and one wholly outside.
std::vector<PixelVertex> LargePolygon() {
  std::vector<PixelVertex> all;
  for (const auto& r : {Ring(200, 150, 330, 40, 7, 150), Ring(300, 0, 80, 10, 5, 140), Ring(10, 150, 60, 8, 3, 40),
                        Ring(402, 200, 8, 2, 2, 16), Ring(150, 303, 6, 1, 3, 12), Ring(200, 150, 30, 5, 4, 24),
                        Ring(-200, -150, 20, 3, 3, 20)})
    all.insert(all.end(), r.begin(), r.end());
  return all;
}

struct ClipCase {
  const char* what;
  ObjectGraphics g;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.what; }

// The canvas beside a reference whose view holds the canvas's view at the
// same scale, kOffH and kOffV pixels in: whole multiples of the fill
// patterns' 8 pixels, so that the patterns line up too.
const int kOffH = 400, kOffV = 304;
const int kBigW = kCanvasW + 2 * kOffH, kBigH = kCanvasH + 2 * kOffV;

class PolygonClipping : public DrawingTest, public ::testing::WithParamInterface<ClipCase> {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    MakeMap({{"Land"}});
  }
  void TearDown() override {
    QDSetRect(&DrawingTestState::mapRect, 0, 0, kCanvasW, kCanvasH);
    DrawingTest::TearDown();
  }
};

TEST_P(PolygonClipping, TheViewHoldsThePixelsOfTheWholePolygon) {
  AddLine("Land", kObjectPolygon, LargePolygon(), GetParam().g);
  DrawingCanvas clipped(kCanvasW, kCanvasH);
  ASSERT_EQ(Draw(clipped), kMapDrawn);

  QDSetRect(&DrawingTestState::mapRect, 0, 0, kBigW, kBigH);
  SetCurrentView(WRect{kX0 - kOffH * kUnitsPerPixel, kY0 - kOffV * kUnitsPerPixel,
                       kX0 + (kCanvasW + kOffH) * kUnitsPerPixel, kY0 + (kCanvasH + kOffV) * kUnitsPerPixel});
  DrawingCanvas whole(kBigW, kBigH);
  ASSERT_EQ(Draw(whole), kMapDrawn);

  int differ = 0, drawn = 0, white = 0;
  for (int y = 0; y < kCanvasH; ++y) {
    for (int x = 0; x < kCanvasW; ++x) {
      COLORREF c = clipped.At(x, y);
      if (c != whole.At(x + kOffH, y + kOffV) && differ++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs from the whole polygon's";
      drawn += !clipped.IsWhite(x, y);
      white += clipped.IsWhite(x, y);
    }
  }
  EXPECT_EQ(differ, 0);
  // Neither picture is blank or full: the holes and the outside show.
  EXPECT_GT(drawn, 2000);
  EXPECT_GT(white, 2000);
}

const ClipCase kClipCases[] = {
    {"SolidFillThreePixelOutline", Graphics(kBlue, 3, 1, 1)},
    {"PatternFillTwoPixelOutline", Graphics(kBlack, 2, 1, 4)},
    {"SolidFillOnePixelOutline", Graphics(kRed, 1, 1, 1)},
    {"OutlineOnlyFourPixels", Graphics(kBlue, 4, 1, 2)},
};

INSTANTIATE_TEST_SUITE_P(Fills, PolygonClipping, ::testing::ValuesIn(kClipCases),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return info.param.what; });

}  // namespace

namespace {

// A ring across the view's edge that lies within the clip margin (20
// pixels) would come back from the clipping as itself, so it goes to the
// device whole; one that reaches beyond the margin is clipped.
struct EdgeRingCase {
  const char* what;
  int h, v, radius;
  i64 clipped;
};

const EdgeRingCase kEdgeRings[] = {
    {"IslandAcrossTheRightEdge", 402, 150, 8, 0},
    {"IslandAcrossTheTopLeftCorner", 5, 5, 12, 0},
    {"RingBeyondTheMargin", 402, 150, 40, 1},
    {"RingWhollyInside", 200, 150, 40, 0},
    {"RingHoldingTheWholeView", 200, 150, 400, 1},
};


void PrintTo(const EdgeRingCase& c, std::ostream* os) { *os << c.what; }

class EdgeRings : public DrawingTest, public ::testing::WithParamInterface<EdgeRingCase> {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    MakeMap({{"Land"}});
  }
};

TEST_P(EdgeRings, OnlyRingsReachingBeyondTheMarginAreClipped) {
  const EdgeRingCase& c = GetParam();
  AddLine("Land", kObjectPolygon, Ring(c.h, c.v, c.radius, 2, 3, 24), Graphics(kBlue, 2, 1, 1));
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  i64 before = PolygonRingsClipped();
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_EQ(PolygonRingsClipped() - before, c.clipped);
  EXPECT_TRUE(IsColour(canvas.At(c.h < kCanvasW ? c.h : kCanvasW - 1, c.v), kBlue)) << "the ring is filled";
}

INSTANTIATE_TEST_SUITE_P(Rings, EdgeRings, ::testing::ValuesIn(kEdgeRings),
                         [](const ::testing::TestParamInfo<EdgeRingCase>& info) { return info.param.what; });

class Slivers : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    MakeMap({{"Land"}});
  }
};

// A thin sliver whose bounds overlap the view but whose segments stay a
// margin away from it, round the top right corner: nothing of it is
// clipped or drawn.
TEST_F(Slivers, ASliverApartFromTheViewIsNeitherClippedNorDrawn) {
  AddLine("Land", kObjectPolygon, {{300, -60, true}, {480, -60, false}, {480, 200, false}, {470, -50, false}, {300, -60, false}},
          Graphics(kBlue, 2, 1, 1));
  DrawingCanvas canvas(kCanvasW, kCanvasH);
  i64 before = PolygonRingsClipped();
  ASSERT_EQ(Draw(canvas), kMapDrawn);
  EXPECT_EQ(PolygonRingsClipped() - before, 0);
  EXPECT_EQ(CountDrawnIn(canvas, 0, 0, kCanvasW, kCanvasH), 0);
}

}  // namespace
