#include <gtest/gtest.h>

#include <random>

#include "geometry_fixtures.h"
#include "geometry/polygon_combine.h"
#include "geometry/polygon_index.h"
#include "geometry/polyline_proximity.h"
#include "geometry/segment_intersect.h"
#include "geometry/segment_split.h"

using namespace geomtest;

namespace {

// Rings on a coarse grid, so that test points fall on vertices, on edges and
// level with vertices: the nudges of the ray test decide, and the index must
// decide exactly as the walk does. Holes, overlapping rings, rings touching
// and an unclosed run are all in the mix.
Segs GridRing(std::mt19937& rng, int cells) {
  std::uniform_int_distribution<int> c(0, cells);
  std::vector<WPoint> pts;
  int n = 3 + (int)(rng() % 6);
  for (int i = 0; i < n; i++) pts.push_back({c(rng) * 10, c(rng) * 10});
  return Ring(pts);
}

TEST(PolygonIndex, AnswersExactlyAsThePlainWalk) {
  std::mt19937 rng(8080);
  std::uniform_int_distribution<int> coord(-5, 205);
  int inside = 0;
  for (int poly = 0; poly < 120; poly++) {
    Segs segs;
    int rings = 1 + poly % 4;
    for (int r = 0; r < rings; r++) segs = Join(segs, GridRing(rng, 20));
    if (poly % 7 == 0) segs.pop_back();  // a run left open
    List list(segs);
    for (int16_t allRings : {0, 1}) {
      PolygonIndex index;
      ASSERT_EQ(BuildPolygonIndex(&index, list.h, list.count(), allRings), 0);
      for (int k = 0; k < 400; k++) {
        int32_t x = coord(rng), y = coord(rng);
        if (k % 2) x -= x % 10, y -= y % 10;  // on the grid
        int16_t plain = PointInPolygon(x, y, list.h, list.count(), allRings);
        ASSERT_EQ(PointInIndexedPolygon(&index, x, y), plain)
            << "polygon " << poly << " all rings " << allRings << " point " << x << "," << y;
        inside += plain;
      }
    }
  }
  EXPECT_GT(inside, 5000);
}

// The proximity tests that ask whether points lie inside a polygon give the
// same answers with the polygon's index in use as without, and the index
// answers only for its own polygon.
TEST(PolygonIndex, ProximityTestsAnswerAlikeWithTheIndexInUse) {
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> coord(-5, 205);
  for (int poly = 0; poly < 40; poly++) {
    Segs segs;
    for (int r = 0; r < 1 + poly % 3; r++) segs = Join(segs, GridRing(rng, 20));
    List list(segs), other(GridRing(rng, 20));
    WRect bounds = {0, 0, 200, 200};
    for (int16_t allRings : {0, 1}) {
      PolygonIndex index;
      ASSERT_EQ(BuildPolygonIndex(&index, list.h, list.count(), allRings), 0);
      for (int k = 0; k < 100; k++) {
        int32_t x = coord(rng), y = coord(rng), x2 = coord(rng), y2 = coord(rng);
        Segment s = {x, y, x2, y2};
        List line(Segs{s});
        auto answers = [&] {
          return std::vector<int>{PointInOrNearPolygon(x, y, Bounded(list, bounds, allRings), 0, 0, 0),
                                  SegmentMeetsPolygon(s, Bounded(list, bounds, allRings), 0, 0, 0),
                                  PolylineMeetsPolygon(Bounded(line, bounds), Bounded(list, bounds, allRings), 0, 0, 0),
                                  PointInPolygonOrIndex(x, y, other.h, other.count(), allRings),
                                  PointInPolygonOrIndex(x, y, list.h, list.count(), (int16_t)!allRings)};
        };
        std::vector<int> plain = answers();
        UsePolygonIndex(&index);
        std::vector<int> indexed = answers();
        UsePolygonIndex(nullptr);
        ASSERT_EQ(indexed, plain) << "polygon " << poly << " point " << x << "," << y;
      }
    }
  }
}

TEST(PolygonIndex, EmptyListHoldsNothing) {
  List empty(Segs{});
  PolygonIndex index;
  ASSERT_EQ(BuildPolygonIndex(&index, empty.h, 0, 1), 0);
  EXPECT_EQ(PointInIndexedPolygon(&index, 5, 5), 0);
}

// After the cut, two pieces meet only at their ends or lie on one line; a
// crossing point rounded to world units may leave pieces that touch within
// a unit of it.
TEST(SplitPiecesAtCrossings, PiecesMeetOnlyAtTheirEnds) {
  std::mt19937 rng(4711);
  std::uniform_int_distribution<int32_t> coord(0, 100000), grid(0, 10);
  for (int round = 0; round < 20; round++) {
    HandleArray<Piece> pieces("test");
    for (int i = 0; i < 60; i++) {
      Segment s = round % 2 ? Seg(coord(rng), coord(rng), coord(rng), coord(rng))
                            : Seg(grid(rng) * 1000, grid(rng) * 1000, grid(rng) * 1000, grid(rng) * 1000);
      if (s.x1 == s.x2 && s.y1 == s.y2) continue;
      ASSERT_TRUE(pieces.Add(Piece{s, i % 2, 0}));
    }
    ASSERT_EQ(SplitPiecesAtCrossings(&pieces), 0);
    for (int32_t i = 0; i < pieces.count; i++) {
      for (int32_t j = i + 1; j < pieces.count; j++) {
        Segment a = pieces[i].s, b = pieces[j].s;
        if (!SegmentsIntersect(a, b) || SegmentsShareEndPoint(a, b)) continue;
        if (SegmentsCollinear(a, b)) {
          // Collinear pieces either coincide or only touch.
          bool same = EqualSegments(a, b) || EqualSegments(a, Seg(b.x2, b.y2, b.x1, b.y1));
          ASSERT_TRUE(same) << "round " << round << " pieces " << i << " " << j;
          continue;
        }
        WPoint p = SegmentIntersectionPoint(a, b);
        auto nearEnd = [&](const Segment& s) {
          return std::max(std::abs(p.x - s.x1), std::abs(p.y - s.y1)) <= 1 ||
                 std::max(std::abs(p.x - s.x2), std::abs(p.y - s.y2)) <= 1;
        };
        ASSERT_TRUE(nearEnd(a) && nearEnd(b)) << "round " << round << " pieces " << i << " " << j;
      }
    }
  }
}

// Union, intersection and difference of random simple polygons against a
// raster: at every sample point away from the edges, inside the result
// exactly when the operation of inside A and inside B says so.
TEST(PolygonCombination, AgreesWithARasterOfBothPolygons) {
  std::mt19937 rng(2718);
  std::uniform_int_distribution<int> vertices(3, 40);
  std::uniform_real_distribution<double> centre(300000, 700000);
  const int kSteps = 60;
  for (int pair = 0; pair < 60; pair++) {
    Segs a = StarPolygon(rng, vertices(rng), centre(rng), centre(rng), 250000);
    Segs b = StarPolygon(rng, vertices(rng), centre(rng), centre(rng), 250000);
    if (pair % 3 == 0) b = Reversed(b);
    List la(a), lb(b);
    struct Op {
      const char* name;
      Handle result;
      bool (*rule)(bool, bool);
    } ops[] = {
        {"union", CombinePolygonPieces(&la.h, &lb.h, 0, 1, 0, 1), [](bool x, bool y) { return x || y; }},
        {"intersection", IntersectPolygons(&la.h, &lb.h), [](bool x, bool y) { return x && y; }},
        {"difference", SubtractPolygons(&la.h, &lb.h), [](bool x, bool y) { return x && !y; }},
    };
    for (Op& op : ops) {
      List result(op.result);
      ASSERT_NE(op.result, nullptr) << op.name;
      ASSERT_TRUE(RunsClose(result.segs())) << op.name << " pair " << pair;
      Segs edges = Join(Join(a, b), result.segs());
      for (int i = 0; i <= kSteps; i++) {
        for (int j = 0; j <= kSteps; j++) {
          int32_t x = 20000 + i * 16000 + 7, y = 20000 + j * 16000 + 3;
          bool nearEdge = false;
          for (const Segment& s : edges) nearEdge = nearEdge || DistanceToSegment(x, y, s) < 3.0;
          if (nearEdge) continue;
          bool inA = PointInPolygon(x, y, la.h, la.count(), 1), inB = PointInPolygon(x, y, lb.h, lb.count(), 1);
          ASSERT_EQ(PointInPolygon(x, y, result.h, result.count(), 1) != 0, op.rule(inA, inB))
              << op.name << " pair " << pair << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
