// The repair tools on damaged fixtures: Sum.TXT's fixed-width lines, a
// layer file rebuilt from its .OBJ alone, a walk that stops on a bad
// length word, and deleted objects recovered into the "(undeleted)" layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/records/summary_record.h"
#include "store/repair/dodo_dar_menu.h"
#include "store/repair/layer_dumps.h"
#include "store/repair/recover_deleted.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "support/alert_script.h"
#include "support/layer_file_fixture.h"
#include "support/map_tree.h"
#include "support/temp_folder.h"

namespace {

FixtureObject Point(uint32_t serial, int32_t x, int32_t y, const std::string& name, bool deleted = false) {
  FixtureObject o;
  o.id = ObjectID{0x5A000000u, serial};
  o.rect = WRect{x, y, x + 1000000, y + 500000};
  o.name = name;
  o.deleted = deleted;
  return o;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

class RepairToolsTest : public TempFolderTest {};

TEST_F(RepairToolsTest, UndeletedLayerNameKeepsNineteenCharacters) {
  char name[32];
  MakeUndeletedLayerName("Abcdefghijklmnopqrstuvwxy", name);  // 25 characters
  EXPECT_STREQ(name, "Abcdefghijklmnopqrs (undeleted)");
  MakeUndeletedLayerName("Roads", name);
  EXPECT_STREQ(name, "Roads (undeleted)");
}

TEST_F(RepairToolsTest, SumTextHasOneFixedWidthLinePerRecord) {
  FixtureLayerFile file;
  file.Add(Point(1, 100000000, 40000000, "Main Street"));
  int32_t second = file.Add(Point(2, 181500000, 90250000, "Elm", true));
  ASSERT_TRUE(file.Write(Folder(), "ROADS"));
  ASSERT_EQ(SumFileToText(In("ROADS.OBJ").c_str()), 0);  // any file of the set names the .SUM
  std::vector<std::string> lines = Lines(ReadRaw("Sum.TXT"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "         0   Main     5A00000000000001   -80.000000   -50.000000   -79.000000   -49.500000");
  EXPECT_EQ(lines[1], std::string(10 - std::to_string(~second).size(), ' ') + std::to_string(~second) +
                          "    Elm     5A00000000000002     1.500000     0.250000     2.500000     0.750000");
  EXPECT_EQ(ReadRaw("Sum.TXT").substr(lines[0].size(), 2), "\r\n");
}

TEST_F(RepairToolsTest, DumpOfAMissingFileWritesNothing) {
  FixtureLayerFile file;
  file.Add(Point(1, 100000000, 40000000, "A"));
  ASSERT_TRUE(file.Write(Folder(), "ROADS"));
  ASSERT_EQ(LyrFileToText(In("ROADS.SUM").c_str()), 0);  // no .LYR
  EXPECT_FALSE(Exists("Lyr.TXT"));
  ASSERT_EQ(ObjFileHelper(In("ROADS.SUM").c_str(), 1, 0), 0);
  std::vector<std::string> lines = Lines(ReadRaw("Obj.TXT"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" POINT "), std::string::npos) << lines[0];
}

TEST_F(RepairToolsTest, RebuiltLayerFileKeepsOnlyTheNewestCopyOfEachObject) {
  FixtureLayerFile file;
  FixtureObject old = Point(7, 100000000, 40000000, "Route 66");
  old.prefix = "US";
  file.Add(old);  // rewritten later: this copy is the old one
  file.Add(Point(8, 102000000, 41000000, "Oak"));
  FixtureObject newer = old;
  newer.rect = WRect{103000000, 42000000, 104000000, 43000000};
  file.Add(newer);
  ASSERT_TRUE(file.Write(Folder(), "ROADS"));
  ASSERT_EQ(ObjFileHelper(In("ROADS.OBJ").c_str(), 0, 1), 0);

  std::vector<uint8_t> sum = ReadBytes("Recovred.SUM");
  ASSERT_EQ(sum.size(), 3u * 32);
  SummaryRecord recs[3];
  for (int i = 0; i < 3; ++i) SummaryRecordFromDisk(sum.data() + 32 * i, &recs[i]);
  EXPECT_LT(recs[0].position, 0) << "the older copy of object 7 is deleted";
  EXPECT_EQ(~recs[0].position, 0);
  EXPECT_GT(recs[1].position, 0);
  EXPECT_GT(recs[2].position, recs[1].position);
  EXPECT_EQ(std::string((char*)recs[2].nameKey, 4), "Rout") << "the key comes from the name, not \"US Route 66\"";

  std::vector<uint8_t> lyr = ReadBytes("Recovred.LYR");
  ASSERT_EQ(lyr.size(), 52u);
  LayerFileImage image;
  LayerFileImageFromDisk(lyr.data(), &image);
  EXPECT_STREQ(image.name, "recovered");
  EXPECT_EQ(image.objectCount, 2);
  EXPECT_TRUE(EqualWRects(image.bounds, (WRect{102000000, 41000000, 104000000, 43000000})));
  EXPECT_EQ(ReadBytes("Recovred.OBJ"), ReadBytes("ROADS.OBJ"));
}

TEST_F(RepairToolsTest, ZeroLengthWordStopsTheRebuildWithItsReport) {
  FixtureLayerFile file;
  file.Add(Point(1, 100000000, 40000000, "A"));
  std::vector<uint8_t> obj = file.obj;
  obj[0] = obj[1] = obj[2] = obj[3] = 0;
  WriteBytes("ROADS.OBJ", obj);
  AlertScript script;
  EXPECT_EQ(ObjFileHelper(In("ROADS.OBJ").c_str(), 0, 1), kBadObjectLength);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("-123"), std::string::npos) << script.boxes[0].text;
  EXPECT_FALSE(Exists("Recovred.LYR"));
  EXPECT_FALSE(Exists("Recovred.OBJ"));
  EXPECT_EQ(ReadRaw("Recovred.SUM"), "");
}

TEST_F(RepairToolsTest, DumpCommandWorksOnTheChosenFile) {
  FixtureLayerFile file;
  file.Add(Point(1, 100000000, 40000000, "A"));
  ASSERT_TRUE(file.Write(Folder(), "ROADS"));
  AlertScript script;
  script.ChooseFile(5850, In("ROADS.SUM"));
  ASSERT_EQ(DoDodoDarCommand(903), 0);
  EXPECT_TRUE(Exists("Sum.TXT"));
  EXPECT_TRUE(Exists("Obj.TXT"));
  EXPECT_FALSE(Exists("Lyr.TXT"));
  script.CancelFile(5850);
  EXPECT_EQ(DoDodoDarCommand(904), kRepairCancelled);
}

// DodoDar 901 over a loaded map.
class RecoverDeletedTest : public MapTreeTest {
 protected:
  static i32 PickRoads(i32* layerID) {
    i32 index = LayerNameToIndex("Roads");
    if (index < 0) return -1;
    *layerID = LayerAt(index)->layerID;
    return 0;
  }
  void SetUp() override {
    MapTreeTest::SetUp();
    InstallPickLayerProc(PickRoads);
  }
  void TearDown() override {
    InstallPickLayerProc(nullptr);
    MapTreeTest::TearDown();
  }
};

TEST_F(RecoverDeletedTest, OnlyObjectsWhoseNewestRecordIsDeletedComeBack) {
  WriteLayerList({{"Roads", 0}});
  MakeFolder("MAPA");
  WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
  FixtureLayerFile file;
  file.Add(Point(1, 100000000, 40000000, "Gone", true));    // deleted: comes back
  file.Add(Point(2, 100000000, 40000000, "Edited", true));  // old copy of a live object
  file.Add(Point(3, 100000000, 40000000, "Kept"));          // live
  file.Add(Point(2, 100500000, 40000000, "Edited"));        // the live copy
  ASSERT_TRUE(file.Write(PathOf("MAPA\\"), "ROADS"));
  WriteFile("MAPA\\ROADS.LYR", LyrBytes("Roads", WRect{100000000, 40000000, 101500000, 40500000}, 2));
  LoadTree();
  AlertScript script;
  ASSERT_EQ(RecoverDeletedObjects(), 0);
  ASSERT_EQ(UndeletedCount(), 1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text.substr(0, 27), "1 objects were recovered.\r\n");
  i32 target = LayerNameToIndex("Roads (undeleted)");
  ASSERT_GE(target, 0);
  i32 objects = 0, files = 0;
  CountLayerObjects(LayerAt(target)->layerID, 0, &objects, &files);
  EXPECT_EQ(objects, 1);
}

TEST_F(RecoverDeletedTest, NothingToRecoverRemovesTheEmptyLayerAgain) {
  WriteLayerList({{"Roads", 0}});
  MakeFolder("MAPA");
  WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
  FixtureLayerFile file;
  file.Add(Point(3, 100000000, 40000000, "Kept"));
  ASSERT_TRUE(file.Write(PathOf("MAPA\\"), "ROADS"));
  WriteFile("MAPA\\ROADS.LYR", LyrBytes("Roads", WRect{100000000, 40000000, 101000000, 40500000}, 1));
  LoadTree();
  AlertScript script;
  ASSERT_EQ(RecoverDeletedObjects(), 0);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "No objects were recovered.");
  EXPECT_LT(LayerNameToIndex("Roads (undeleted)"), 0);
}

}  // namespace
