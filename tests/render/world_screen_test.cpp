/*
 * Checks the conversions between world coordinates and screen pixels, and the fitting of one
 * rectangle to another's proportions. Conversions that take no frame work from the current view
 * and the map rectangle, so a test sets its view before converting. The expected numbers rest on a
 * map rectangle of h 40 to 840 and v 20 to 520: with the whole world in view, a pixel is 450000
 * units wide and 360000 high. World y grows upward while v grows downward.
 */
#include <gtest/gtest.h>

#include "render/world_screen.h"
#include "support/alert_script.h"
#include "toolbox/memory/memory.h"
#include "view_fixture.h"

namespace {

// Takes h first, while the Rect initialisers below run top, left, bottom, right.
Point Pt(int16_t h, int16_t v) {
  Point p;
  p.h = h;
  p.v = v;
  return p;
}

TEST_F(ViewTest, WorldEdgesMapToTheMapRectangleEdges) {
  SetCurrentView(WorldWRect);
  struct Case {
    int32_t x, y;
    int16_t h, v;
  } cases[] = {{0, 0, 40, 520},
               {360000000, 180000000, 840, 20},
               {180000000, 90000000, 440, 270},
               {0, 180000000, 40, 20},
               {360000000, 0, 840, 520}};
  for (const Case& c : cases) {
    Point p = WorldToScreenPoint(c.x, c.y);
    EXPECT_EQ(p.h, c.h) << c.x << "," << c.y;
    EXPECT_EQ(p.v, c.v) << c.x << "," << c.y;
  }
}

// Results are held one unit inside the world: h 40 works out to x 0 and becomes 1, h 840 to
// 360000000 and becomes 359999999.
TEST_F(ViewTest, ScreenEdgesNeverGiveTheWorldsEdge) {
  SetCurrentView(WorldWRect);
  struct Case {
    int16_t h, v;
    int32_t x, y;
  } cases[] = {
      {40, 520, 1, 1},                  // left and bottom edges
      {840, 20, 359999999, 179999999},  // right and top edges
      {440, 270, 180000000, 90000000},
      {0, 600, 1, 1},  // beyond the map rectangle
  };
  for (const Case& c : cases) {
    WPoint w = ScreenToWorldPoint(Pt(c.h, c.v));
    EXPECT_EQ(w.x, c.x) << c.h << "," << c.v;
    EXPECT_EQ(w.y, c.y) << c.h << "," << c.v;
  }
  // Unclamped for a given frame.
  WPoint w = ScreenToWorldPointInRect(Pt(40, 520), ShellMapRect(), WorldWRect);
  EXPECT_EQ(w.x, 0);
  EXPECT_EQ(w.y, 0);
}

// An exact round trip needs pixels of at least one world unit; the smallest view still has 12345
// units over 800 pixels, about 15 each.
TEST_F(ViewTest, ScreenPointsRoundTripThroughTheWorld) {
  const WRect views[] = {WorldWRect,
                         {179000000, 89500000, 181000000, 90500000},
                         {359000000, 179000000, 360000000, 180000000},
                         {0, 0, 12345, 6789}};
  for (const WRect& view : views) {
    SetCurrentView(view);
    for (int16_t h = 41; h < 840; h += 53) {
      for (int16_t v = 21; v < 520; v += 37) {
        WPoint w = ScreenToWorldPoint(Pt(h, v));
        Point back = WorldToScreenPoint(w.x, w.y);
        EXPECT_EQ(back.h, h) << view.xMin << " " << h << "," << v;
        EXPECT_EQ(back.v, v) << view.xMin << " " << h << "," << v;
      }
    }
  }
}

TEST_F(ViewTest, FarPointsAndDegenerateViewsStayInTheCoordinateRange) {
  SetCurrentView({180000000, 90000000, 180001000, 90001000});
  // At 800 pixels for 1000 units, x 0 would land about 144 million pixels left of the map, far
  // beyond int16_t, so the result is held at -32000.
  Point p = WorldToScreenPoint(0, 180000000);
  EXPECT_EQ(p.h, -32000);
  EXPECT_EQ(p.v, -32000);
  p = WorldToScreenPoint(360000000, 0);
  EXPECT_EQ(p.h, 32000);
  EXPECT_EQ(p.v, 32000);
  SetCurrentView({180000000, 90000000, 180000000, 90000000});  // no width, no height
  p = WorldToScreenPoint(170000000, 90000000);
  EXPECT_GE(p.h, -32000);
  EXPECT_LE(p.h, 32000);
  SetMapRect(20, 40, 20, 40);  // no map rectangle
  WPoint w = ScreenToWorldPoint(Pt(40, 20));
  EXPECT_GE(w.x, 1);
  EXPECT_LE(w.x, 359999999);
}

TEST_F(ViewTest, WorldRectsAndScreenRects) {
  SetCurrentView(WorldWRect);
  WRect r = {90000000, 45000000, 270000000, 135000000};
  Rect s = WorldToScreenRect(r);
  EXPECT_EQ(s.left, 240);
  EXPECT_EQ(s.right, 640);
  EXPECT_EQ(s.top, 145);
  EXPECT_EQ(s.bottom, 395);
  WRect back = ScreenToWorldRect(Pt(s.left, s.top), Pt(s.right, s.bottom));
  EXPECT_EQ(back.xMin, 90000000);
  EXPECT_EQ(back.yMin, 45000000);
  EXPECT_EQ(back.xMax, 270000000);
  EXPECT_EQ(back.yMax, 135000000);
  Rect box = {0, 0, 100, 200};
  // In a box 200 pixels wide and 100 high, x 90000000 is a quarter of the way across, so left is
  // 50; yMax 135000000 leaves a quarter above it, so top is 25.
  Rect in = WorldToScreenRectInRect(WorldWRect, r, box);
  EXPECT_EQ(in.left, 50);
  EXPECT_EQ(in.right, 150);
  EXPECT_EQ(in.top, 25);
  EXPECT_EQ(in.bottom, 75);
}

TEST_F(ViewTest, ScreenPointListsConvertWithAnOffset) {
  SetCurrentView(WorldWRect);
  Handle points = MyNewHandle(3 * (int32_t)sizeof(Point));
  Point* p = (Point*)*points;
  p[0] = Pt(40, 520);
  p[1] = Pt(440, 270);
  p[2] = Pt(840, 20);
  Handle w = ScreenToWorldPoints(points, 10, -10);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(GetHandleSize(w), 24);
  const WPoint* q = (const WPoint*)*w;
  // The offset is added after the clamp: the corner becomes 1, 1 and then 11, -9, so a shifted
  // point can lie outside the world.
  EXPECT_EQ(q[0].x, 11);
  EXPECT_EQ(q[0].y, -9);
  EXPECT_EQ(q[1].x, 180000010);
  EXPECT_EQ(q[2].y, 179999989);
  DisposeHandle(w);

  AlertScript script;
  // The result needs three points of 8 bytes, so a limit of 8 makes its allocation fail; the input
  // handle stays the caller's to dispose of.
  SetBlockSizeLimit(8);
  EXPECT_EQ(ScreenToWorldPoints(points, 0, 0), nullptr);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(script.boxes.size(), 1u) << "the failed allocation is reported once";
  DisposeHandle(points);
}

TEST_F(ViewTest, ScreenRectFitsTheGroundAspect) {
  Rect screen = {20, 40, 520, 840};  // aspect 1.6
  // Two degrees by one at the equator: ground aspect about 2, too tall.
  Rect r = FitRectToWorldAspect({179000000, 89500000, 181000000, 90500000}, screen);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.right, 840);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.bottom, 20 + 400);
  // One by one at 60 north: ground aspect about 0.5, too wide; the right edge stays.
  r = FitRectToWorldAspect({100000000, 149500000, 101000000, 150500000}, screen);
  EXPECT_EQ(r.right, 840);
  EXPECT_EQ(r.left, 840 - 250);
  EXPECT_EQ(r.bottom, 520);
}

