// Uniting many polygons at once gives the outline that uniting them one by
// one gives, on pieces that share edges and vertices, cross, have holes and
// rings that cross or overlap their own, and fails as a whole after one
// report.
#include <gtest/gtest.h>

#include "geometry_fixtures.h"
#include "geometry/polygon_combine.h"
#include "geometry/polygon_union_list.h"
#include "support/alert_script.h"
#include "support/atlas_segments.h"

using namespace geomtest;

namespace {

Segs UnionOneByOne(const std::vector<Segs>& pieces) {
  List acc(pieces[0]);
  for (size_t i = 1; i < pieces.size(); i++) {
    List next(pieces[i]);
    i16 shared = 0;
    List u(UnionPolygons(&acc.h, &next.h, &shared));
    EXPECT_NE(u.h, nullptr);
    std::swap(acc.h, u.h);
  }
  return acc.segs();
}

// The pieces' lists in handles, freed with the holder.
struct Lists {
  std::vector<Handle> h;
  explicit Lists(const std::vector<Segs>& pieces) {
    for (const Segs& p : pieces) {
      List l(p);
      h.push_back(l.h);
      l.h = 0;
    }
  }
  ~Lists() {
    for (Handle x : h) DisposeHandle(x);
  }
};

struct Case {
  const char* name;
  std::vector<Segs> pieces;
  double area;
};

// A 3 by 3 grid of squares sharing edges and corners, the middle one left
// out (a hole) and then filled by a square with a hole of its own; a frame
// with a hole in which a separate square sits; squares overlapping across a
// shared corner; one piece alone.
std::vector<Case> Cases() {
  std::vector<Segs> grid;
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 3; x++)
      if (x != 1 || y != 1) grid.push_back(Box(x * 100, y * 100, x * 100 + 100, y * 100 + 100));
  std::vector<Segs> filled = grid;
  filled.insert(filled.begin() + 3, Join(Box(100, 100, 200, 200), Reversed(Box(140, 140, 160, 160))));
  std::vector<Segs> frame = {Join(Box(0, 0, 300, 300), Reversed(Box(100, 100, 200, 200))), Box(120, 120, 180, 180),
                             Box(300, 0, 400, 100), Box(300, 100, 400, 300)};
  std::vector<Segs> overlapping = {Box(0, 0, 100, 100), Box(50, 50, 150, 150), Box(100, 100, 200, 200),
                                   Box(150, 0, 250, 100), Box(0, 150, 60, 260)};
  // Diamonds whose edges cross (at lattice points, so that any order of
  // uniting cuts them alike); a ring that crosses itself (two lobes of
  // 10,000 each) with a square over the crossing that adds 800; a polygon of
  // two overlapping rings, whose overlap is a hole, with a square inside the
  // hole; one edge run by three polygons, two of them on one side; rings
  // running clockwise and one with a spike out and back.
  std::vector<Segs> diamonds = {Ring({{1000, 900}, {1100, 1000}, {1000, 1100}, {900, 1000}}),
                                Ring({{1100, 900}, {1200, 1000}, {1100, 1100}, {1000, 1000}})};
  std::vector<Segs> bowTie = {Ring({{0, 0}, {200, 200}, {200, 0}, {0, 200}}), Box(80, 80, 120, 120),
                              Box(300, 0, 400, 100)};
  std::vector<Segs> twoRings = {Join(Box(0, 0, 100, 100), Box(50, 50, 150, 150)), Box(60, 60, 90, 90),
                                Box(200, 0, 300, 100)};
  std::vector<Segs> threeOnAnEdge = {Box(0, 0, 100, 100), Box(0, 100, 100, 200), Box(0, 50, 100, 100)};
  std::vector<Segs> clockwise = {
      Reversed(Box(0, 0, 100, 100)),
      Ring({{100, 0}, {200, 0}, {200, 50}, {300, 50}, {200, 50}, {200, 100}, {100, 100}}),
      Reversed(Box(120, 20, 180, 80))};
  return {{"grid with a hole", grid, 80000},
          {"grid with a holed middle", filled, 90000 - 400},
          {"frame around an island", frame, 80000 + 3600 + 30000},
          {"overlaps and a shared corner", overlapping, 41600},
          {"one piece", {Box(0, 0, 10, 10)}, 100},
          {"crossing diamonds", diamonds, 35000},
          {"a ring crossing itself", bowTie, 20000 + 800 + 10000},
          {"a polygon of two overlapping rings", twoRings, 15000 + 900 + 10000},
          {"one edge run by three", threeOnAnEdge, 20000},
          {"clockwise rings and a spike", clockwise, 20000}};
}

