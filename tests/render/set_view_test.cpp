#include <gtest/gtest.h>

#include "geometry/proximity.h"
#include "render/set_view.h"
#include "render/world_screen.h"
#include "view_fixture.h"

namespace {

TEST_F(ViewTest, NarrowAndShortRectsWidenToTheLargestScale) {
  CurrentView = WorldWRect;
  WRect tiny = {180000000, 90000000, 180000010, 90000010};
  SetViewWRect(tiny, 0, 0, 0);
  double wpp = WorldUnitsPerPixel();
  // Widened about the centre to what 1:500 shows.
  EXPECT_NEAR(CurrentView.xMax - CurrentView.xMin, wpp * 800 / CosMidLatitude(tiny) * 500, 2);
  EXPECT_NEAR(CurrentView.yMax - CurrentView.yMin, wpp * 500 * 500, 2);
  EXPECT_NEAR((CurrentView.xMin + CurrentView.xMax) / 2.0, 180000005, 1);
  EXPECT_NEAR((CurrentView.yMin + CurrentView.yMax) / 2.0, 90000005, 1);
  EXPECT_NEAR(GetMapScale(), 500, 1);
  EXPECT_EQ(PreviousView.xMax, WorldWRect.xMax) << "the old view is kept";
}

TEST_F(ViewTest, ClampedScaleStaysWithinTheLimits) {
  SetMapRect(20, 40, 120, 200);  // 100 pixels high: the whole world is beyond 1:262,143,999
  SetViewWRect(WorldWRect, 1, 0, 0);
  EXPECT_EQ(GetMapScale(), 262143999);
  SetMapRect(20, 40, 520, 840);
  SetViewWRect({180000000, 90000000, 180000100, 90000100}, 1, 1, 0);
  EXPECT_GE(GetMapScale(), 500);
}

TEST_F(ViewTest, FocusPointStaysInTheView) {
  FocusPoint = {10, 10};
  WRect r = {100000000, 50000000, 101000000, 51000000};
  SetViewWRect(r, 0, 0, 0);
  EXPECT_EQ(FocusPoint.x, 100500000);
  EXPECT_EQ(FocusPoint.y, 50500000);
  FocusPoint = {100100000, 50100000};
  SetViewWRect(r, 0, 1, 0);
  EXPECT_EQ(FocusPoint.x, 100100000) << "a focus point inside the view stays";
  SetMapScale(1000);
  EXPECT_TRUE(WPtInWRect(FocusPoint.x, FocusPoint.y, CurrentView));
  CenterViewOnFocus();
  EXPECT_NEAR((CurrentView.xMin + CurrentView.xMax) / 2.0, 100100000, 1);
  EXPECT_NEAR((CurrentView.yMin + CurrentView.yMax) / 2.0, 50100000, 1);
}

TEST_F(ViewTest, EveryChangeUpdatesReferenceViewInvalidatesAndLaysOut) {
  SetViewWRect({100000000, 50000000, 101000000, 51000000}, 0, 0, 0);
  EXPECT_EQ(ViewTestState::invalFlags, 20) << "time stamp and legend spared";
  EXPECT_EQ(ViewTestState::autoSelects, 1);
  EXPECT_EQ(ViewTestState::layouts, 1);
  ViewTestState::legendChanges = 1;
  SetViewWRect({100000000, 50000000, 102000000, 52000000}, 0, 0, 0);
  EXPECT_EQ(ViewTestState::invalFlags, 16) << "the legend changes with the scale";
}

TEST_F(ViewTest, ZoomShowsTheSameViewForAnyCornerOrder) {
  CurrentView = WorldWRect;
  ZoomToWRect(100000000, 50000000, 102000000, 51000000);
  WRect first = CurrentView;
  EXPECT_LT(first.xMin, 100000000) << "room on every side";
  EXPECT_GT(first.yMax, 51000000);
  const int32_t corners[][4] = {{102000000, 51000000, 100000000, 50000000},
                                {100000000, 51000000, 102000000, 50000000},
                                {102000000, 50000000, 100000000, 51000000}};
  for (const auto& c : corners) {
    CurrentView = WorldWRect;
    ZoomToWRect(c[0], c[1], c[2], c[3]);
    EXPECT_TRUE(EqualWRects(CurrentView, first));
  }
}

}  // namespace
