// Compacting the maps in use: layer files under a partner's control are
// left alone, picture files go only when no live object names them, and
// every list of object positions is forgotten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "store/compaction/compact_files.h"
#include "store/compaction/compact_maps.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"
#include "support/file_change_faults.h"
#include "support/layer_file_fixture.h"
#include "support/map_tree.h"
#include "support/read_only_mount.h"

namespace {

i32 gForgotten = 0;
void NoteForgotten() { ++gForgotten; }

FixtureObject Object(uint32_t serial, const std::string& name, bool deleted = false) {
  FixtureObject o;
  o.id = ObjectID{0x5B000000u, serial};
  o.rect = FixtureRect((int)serial, 64);
  o.name = name;
  o.deleted = deleted;
  return o;
}

FixtureObject Picture(uint32_t serial, const std::string& file, bool deleted) {
  FixtureObject o = Object(serial, "Pic", deleted);
  o.type = kObjectPicture;
  o.pictureFile = file;
  return o;
}

class CompactMapsTest : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    ASSERT_EQ(CreateObjectLists(), 0);
    CompactionHooks hooks = {nullptr, NoteForgotten};
    InstallCompactionHooks(&hooks);
    gForgotten = 0;
  }
  void TearDown() override {
    InstallCompactionHooks(nullptr);
    DisposeObjectLists();
    MapTreeTest::TearDown();
  }
  void WriteRoads(const std::string& folder, int n) {
    FixtureLayerFile file;
    for (int k = 0; k < n; ++k) file.Add(Object((uint32_t)k, "Road", k % 5 == 0));
    ASSERT_TRUE(file.Write(PathOf(folder), "ROADS"));
    WriteFile(folder + "ROADS.LYR", LyrBytes("Roads", WorldWRect, n - (n + 4) / 5));
  }
  // One map "Alpha" of one Roads layer file, loaded; its .SUM as written.
  std::vector<uint8_t> LoadAlpha() {
    WriteLayerList({{"Roads", 0}});
    MakeFolder("MAPA");
    WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
    WriteRoads("MAPA\\", 20);
    LoadTree();
    return ReadFile("MAPA\\ROADS.SUM");
  }
};

TEST_F(CompactMapsTest, PartnerLayerFilesStayAndPicturesGoOnlyWhenUnused) {
  WriteLayerList({{"Roads", 0}, {"Pics", 0}});
  MakeFolder("MAPA");
  WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
  WriteRoads("MAPA\\", 50);
  FixtureLayerFile pics;
  pics.Add(Picture(100, "old.bmp", true));
  pics.Add(Picture(101, "shared.bmp", true));  // an older copy of object 101
  pics.Add(Picture(101, "shared.bmp", false));
  ASSERT_TRUE(pics.Write(PathOf("MAPA\\"), "PICS"));
  WriteFile("MAPA\\PICS.LYR", LyrBytes("Pics", WorldWRect, 1));
  WriteFile("MAPA\\old.bmp", {1, 2, 3});
  WriteFile("MAPA\\shared.bmp", {4, 5, 6});
  MakeFolder("MAPB");
  WriteFile("MAPB\\NAME.MAP", NameDotMapBytes("Beta"));
  WriteRoads("MAPB\\", 30);
  const std::vector<uint8_t> partnerSum = ReadFile("MAPB\\ROADS.SUM"), partnerObj = ReadFile("MAPB\\ROADS.OBJ");
  LoadTree();
  i32 beta = MapNameToIndex("Beta");
  ASSERT_GE(beta, 0);
  EditLayerFileAt(beta, 0)->controlNumber = 4;  // a partner names these objects by position
  EditSettings().DrawStopPoint = {MapAt(beta)->mapID, LayerFileAt(beta, 0)->layerID, 64};

  AlertScript script;
  ASSERT_EQ(CompactAllLayerFiles(0), 0);
  EXPECT_EQ(ReadFile("MAPA\\ROADS.SUM").size(), 40u * 32);
  EXPECT_EQ(ReadFile("MAPA\\PICS.SUM").size(), 1u * 32);
  EXPECT_FALSE(Exists("MAPA\\old.bmp"));
  EXPECT_TRUE(Exists("MAPA\\shared.bmp"));
  EXPECT_EQ(ReadFile("MAPB\\ROADS.SUM"), partnerSum);
  EXPECT_EQ(ReadFile("MAPB\\ROADS.OBJ"), partnerObj);
  EXPECT_EQ(gSettings.DrawStopPoint.position, -1);
  EXPECT_EQ(gForgotten, 1);
  EXPECT_EQ(CountSelectedObjects(), 0);
}

TEST_F(CompactMapsTest, MapWithoutEditPermissionIsLeftAsItIs) {
  const std::vector<uint8_t> sum = LoadAlpha();
  EditSettings().EditPermission = 0;
  AlertScript script;
  ASSERT_EQ(CompactAllLayerFiles(0), 0);
  EXPECT_EQ(ReadFile("MAPA\\ROADS.SUM"), sum);
}

