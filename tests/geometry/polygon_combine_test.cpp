#include <gtest/gtest.h>

#include <random>

#include "geometry_fixtures.h"
#include "geometry/polygon_combine.h"
#include "geometry/segment_intersect.h"
#include "support/alert_script.h"

using namespace geomtest;

namespace {

enum Op { kUnion, kIntersection, kAMinusB, kBMinusA };

// The combination through the general entry point, so that union is tested
// also where UnionPolygons would only join.
Segs Combine(const Segs& a, const Segs& b, Op op) {
  List la(a), lb(b);
  Handle r = 0;
  switch (op) {
    case kUnion: r = CombinePolygonPieces(&la.h, &lb.h, 0, 1, 0, 1); break;
    case kIntersection: r = IntersectPolygons(&la.h, &lb.h); break;
    case kAMinusB: r = SubtractPolygons(&la.h, &lb.h); break;
    case kBMinusA: r = SubtractPolygons(&lb.h, &la.h); break;
  }
  EXPECT_NE(r, nullptr);
  List result(r);
  return result.segs();
}

bool HeadToTail(const Segs& s) {
  for (size_t i = 1; i < s.size(); i++)
    if (s[i].x1 != s[i - 1].x2 || s[i].y1 != s[i - 1].y2) return false;
  return true;
}

TEST(UnionPolygons, OverlappingSquaresGiveOneRingOfEightSegments) {
  List a(Box(0, 0, 10, 10)), b(Box(5, 5, 15, 15));
  int16_t shared = -1;
  List u(UnionPolygons(&a.h, &b.h, &shared));
  EXPECT_EQ(shared, 0);
  Segs s = u.segs();
  ASSERT_EQ(s.size(), 8u);
  EXPECT_TRUE(HeadToTail(s));
  EXPECT_TRUE(RunsClose(s));
  EXPECT_DOUBLE_EQ(EvenOddArea(s), 175.0);
  // The inputs are left as they were.
  EXPECT_EQ(a.count(), 4);
  EXPECT_TRUE(EqualSegments(a.segs()[0], Seg(0, 0, 10, 0)));
}

TEST(UnionPolygons, SquaresSharingACornerKeepBothOutlines) {
  List a(Box(0, 0, 10, 10)), b(Box(10, 10, 20, 20));
  int16_t shared = -1;
  List u(UnionPolygons(&a.h, &b.h, &shared));
  EXPECT_EQ(shared, 0);
  Segs s = u.segs();
  EXPECT_EQ(s.size(), 8u);
  EXPECT_TRUE(RunsClose(s));
  EXPECT_DOUBLE_EQ(EvenOddArea(s), 200.0);
}

// Neighbours sharing a border merge into one outline; overlapping areas that
// meet at a vertex keep their overlap, also in a later combination.
TEST(UnionPolygons, SharedBordersAndVerticesAreCombined) {
  List a(Box(0, 0, 10, 10)), b(Box(10, 0, 20, 10));
  int16_t shared = -1;
  List u(UnionPolygons(&a.h, &b.h, &shared));
  EXPECT_EQ(shared, 0);
  EXPECT_EQ(u.count(), 6);
  EXPECT_DOUBLE_EQ(EvenOddArea(u.segs()), 200.0);

  List c(Box(0, 0, 10, 10)), d(Box(0, 0, 5, 20));  // overlap (0,0)-(5,10), common corner (0,0)
  List cd(UnionPolygons(&c.h, &d.h, &shared));
  EXPECT_DOUBLE_EQ(EvenOddArea(cd.segs()), 150.0);
  List e(Box(8, 8, 30, 30));
  List all(UnionPolygons(&cd.h, &e.h, &shared));
  EXPECT_DOUBLE_EQ(EvenOddArea(all.segs()), 150.0 + 22 * 22 - 4);
  EXPECT_TRUE(RunsClose(all.segs()));
}

double Perimeter(const Segs& segs) {
  double p = 0;
  for (const Segment& s : segs) p += std::hypot((double)s.x2 - s.x1, (double)s.y2 - s.y1);
  return p;
}

std::string Describe(const Segs& segs) {
  std::string out;
  for (const Segment& s : segs)
    out += "(" + std::to_string(s.x1) + "," + std::to_string(s.y1) + ")-(" + std::to_string(s.x2) + "," +
           std::to_string(s.y2) + ") ";
  return out;
}

// Every run of the list closes and visits no vertex twice: rings that touch
// come out as separate rings, never one run with a lobe.
bool RingsAreSimple(const Segs& segs) {
  if (!RunsClose(segs)) return false;
  size_t start = 0;
  for (size_t i = 0; i < segs.size(); i++) {
    if (segs[i].x2 != segs[start].x1 || segs[i].y2 != segs[start].y1) continue;
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (size_t k = start; k <= i; k++) seen.push_back({segs[k].x1, segs[k].y1});
    std::sort(seen.begin(), seen.end());
    if (std::adjacent_find(seen.begin(), seen.end()) != seen.end()) return false;
    start = i + 1;
  }
  return true;
}

// Rings as real boundaries have them: an edge run out, back and out again;
// a ring crossing itself; and the run of a union whose rings touch at a
// corner, combined once more.
TEST(UnionPolygons, RealBoundaryShapes) {
  Segs spike = Ring({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {10, 5}, {10, 10}, {0, 10}});
  Segs spur = Ring({{0, 0}, {10, 0}, {10, 5}, {15, 5}, {10, 5}, {10, 10}, {0, 10}});
  Segs bowTie = Ring({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
  // The first ring starts at the corner the second touches.
  Segs twoCorners = Combine(Ring({{10, 10}, {0, 10}, {0, 0}, {10, 0}}), Box(10, 10, 20, 20), kUnion);
  struct Case {
    const char* what;
    Segs a, b;
    double area;
    size_t segments;  // 0: not checked
  } cases[] = {
      {"edge run three times, neighbour across it", spike, Box(10, 0, 20, 10), 200, 6},
      {"out-and-back spur into the neighbour", spur, Box(10, 0, 20, 10), 200, 6},
      {"spur alone", spur, Box(100, 100, 110, 110), 200, 9},
      {"self-crossing ring beside a neighbour", bowTie, Box(10, 0, 20, 10), 150, 0},
      {"self-crossing ring overlapped", bowTie, Box(5, -5, 15, 15), 25 + 200, 0},
      {"corner-touching rings, then the square between", twoCorners, Box(10, 0, 20, 10), 300, 8},
      {"corner-touching rings, then a far square", twoCorners, Box(50, 50, 60, 60), 300, 12},
  };
  for (const Case& c : cases) {
    Segs u = Combine(c.a, c.b, kUnion);
    EXPECT_DOUBLE_EQ(EvenOddArea(u), c.area) << c.what;
    EXPECT_TRUE(RingsAreSimple(u)) << c.what << "\n" << Describe(u);
    if (c.segments) EXPECT_EQ(u.size(), c.segments) << c.what << "\n" << Describe(u);
  }
  EXPECT_EQ(twoCorners.size(), 8u);
  EXPECT_TRUE(RingsAreSimple(twoCorners)) << Describe(twoCorners);
  // A hole touching its outer ring at a corner stays a hole.
  Segs holed = Join(Box(0, 0, 30, 30), Reversed(Ring({{0, 0}, {10, 5}, {5, 10}})));
  Segs u = Combine(holed, Box(100, 0, 110, 10), kUnion);
  EXPECT_DOUBLE_EQ(EvenOddArea(u), 900 - 37.5 + 100);
  EXPECT_TRUE(RingsAreSimple(u)) << Describe(u);
}

TEST(PolygonCombination, SquareInsideASquare) {
  Segs outer = Box(0, 0, 100, 100), inner = Box(20, 20, 40, 40);
  Segs in = Combine(outer, inner, kIntersection);
  EXPECT_EQ(in.size(), 4u);
  EXPECT_DOUBLE_EQ(EvenOddArea(in), 400.0);
  Segs diff = Combine(outer, inner, kAMinusB);
  EXPECT_EQ(diff.size(), 8u);
  EXPECT_EQ(RingCount(diff), 2);
  EXPECT_DOUBLE_EQ(EvenOddArea(diff), 10000.0 - 400.0);
  EXPECT_TRUE(Combine(inner, outer, kAMinusB).empty());
}

// Shared and collinear edges: every case by the areas of all four results.
TEST(PolygonCombination, SharedAndCollinearEdges) {
  struct Case {
    const char* what;
    Segs a, b;
    double unionArea, intersectionArea, aMinusB;
  } cases[] = {
      {"neighbours sharing a whole edge", Box(0, 0, 10, 10), Box(10, 0, 20, 10), 200, 0, 100},
      {"neighbour edge given the other way round", Box(0, 0, 10, 10), Ring({{10, 0}, {10, 10}, {20, 10}, {20, 0}}), 200,
       0, 100},
      {"neighbour sharing part of an edge", Box(0, 0, 10, 10), Box(10, 3, 20, 7), 140, 0, 100},
      {"neighbour edge reaching beyond", Box(0, 0, 10, 10), Box(10, -5, 20, 15), 300, 0, 100},
      {"overlap with collinear bottom and top", Box(0, 0, 10, 10), Box(5, 0, 15, 10), 150, 50, 50},
      {"identical squares", Box(0, 0, 10, 10), Box(0, 0, 10, 10), 100, 100, 0},
      {"identical, opposite direction", Box(0, 0, 10, 10), Ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), 100, 100, 0},
      {"inner square on the outer's edge", Box(0, 0, 10, 10), Box(0, 2, 4, 6), 100, 16, 84},
      {"square in a corner", Box(0, 0, 10, 10), Box(0, 0, 5, 5), 100, 25, 75},
      {"triangles sharing a diagonal", Ring({{0, 0}, {10, 0}, {10, 10}}), Ring({{0, 0}, {10, 10}, {0, 10}}), 100, 0,
       50},
      {"collinear diagonal overlap", Ring({{0, 0}, {20, 20}, {20, 0}}), Ring({{10, 10}, {30, 30}, {30, 10}}), 350, 50,
       150},
      {"hole sharing an edge with a neighbour", Join(Box(0, 0, 30, 30), Box(10, 10, 20, 20)), Box(10, 10, 20, 20), 900,
       0, 800},
  };
  for (const Case& c : cases) {
    Segs u = Combine(c.a, c.b, kUnion), i = Combine(c.a, c.b, kIntersection), d = Combine(c.a, c.b, kAMinusB);
    EXPECT_DOUBLE_EQ(EvenOddArea(u), c.unionArea) << c.what;
    EXPECT_DOUBLE_EQ(EvenOddArea(i), c.intersectionArea) << c.what;
    EXPECT_DOUBLE_EQ(EvenOddArea(d), c.aMinusB) << c.what;
    EXPECT_TRUE(RunsClose(u)) << c.what;
    EXPECT_TRUE(RunsClose(i)) << c.what;
    EXPECT_TRUE(RunsClose(d)) << c.what;
  }
}

TEST(PolygonCombination, NeighboursMergeIntoOneOutline) {
  Segs u = Combine(Box(0, 0, 10, 10), Box(10, 0, 20, 10), kUnion);
  EXPECT_EQ(u.size(), 6u);  // the shared edge is gone; its ends stay as vertices
  EXPECT_TRUE(HeadToTail(u));
  EXPECT_TRUE(RunsClose(u));
}

// A large polygon is taken whole only where it reaches the small one: the
// rest travels as runs of its segments, between the pieces cut where the
// two outlines cross. Here the large outline's first five segments run as
// one run, straight into the first piece cut from its sixth, whose number
// among the pieces is six as well; runs and pieces alternate round the
// result and each is written as it is, in every combination and with
// either polygon first.
TEST(PolygonCombination, RunsOfTheLargePolygonBesidePiecesOfEqualNumber) {
  // 1,100 segments of 100 along the large polygon's bottom edge, then its
  // other three sides: 110,000 by 50,000.
  std::vector<WPoint> outline;
  for (int32_t x = 0; x <= 110000; x += 100) outline.push_back({x, 0});
  outline.push_back({110000, 50000});
  outline.push_back({0, 50000});
  const Segs large = Ring(outline);
  // A triangle across the sixth segment, (500, 0)-(600, 0): 300 of its
  // area below the edge (outside), 100 above it (inside).
  const Segs small = Ring({{540, -20}, {560, -20}, {550, 20}});
  const double kLarge = 110000.0 * 50000.0, kBelow = 300, kAbove = 100;
  const struct {
    Op op;
    bool smallFirst;
    double area;
  } cases[] = {
      {kUnion, true, kLarge + kBelow},   {kUnion, false, kLarge + kBelow}, {kIntersection, true, kAbove},
      {kIntersection, false, kAbove},    {kAMinusB, true, kBelow},         {kAMinusB, false, kLarge - kAbove},
      {kBMinusA, true, kLarge - kAbove}, {kBMinusA, false, kBelow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "operation " << c.op << (c.smallFirst ? ", small first" : ", large first"));
    Segs r = c.smallFirst ? Combine(small, large, c.op) : Combine(large, small, c.op);
    EXPECT_TRUE(RunsClose(r));
    EXPECT_TRUE(RingsAreSimple(r));
    EXPECT_DOUBLE_EQ(EvenOddArea(r), c.area);
    EXPECT_NEAR(std::fabs(ShoelaceArea(r)), c.area, 0.5);
  }
}

TEST(PolygonCombination, RepeatedVerticesAreIgnored) {
  Segs a = Ring({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}});
  Segs u = Combine(a, Box(5, 5, 15, 15), kUnion);
  EXPECT_DOUBLE_EQ(EvenOddArea(u), 175.0);
  for (const Segment& s : u) EXPECT_FALSE(s.x1 == s.x2 && s.y1 == s.y2);
}

TEST(PolygonCombination, MemoryFailureGivesNullAfterAReport) {
  List a(Box(0, 0, 10, 10)), b(Box(5, 5, 15, 15));
  AlertScript script;
  SetBlockSizeLimit(40);
  Handle r = CombinePolygonPieces(&a.h, &b.h, 0, 1, 0, 1);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(a.count(), 4);
}

// Every phase of a combination of a large ring with a small square, each
// allocation in turn refused: the answer is either the full one or null
// after exactly one report, and the inputs stay as they were.
bool SameSegs(const Segs& p, const Segs& q) {
  return p.size() == q.size() && std::equal(p.begin(), p.end(), q.begin(), EqualSegments);
}

TEST(PolygonCombination, AFailureInAnyPhaseGivesNullAfterOneReport) {
  std::vector<WPoint> pts;
  for (int i = 0; i < 1500; i++)
    pts.push_back({(int32_t)std::lround(500000 + 100000 * std::cos(2 * kPi * i / 1500)),
                   (int32_t)std::lround(500000 + 100000 * std::sin(2 * kPi * i / 1500))});
  Segs ring = Ring(pts), square = Box(pts[0].x - 3000, pts[0].y - 3000, pts[0].x + 3000, pts[0].y + 3000);
  List a(ring), b(square);
  List full(CombinePolygonPieces(&a.h, &b.h, 0, 1, 0, 1));
  ASSERT_NE(full.h, nullptr);
  int refused = 0;
  for (i32 limit = 16; limit <= 1 << 17; limit *= 2) {
    AlertScript script;
    SetBlockSizeLimit(limit);
    Handle r = CombinePolygonPieces(&a.h, &b.h, 0, 1, 0, 1);
    SetBlockSizeLimit(-1);
    if (r) {
      List got(r);
      EXPECT_TRUE(SameSegs(got.segs(), full.segs())) << "limit " << limit;
      EXPECT_EQ(script.boxes.size(), 0u) << "limit " << limit;
    } else {
      refused++;
      EXPECT_EQ(script.boxes.size(), 1u) << "limit " << limit;
    }
    EXPECT_TRUE(SameSegs(a.segs(), ring) && SameSegs(b.segs(), square)) << "limit " << limit;
  }
  EXPECT_GE(refused, 8);
}

void CheckIdentities(const Segs& a, const Segs& b, double tolerance, const std::string& pair) {
  const std::string what = pair + "\nA: " + Describe(a) + "\nB: " + Describe(b);
  double areaA = EvenOddArea(a), areaB = EvenOddArea(b);
  Segs u = Combine(a, b, kUnion), i = Combine(a, b, kIntersection);
  Segs amb = Combine(a, b, kAMinusB), bma = Combine(a, b, kBMinusA);
  double au = EvenOddArea(u), ai = EvenOddArea(i);
  ASSERT_NEAR(areaA + areaB, au + ai, tolerance) << what;
  ASSERT_NEAR(EvenOddArea(amb), areaA - ai, tolerance) << what;
  ASSERT_NEAR(EvenOddArea(bma), areaB - ai, tolerance) << what;
  ASSERT_NEAR(au, EvenOddArea(amb) + EvenOddArea(bma) + ai, tolerance) << what;
  ASSERT_TRUE(RunsClose(u)) << what;
  ASSERT_TRUE(RunsClose(i)) << what;
  ASSERT_TRUE(RunsClose(amb)) << what;
  ASSERT_TRUE(RunsClose(bma)) << what;
}

// Random simple polygons in general position: crossing points are rounded to
// world units, so the areas agree within a unit per crossing along an edge.
TEST(PolygonCombination, AreasAddUpOnRandomPolygons) {
  std::mt19937 rng(424242);
  std::uniform_int_distribution<int> vertices(3, 12);
  std::uniform_real_distribution<double> centre(400000, 600000);
  for (int k = 0; k < 150; k++) {
    Segs a = StarPolygon(rng, vertices(rng), centre(rng), centre(rng), 200000);
    Segs b = StarPolygon(rng, vertices(rng), centre(rng), centre(rng), 200000);
    CheckIdentities(a, b, 0.75 * (Perimeter(a) + Perimeter(b)), "pair " + std::to_string(k));
  }
}

// Random polygons on a coarse grid: shared vertices, shared and collinear
// overlapping edges everywhere.
TEST(PolygonCombination, AreasAddUpOnGridPolygonsWithSharedEdges) {
  std::mt19937 rng(777);
  std::uniform_int_distribution<int> cell(0, 6);
  auto gridBox = [&]() {
    int x1 = cell(rng), x2 = cell(rng), y1 = cell(rng), y2 = cell(rng);
    if (x1 == x2) x2 = x1 + 1;
    if (y1 == y2) y2 = y1 + 1;
    return Box(std::min(x1, x2) * 100, std::min(y1, y2) * 100, std::max(x1, x2) * 100, std::max(y1, y2) * 100);
  };
  auto gridTriangle = [&]() {
    for (;;) {
      WPoint p[3];
      for (WPoint& q : p) q = {cell(rng) * 100, cell(rng) * 100};
      long long cross =
          (long long)(p[1].x - p[0].x) * (p[2].y - p[0].y) - (long long)(p[2].x - p[0].x) * (p[1].y - p[0].y);
      if (cross != 0) return Ring({p[0], p[1], p[2]});
    }
  };
  for (int k = 0; k < 300; k++) {
    bool triangles = k % 3 == 0 || k % 2 == 0;
    Segs a = (k % 3 == 0) ? gridTriangle() : gridBox();
    Segs b = (k % 2 == 0) ? gridTriangle() : gridBox();
    if (k % 5 == 0) a = Join(gridBox(), Box(1000, 1000, 1100, 1100));  // a second ring far away
    // Boxes meet only at grid points: exact. A slanted edge can cross at a
    // fraction of a unit, which moves the area by up to its length.
    double tolerance = triangles ? 0.75 * (Perimeter(a) + Perimeter(b)) : 1e-9;
    CheckIdentities(a, b, tolerance, "pair " + std::to_string(k));
  }
}

// B is A with some vertices pushed in or out: the two share slanted edges
// and vertices everywhere else.
TEST(PolygonCombination, AreasAddUpOnPolygonsSharingSlantedEdges) {
  std::mt19937 rng(55);
  std::uniform_int_distribution<int> vertices(5, 14), coin(0, 2);
  std::uniform_real_distribution<double> factor(0.6, 1.4);
  for (int k = 0; k < 150; k++) {
    Segs a = StarPolygon(rng, vertices(rng), 500000, 500000, 200000);
    std::vector<WPoint> pts;
    for (const Segment& g : a) {
      WPoint p = {g.x1, g.y1};
      if (coin(rng) == 0) {
        double f = factor(rng);
        p = {(int32_t)std::lround(500000 + (g.x1 - 500000) * f), (int32_t)std::lround(500000 + (g.y1 - 500000) * f)};
      }
      pts.push_back(p);
    }
    Segs b = Ring(pts);
    if (k % 2) b = Reversed(b);  // shared edges given the other way round
    CheckIdentities(a, b, 0.75 * (Perimeter(a) + Perimeter(b)), "pair " + std::to_string(k));
  }
}

}  // namespace
