/*
 * Checks how the sample map's opening view is made: state codes select the features, their joint
 * bounds plus a margin give a rectangle, and that rectangle goes into a settings view. Most cases
 * use small made-up squares; the last reads the real atlas and is skipped when its folder is not
 * set.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/make_sample_map/entry_view.h"

namespace {

// Builds a square one degree on a side with (lon, lat) as its south-west corner. The first point
// is repeated at the end to close the ring.
AtlasFeature State(const char* id, double lon, double lat) {
  AtlasFeature f;
  f.id = id;
  f.polygons.push_back(AtlasPolygon{{{{lon, lat}, {lon + 1, lat}, {lon + 1, lat + 1}, {lon, lat + 1}, {lon, lat}}}});
  return f;
}

// Codes are compared as two-digit text: "01" counts but "1" does not, and an empty id is refused
// as well.
TEST(SampleEntryView, OnlyTheContiguousStatesCountByCensusCode) {
  const struct {
    const char* id;
    i32 contiguous;
  } cases[] = {{"01", 1}, {"11", 1}, {"56", 1}, {"02", 0}, {"15", 0},
               {"60", 0}, {"72", 0}, {"78", 0}, {"", 0},   {"1", 0}};
  for (const auto& c : cases) EXPECT_EQ(IsContiguousState(State(c.id, 0, 0)), c.contiguous) << c.id;
}

TEST(SampleEntryView, RectHoldsTheContiguousStatesWithAMargin) {
  // Kansas-sized squares at two corners; Alaska and Puerto Rico stay out.
  std::vector<AtlasFeature> states = {State("20", -100, 30), State("36", -80, 40), State("02", -150, 60),
                                      State("72", -66, 18)};
  // The squares start at -100 and -80 and are one degree wide, so the bounds run from -100 to -79,
  // and likewise from 30 to 41 in latitude. A fiftieth of the width or height is then added on
  // each side. With no contiguous state the result is EmptyWRect.
  WRect r = ContiguousStatesRect(states);
  i32 width = AtlasWorldX(-79) - AtlasWorldX(-100), height = AtlasWorldY(41) - AtlasWorldY(30);
  EXPECT_EQ(r.xMin, AtlasWorldX(-100) - width / 50);
  EXPECT_EQ(r.xMax, AtlasWorldX(-79) + width / 50);
  EXPECT_EQ(r.yMin, AtlasWorldY(30) - height / 50);
  EXPECT_EQ(r.yMax, AtlasWorldY(41) + height / 50);
  EXPECT_TRUE(EqualWRects(ContiguousStatesRect({State("15", -155, 19)}), EmptyWRect));
}

TEST(SampleEntryView, IsAChosenViewSoShutdownKeepsIt) {
  WRect r = {1, 2, 3, 4};
  SettingsView v = MakeSampleEntryView("Contiguous States", "United States", r);
  EXPECT_STREQ(v.viewName, "Contiguous States");
  EXPECT_STREQ(v.mapName, "United States");
  EXPECT_TRUE(EqualWRects(v.rect, r));
  EXPECT_GT(v.bitmapMarker, 0) << "0 would be the last view, -1 none";
  EXPECT_EQ(v.fileName[0], 0);
}

TEST(SampleEntryView, TheCensusStatesSpanTheLower48) {
  std::string folder = AtlasFolder();
  if (folder.empty()) GTEST_SKIP() << "VELDRAN_US_ATLAS is not set";
  std::vector<AtlasFeature> states;
  std::string why, file = folder + "/counties-10m.json";
  ASSERT_EQ(ReadAtlasFeatures(file.c_str(), "states", &states, &why), 0) << why;
  WRect r = ContiguousStatesRect(states);
  // Cape Alava to West Quoddy Head, Key West to the Northwest Angle.
  EXPECT_NEAR(r.xMin, AtlasWorldX(-124.8), 1500000);
  EXPECT_NEAR(r.xMax, AtlasWorldX(-66.9), 1500000);
  EXPECT_NEAR(r.yMin, AtlasWorldY(24.5), 1000000);
  EXPECT_NEAR(r.yMax, AtlasWorldY(49.4), 1000000);
}

}  // namespace
