#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry_fixtures.h"
#include "geometry/segment_intersect.h"

using namespace geomtest;

namespace {

int16_t Inside(int32_t x, int32_t y, const Segs& segs, int16_t allRings = 1) {
  return PointInSegments(x, y, segs.data(), (int32_t)segs.size(), allRings);
}

// Points on the boundary of an axis-parallel square: inside on the top and
// right edges, outside on the bottom and left edges, and at the corners as
// the edges they lie on say.
TEST(PointInPolygon, PointsOnEachEdgeOfASquare) {
  const Segs square = Box(0, 0, 10, 10);
  struct Case {
    int32_t x, y;
    int16_t inside;
    const char* where;
  } cases[] = {
      {5, 10, 1, "top edge"},   {10, 5, 1, "right edge"},  {5, 0, 0, "bottom edge"}, {0, 5, 0, "left edge"},
      {10, 10, 1, "top-right"}, {0, 0, 0, "bottom-left"},  {0, 10, 0, "top-left"},   {10, 0, 0, "bottom-right"},
      {5, 5, 1, "centre"},      {11, 5, 0, "right of it"}, {5, 11, 0, "above it"},   {-1, -1, 0, "below-left"},
  };
  for (const Case& c : cases) EXPECT_EQ(Inside(c.x, c.y, square), c.inside) << c.where;
}

TEST(PointInPolygon, RayThroughAVertexIsCountedOnce) {
  // A diamond: the vertical ray from a point below the bottom vertex passes
  // through the top vertex as well.
  const Segs diamond = Ring({{10, 0}, {20, 10}, {10, 20}, {0, 10}});
  EXPECT_EQ(Inside(10, 5, diamond), 1);
  EXPECT_EQ(Inside(10, -5, diamond), 0);
  EXPECT_EQ(Inside(3, 10, diamond), 1);  // level with the side vertices
  EXPECT_EQ(Inside(-3, 10, diamond), 0);
}

TEST(PointInPolygon, NestedRingsWithAndWithoutAllRings) {
  const Segs rings = Join(Box(0, 0, 100, 100), Box(25, 25, 75, 75));
  EXPECT_EQ(Inside(10, 50, rings, 1), 1);  // between the rings
  EXPECT_EQ(Inside(10, 50, rings, 0), 1);
  EXPECT_EQ(Inside(50, 50, rings, 1), 0);  // inside the inner ring: a hole
  EXPECT_EQ(Inside(50, 50, rings, 0), 1);  // separate areas
  EXPECT_EQ(Inside(150, 50, rings, 0), 0);
}

TEST(PointInPolygon, UnclosedRunsCountPerRun) {
  // Two open runs, three sides of a box each, the second one above the
  // first: the ray from (5, 5) crosses the top of each once.
  Segs runs = {Seg(0, 0, 10, 0), Seg(10, 0, 10, 10), Seg(10, 10, 0, 10), Seg(0, 20, 10, 20), Seg(10, 20, 10, 30)};
  EXPECT_EQ(Inside(5, 5, runs, 0), 1);   // one crossing in the first run
  EXPECT_EQ(Inside(5, 5, runs, 1), 0);   // counted together: two
  EXPECT_EQ(Inside(5, 15, runs, 0), 1);  // only the second run's edge above
  EXPECT_EQ(Inside(5, -5, runs, 0), 1);  // two crossings in the first run, then one in the second
}

TEST(PointInPolygon, LargeTriangleAtWorldScale) {
  // Differences near 360,000,000 multiply past 32 bits (and past 2^53 in the
  // products of products); the answers must still be exact.
  const Segs tri = Ring({{0, 0}, {360000000, 0}, {0, 180000000}});
  EXPECT_EQ(Inside(179999999, 89999999, tri), 1);  // just below the hypotenuse
  EXPECT_EQ(Inside(180000001, 90000001, tri), 0);  // just above it
  EXPECT_EQ(Inside(359999990, 1, tri), 1);
  EXPECT_EQ(Inside(1, 179999998, tri), 1);
  EXPECT_EQ(Inside(3, 179999999, tri), 0);
}

TEST(SegmentsIntersect, TableOfContacts) {
  struct Case {
    Segment a, b;
    int16_t meet;
    const char* what;
  } cases[] = {
      {{0, 0, 10, 10}, {0, 10, 10, 0}, 1, "crossing"},
      {{0, 0, 10, 0}, {10, 0, 20, 5}, 1, "shared end point"},
      {{0, 0, 10, 0}, {5, 0, 5, 10}, 1, "T-junction"},
      {{0, 0, 10, 0}, {5, 0, 15, 0}, 1, "collinear overlap"},
      {{0, 0, 10, 10}, {5, 5, 20, 20}, 1, "diagonal collinear overlap"},
      {{0, 0, 10, 0}, {11, 0, 20, 0}, 0, "collinear, boxes apart"},
      {{0, 0, 10, 10}, {11, 11, 20, 20}, 0, "diagonal collinear, apart"},
      {{0, 0, 10, 0}, {0, 1, 10, 1}, 0, "parallel"},
      {{0, 0, 10, 10}, {0, 10, 4, 6}, 0, "stops short"},
      {{0, 0, 360000000, 180000000}, {0, 180000000, 360000000, 0}, 1, "world diagonals"},
      {{0, 0, 360000000, 180000000}, {0, 1, 359999998, 180000000}, 0, "world-scale near miss"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentsIntersect(c.a, c.b), c.meet) << c.what;
    EXPECT_EQ(SegmentsIntersect(c.b, c.a), c.meet) << c.what << " (swapped)";
  }
}

TEST(SegmentIntersectionPoint, CrossingPointsAreExactAtWorldScale) {
  WPoint p = SegmentIntersectionPoint(Seg(0, 0, 360000000, 180000000), Seg(0, 180000000, 360000000, 0));
  EXPECT_EQ(p.x, 180000000);
  EXPECT_EQ(p.y, 90000000);
  // Exact crossing (176853638.35, 88057798.55), worked out in rationals; a
  // single-precision numerator would land a unit off in both.
  p = SegmentIntersectionPoint(Seg(12345, 67890, 359876543, 179123456), Seg(3, 178000000, 350000000, 1000));
  EXPECT_EQ(p.x, 176853638);
  EXPECT_EQ(p.y, 88057799);
  // Collinear overlap: an end of the second lying on the first.
  p = SegmentIntersectionPoint(Seg(0, 0, 10, 0), Seg(5, 0, 15, 0));
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 0);
}

