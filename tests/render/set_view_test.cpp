/*
 * Checks what setting, zooming and centring the view do to the shared CurrentView, PreviousView
 * and FocusPoint. Requests go through SetViewWRect, directly or by way of ZoomToWRect,
 * CenterViewOnFocus and SetMapScale, and may come out widened, limited in scale or fitted to the
 * map's shape. Because each call overwrites these globals, the tests copy a view before making the
 * next call. The fixture's ViewTestState records the invalidation, selection and layout that
 * follow a change.
 */
#include <gtest/gtest.h>

#include "geometry/proximity.h"
#include "geometry/world_coords.h"
#include "render/set_view.h"
#include "render/world_screen.h"
#include "view_fixture.h"

namespace {

TEST_F(ViewTest, NarrowAndShortRectsWidenToTheLargestScale) {
  SetCurrentView(WorldWRect);
  WRect tiny = {180000000, 90000000, 180000010, 90000010};
  SetViewWRect(tiny, 0, 0, 0);
  double wpp = WorldUnitsPerPixel();
  // Widened about the centre to what 1:500 shows.
  EXPECT_NEAR(CurrentView.xMax - CurrentView.xMin, wpp * 800 / CosMidLatitude(tiny) * 500, 2);
  // The first 500 is the map's height in pixels, the second the scale. Only the width above is
  // divided by the cosine of the latitude, since degrees of longitude shrink away from the
  // equator.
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
  // The arguments run top, left, bottom, right, so this map is 500 pixels high and 800 wide.
  SetMapRect(20, 40, 520, 840);
  SetViewWRect({180000000, 90000000, 180000100, 90000100}, 1, 1, 0);
  EXPECT_GE(GetMapScale(), 500);
}

TEST_F(ViewTest, FocusPointStaysInTheView) {
  SetFocusPoint({10, 10});
  WRect r = {100000000, 50000000, 101000000, 51000000};
  SetViewWRect(r, 0, 0, 0);
  // The focus point (10, 10) lay outside the new view, so it moves to the centre of r.
  EXPECT_EQ(FocusPoint.x, 100500000);
  EXPECT_EQ(FocusPoint.y, 50500000);
  SetFocusPoint({100100000, 50100000});
  SetViewWRect(r, 0, 1, 0);
  EXPECT_EQ(FocusPoint.x, 100100000) << "a focus point inside the view stays";
  SetMapScale(1000);
  // The point was 400000 units from the old centre, far more than a 1:1000 view spans. The check
  // holds whether the view or the point has moved.
  EXPECT_TRUE(WPtInWRect(FocusPoint.x, FocusPoint.y, CurrentView));

  // Centring moves the view by the focus point's offset from the view's
  // centre and sets it fitted to the map's shape, keeping its height.
  SetViewWRect(r, 0, 1, 1);
  SetFocusPoint({100100000, 50200000});
  const WRect before = CurrentView;
  CenterViewOnFocus();
  // Both are copied now because the SetViewWRect call below, which builds the expected view,
  // replaces them.
  const WRect centred = CurrentView, previous = PreviousView;
  const int32_t dx = 100100000 - (before.xMin + before.xMax) / 2, dy = 50200000 - (before.yMin + before.yMax) / 2;
  EXPECT_EQ(dx, -400000);
  EXPECT_EQ(dy, -300000);
  SetViewWRect({before.xMin + dx, before.yMin + dy, before.xMax + dx, before.yMax + dy}, 0, 1, 1);
  EXPECT_TRUE(EqualWRects(centred, CurrentView))
      << centred.xMin << " " << centred.yMin << " " << centred.xMax << " " << centred.yMax;
  // The height of 1000000 is kept about the focus point's 50200000, giving 49700000 to 50700000.
  EXPECT_EQ(centred.yMin, 49700000);
  EXPECT_EQ(centred.yMax, 50700000);
  EXPECT_NEAR((centred.xMin + centred.xMax) / 2.0, 100100000, 1);
  EXPECT_TRUE(EqualWRects(previous, before));
  EXPECT_EQ(FocusPoint.x, 100100000) << "the focus point stays where it was";
  EXPECT_EQ(FocusPoint.y, 50200000);

  // A zoom away from the focus point brings it to the new view's centre.
  ZoomToWRect(200000000, 100000000, 201000000, 101000000);
  EXPECT_EQ(FocusPoint.x, (CurrentView.xMin + CurrentView.xMax) / 2);
  EXPECT_EQ(FocusPoint.y, (CurrentView.yMin + CurrentView.yMax) / 2);
}

TEST_F(ViewTest, EveryChangeUpdatesReferenceViewInvalidatesAndLaysOut) {
  SetViewWRect({100000000, 50000000, 101000000, 51000000}, 0, 0, 0);
  EXPECT_EQ(ViewTestState::invalFlags, 20) << "time stamp and legend spared";
  EXPECT_EQ(ViewTestState::autoSelects, 1);
  EXPECT_EQ(ViewTestState::layouts, 1);
  ViewTestState::legendChanges = 1;
  SetViewWRect({100000000, 50000000, 102000000, 52000000}, 0, 0, 0);
  // The value 4 drops out of the earlier 20, so the legend is no longer spared, while 16 still
  // spares the time stamp.
  EXPECT_EQ(ViewTestState::invalFlags, 16) << "the legend changes with the scale";
}

// A zoom sets the rectangle, fitted to the map's shape, then the view it
// gave grown by a twentieth on every side.
TEST_F(ViewTest, ZoomShowsTheSameViewForAnyCornerOrder) {
  const WRect target = {100000000, 50000000, 102000000, 51000000};
  SetCurrentView(WorldWRect);
  SetViewWRect(target, 1, 1, 0);
  // Fitting alone may leave two sides on the target's edges; growing the fitted view moves all
  // four outwards. It has to work on CurrentView, the result of the first call, not on the target.
  SetViewWRect(GrowWRectByFraction(CurrentView, 20), 1, 1, 0);
  const WRect expected = CurrentView;
  EXPECT_LT(expected.xMin, target.xMin) << "room on every side";
  EXPECT_GT(expected.xMax, target.xMax);
  EXPECT_LT(expected.yMin, target.yMin);
  EXPECT_GT(expected.yMax, target.yMax);

  // Both diagonals of the target, each taken from either end, so x and y have to be put in order
  // independently.
  const int32_t corners[][4] = {{100000000, 50000000, 102000000, 51000000},
                                {102000000, 51000000, 100000000, 50000000},
                                {100000000, 51000000, 102000000, 50000000},
                                {102000000, 50000000, 100000000, 51000000}};
  for (const auto& c : corners) {
    // Every pass starts from the same view as the expected one did, so a result cannot carry over
    // from the pass before.
    SetCurrentView(WorldWRect);
    ZoomToWRect(c[0], c[1], c[2], c[3]);
    EXPECT_TRUE(EqualWRects(CurrentView, expected))
        << c[0] << "," << c[1] << " " << c[2] << "," << c[3] << ": " << CurrentView.xMin << " " << CurrentView.yMin
        << " " << CurrentView.xMax << " " << CurrentView.yMax;
  }
}

}  // namespace
