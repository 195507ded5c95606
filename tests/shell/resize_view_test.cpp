#include <gtest/gtest.h>

#include "shell/resize_view.h"

namespace {

Rect MakeRect(i16 left, i16 top, i16 right, i16 bottom) { return Rect{top, left, bottom, right}; }

TEST(ResizedView, KeepsScaleAndNorthWestCorner) {
  WRect view = {100000000, 50000000, 110000000, 56000000};
  WRect out;
  ASSERT_EQ(ResizedView(view, MakeRect(40, 20, 540, 320), MakeRect(40, 20, 1040, 620), &out), 0);
  EXPECT_EQ(out.xMin, view.xMin);
  EXPECT_EQ(out.yMax, view.yMax);
  EXPECT_EQ(out.xMax, 120000000);  // twice as wide
  EXPECT_EQ(out.yMin, 44000000);   // twice as high, growing south
}

TEST(ResizedView, RefusesSidesThatAreNotPositiveAndPinsToTheWorld) {
  WRect view = {100000000, 50000000, 110000000, 56000000}, out;
  EXPECT_EQ(ResizedView(view, MakeRect(40, 20, 40, 320), MakeRect(40, 20, 540, 320), &out), -1);
  EXPECT_EQ(ResizedView(view, MakeRect(40, 20, 540, 320), MakeRect(40, 20, 540, 10), &out), -1);
  EXPECT_EQ(out.xMax, view.xMax);
  // A world-wide view made 3,000 times wider stays inside the world.
  WRect world = {0, 0, 360000000, 180000000};
  ASSERT_EQ(ResizedView(world, MakeRect(40, 20, 41, 21), MakeRect(40, 20, 3040, 3020), &out), 0);
  EXPECT_EQ(out.xMax, 360000000);
  EXPECT_EQ(out.yMin, 0);
}

TEST(ResizedView, LeavesTheEmptyViewOfStartUpEmpty) {
  // A window manager maximises the window while start-up still has no view;
  // the entry view is gone to only while the view is the empty rectangle.
  WRect out = {1, 2, 3, 4};
  EXPECT_EQ(ResizedView(EmptyWRect, MakeRect(40, 20, 540, 320), MakeRect(40, 20, 1040, 620), &out), -1);
  EXPECT_EQ(out.xMin, EmptyWRect.xMin);
  EXPECT_EQ(out.yMin, EmptyWRect.yMin);
  EXPECT_EQ(out.xMax, EmptyWRect.xMax);
  EXPECT_EQ(out.yMax, EmptyWRect.yMax);
}

}  // namespace
