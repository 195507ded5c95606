// The geometry on the real Census boundaries of the us-atlas package, whose
// county, state and nation rings share their arcs: unions of counties must
// give the state and nation outlines exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>

#include "geometry_fixtures.h"
#include "geometry/polygon_combine.h"
#include "geometry/polygon_index.h"
#include "geometry/polygon_union_list.h"
#include "geometry/segment_intersect.h"
#include "support/atlas_segments.h"

using namespace geomtest;

namespace {

struct Atlas {
  std::vector<AtlasFeature> counties, states, nation;
  bool loaded = false;
};

const Atlas& TheAtlas() {
  static Atlas atlas;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::string path = AtlasFilePath("counties-10m.json");
    atlas.loaded = ReadAtlasObject(path, "counties", &atlas.counties) &&
                   ReadAtlasObject(path, "states", &atlas.states) && ReadAtlasObject(path, "nation", &atlas.nation);
  }
  return atlas;
}

#define REQUIRE_ATLAS()                                                             \
  if (!TheAtlas().loaded) GTEST_SKIP() << "VELDRAN_US_ATLAS names no atlas folder"; \
  const Atlas& atlas = TheAtlas()

// The union of the lists one by one, as a combination of selected objects
// builds it.
Segs UnionOneByOne(const std::vector<Segs>& lists) {
  Handle acc = 0;
  for (const Segs& segs : lists) {
    List next(segs);
    if (!acc) {
      List first(segs);
      acc = first.h;
      first.h = 0;
      continue;
    }
    int16_t shared = 0;
    Handle u = UnionPolygons(&acc, &next.h, &shared);
    DisposeHandle(acc);
    acc = u;
    EXPECT_NE(acc, nullptr);
    if (!acc) return Segs();
  }
  List result(acc);
  return result.segs();
}

// The union of the lists at once, as a union of selected objects builds it.
Segs UnionAsList(const std::vector<Segs>& lists) {
  std::vector<Handle> handles;
  for (const Segs& segs : lists) {
    List l(segs);
    handles.push_back(l.h);
    l.h = 0;
  }
  List result(UnionPolygonList(handles.data(), (i32)handles.size()));
  for (Handle h : handles) DisposeHandle(h);
  EXPECT_NE(result.h, nullptr);
  return result.segs();
}

bool SegmentLess(const Segment& p, const Segment& q) {
  return std::make_tuple(p.x1, p.y1, p.x2, p.y2) < std::make_tuple(q.x1, q.y1, q.x2, q.y2);
}

// Ends where a list's runs stop: points where segments start and end a
// different number of times, with the direction of each segment ignored
// (points of odd degree).
std::map<std::pair<int32_t, int32_t>, int> OddDegreePoints(const Segs& segs) {
  std::map<std::pair<int32_t, int32_t>, int> degree;
  for (const Segment& s : segs) degree[{s.x1, s.y1}]++, degree[{s.x2, s.y2}]++;
  for (auto it = degree.begin(); it != degree.end();) it = (it->second & 1) ? std::next(it) : degree.erase(it);
  return degree;
}

// The union's outline is the state's, segment for segment. Where the state's
// own rings do not close (the states object of counties-10m leaves out one
// edge of southern Illinois that its counties have), the union may hold
// only segments that join two of the state's loose ends.
void ExpectStateOutline(const Segs& unionOutline, const Segs& stateRings, const std::string& name) {
  Segs state = OddBoundary(stateRings);
  Segs onlyUnion, onlyState;
  std::set_difference(unionOutline.begin(), unionOutline.end(), state.begin(), state.end(),
                      std::back_inserter(onlyUnion), SegmentLess);
  std::set_difference(state.begin(), state.end(), unionOutline.begin(), unionOutline.end(),
                      std::back_inserter(onlyState), SegmentLess);
  EXPECT_TRUE(onlyState.empty()) << name << ": " << onlyState.size() << " state segments missing";
  auto loose = OddDegreePoints(state);
  for (const Segment& s : onlyUnion)
    EXPECT_TRUE(loose.count({s.x1, s.y1}) && loose.count({s.x2, s.y2}))
        << name << ": extra segment (" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
  EXPECT_LE(onlyUnion.size(), loose.size() / 2) << name;
}

TEST(RealData, EveryStateIsTheUnionOfItsCounties) {
  REQUIRE_ATLAS();
  std::map<std::string, std::vector<Segs>> countiesOf;
  for (const AtlasFeature& c : atlas.counties) countiesOf[c.id.substr(0, 2)].push_back(FeatureSegments(c));
  int states = 0;
  for (const AtlasFeature& state : atlas.states) {
    auto it = countiesOf.find(state.id);
    if (it == countiesOf.end()) continue;
    Segs u = UnionOneByOne(it->second), list = UnionAsList(it->second);
    EXPECT_TRUE(RunsClose(u)) << state.name;
    ExpectStateOutline(OddBoundary(u), FeatureSegments(state), state.name);
    EXPECT_TRUE(RunsClose(list)) << state.name << " as a list";
    EXPECT_EQ(list.size(), OddBoundary(list).size()) << state.name << " as a list: a segment run twice";
    EXPECT_TRUE(SameSegmentLists(OddBoundary(list), OddBoundary(u))) << state.name << " as a list";
    states++;
  }
  EXPECT_GE(states, 50);
}

TEST(RealData, AllCountiesMakeTheNation) {
  REQUIRE_ATLAS();
  std::vector<Segs> lists;
  for (const AtlasFeature& c : atlas.counties) lists.push_back(FeatureSegments(c));
  Segs u = UnionOneByOne(lists), list = UnionAsList(lists);
  EXPECT_TRUE(RunsClose(u));
  Segs nation = OddBoundary(FeatureSegments(atlas.nation[0]));
  EXPECT_TRUE(SameSegmentLists(OddBoundary(u), nation)) << u.size() << " against " << nation.size();
  EXPECT_TRUE(RunsClose(list));
  EXPECT_EQ(list.size(), OddBoundary(list).size()) << "as a list: a segment run twice";
  EXPECT_TRUE(SameSegmentLists(OddBoundary(list), nation)) << list.size() << " as a list against " << nation.size();
}

// The indexed point in polygon on the largest state and on a county with
// many rings, at vertices and at random points, against the plain walk.
TEST(RealData, IndexedPointInPolygonAnswersAsThePlainWalk) {
  REQUIRE_ATLAS();
  const AtlasFeature* largest = &atlas.states[0];
  for (const AtlasFeature& s : atlas.states)
    if (FeatureSegments(s).size() > FeatureSegments(*largest).size()) largest = &s;
  std::mt19937 rng(99);
  for (const AtlasFeature* f : {largest, &atlas.nation[0]}) {
    List list(FeatureSegments(*f));
    WRect box = BoundsOf(list.segs());
    std::uniform_int_distribution<int32_t> x(box.xMin - 10, box.xMax + 10), y(box.yMin - 10, box.yMax + 10);
    for (int16_t allRings : {0, 1}) {
      PolygonIndex index;
      ASSERT_EQ(BuildPolygonIndex(&index, list.h, list.count(), allRings), 0);
      Segs segs = list.segs();
      for (int k = 0; k < 3000; k++) {
        int32_t px = x(rng), py = y(rng);
        if (k % 3 == 0) px = segs[k % segs.size()].x1, py = segs[k % segs.size()].y1 + (k % 2);
        ASSERT_EQ(PointInIndexedPolygon(&index, px, py), PointInPolygon(px, py, list.h, list.count(), allRings))
            << f->name << " " << px << "," << py;
      }
    }
  }
}

}  // namespace
