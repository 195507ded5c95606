/*
 * Checks the atlas reader against small topologies written in the test and, when the atlas folder
 * is set, against the real county file. Most tests pass JSON text to ParseAtlasFeatures and
 * inspect the features it fills in; others try the name and world-unit conversions directly. The
 * tests share the constant fixture but no changing state, so they can run in any order.
 */
#include "tools/us_atlas/topojson.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Two squares sharing the edge x = 1 (arc 1), the right one running it
// backwards; the left one has a hole; a multipolygon of two triangles; the
// name comes with a \u escape and as raw UTF-8.
const char kFixture[] = R"({"type":"Topology",
 "transform":{"scale":[0.5,0.25],"translate":[-10,20]},
 "arcs":[
  [[2,4],[-2,0],[0,-4],[2,0]],
  [[2,0],[0,4]],
  [[2,0],[2,0],[0,4],[-2,0]],
  [[0,1],[1,0],[0,2],[-1,0],[0,-2]],
  [[8,8],[1,0],[0,1],[-1,-1]],
  [[12,12],[1,0],[0,1],[-1,-1]]
 ],
 "objects":{"shapes":{"type":"GeometryCollection","geometries":[
  {"type":"Polygon","arcs":[[1,0],[3]],"id":"01","properties":{"name":"Do\u00f1a Ana"}},
  {"type":"Polygon","arcs":[[2,-2]],"id":"02","properties":{"name":"Doña Ana"}},
  {"type":"MultiPolygon","arcs":[[[4]],[[5]]],"id":3,"properties":{"name":"Pair"}},
  {"type":null,"id":"04"}
 ]}}})";

TEST(AtlasReader, DecodesSharedAndReversedArcsToIdenticalPoints) {
  std::vector<AtlasFeature> f;
  std::string why;
  ASSERT_EQ(ParseAtlasFeatures(kFixture, "shapes", &f, &why), 0) << why;
  // The geometry of null type still counts as a feature, which keeps the indexes in step with the
  // file.
  ASSERT_EQ(f.size(), 4u);
  // Left square: arc 1 then arc 0, the point they share written once.
  const AtlasRing& left = f[0].polygons[0].rings[0];
  // Arc positions are running sums, then scaled and translated. Arc 1 starts at (2,0), which gives
  // 2 * 0.5 - 10 = -9 and 0 * 0.25 + 20 = 20; its step (0,4) leads to (-9, 21), where arc 0
  // begins.
  const double want[][2] = {{-9, 20}, {-9, 21}, {-10, 21}, {-10, 20}, {-9, 20}};
  ASSERT_EQ(left.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(left[i].lon, want[i][0]) << i;
    EXPECT_DOUBLE_EQ(left[i].lat, want[i][1]) << i;
  }
  // The right square runs arc 1 backwards: the shared edge's points match exactly.
  std::set<std::pair<double, double>> a, b;
  // A set compares doubles exactly, without the small tolerance of EXPECT_DOUBLE_EQ, so a shared
  // point that differed in its last bit would be missed.
  for (const AtlasPoint& p : left) a.insert({p.lon, p.lat});
  for (const AtlasPoint& p : f[1].polygons[0].rings[0]) b.insert({p.lon, p.lat});
  EXPECT_TRUE(a.count({-9, 21}) && b.count({-9, 21}));
  EXPECT_TRUE(a.count({-9, 20}) && b.count({-9, 20}));
  // Arc 2 starts at x = 2 and the reversed arc 1 ends there, so the ring closes at longitude -9.
  EXPECT_EQ(f[1].polygons[0].rings[0].front().lon, f[1].polygons[0].rings[0].back().lon);
}

