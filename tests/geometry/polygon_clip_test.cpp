#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "geometry_fixtures.h"
#include "geometry/polygon_clip.h"
#include "geometry/polygon_combine.h"
#include "support/alert_script.h"

using namespace geomtest;

namespace {

const WRect kView = {100000, 100000, 200000, 200000};

Segs ViewRing() { return Box(kView.xMin, kView.yMin, kView.xMax, kView.yMax); }

// A regular n-gon (rounded), counterclockwise.
Segs Polygon(int n, double cx, double cy, double r) {
  std::vector<WPoint> pts;
  for (int i = 0; i < n; i++) {
    double a = 2 * kPi * i / n;
    pts.push_back({(int32_t)std::lround(cx + r * std::cos(a)), (int32_t)std::lround(cy + r * std::sin(a))});
  }
  return Ring(pts);
}

Segs Clip(const Segs& polygon, bool* isNull = nullptr) {
  List rect(ViewRing()), poly(polygon);
  Handle r = ClipPolygonToRing(kView, &rect.h, &poly.h);
  if (isNull) *isNull = r == nullptr;
  List result(r);
  return r ? result.segs() : Segs();
}

bool AllInside(const Segs& segs) {
  for (const Segment& s : segs)
    if (s.x1 < kView.xMin || s.x1 > kView.xMax || s.x2 < kView.xMin || s.x2 > kView.xMax || s.y1 < kView.yMin ||
        s.y1 > kView.yMax || s.y2 < kView.yMin || s.y2 > kView.yMax)
      return false;
  return true;
}

TEST(SplitSegmentAtRect, PartsInOrder) {
  struct Case {
    Segment s;
    int16_t parts;
    const char* what;
  } cases[] = {
      {{150000, 150000, 160000, 160000}, 1, "inside"},
      {{0, 0, 50000, 0}, 1, "outside"},
      {{50000, 150000, 250000, 150000}, 3, "straight through"},
      {{150000, 150000, 250000, 150000}, 2, "out through the right"},
      {{50000, 150000, 150000, 150000}, 2, "in from the left"},
  };
  for (const Case& c : cases) {
    Segment p[3];
    int16_t n = SplitSegmentAtRect(c.s, &p[0], &p[1], &p[2], kView);
    ASSERT_EQ(n, c.parts) << c.what;
    EXPECT_EQ(p[0].x1, c.s.x1) << c.what;
    EXPECT_EQ(p[n - 1].x2, c.s.x2) << c.what;
    for (int k = 1; k < n; k++) EXPECT_TRUE(p[k].x1 == p[k - 1].x2 && p[k].y1 == p[k - 1].y2) << c.what;
  }
}

// Below 100 segments the exact intersection is used, from 100 on the fast
// path: a polygon wholly below the view shows which.
TEST(ClipPolygonToRing, FastPathFrom100Segments) {
  bool isNull = false;
  Segs below99 = Clip(Polygon(99, 150000, 50000, 20000), &isNull);
  EXPECT_FALSE(isNull);
  EXPECT_TRUE(below99.empty());  // nothing of it is inside
  Segs below100 = Clip(Polygon(100, 150000, 50000, 20000));
  ASSERT_EQ(below100.size(), 3u);  // first segment, one shortcut, last segment
  for (const Segment& s : below100) {
    EXPECT_EQ(s.y1, kView.yMin);
    EXPECT_EQ(s.y2, kView.yMin);
  }
}

TEST(ClipPolygonToRing, ConfigurationFlagTurnsTheFastPathOff) {
  SetClipPolyBeforeIntersect(0);
  Segs below = Clip(Polygon(150, 150000, 50000, 20000));
  SetClipPolyBeforeIntersect(1);
  EXPECT_TRUE(below.empty());
}

TEST(ClipPolygonToRing, PolygonInsideComesBackWhole) {
  for (int n : {100, 250}) {
    Segs polygon = Polygon(n, 150000, 150000, 40000);
    Segs clipped = Clip(polygon);
    ASSERT_EQ(clipped.size(), polygon.size()) << n;
    for (size_t i = 0; i < polygon.size(); i++) EXPECT_TRUE(EqualSegments(clipped[i], polygon[i])) << n << " " << i;
  }
}

// Two rings wholly inside: the second ring's shortcut and the first ring's
// opening segment run between the same two points in opposite directions,
// and neither ring may come back reversed.
TEST(ClipPolygonToRing, RingsInsideComeBackInTheirOwnDirection) {
  struct Case {
    const char* what;
    Segs polygon;
  } cases[] = {
      {"60 + 40", Join(Polygon(60, 130000, 150000, 20000), Polygon(40, 170000, 150000, 20000))},
      {"31 + 69", Join(Polygon(31, 130000, 150000, 20000), Polygon(69, 170000, 150000, 20000))},
      {"40 + 70 hole", Join(Polygon(40, 150000, 150000, 45000), Reversed(Polygon(70, 150000, 150000, 20000)))},
  };
  for (const Case& c : cases) {
    Segs clipped = Clip(c.polygon);
    ASSERT_EQ(clipped.size(), c.polygon.size()) << c.what;
    for (size_t i = 0; i < c.polygon.size(); i++)
      ASSERT_TRUE(EqualSegments(clipped[i], c.polygon[i])) << c.what << " segment " << i;
  }
}

TEST(ClipPolygonToRing, NoCoordinateOutsideTheView) {
  Segs clipped = Clip(Polygon(400, 150000, 150000, 90000));
  EXPECT_FALSE(clipped.empty());
  EXPECT_TRUE(AllInside(clipped));
}

// A ring that zig-zags across the top edge 400 times: every tooth is cut in
// two, so the output outgrows the input, and none of it may be lost.
TEST(ClipPolygonToRing, ZigZagAcrossAnEdgeIsNeverCutShort) {
  std::vector<WPoint> pts;
  const int teeth = 200;
  for (int i = 0; i <= 2 * teeth; i++) {
    int32_t x = 110000 + i * (80000 / (2 * teeth));
    pts.push_back({x, (i % 2) ? kView.yMax + 5000 : kView.yMax - 5000});
  }
  pts.push_back({190000, 150000});
  pts.push_back({110000, 150000});
  Segs ring = Ring(pts);
  Segs fast = Clip(ring);
  EXPECT_GT(fast.size(), ring.size());
  EXPECT_TRUE(AllInside(fast));
  EXPECT_TRUE(RunsClose(fast));
  List rect(ViewRing()), poly(ring);
  List plain(IntersectPolygons(&rect.h, &poly.h));
  EXPECT_NEAR(std::fabs(ShoelaceArea(fast)), EvenOddArea(plain.segs()), 1.0);
}

// The fast clip (clamped ring with edge runs) and the exact intersection
// cover the same area.
TEST(ClipPolygonToRing, FastAndPlainClipGiveTheSameArea) {
  std::mt19937 rng(9001);
  std::uniform_int_distribution<int> vertices(100, 400);
  std::uniform_real_distribution<double> centre(60000, 240000), radius(30000, 140000);
  for (int k = 0; k < 40; k++) {
    Segs polygon = StarPolygon(rng, vertices(rng), centre(rng), centre(rng), radius(rng));
    Segs fast = Clip(polygon);
    List rect(ViewRing()), poly(polygon);
    List plain(IntersectPolygons(&rect.h, &poly.h));
    double plainArea = EvenOddArea(plain.segs());
    ASSERT_TRUE(AllInside(fast)) << k;
    // Crossing points are rounded to world units on both paths.
    ASSERT_NEAR(std::fabs(ShoelaceArea(fast)), plainArea, 2e-5 * 1e10) << k;
  }
}

void ExpectSameAreaAsPlainClip(const Segs& polygon, const char* what) {
  Segs fast = Clip(polygon);
  List rect(ViewRing()), poly(polygon);
  List plain(IntersectPolygons(&rect.h, &poly.h));
  EXPECT_TRUE(AllInside(fast)) << what;
  EXPECT_TRUE(RunsClose(fast)) << what;
  EXPECT_NEAR(std::fabs(ShoelaceArea(fast)), EvenOddArea(plain.segs()), 2e5) << what;
}

// Several rings in one list: a run outside never joins the end of one ring
// to the start of the next, and holes stay holes.
TEST(ClipPolygonToRing, RingsStaySeparate) {
  std::mt19937 rng(31337);
  // Both rings start and end below the view, reaching into it.
  ExpectSameAreaAsPlainClip(Join(Polygon(80, 130000, 95000, 20000), Polygon(80, 170000, 95000, 20000)),
                            "two rings across the bottom edge");
  ExpectSameAreaAsPlainClip(Join(Polygon(150, 150000, 150000, 80000), Reversed(Polygon(120, 150000, 150000, 30000))),
                            "ring with a hole");
  ExpectSameAreaAsPlainClip(
      Join(StarPolygon(rng, 200, 100000, 150000, 90000), Reversed(StarPolygon(rng, 100, 100000, 150000, 25000))),
      "star with a hole across the left edge");
}

// The drawing path meets coastlines of many thousand segments: the fast clip
// stays linear and keeps the ring whole.
TEST(ClipPolygonToRing, LargePolygonOnTheFastPath) {
  Segs polygon = Polygon(200000, 150000, 150000, 70000);  // its corners stick out of the view
  Segs fast = Clip(polygon);
  EXPECT_TRUE(AllInside(fast));
  EXPECT_TRUE(RunsClose(fast));
  EXPECT_LT(fast.size(), polygon.size());
  // The view minus four circular caps beyond its edges.
  double r = 70000, h = 50000, cap = r * r * std::acos(h / r) - h * std::sqrt(r * r - h * h);
  EXPECT_NEAR(std::fabs(ShoelaceArea(fast)), kPi * r * r - 4 * cap, 1e5);
}

TEST(ClipPolygonToRing, MemoryFailureGivesNullAfterAReport) {
  List rect(ViewRing()), poly(Polygon(400, 150000, 150000, 60000));  // short runs inside near the corners
  AlertScript script;
  SetBlockSizeLimit(2000);
  Handle r = ClipPolygonToRing(kView, &rect.h, &poly.h);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(script.boxes.size(), 1u);
}

TEST(AddSegChain, AppendsAndReportsFailure) {
  Handle chains = MyNewHandle(0);
  int32_t count = 0;
  SegChain record = {{1, 2, 3, 4}, 10, 40};
  ASSERT_EQ(AddSegChain(chains, &count, &record), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(GetHandleSize(chains), 24);
  EXPECT_EQ(((SegChain*)*chains)[0].last, 40);
  AlertScript script;
  SetBlockSizeLimit(30);
  EXPECT_EQ(AddSegChain(chains, &count, &record), -1);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(script.boxes.size(), 1u);
  DisposeHandle(chains);
}

}  // namespace