TEST(UnionPolygonList, AllAtOnceGivesTheOutlineOfTheOneByOneUnion) {
  for (const Case& c : Cases()) {
    Lists lists(c.pieces);
    List all(UnionPolygonList(lists.h.data(), (i32)lists.h.size()));
    ASSERT_NE(all.h, nullptr) << c.name;
    Segs got = all.segs(), oneByOne = UnionOneByOne(c.pieces);
    EXPECT_TRUE(SameSegmentLists(OddBoundary(got), OddBoundary(oneByOne))) << c.name;
    EXPECT_EQ(got.size(), OddBoundary(got).size()) << c.name << ": a segment run twice";
    EXPECT_TRUE(RunsClose(got)) << c.name;
    EXPECT_DOUBLE_EQ(EvenOddArea(got), c.area) << c.name;
    EXPECT_DOUBLE_EQ(EvenOddArea(oneByOne), c.area) << c.name;
    for (size_t i = 0; i < c.pieces.size(); i++) {
      const Segment* p = SegmentsIn(lists.h[i]);
      EXPECT_TRUE(SameSegmentLists(Segs(p, p + SegmentCount(lists.h[i])), c.pieces[i])) << c.name << ": input changed";
    }
  }
}

// Many small squares around a round hole: the same outline still.
TEST(UnionPolygonList, ManySegmentsGiveTheOutlineOfTheOneByOneUnionToo) {
  std::vector<Segs> squares;
  for (int y = 0; y < 48; y++)
    for (int x = 0; x < 48; x++)
      if ((x - 20) * (x - 20) + (y - 20) * (y - 20) > 25) squares.push_back(Box(x * 10, y * 10, x * 10 + 10, y * 10 + 10));
  Lists lists(squares);
  List got(UnionPolygonList(lists.h.data(), (i32)lists.h.size()));
  ASSERT_NE(got.h, nullptr);
  EXPECT_TRUE(SameSegmentLists(OddBoundary(got.segs()), OddBoundary(UnionOneByOne(squares))));
  EXPECT_TRUE(RunsClose(got.segs()));
  EXPECT_DOUBLE_EQ(EvenOddArea(got.segs()), 100.0 * squares.size());
}

TEST(UnionPolygonList, NoListsGiveNothingAndEmptyListsCountAsEmptyPolygons) {
  EXPECT_EQ(UnionPolygonList(nullptr, 0), nullptr);
  List empty(Segs{}), square(Box(0, 0, 10, 10));
  Handle lists[3] = {empty.h, square.h, nullptr};
  List u(UnionPolygonList(lists, 3));
  ASSERT_NE(u.h, nullptr);
  EXPECT_DOUBLE_EQ(EvenOddArea(u.segs()), 100);
}

// Each allocation refused in turn: the full answer, or null after exactly
// one report, with the inputs unchanged; on polygons that share edges and
// on one whose ring crosses itself (its sides found piece by piece).
TEST(UnionPolygonList, AFailureAnywhereGivesNullAfterOneReport) {
  for (size_t which : {(size_t)1, (size_t)6}) {
    Case c = Cases()[which];
    Lists lists(c.pieces);
    List full(UnionPolygonList(lists.h.data(), (i32)lists.h.size()));
    ASSERT_NE(full.h, nullptr) << c.name;
    int refused = 0;
    for (i32 limit = 16; limit <= 1 << 14; limit *= 2) {
      AlertScript script;
      SetBlockSizeLimit(limit);
      Handle r = UnionPolygonList(lists.h.data(), (i32)lists.h.size());
      SetBlockSizeLimit(-1);
      if (r) {
        List got(r);
        EXPECT_TRUE(SameSegmentLists(got.segs(), full.segs())) << c.name << ", limit " << limit;
        EXPECT_EQ(script.boxes.size(), 0u) << c.name << ", limit " << limit;
      } else {
        refused++;
        EXPECT_EQ(script.boxes.size(), 1u) << c.name << ", limit " << limit;
      }
      for (size_t i = 0; i < c.pieces.size(); i++) {
        const Segment* p = SegmentsIn(lists.h[i]);
        EXPECT_TRUE(SameSegmentLists(Segs(p, p + SegmentCount(lists.h[i])), c.pieces[i])) << c.name << ": input changed";
      }
    }
    EXPECT_GE(refused, 3) << c.name;
  }
}
}  // namespace
