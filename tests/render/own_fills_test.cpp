// The bundled United States map's nation fill is painted by the program
// into the canvas: every view, from the whole country to a stretch of open
// sea where only the nation's ring reaches the view, and zoomed out past
// the counties' scales, must draw the same pixels as when the device fills
// every ring, on a white and on a grey background.
#include <gtest/gtest.h>

#include <vector>

#include "drawing_fixture.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/ring_fill.h"

namespace {

class SampleMapOwnFills : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    if (!HaveBuiltSample()) GTEST_SKIP() << "the build has not written the sample map";
    CopyBuiltSample();
    ASSERT_EQ(MapCount, 1);
  }
  void TearDown() override {
    SetOwnRingFills(1);
    EditSettings().backgroundColour = kBackgroundWhite;
    DrawingTest::TearDown();
  }
  // The canvas's pixels, and how many are the nation's light grey.
  std::vector<COLORREF> DrawView(i32 own, int* grey) {
    SetOwnRingFills(own);
    DrawingCanvas canvas(kCanvasW, kCanvasH);
    EXPECT_EQ(Draw(canvas), kMapDrawn);
    *grey = 0;
    for (int y = 0; y < kCanvasH; ++y)
      for (int x = 0; x < kCanvasW; ++x) *grey += canvas.At(x, y) == RGB(192, 192, 192);
    return RawPixels(canvas);
  }
};

TEST_F(SampleMapOwnFills, EveryViewDrawsTheDevicesFills) {
  const struct {
    const char* what;
    double lon, lat, degrees;
  } views[] = {{"the whole country", -96.0, 37.5, 24.0},
               {"six times Colorado, the coast cut by the view", -105.5, 39.0, 24.0},
               {"four times Colorado", -105.5, 39.0, 16.0},
               {"Colorado", -105.5, 39.0, 4.0},
               {"the Gulf of Mexico, the nation's ring only at the view's edge", -91.5, 28.5, 3.0},
               {"the coast of Maine, islands on the view's edges", -68.5, 44.2, 1.0}};
  for (i16 background : {(i16)kBackgroundWhite, (i16)3}) {
    EditSettings().backgroundColour = background;
    for (const auto& v : views) {
      ViewAround(v.lon, v.lat, v.degrees);
      int greyDevice = 0, greyOwn = 0;
      std::vector<COLORREF> device = DrawView(0, &greyDevice);
      i64 before = RingFillsPainted();
      std::vector<COLORREF> own = DrawView(1, &greyOwn);
      EXPECT_GT(RingFillsPainted(), before) << v.what << ": the program painted the nation's fill";
      ASSERT_EQ(own.size(), device.size());
      int differ = 0;
      for (size_t i = 0; i < own.size(); ++i) differ += own[i] != device[i];
      EXPECT_EQ(differ, 0) << v.what << " on background " << background;
      if (background == kBackgroundWhite) {
        EXPECT_GT(greyOwn, 1000) << v.what << ": the nation filled";
      }
    }
  }
}

}  // namespace
