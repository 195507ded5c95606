// A batch log a stopped run left is found by the next start wherever a
// run may have put it: in the program folder, where earlier versions kept
// it, and beside the layer files of a map the start loads. The batch is
// taken back (the records it appended cut off), the log removed, and the
// start's box names the file put back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/tables/map_table.h"
#include "support/alert_script.h"
#include "support/layer_file_fixture.h"
#include "support/map_tree.h"

namespace {

class BatchLogPlaces : public MapTreeTest {};

TEST_F(BatchLogPlaces, AStoppedBatchsLogIsTakenBackFromTheProgramFolderOrBesideItsLayerFiles) {
  for (const char* logFolder : {"", "MAPA\\"}) {
    SCOPED_TRACE(std::string("log in \"") + logFolder + "\"");
    ResetTables();
    RemoveTree(root_);
    CreateDirectoryA(root_.c_str(), nullptr);
    WriteLayerList({{"Roads"}});
    MakeFolder("MAPA");
    WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
    // Two objects before the batch; the batch appended a third, and its
    // .LYR was never written.
    FixtureLayerFile file;
    for (int k = 0; k < 3; ++k) {
      FixtureObject o;
      o.id = ObjectID{0x5C000000u, (uint32_t)k};
      o.rect = FixtureRect(k, 4);
      o.name = "Road";
      file.Add(o);
      if (k == 1) {
        ASSERT_TRUE(file.Write(PathOf("MAPA\\"), "ROADS"));
        WriteFile("MAPA\\ROADS.LYR", LyrBytes("Roads", WorldWRect, 2));
      }
    }
    const std::vector<uint8_t> sumBefore = ReadFile("MAPA\\ROADS.SUM"), objBefore = ReadFile("MAPA\\ROADS.OBJ");
    ASSERT_TRUE(file.Write(PathOf("MAPA\\"), "ROADS"));
    const std::string log = "VELDRAN BATCH LOG 1\r\nLENGTH " + std::to_string(sumBefore.size()) + " " +
                            PathOf("MAPA\\ROADS.SUM") + "\r\nLENGTH " + std::to_string(objBefore.size()) + " " +
                            PathOf("MAPA\\ROADS.OBJ") + "\r\n";
    const std::string logName = std::string(logFolder) + "ED00FFFE.VLG";
    WriteFile(logName, std::vector<uint8_t>(log.begin(), log.end()));
    AlertScript script;
    LoadTree();
    EXPECT_EQ(ReadFile("MAPA\\ROADS.SUM"), sumBefore);
    EXPECT_EQ(ReadFile("MAPA\\ROADS.OBJ"), objBefore);
    EXPECT_FALSE(Exists(logName)) << "the log goes once applied";
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_NE(script.boxes[0].text.find(PathOf("MAPA\\ROADS.SUM")), std::string::npos) << script.boxes[0].text;
    EXPECT_NE(script.boxes[0].text.find("1 object it had added was taken out"), std::string::npos)
        << script.boxes[0].text;
    const i32 alpha = MapNameToIndex("Alpha");
    ASSERT_GE(alpha, 0);
    ASSERT_EQ(MapAt(alpha)->layerFileCount, 1);
    EXPECT_EQ(LayerFileAt(alpha, 0)->objectCount, 2);
  }
}

}  // namespace