// A map on a volume mounted for reading only is locked at load, and
// compaction leaves it out: the user is told so once, by the map's name,
// in the caution the compaction ends with, and the other maps are
// compacted.
TEST_F(CompactMapsTest, AMapOnAReadOnlyVolumeIsLeftOutAndSaidSoOnce) {
  WriteLayerList({{"Roads", 0}});
  for (const char* map : {"Alpha", "Beta"}) {
    const std::string folder = std::string("MAP") + map[0] + "\\";
    MakeFolder(folder);
    WriteFile(folder + "NAME.MAP", NameDotMapBytes(map));
    WriteRoads(folder, 20);
  }
  const std::vector<uint8_t> alpha = ReadFile("MAPA\\ROADS.SUM"), beta = ReadFile("MAPB\\ROADS.SUM");
  ReadOnlyMount readOnly;
  if (!readOnly.Mount(PathOf("MAPB\\"))) GTEST_SKIP() << readOnly.why();
  LoadTree();
  ASSERT_TRUE(IsMapLocked(MapNameToIndex("Beta")));
  i32 status;
  {
    AlertScript script;
    status = CompactAllLayerFiles(0);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text,
              "The map \"Beta\" was not compacted: it is locked, as a map on a CD or on a volume that cannot be "
              "written is.");
    EXPECT_TRUE(script.barTexts.empty()) << script.barTexts[0];
  }
  CloseBufferedFiles();
  readOnly.Unmount();
  EXPECT_EQ(status, 0);
  EXPECT_NE(ReadFile("MAPA\\ROADS.SUM"), alpha) << "Alpha is compacted";
  EXPECT_EQ(ReadFile("MAPB\\ROADS.SUM"), beta);
}

TEST_F(CompactMapsTest, CancelledConfirmationCompactsNothing) {
  const std::vector<uint8_t> sum = LoadAlpha();
  AlertScript script;
  script.Dialog(kCompactConfirmDialog).Click(kCompactConfirmCancel);
  ASSERT_EQ(CompactAllLayerFiles(1), 0);
  EXPECT_EQ(ReadFile("MAPA\\ROADS.SUM"), sum);
  EXPECT_EQ(gForgotten, 0);
}

}  // namespace

namespace {

TEST_F(CompactMapsTest, AddSM2FilesWritesOnlyTheMissingOnesOfTheChosenMap) {
  WriteLayerList({{"Roads", 0}, {"Pics", 0}});
  MakeFolder("MAPA");
  WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
  WriteRoads("MAPA\\", 2500);  // 2,000 live records among 2,500
  FixtureLayerFile pics;
  for (int k = 0; k < 1200; ++k) pics.Add(Object((uint32_t)k, "Pic"));
  ASSERT_TRUE(pics.Write(PathOf("MAPA\\"), "PICS"));
  WriteFile("MAPA\\PICS.LYR", LyrBytes("Pics", WorldWRect, 1200));
  WriteFile("MAPA\\PICS.SM2", std::vector<uint8_t>(16, 7));  // present: left alone
  LoadTree();
  AlertScript script;
  script.Dialog(kEditWhichMapDialog).Select(kEditWhichMapList, 0).Click(kEditWhichMapSelect);
  ASSERT_EQ(AddSM2FilesToMap(), 0);
  EXPECT_EQ(ReadFile("MAPA\\ROADS.SM2").size(), 32u);
  EXPECT_EQ(ReadFile("MAPA\\PICS.SM2"), std::vector<uint8_t>(16, 7));
  EXPECT_EQ(ReadFile("MAPA\\ROADS.SUM").size(), 2500u * 32) << "nothing else of the layer file changes";
}

}  // namespace

