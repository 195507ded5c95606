/*
 * Checks how the map scale follows from the view's height in world units and the map rectangle's
 * height in pixels. A fixed scale overrides that result, and SetMapScale both fixes a scale and
 * resizes the view about the focus point. The tests set rectangle, view and focus first, then read
 * the scale back.
 */
#include <gtest/gtest.h>

#include "geometry/proximity.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "view_fixture.h"

Rect ViewTestState::mapRect;
int ViewTestState::invalFlags;
int ViewTestState::autoSelects;
int ViewTestState::layouts;
int16_t ViewTestState::legendChanges;

namespace {

TEST_F(ViewTest, WorldUnitsPerPixelAtNinetySixDots) {
  EXPECT_NEAR(WorldUnitsPerPixel(), 1e6 / (69.0 * 96 * 63360), 1e-15);
}

TEST_F(ViewTest, ScaleFollowsViewHeightAndMapHeight) {
  struct Case {
    int32_t viewHeight;
    int16_t mapHeight;
    int32_t scale;
  } cases[] = {
      {1000000, 500, 839393},       // one degree in 500 pixels
      {180000000, 600, 125908992},  // the whole world's height in 600
      {10000, 700, 5996},
  };
  for (const Case& c : cases) {
    SetMapRect(20, 40, (int16_t)(20 + c.mapHeight), 840);
    SetCurrentView({100000000, 50000000, 101000000, 50000000 + c.viewHeight});
    EXPECT_EQ(GetMapScale(), c.scale) << c.viewHeight << " in " << c.mapHeight;
  }
}

TEST_F(ViewTest, EmptyViewAndFixedScale) {
  SetCurrentView(EmptyWRect);
  EXPECT_EQ(GetMapScale(), 1000000);
  SetFixedScale(24000);
  EXPECT_EQ(GetMapScale(), 24000) << "a fixed scale wins even over an empty view";
}

TEST_F(ViewTest, PrintScalesTruncate) {
  WRect r = {0, 0, 1000, 1000000};
  EXPECT_EQ(ScaleForPixelHeight(500, r), 839393);  // 839393.28
  Rect page = {0, 0, 500, 100};
  EXPECT_EQ(ScaleForRect(r, page), 839393);
  WRect r2 = {0, 0, 1000, 1999999};  // 1678785.2...
  // This comes to about 839392.86, so rounding instead of truncating would give 839393.
  EXPECT_EQ(ScaleForPixelHeight(1000, r2), 839392);
}

TEST_F(ViewTest, PixelsToWorldUnitsAtTheCurrentScale) {
  SetFixedScale(839393);
  EXPECT_EQ(PixelsToWorldUnits(500), 999999);  // 0.00238267 x 839393 x 500 = 999999.7
  // About -1999.999 is cut toward zero; rounding down would give -2000.
  EXPECT_EQ(PixelsToWorldUnits(-1), -1999);
}

TEST_F(ViewTest, MapRectangleWithoutHeightNeverDividesByZero) {
  SetMapRect(20, 40, 20, 840);
  SetCurrentView({100000000, 50000000, 101000000, 51000000});
  // A view with height over no pixels gives the largest scale, while no height over no pixels
  // gives 0.
  EXPECT_EQ(GetMapScale(), INT32_MAX);
  SetCurrentView({100000000, 50000000, 101000000, 50000000});
  EXPECT_EQ(GetMapScale(), 0);
}

TEST_F(ViewTest, SetMapScaleHoldsTheLimits) {
  SetCurrentView({100000000, 50000000, 101000000, 51000000});
  SetFocusPoint({100500000, 50500000});
  struct Case {
    int32_t asked, set;
  } cases[] = {{100, 500}, {500, 500}, {300000000, 262143999}, {262143999, 262143999}, {24000, 24000}};
  // Each case starts from the view the one before left.
  for (const Case& c : cases) {
    EXPECT_EQ(SetMapScale(c.asked), c.set) << c.asked;
    EXPECT_EQ(GetMapScale(), c.set) << c.asked;
    EXPECT_TRUE(WPtInWRect(FocusPoint.x, FocusPoint.y, CurrentView));
  }
}

TEST_F(ViewTest, SetMapScaleScalesAboutTheFocusPoint) {
  SetCurrentView({100000000, 50000000, 102000000, 51000000});
  SetFocusPoint({100500000, 50250000});
  int32_t before = GetMapScale();
  SetMapScale(before / 2);
  EXPECT_NEAR(CurrentView.yMax - CurrentView.yMin, 500000, 2);
  // The view's middle moves from 50500000 to the focus point's y.
  EXPECT_NEAR((CurrentView.yMin + CurrentView.yMax) / 2, 50250000, 1);
  EXPECT_EQ(FixedScale, before / 2);
  // Passing the unchanged view still counts as a view change.
  SetViewWRect(CurrentView, 0, 0, 0);
  EXPECT_EQ(FixedScale, kNoFixedScale) << "every view change clears the fixed scale";
}

}  // namespace
