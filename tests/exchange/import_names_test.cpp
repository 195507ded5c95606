// The map and layer each imported record names: a layer name's backslashes
// become "-", a map name's too, and both are found whatever their case, so
// records that name one map or layer in different ways land in the same
// place, and a record that names another one after a run of the same names
// lands in that one.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "exchange/import_fixture.h"

namespace {

struct Named {
  const char* layer;  // as the record has it
  const char* map;
};

// Where the records' objects are, by map and layer name.
std::map<std::pair<std::string, std::string>, int> CountByMapAndLayer(const std::vector<ObjectRef>& refs) {
  std::map<std::pair<std::string, std::string>, int> counts;
  for (const ObjectRef& r : refs) {
    const i32 map = MapIDToIndex(r.mapID), layer = LayerIDToIndex(r.layerID);
    if (map < 0 || layer < 0) {
      ++counts[{"?", "?"}];
      continue;
    }
    ++counts[{MapAt(map)->name, LayerAt(layer)->name}];
  }
  return counts;
}

}  // namespace

TEST_F(ImportTest, EachRecordGoesToTheMapAndLayerItNamesThoughTheNamesBeforeItDiffer) {
  const Named records[] = {
      {"Roads", "Bench"},   {"Roads", "Bench"},   {"roads", "BENCH"},  {"Ri\\vers", "Bench"},
      {"Ri\\vers", "Bench"}, {"Roads", "Be\\nch"}, {"Roads", "Bench"},  {"Ri-vers", "Be-nch"},
      {"RI-VERS", "be-nch"}, {"Roads", "Bench"},
  };
  std::string text;
  char line[128];
  int k = 0;
  for (const Named& r : records) {
    snprintf(line, sizeof line, "%.6f\t%.6f\tPoint %d\t%s\t%s\r\n", -100.0 + k * 0.001, 40.0, k, r.layer, r.map);
    text += line;
    ++k;
  }
  const i32 layersBefore = LayerCount;
  ASSERT_GE(LayerNameToIndex("Roads"), 0);
  ASSERT_LT(LayerNameToIndex("Ri-vers"), 0);
  ASSERT_EQ(Import(text, "points.TXT"), 0);
  const std::map<std::pair<std::string, std::string>, int> expected = {
      {{"Bench", "Roads"}, 5},
      {{"Bench", "Ri-vers"}, 2},
      {{"Be-nch", "Roads"}, 1},
      {{"Be-nch", "Ri-vers"}, 2},
  };
  EXPECT_EQ(CountByMapAndLayer(LiveObjects()), expected);
  // Names that differ only in case are one layer and one map: one layer is new.
  EXPECT_EQ(LayerCount, layersBefore + 1);
  EXPECT_GE(LayerNameToIndex("Ri-vers"), 0);
  EXPECT_EQ(MapCount, 2);
}

// A second import naming the same map and layer after the first one made
// them adds to them; one naming them after they were renamed makes new ones.
TEST_F(ImportTest, ASecondImportFindsTheMapAndLayerTheFirstMadeAndNotOnesRenamedSince) {
  const std::string one = "-100.000000\t40.000000\tPoint 0\tRivers\tBench\r\n";
  ASSERT_EQ(Import(one, "points.TXT"), 0);
  ASSERT_EQ(Import(one, "points.TXT"), 0);
  std::map<std::pair<std::string, std::string>, int> expected = {{{"Bench", "Rivers"}, 2}};
  EXPECT_EQ(CountByMapAndLayer(LiveObjects()), expected);
  const i32 layer = LayerNameToIndex("Rivers");
  ASSERT_GE(layer, 0);
  snprintf(EditLayerAt(layer)->name, sizeof EditLayerAt(layer)->name, "%s", "Streams");
  ASSERT_EQ(Import(one, "points.TXT"), 0);
  expected = {{{"Bench", "Streams"}, 2}, {{"Bench", "Rivers"}, 1}};
  EXPECT_EQ(CountByMapAndLayer(LiveObjects()), expected);
}