TEST(SegmentMeetsRect, TableOfZones) {
  const WRect r = {10, 10, 20, 20};
  struct Case {
    Segment s;
    int16_t meets;
    const char* what;
  } cases[] = {
      {{0, 15, 30, 15}, 1, "left-middle to right-middle"},
      {{15, 0, 15, 30}, 1, "below-middle to above-middle"},
      {{0, 0, 5, 30}, 0, "wholly left"},
      {{12, 12, 100, 100}, 1, "one end inside"},
      {{0, 25, 25, 0}, 1, "corner to corner across"},
      {{0, 5, 5, 0}, 0, "cuts the lower-left corner's zone only"},
      {{0, 20, 10, 30}, 0, "passes the top-left corner outside"},
      {{0, 10, 10, 20}, 1, "ends on the top-left corner"},
      {{20, 30, 30, 20}, 0, "near the top-right corner"},
      {{25, 15, 30, 15}, 0, "wholly right"},
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentMeetsRect(c.s, r), c.meets) << c.what;
}

// The zone table must agree with the plain definition: an end inside or an
// edge met.
TEST(SegmentMeetsRect, AgreesWithEdgeTestsOnRandomSegments) {
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int32_t> coord(0, 40);
  const WRect r = {10, 15, 25, 30};
  const Segment edges[4] = {Seg(10, 15, 10, 30), Seg(10, 15, 25, 15), Seg(10, 30, 25, 30), Seg(25, 15, 25, 30)};
  for (int k = 0; k < 20000; k++) {
    Segment s = Seg(coord(rng), coord(rng), coord(rng), coord(rng));
    bool inside = (s.x1 >= 10 && s.x1 <= 25 && s.y1 >= 15 && s.y1 <= 30) ||
                  (s.x2 >= 10 && s.x2 <= 25 && s.y2 >= 15 && s.y2 <= 30);
    bool edge = false;
    for (const Segment& e : edges) edge = edge || SegmentsIntersect(s, e);
    ASSERT_EQ(SegmentMeetsRect(s, r), (inside || edge) ? 1 : 0) << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
  }
}

TEST(ClipSegmentToRect, CutsOuterEndsAndLeavesInnerSegments) {
  const WRect r = {0, 0, 100, 100};
  struct Case {
    Segment in;
    Segment out;
    int16_t hit;
    const char* what;
  } cases[] = {
      {{10, 10, 90, 90}, {10, 10, 90, 90}, 0, "both ends inside"},
      {{-50, 50, 150, 50}, {0, 50, 100, 50}, 1, "through left and right"},
      {{50, 150, 50, -50}, {50, 100, 50, 0}, 1, "through top and bottom"},
      {{50, 50, 250, 150}, {50, 50, 100, 75}, 1, "one end out to the right"},
      {{-10, 0, 50, 0}, {0, 0, 50, 0}, 1, "along the bottom edge, left end out"},
      {{20, 100, 80, 100}, {20, 100, 80, 100}, 1, "lying on the top edge"},
  };
  for (const Case& c : cases) {
    Segment s = c.in;
    int16_t hit = ClipSegmentToRect(&s.x1, &s.y1, &s.x2, &s.y2, r);
    EXPECT_EQ(hit, c.hit) << c.what;
    EXPECT_TRUE(EqualSegments(s, c.out)) << c.what << ": " << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2;
  }
}

// Winding number by summing the angles the edges subtend: an independent
// answer for simple rings.
int Winding(double px, double py, const Segs& ring) {
  double total = 0;
  for (const Segment& s : ring) {
    double a1 = std::atan2(s.y1 - py, s.x1 - px), a2 = std::atan2(s.y2 - py, s.x2 - px);
    double d = a2 - a1;
    while (d > kPi) d -= 2 * kPi;
    while (d < -kPi) d += 2 * kPi;
    total += d;
  }
  return (int)std::lround(total / (2 * kPi));
}

TEST(PointInPolygon, AgreesWithWindingCountOnRandomPolygons) {
  std::mt19937 rng(1101);
  std::uniform_int_distribution<int> vertices(3, 14);
  std::uniform_int_distribution<int32_t> coord(0, 20000);
  int checked = 0;
  for (int poly = 0; poly < 200; poly++) {
    Segs ring = StarPolygon(rng, vertices(rng), 10000, 10000, 9000);
    for (int k = 0; k < 100; k++) {
      int32_t x = coord(rng), y = coord(rng);
      bool nearEdge = false;
      for (const Segment& s : ring) nearEdge = nearEdge || DistanceToSegment(x, y, s) < 2.0;
      if (nearEdge) continue;  // the ray test's nudges decide within a unit of an edge
      ASSERT_EQ(Inside(x, y, ring), Winding(x, y, ring) != 0 ? 1 : 0)
          << "polygon " << poly << " point " << x << "," << y;
      checked++;
    }
  }
  EXPECT_GT(checked, 15000);
}

}  // namespace