TEST(AtlasReader, KeepsHolesMultipolygonsIdsAndNames) {
  std::vector<AtlasFeature> f;
  ASSERT_EQ(ParseAtlasFeatures(kFixture, "shapes", &f), 0);
  EXPECT_EQ(f[0].polygons.size(), 1u);
  EXPECT_EQ(f[0].polygons[0].rings.size(), 2u);  // outer ring and hole
  EXPECT_EQ(f[2].polygons.size(), 2u);
  // The fixture gives this id as a JSON number, and it must come out as text.
  EXPECT_EQ(f[2].id, "3");
  EXPECT_TRUE(f[3].polygons.empty());
  // The literal is split because a hex escape takes in every hex digit after it, and the "a" would
  // become part of \xB1.
  EXPECT_EQ(f[0].name,
            "Do\xC3\xB1"
            "a Ana");
  EXPECT_EQ(f[0].name, f[1].name);
  EXPECT_EQ(AtlasNameToWindows1252(f[0].name),
            "Do\xF1"
            "a Ana");
  // The euro sign has the single byte 0x80 in Windows-1252; the Chinese character has none and
  // becomes a question mark.
  EXPECT_EQ(AtlasNameToWindows1252("\xE2\x82\xAC \xE4\xB8\xAD"), "\x80 ?");
}

TEST(AtlasReader, RefusesDamagedTopology) {
  // In order: text that breaks off, an object name that is not there, arc 7 where only arc 0
  // exists, and a line where polygons are expected.
  const struct {
    const char* text;
    const char* object;
  } cases[] = {
      {"{", "shapes"},
      {R"({"arcs":[[[0,0],[1,1]]],"objects":{}})", "shapes"},
      {R"({"arcs":[[[0,0],[1,0],[0,1],[0,0]]],"objects":{"s":{"geometries":[{"type":"Polygon","arcs":[[7]]}]}}})", "s"},
      {R"({"arcs":[],"objects":{"s":{"geometries":[{"type":"LineString","arcs":[0]}]}}})", "s"},
  };
  for (const auto& c : cases) {
    std::vector<AtlasFeature> f;
    std::string why;
    EXPECT_EQ(ParseAtlasFeatures(c.text, c.object, &f, &why), -1) << c.text;
    EXPECT_FALSE(why.empty());
  }
}

// Arc 0 goes out and back in three points and encloses nothing. The first polygon has no other
// ring and disappears whole; the second keeps its triangle and loses only the hole.
TEST(AtlasReader, LeavesOutRingsCollapsedByQuantisation) {
  std::vector<AtlasFeature> f;
  ASSERT_EQ(ParseAtlasFeatures(R"({"arcs":[[[0,0],[1,0],[0,0]],[[0,0],[1,0],[0,1],[0,0]]],
      "objects":{"s":{"geometries":[{"type":"MultiPolygon","arcs":[[[0]],[[1],[0]]]}]}}})",
                               "s", &f),
            0);
  ASSERT_EQ(f[0].polygons.size(), 1u);
  EXPECT_EQ(f[0].polygons[0].rings.size(), 1u);
}

TEST(AtlasReader, WorldUnitsAreShiftedMillionthsTruncated) {
  EXPECT_EQ(AtlasWorldX(-180.0), 0);
  // -87.6298 + 180 = 92.3702 degrees, in millionths 92370200; latitudes are shifted by 90 instead.
  EXPECT_EQ(AtlasWorldX(-87.6298), 92370200);
  EXPECT_EQ(AtlasWorldY(41.8781), 131878100);
  EXPECT_EQ(AtlasWorldY(-90.0), 0);
}

TEST(AtlasReader, ReadsTheBundledCensusFiles) {
  std::string folder = AtlasFolder();
  if (folder.empty()) GTEST_SKIP() << "VELDRAN_US_ATLAS is not set";
  std::vector<AtlasFeature> counties, states, nation;
  std::string why;
  // One file holds all three layers, and the object name selects which is read.
  std::string file = folder + "/counties-10m.json";
  ASSERT_EQ(ReadAtlasFeatures(file.c_str(), "counties", &counties, &why), 0) << why;
  ASSERT_EQ(ReadAtlasFeatures(file.c_str(), "states", &states, &why), 0) << why;
  ASSERT_EQ(ReadAtlasFeatures(file.c_str(), "nation", &nation, &why), 0) << why;
  // These counts belong to the bundled data, so replacing the file with another edition may
  // require new numbers.
  EXPECT_EQ(counties.size(), 3231u);
  EXPECT_EQ(states.size(), 56u);
  EXPECT_EQ(nation.size(), 1u);
  bool donaAna = false;
  for (const AtlasFeature& c : counties)
    donaAna |= AtlasNameToWindows1252(c.name) ==
               "Do\xF1"
               "a Ana";
  EXPECT_TRUE(donaAna);
}

}  // namespace