TEST_F(ViewTest, WorldRectFitsTheMapAspect) {
  // Four degrees by one at the equator is wider than the 1.6 map.
  WRect wide = {178000000, 89500000, 182000000, 90500000};
  WRect r = wide;
  // With 0 the wide rect keeps its width and grows to 4000000 / 1.6 = 2500000 high; with 1 it
  // keeps its height and shrinks to 1600000 wide. The cosine is 1 because the middle lies on the
  // equator.
  FitWRectToMapAspect(&r, 0);
  EXPECT_EQ(r.xMin, wide.xMin);
  EXPECT_EQ(r.xMax, wide.xMax);
  EXPECT_NEAR((double)(r.yMax - r.yMin), 4000000 * CosMidLatitude(wide) / 1.6, 2);
  r = wide;
  FitWRectToMapAspect(&r, 1);
  EXPECT_EQ(r.yMin, wide.yMin);
  EXPECT_EQ(r.yMax, wide.yMax);
  EXPECT_NEAR((double)(r.xMax - r.xMin), 1000000 * 1.6 / CosMidLatitude(wide), 2) << "narrowed";
  // A tall rect widens either way.
  WRect tall = {179500000, 88000000, 180500000, 92000000};
  r = tall;
  FitWRectToMapAspect(&r, 0);
  EXPECT_EQ(r.yMax - r.yMin, 4000000);
  EXPECT_NEAR((double)(r.xMax - r.xMin), 4000000 * 1.6 / CosMidLatitude(tall), 2);
}

}  // namespace
