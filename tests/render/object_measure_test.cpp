/*
 * Checks the perimeters, areas and radii worked out for map objects, from vertex records in a
 * scratch store file as well as from rectangles and screen points passed in directly. The results
 * depend on the map rectangle, the view and the distance unit, which are global, so the fixture
 * sets all three before each test. A test then opens a file with one object, stores its rings and
 * compares the measures with figures from the great-circle and world-to-distance helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/great_circle.h"
#include "geometry/ring_area.h"
#include "render/object_measure.h"
#include "render/world_screen.h"
#include "store/records/object_types.h"
#include "support/store_fixture.h"
#include "store/records/vertex_file.h"
#include "support/alert_script.h"
#include "view_fixture.h"

namespace {

// An empty record of the type with no name and room for `room` vertex
// bytes: N = 69, the vertex count at 71, vertices from 75.
std::vector<uint8_t> EmptyVertexRecord(uint8_t type, i32 room) {
  // The length at 0 leaves out its own four bytes: room for four 10-byte vertices gives 115 bytes
  // and a stored length of 111.
  Bytes r(75 + room);
  r.Put32(0, (uint32_t)(r.b.size() - 4)).Put32(21, 3).Put8(25, type);
  return r.b;
}

const int32_t kDeg = 1000000;

class Measure : public StoreFileTest {
 protected:
  void SetUp() override {
    StoreFileTest::SetUp();
    ViewShellHooks hooks = {};
    hooks.getMapRect = &MapRect;
    InstallViewShellHooks(&hooks);
    SetDistanceUnit(5);
    // Areas are taken at the latitude of the view's centre: the equator.
    SetCurrentView({179 * kDeg, 89 * kDeg, 183 * kDeg, 91 * kDeg});
  }
  void TearDown() override {
    InstallViewShellHooks(nullptr);
    StoreFileTest::TearDown();
  }
  // Rect runs top, left, bottom, right, so the map is 800 wide and 500 high, with its centre at v
  // 270, h 440.
  static void MapRect(Rect* r) { *r = Rect{20, 40, 520, 840}; }

  // Writes the rings as one object's vertices (each ring's first point starts a part).
  void WriteRings(uint8_t type, const std::vector<std::vector<WPoint>>& rings) {
    size_t n = 0;
    for (const auto& ring : rings) n += ring.size();
    // A vertex takes 10 bytes in the record but 8 in the handle, so one square needs 40 bytes of
    // room and a 32-byte handle.
    Open(EmptyVertexRecord(type, (i32)(10 * n)));
    Handle pts = MyNewHandle((i32)(8 * n));
    WPoint* p = (WPoint*)*pts;
    for (const auto& ring : rings) {
      for (size_t i = 0; i < ring.size(); ++i) {
        *p = ring[i];
        // The top bit of x marks the start of a part. The largest x used here, 181750000, leaves
        // that bit free.
        if (i == 0) p->x = (i32)(0x80000000u | (uint32_t)p->x);
        ++p;
      }
    }
    ASSERT_EQ(FSInitObjectSegments(file(), 0, pts), 0);
    DisposeHandle(pts);
  }
};

// The first corner is not repeated at the end. Both directions start at (x, y); clockwise moves
// along y first, the other along x.
std::vector<WPoint> Square(int32_t x, int32_t y, int32_t side, bool clockwise) {
  if (clockwise) return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}};
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

double SquareMiles(int32_t side) {
  double d = WorldDYToDistance(side);
  return d * d * std::cos(0.0);  // at the equator
}

TEST_F(Measure, HolesAreSubtractedAndSeparateRingsAdded) {
  // Ring order and direction do not matter: a ring inside another is a hole.
  WriteRings(kObjectPolygon, {Square(180 * kDeg, 90 * kDeg, kDeg, false),
                              Square(180 * kDeg + 250000, 90 * kDeg + 250000, 500000, false),
                              Square(181 * kDeg + 500000, 90 * kDeg, 250000, true)});
  // The sides are 1, 1/2 and 1/4 degree, so the result is 1 - 1/4 + 1/16 = 13/16 of the large
  // square.
  double expected = SquareMiles(kDeg) - SquareMiles(500000) + SquareMiles(250000);
  EXPECT_NEAR(ObjectPolygonAreaInFile(file(), 0), expected, expected * 1e-5);
}

TEST_F(Measure, PolygonPerimeterRunsRoundEveryRing) {
  WriteRings(kObjectPolygon, {Square(180 * kDeg, 90 * kDeg, kDeg, false)});
  // Starting from -1 shows up a measure that the call leaves unwritten, the zero radius included.
  ObjectMeasures m = {-1, -1, -1};
  WRect r = {180 * kDeg, 90 * kDeg, 181 * kDeg, 91 * kDeg};
  ASSERT_EQ(MeasureObjectInFile(file(), 0, kObjectPolygon, r, nullptr, &m), 0);
  double side = GreatCircleDistance(180 * kDeg, 90 * kDeg, 181 * kDeg, 90 * kDeg);
  // The edge at 91 degrees is shorter than the one on the equator by about 0.01 mile in 69, well
  // within the tolerance.
  EXPECT_NEAR(m.perimeter, 4 * side, 0.1);
  EXPECT_NEAR(m.area, SquareMiles(kDeg), 1.0);
  EXPECT_EQ(m.radius, 0.0f);
  // The same vertices as a polyline are open.
  WriteRings(kObjectPolyline, {Square(180 * kDeg, 90 * kDeg, kDeg, false)});
  ASSERT_EQ(MeasureObjectInFile(file(), 0, kObjectPolyline, r, nullptr, &m), 0);
  // Four vertices without a closing edge give three sides.
  EXPECT_NEAR(m.perimeter, 3 * side, 0.1);
  EXPECT_EQ(m.area, 0.0f);
}

TEST_F(Measure, RectanglesCirclesAndPoints) {
  WRect r = {180 * kDeg, 90 * kDeg, 181 * kDeg, 92 * kDeg};
  ObjectMeasures m;
  double h = WorldDYToDistance(2 * kDeg), w = WorldDXToDistance(kDeg, 0, 91 * kDeg);
  // The file can be null because these types are measured from the rectangle, not from stored
  // vertices.
  ASSERT_EQ(MeasureObjectInFile(nullptr, 0, kObjectRect, r, nullptr, &m), 0);
  EXPECT_NEAR(m.perimeter, 2 * h + 2 * w, 1e-2);
  EXPECT_NEAR(m.area, h * w, 1.0);
  // A circle's figures come from its height alone.
  WRect wide = r;
  wide.xMax += 5 * kDeg;
  ASSERT_EQ(MeasureObjectInFile(nullptr, 0, kObjectCircle, wide, nullptr, &m), 0);
  EXPECT_NEAR(m.radius, h / 2, 1e-3);
  EXPECT_NEAR(m.perimeter, h * 3.14159265359, 1e-2);
  EXPECT_NEAR(m.area, (h / 2) * (h / 2) * 3.14159265359, 1.0);
  // The sevens prove that the zeros are written by the call.
  m = ObjectMeasures{7, 7, 7};
  ASSERT_EQ(MeasureObjectInFile(nullptr, 0, kObjectPoint, r, nullptr, &m), 0);
  EXPECT_EQ(m.perimeter + m.area + m.radius, 0.0f);
  ASSERT_EQ(MeasureObjectInFile(nullptr, 0, kObjectAlias, r, nullptr, &m), 0);
  EXPECT_EQ(m.perimeter + m.area + m.radius, 0.0f);
}

TEST_F(Measure, ShapesBeingDrawnAreMeasuredFromTheirScreenPoints) {
  SetCurrentView(WorldWRect);
  Handle pts = MyNewHandle(4 * 4);
  Point* p = (Point*)*pts;
  p[0] = Point{270, 440};  // v, h: the centre of the map
  p[1] = Point{270, 540};
  p[2] = Point{170, 540};
  p[3] = Point{170, 440};
  ObjectMeasures m;
  WRect r = {};
  // With screen points passed in, the null file and the empty rectangle do not matter.
  ASSERT_EQ(MeasureObjectInFile(nullptr, 0, kObjectPolygon, r, pts, &m), 0);
  WPoint a = ScreenToWorldPoint(p[0]), b = ScreenToWorldPoint(p[1]), c = ScreenToWorldPoint(p[2]),
         d = ScreenToWorldPoint(p[3]);
  double open = GreatCircleDistance(a.x, a.y, b.x, b.y) + GreatCircleDistance(b.x, b.y, c.x, c.y) +
                GreatCircleDistance(c.x, c.y, d.x, d.y);
  EXPECT_NEAR(m.perimeter, open, open * 1e-6) << "no edge back to the first point";
  double side = WorldDYToDistance((int64_t)c.y - b.y);
  double across = WorldDXToDistance((int64_t)b.x - a.x, 0, 90000000);
  // The area is that of the closed square, although the perimeter above leaves the closing edge
  // out.
  EXPECT_NEAR(m.area, side * across, side * across * 1e-4);
  DisposeHandle(pts);
}

TEST_F(Measure, ObjectsWithoutVerticesMeasureNothing) {
  Open(EmptyVertexRecord(kObjectPolyline, 0));
  ObjectMeasures m = {1, 1, 1};
  WRect r = {0, 0, 10, 10};
  AlertScript script;
  EXPECT_EQ(ObjectPolygonAreaInFile(file(), 0), 0.0f);
  // No vertices is a failure here, yet the perimeter is still cleared from 1 to 0, while the area
  // call above just gives 0.
  EXPECT_EQ(MeasureObjectInFile(file(), 0, kObjectPolyline, r, nullptr, &m), -1);
  EXPECT_EQ(m.perimeter, 0.0f);
}

TEST_F(Measure, DistanceShownInTheMessageBar) {
  AlertScript script;
  ShowDistance(180 * kDeg, 90 * kDeg, 180 * kDeg, 91 * kDeg);
  ASSERT_EQ(script.barTexts.size(), 1u);
  EXPECT_EQ(script.barTexts[0], "distance = 69.09 mi");
  SetDistanceUnit(1);
  ShowDistance(180 * kDeg, 90 * kDeg, 180 * kDeg, 90 * kDeg + 10);
  // Ten millionths of a degree is 69.09 * 5280 / 100000 = 3.65 feet, shown rounded to 4.
  EXPECT_EQ(script.barTexts[1], "distance = 4 ft");
  SetDistanceUnit(5);
}

}  // namespace
