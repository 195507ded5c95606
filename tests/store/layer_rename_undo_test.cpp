// A layer's files renamed on every map, or on none: a failure on one map
// renames the maps already done back.
#include <gtest/gtest.h>

#include "store/tables/map_create.h"
#include "support/map_tree.h"

namespace {

class LayerRenameUndo : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    BuildStandardTree();
    WriteLayerFile("MAPB\\", "ROADS", "Roads", MakeWRect(1000, 1000, 9000, 9000),
                   SumBytes(1, [](int) { return MakeWRect(1000, 1000, 2000, 2000); }));
    LoadTree();
  }
};

TEST_F(LayerRenameUndo, RenamesOnEveryMap) {
  ASSERT_EQ(RenameLayerFilesOrUndo(LayerNameToID("Roads"), "Roads", "Streets"), 0);
  EXPECT_FALSE(Exists("MAPA\\ROADS.LYR"));
  EXPECT_FALSE(Exists("MAPB\\ROADS.LYR"));
}

TEST_F(LayerRenameUndo, AFailureOnOneMapUndoesTheOthers) {
  // The second map's .SUM is held open without sharing: its set cannot move.
  CloseBufferedFiles();
  HANDLE held = CreateFileA(PathOf("MAPB\\ROADS.SUM").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  AlertScript script;
  EXPECT_NE(RenameLayerFilesOrUndo(LayerNameToID("Roads"), "Roads", "Streets"), 0);
  CloseHandle(held);
  EXPECT_TRUE(Exists("MAPA\\ROADS.LYR")) << "the first map's files are back";
  EXPECT_TRUE(Exists("MAPA\\ROADS.SUM"));
  EXPECT_TRUE(Exists("MAPB\\ROADS.LYR"));
  i32 alpha = MapNameToIndex("Alpha");
  // The same set of files (names compare without regard to case).
  EXPECT_EQ(_stricmp(LayerFileAt(alpha, LayerIDToFileIndex(alpha, LayerNameToID("Roads")))->baseName, "ROADS"), 0);
  std::vector<uint8_t> lyr = ReadFile("MAPA\\ROADS.LYR");
  ASSERT_GE(lyr.size(), 32u);
  EXPECT_STREQ((const char*)lyr.data(), "Roads");
}

}  // namespace
