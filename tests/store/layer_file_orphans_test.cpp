// A layer file's .SUM and .OBJ that hold objects but lost their .LYR (a run
// stopped as it deleted or renamed the layer, or a file removed by hand)
// are not left out of the map at every start: the start makes the .LYR
// again for the layer whose files take that name, with the live records'
// count and bounds, loads the layer file, lists its layer and says so once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "support/alert_script.h"
#include "support/layer_file_fixture.h"
#include "support/map_tree.h"

namespace {

class LayerFileOrphans : public MapTreeTest {
 protected:
  // Five objects, the third deleted: four live, whose rectangles span
  // (100000000, 40000000) to (100004500, 40003500).
  void WriteOrphan(const std::string& base) {
    const WRect rects[5] = {MakeWRect(100001000, 40000000, 100001500, 40000500),
                            MakeWRect(100000000, 40002000, 100000500, 40002500),
                            MakeWRect(90000000, 30000000, 90000500, 30000500),  // the deleted one
                            MakeWRect(100004000, 40003000, 100004500, 40003500),
                            MakeWRect(100002000, 40001000, 100002500, 40001500)};
    FixtureLayerFile file;
    for (int k = 0; k < 5; ++k) {
      FixtureObject o;
      o.id = ObjectID{0x5C000000u, (uint32_t)k};
      o.rect = rects[k];
      o.name = "Pier";
      o.deleted = k == 2;
      file.Add(o);
    }
    ASSERT_TRUE(file.Write(PathOf("MAPA\\"), base));
  }
  void WriteAlpha() {
    WriteLayerList({{"Roads"}, {"Places"}});
    MakeFolder("MAPA");
    WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
    WriteLayerFile("MAPA\\", "PLACES", "Places", MakeWRect(50000, 50000, 60000, 60000),
                   SumBytes(1, [](int) { return MakeWRect(50000, 50000, 60000, 60000); }));
  }
  std::string Shown(const AlertScript& script) {
    std::string shown;
    for (const ShownAlert& b : script.boxes) shown += b.text + "|";
    return shown;
  }
};

TEST_F(LayerFileOrphans, ASumAndObjHoldingObjectsGetTheirLyrAgainAndLoad) {
  struct Case {
    const char* base;
    bool roadsHeld;     // the map already has ROADS.LYR of Roads
    const char* layer;  // the layer the new .LYR names
  } cases[] = {
      {"ROADS", false, "Roads"},      // the base a Roads layer file takes
      {"ROADS_3", false, "Roads"},    // a numbered one of the same
      {"ROADS_2", true, "ROADS_2"},   // Roads has its file: a layer of its own
      {"HARBOR", false, "HARBOR"},    // no listed layer takes the base
      {"Recovred", false, "recovered"},  // a rebuild of the repair menu stopped before its .LYR
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    ResetTables();
    RemoveTree(root_);
    CreateDirectoryA(root_.c_str(), nullptr);
    WriteAlpha();
    if (c.roadsHeld)
      WriteLayerFile("MAPA\\", "ROADS", "Roads", MakeWRect(1000, 1000, 2000, 2000),
                     SumBytes(1, [](int) { return MakeWRect(1000, 1000, 2000, 2000); }));
    WriteOrphan(c.base);
    const std::string lyr = std::string("MAPA\\") + c.base + ".LYR";
    const std::vector<uint8_t> sum = ReadFile(std::string("MAPA\\") + c.base + ".SUM");
    {
      AlertScript script;
      LoadTree();
      ASSERT_EQ(script.boxes.size(), 1u) << Shown(script);
      EXPECT_NE(script.boxes[0].text.find(PathOf(lyr)), std::string::npos) << Shown(script);
      EXPECT_NE(script.boxes[0].text.find(std::string("\"") + c.layer + "\""), std::string::npos) << Shown(script);
    }
    EXPECT_EQ(ReadFile(lyr), LyrBytes(c.layer, MakeWRect(100000000, 40000000, 100004500, 40003500), 4));
    EXPECT_EQ(ReadFile(std::string("MAPA\\") + c.base + ".SUM"), sum) << "the records stay as they were";
    const i32 layer = LayerNameToIndex(c.layer);
    ASSERT_GE(layer, 0) << "the layer is listed";
    const i32 alpha = MapNameToIndex("Alpha");
    ASSERT_GE(alpha, 0);
    const i32 file = LayerIDToFileIndex(alpha, LayerAt(layer)->layerID);
    ASSERT_GE(file, 0) << "the layer file is on the map";
    EXPECT_EQ(LayerFileAt(alpha, file)->objectCount, 4);
    EXPECT_STREQ(LayerFileAt(alpha, file)->baseName, c.base);
    // The next start finds a whole layer file and says nothing.
    ResetTables();
    AlertScript again;
    LoadTree();
    EXPECT_TRUE(again.boxes.empty()) << Shown(again);
  }
}

// A .SUM whose .OBJ is gone too cannot be made a layer file: it is kept as
// it is, and named.
TEST_F(LayerFileOrphans, ASumWithoutItsObjIsKeptAndNamed) {
  WriteAlpha();
  WriteOrphan("ROADS");
  DeleteFileA(PathOf("MAPA\\ROADS.OBJ").c_str());
  const std::vector<uint8_t> sum = ReadFile("MAPA\\ROADS.SUM");
  AlertScript script;
  LoadTree();
  ASSERT_EQ(script.boxes.size(), 1u) << Shown(script);
  EXPECT_NE(script.boxes[0].text.find(PathOf("MAPA\\ROADS.SUM")), std::string::npos) << Shown(script);
  EXPECT_NE(script.boxes[0].text.find("left as it is"), std::string::npos) << Shown(script);
  EXPECT_EQ(ReadFile("MAPA\\ROADS.SUM"), sum);
  EXPECT_FALSE(Exists("MAPA\\ROADS.LYR"));
}

}  // namespace