namespace {

// The volume compares names without case, so a live PICTURE's "PIER.BMP"
// is the file a deleted one names "pier.bmp".
TEST_F(CompactMapsTest, PictureNamedByALiveObjectInAnotherCaseStays) {
  WriteLayerList({{"Pics", 0}});
  MakeFolder("MAPA");
  WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
  FixtureLayerFile pics;
  pics.Add(Picture(100, "pier.bmp", true));
  pics.Add(Picture(101, "PIER.BMP", false));
  pics.Add(Picture(102, "Gone.bmp", true));
  ASSERT_TRUE(pics.Write(PathOf("MAPA\\"), "PICS"));
  WriteFile("MAPA\\PICS.LYR", LyrBytes("Pics", WorldWRect, 1));
  WriteFile("MAPA\\PIER.BMP", {1, 2, 3});
  WriteFile("MAPA\\Gone.bmp", {4, 5, 6});
  LoadTree();
  AlertScript script;
  ASSERT_EQ(CompactAllLayerFiles(0), 0);
  EXPECT_EQ(ReadFile("MAPA\\PICS.SUM").size(), 1u * 32);
  EXPECT_TRUE(Exists("MAPA\\PIER.BMP"));
  EXPECT_FALSE(Exists("MAPA\\Gone.bmp"));
}

// Names with blanks are files of the folder like any other: a deleted
// PICTURE's "old photo.bmp" goes. A live one's "pier photo.bmp." opens the
// file "pier photo.bmp", which therefore stays though a deleted one names it.
TEST_F(CompactMapsTest, PictureNamesAreTheFilesTheSystemOpens) {
  WriteLayerList({{"Pics", 0}});
  MakeFolder("MAPA");
  WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
  FixtureLayerFile pics;
  pics.Add(Picture(100, "pier photo.bmp", true));
  pics.Add(Picture(101, "pier photo.bmp.", false));
  pics.Add(Picture(102, "old photo.bmp", true));
  ASSERT_TRUE(pics.Write(PathOf("MAPA\\"), "PICS"));
  WriteFile("MAPA\\PICS.LYR", LyrBytes("Pics", WorldWRect, 1));
  WriteFile("MAPA\\pier photo.bmp", {1, 2, 3});
  WriteFile("MAPA\\old photo.bmp", {4, 5, 6});
  LoadTree();
  AlertScript script;
  ASSERT_EQ(CompactAllLayerFiles(0), 0);
  EXPECT_EQ(ReadFile("MAPA\\PICS.SUM").size(), 1u * 32);
  EXPECT_TRUE(Exists("MAPA\\pier photo.bmp"));
  EXPECT_FALSE(Exists("MAPA\\old photo.bmp"));
}

// Each change compaction makes to the disk fails in turn: the map folder
// stays byte for byte as it was and the user is told which layer file
// could not be compacted. A failed clean-up after the new files are in is
// no failure of the compaction.
TEST_F(CompactMapsTest, EveryFailedChangeIsReportedAndLeavesTheMapAsItWas) {
  LoadAlpha();
  // The layer file's count and bounds are up to date, as after any edit.
  ASSERT_EQ(RecountLayerFile(MapAt(0)->mapID, LayerFileAt(0, 0)->layerID), 0);
  const std::string root = PathOf("MAPA\\");
  const FolderImage before = TakeFolderImage(root);
  std::vector<ShownAlert> boxes;
  int failures = 0;
  int runs = RunWithEachFileChangeFailing(
      [&] {
        RestoreFolderImage(root, before);
        AlertScript script;
        int status = CompactAllLayerFiles(0);
        boxes = script.boxes;
        return status;
      },
      [&](const FaultRun& run) {
        if (run.status == 0) return;
        ++failures;
        EXPECT_NE(run.status, kCompactStopped) << "change " << run.n;
        EXPECT_EQ(DescribeImageChanges(before, TakeFolderImage(root)), "") << "change " << run.n;
        bool named = false;
        for (const ShownAlert& b : boxes)
          named |= (b.text.find("CompactLayerFile()") != std::string::npos ||
                    b.text.find("CheckLayerFolderTakesFiles()") != std::string::npos) &&
                   b.text.find("ROADS.SUM") != std::string::npos;
        EXPECT_TRUE(named) << "change " << run.n << ": the failure names the layer file" << (boxes.empty() ? std::string("(none)") : boxes[0].text);
      });
  EXPECT_GT(runs, 5);
  EXPECT_GT(failures, 5);
  EXPECT_EQ(ReadFile("MAPA\\ROADS.SUM").size(), 16u * 32) << "the run without a fault compacts";
}

// A compaction that went through but could not delete one of its
// temporary files says so, naming each file left by its full path, in the
// one caution it ends with.
TEST_F(CompactMapsTest, TemporariesThatCannotBeDeletedAreNamed) {
  LoadAlpha();
  ASSERT_EQ(RecountLayerFile(MapAt(0)->mapID, LayerFileAt(0, 0)->layerID), 0);
  const std::string root = PathOf("MAPA\\");
  const FolderImage before = TakeFolderImage(root);
  std::vector<ShownAlert> boxes;
  int left = 0;
  RunWithEachFileChangeFailing(
      [&] {
        RestoreFolderImage(root, before);
        AlertScript script;
        int status = CompactAllLayerFiles(0);
        boxes = script.boxes;
        return status;
      },
      [&](const FaultRun& run) {
        if (run.status != 0) return;
        std::string shown;
        for (const ShownAlert& b : boxes) shown += b.text + "|";
        for (const auto& f : TakeFolderImage(root)) {
          if (!IsCompactionLeftOver(f.first.c_str()) || f.first.find(".CB") != std::string::npos) continue;
          ++left;
          EXPECT_NE(shown.find("could not be deleted; the next start removes them:\r\n" + root + f.first),
                    std::string::npos)
              << "change " << run.n << ": " << shown;
          EXPECT_NE(shown.find(root + f.first + " (The disk is full.)"), std::string::npos) << shown;
        }
      });
  EXPECT_GT(left, 0) << "some run kept a temporary";
}

}  // namespace
