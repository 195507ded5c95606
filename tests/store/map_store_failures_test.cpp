// What the map store does when part of a map folder, a list file or memory
// fails it: the failure reaches the caller, and nothing else is lost or
// handed to the wrong file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "store/tables/extra_maps.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "support/map_tree.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

namespace {

class MapStoreFailures : public MapTreeTest {
 protected:
  void TearDown() override {
    SetBlockSizeLimit(-1);
    EditStoreHooks() = StoreHooks{};
    MapTreeTest::TearDown();
  }
  i32 Alpha() const { return MapNameToIndex("Alpha"); }
  i32 Beta() const { return MapNameToIndex("Beta"); }
};

TEST_F(MapStoreFailures, ADroppedLayerFileLeavesNoSummaryForTheNextFileOfItsLayer) {
  AlertScript alerts;
  BuildStandardTree();
  DeleteFileA(PathOf("MAPA\\ROADS.OBJ").c_str());  // its .SUM opens, its .OBJ cannot
  LoadTree();
  ASSERT_GE(Alpha(), 0);
  EXPECT_EQ(MapAt(Alpha())->layerFileCount, 0);
  EXPECT_FALSE(alerts.boxes.empty());
  i32 file = -1;
  ASSERT_EQ(CreateLayerFile(Alpha(), "Roads", &file), 0);
  EXPECT_STRNE(LayerFileAt(Alpha(), file)->baseName, "ROADS");
  i32 m = -1, f = -1;
  ASSERT_EQ(AllocateSpaceForFile(MapAt(Alpha())->mapID, LayerNameToID("Roads"), kSumFileType, 0, &m, &f), 0);
  EXPECT_EQ(CurrentSumFile()->fileLength, 0) << "the new layer file was handed the dropped file's summaries";
}

TEST_F(MapStoreFailures, ALayerFileThatCannotBeRegisteredIsNotCreated) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  i32 before = MapAt(Beta())->layerFileCount;
  SetBlockSizeLimit(900);  // the new file's 1024-byte buffer cannot be had
  i32 file = 77;
  EXPECT_NE(CreateLayerFile(Beta(), "Roads", &file), 0);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(MapAt(Beta())->layerFileCount, before);
  EXPECT_EQ(file, 77);
  for (const char* name : {"MAPB\\Roads.LYR", "MAPB\\Roads.SUM", "MAPB\\Roads.OBJ"}) EXPECT_FALSE(Exists(name)) << name;
  // The same layer can be given its file once memory is back.
  ASSERT_EQ(CreateLayerFile(Beta(), "Roads", &file), 0);
  EXPECT_STREQ(LayerFileAt(Beta(), file)->baseName, "Roads");
}

TEST_F(MapStoreFailures, ALayerFileImageCutShortDropsOnlyThatLayerFile) {
  AlertScript alerts;
  BuildStandardTree();
  WriteLayerFile("MAPA\\", "SHORT", "Places", MakeWRect(1, 1, 2, 2),
                 SumBytes(1, [](int) { return MakeWRect(1, 1, 2, 2); }));
  std::vector<uint8_t> lyr = ReadFile("MAPA\\SHORT.LYR");
  lyr.resize(51);
  WriteFile("MAPA\\SHORT.LYR", lyr);
  LoadTree();
  ASSERT_EQ(MapCount, 2);
  ASSERT_GE(Alpha(), 0);
  ASSERT_EQ(MapAt(Alpha())->layerFileCount, 1);
  EXPECT_STREQ(LayerFileAt(Alpha(), 0)->baseName, "ROADS");
  EXPECT_FALSE(alerts.boxes.empty());
}

TEST_F(MapStoreFailures, EveryLayerFileThatCannotBeUsedIsToldInABoxOfItsOwn) {
  AlertScript alerts;
  BuildStandardTree();
  WriteLayerFile("MAPA\\", "SHORT", "Places", MakeWRect(1, 1, 2, 2),
                 SumBytes(1, [](int) { return MakeWRect(1, 1, 2, 2); }));
  std::vector<uint8_t> lyr = ReadFile("MAPA\\SHORT.LYR");
  lyr.resize(40);
  WriteFile("MAPA\\SHORT.LYR", lyr);
  DeleteFileA(PathOf("MAPA\\ROADS.SUM").c_str());
  LoadTree();
  ASSERT_GE(Alpha(), 0);
  EXPECT_EQ(MapAt(Alpha())->layerFileCount, 0);
  // Both damaged files are named in a box; neither is left to the message
  // bar, where the next line of the start-up would overwrite it.
  ASSERT_EQ(alerts.boxes.size(), 2u);
  std::string both = alerts.boxes[0].text + "\n" + alerts.boxes[1].text;
  EXPECT_NE(both.find("SHORT.LYR"), std::string::npos) << both;
  EXPECT_NE(both.find("ROADS.SUM"), std::string::npos) << both;
  EXPECT_NE(both.find("Could not find/open layer file"), std::string::npos) << both;
}

TEST_F(MapStoreFailures, SavingMapsGoesOnPastAMapThatFails) {
  AlertScript alerts;
  BuildStandardTree();
  MakeFolder("MAPC");
  WriteFile("MAPC\\NAME.MAP", NameDotMapBytes("Gamma"));
  LoadTree();
  ASSERT_EQ(MapCount, 3);
  // Alpha's NAME.MAP has gone: it is written again from the record.
  DeleteFileA(PathOf("MAPA\\NAME.MAP").c_str());
  snprintf(EditMapAt(Beta())->name, sizeof MapAt(Beta())->name, "Beta Two");
  EXPECT_EQ(SaveMaps(), 0);
  EXPECT_EQ(ReadFile("MAPA\\NAME.MAP"), NameDotMapBytes("Alpha"));
  EXPECT_EQ(ReadFile("MAPB\\NAME.MAP"), NameDotMapBytes("Beta Two"));
  // A NAME.MAP that cannot be written is the result, and the maps after it are saved still.
  DeleteFileA(PathOf("MAPA\\NAME.MAP").c_str());
  MakeFolder("MAPA\\NAME.MAP");
  snprintf(EditMapAt(MapNameToIndex("Gamma"))->name, sizeof MapAt(0)->name, "Gamma Two");
  EXPECT_NE(SaveMaps(), 0);
  EXPECT_EQ(ReadFile("MAPC\\NAME.MAP"), NameDotMapBytes("Gamma Two"));
  RemoveDirectoryA(PathOf("MAPA\\NAME.MAP").c_str());
}

TEST_F(MapStoreFailures, TheGroupListIsSavedWhenTheLayerListCannotBe) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  DeleteFileA(PathOf("GROUPS.VDN").c_str());
  DeleteFileA(PathOf("LAYERS2.VDN").c_str());
  MakeFolder("LAYERS2.VDN");  // the layer list cannot be written
  EXPECT_NE(SaveLayerList(), 0);
  EXPECT_EQ(ReadFile("GROUPS.VDN"), GroupBytes("Transport", "Roads", "Places", 1));
  ASSERT_FALSE(alerts.boxes.empty());
  EXPECT_EQ(alerts.boxes.back().text.substr(0, 29), "Error saving layers.\r\nFile:\r\n");
  EXPECT_NE(alerts.boxes.back().text.find(PathOf("LAYERS2.VDN")), std::string::npos) << alerts.boxes.back().text;
  RemoveDirectoryA(PathOf("LAYERS2.VDN").c_str());
}

i32* gToggledFlag = nullptr;
void NoteToggledFlag(i32* flag) {
  gToggledFlag = flag;
  *flag = !*flag;
}

TEST_F(MapStoreFailures, RemovingTheReferenceViewsMapHidesItsBoxThroughTheBoxToggle) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  EditStoreHooks().toggleBoxFlag = NoteToggledFlag;
  gToggledFlag = nullptr;
  EditSettings().RefViewShown = 1;
  snprintf(EditSettings().ReferenceView.mapName, sizeof EditSettings().ReferenceView.mapName, "Beta");
  ASSERT_EQ(RemoveMap(Beta(), 0), 0);
  EXPECT_EQ(gToggledFlag, &gSettings.RefViewShown);
  EXPECT_EQ(gSettings.RefViewShown, 0);
  EXPECT_EQ(gSettings.ReferenceView.mapName[0], 0);
}

class FindNewMap : public MapStoreFailures {
 protected:
  void BuildOutsideMap() {
    MakeFolder("OUT");
    MakeFolder("OUT\\FAR");
    WriteFile("OUT\\FAR\\NAME.MAP", NameDotMapBytes("Faraway"));
    WriteFile("OUT\\FAR\\CITY.MAP", NameDotMapBytes("Faraway"));
  }
};

TEST_F(FindNewMap, RecordsTheFoldersNameFileWhicheverMapFileWasOpened) {
  AlertScript script;
  BuildStandardTree();
  BuildOutsideMap();
  LoadTree();
  script.ChooseFile(4950, PathOf("OUT\\FAR\\CITY.MAP"));
  i32 index = -1;
  ASSERT_EQ(ChooseAndAddMap(nullptr, &index), 1);
  std::vector<uint8_t> list = ReadFile("XTRAMAPS.VDN");
  ASSERT_EQ(list.size(), 298u);
  EXPECT_EQ(std::string((const char*)list.data()), PathOf("OUT\\FAR\\NAME.MAP"));
  // The next start finds it again.
  ResetTables();
  LoadTree();
  EXPECT_GE(MapNameToIndex("Faraway"), 0);
}

TEST_F(FindNewMap, AnExtraMapPathIsAcceptedWhenItNamesAReadableNameFile) {
  AlertScript alerts;
  BuildStandardTree();
  BuildOutsideMap();
  MakeFolder("OUT\\EMPTY");
  WriteFile("OUT\\EMPTY\\CITY.MAP", {1});
  struct {
    std::string path;
    i32 accepted;
  } cases[] = {
      {PathOf("OUT\\FAR\\NAME.MAP"), 1},
      {PathOf("OUT\\FAR\\NAME.MAP;1"), 1},  // the name on a CD
      {PathOf("OUT\\FAR\\name.map"), 1},
      {PathOf("OUT\\FAR\\CITY.MAP"), 1},    // recorded before the name file was recorded
      {PathOf("OUT\\EMPTY\\CITY.MAP"), 0},  // no NAME.MAP beside it
      {PathOf("OUT\\FAR\\NAME.TXT"), 0},
      {PathOf("MAPA\\NAME.MAP"), 0},  // inside the program folder
  };
  for (const auto& c : cases) {
    VolumeIndex volume = kNoVolume;
    DirRef folder = kNoDirRef;
    EXPECT_EQ(LocateExtraMap(c.path.c_str(), &volume, &folder), c.accepted) << c.path;
    if (c.accepted) {
      EXPECT_EQ(folder, FolderRef("OUT\\FAR\\")) << c.path;
    }
  }
}

// The operations that grow or shrink the tables under a block-size limit:
// each fails whole and leaves the tables as they were.
TEST_F(MapStoreFailures, AddingALayerWithoutMemoryLeavesTheTable) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  i32 count = LayerCount;
  SetBlockSizeLimit(count * (i32)sizeof(LayerRecord));
  char name[32] = "Rivers";
  i32 index = -1;
  EXPECT_EQ(AddLayer(name, 1, 0, 0, 0, &index), -1);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(LayerCount, count);
  EXPECT_EQ(index, -1);
  EXPECT_STREQ(LayerAt(0)->name, "Roads");
  EXPECT_EQ(LayerNameToIndex("Rivers"), -1);
  EXPECT_EQ(alerts.boxes.size(), 1u);
}

TEST_F(MapStoreFailures, AddingAMapWithoutMemoryLeavesTheTable) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  MakeFolder("MAPC");
  WriteFile("MAPC\\NAME.MAP", NameDotMapBytes("Gamma"));
  SetBlockSizeLimit(MapCount * (i32)sizeof(MapRecord));
  EXPECT_EQ(AddMap(programVolume_, FolderRef("MAPC\\")), -1);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(MapCount, 2);
  EXPECT_EQ(MapNameToIndex("Gamma"), -1);
  EXPECT_EQ(MapIDToIndex(MapAt(1)->mapID), 1);
  ASSERT_EQ(AddMap(programVolume_, FolderRef("MAPC\\")), 0);
  EXPECT_EQ(MapCount, 3);
}

TEST_F(MapStoreFailures, RemovingWithoutMemoryKeepsEveryRecordInPlace) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  SetBlockSizeLimit(8);  // not even the smaller table can be had
  EXPECT_EQ(RemoveMap(Alpha(), 0), -1);
  SetBlockSizeLimit(-1);
  ASSERT_EQ(MapCount, 2);
  EXPECT_STREQ(MapAt(0)->name, "Alpha");
  EXPECT_STREQ(MapAt(1)->name, "Beta");
  EXPECT_EQ(MapAt(1)->layerFileCount, 1);

  Handle copy = SortLayersByName();  // Places, Roads, Temporary Layer
  ASSERT_NE(copy, nullptr);
  SetBlockSizeLimit(8);
  EXPECT_EQ(DeleteLayer(copy, 0, -1, 0), -1);
  SetBlockSizeLimit(-1);
  ASSERT_EQ(GetHandleSize(copy), 3 * (i32)sizeof(LayerRecord));
  const LayerRecord* rec = reinterpret_cast<LayerRecord*>(*copy);
  EXPECT_STREQ(rec[0].name, "Places");
  EXPECT_STREQ(rec[1].name, "Roads");
  EXPECT_STREQ(rec[2].name, "Temporary Layer");
  DisposeHandle(copy);
}

// The live layer table's count follows its records: a removal lowers it
// only when the record went.
TEST_F(MapStoreFailures, RemovingALayerRecordLowersTheCountOnlyWhenItGoes) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();  // Roads, Places, Temporary Layer
  ASSERT_EQ(LayerCount, 3);
  SetBlockSizeLimit(8);
  EXPECT_EQ(DeleteLayer(LayerList, 0, -1, 0), -1);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(LayerCount, 3);
  EXPECT_STREQ(LayerAt(0)->name, "Roads");
  EXPECT_EQ(alerts.boxes.size(), 1u);
  ASSERT_EQ(DeleteLayer(LayerList, 0, -1, 0), 0);
  EXPECT_EQ(LayerCount, 2);
  EXPECT_EQ(GetHandleSize(LayerList), 2 * (i32)sizeof(LayerRecord));
  RebuildLayerIDCache();
  EXPECT_EQ(LayerNameToIndex("Roads"), -1);
  EXPECT_STREQ(LayerAt(0)->name, "Places");
}

// One opening of the Layer List: Cancel gives back both tables as they
// were, whatever was added, renamed or removed; OK keeps the changes.
TEST_F(MapStoreFailures, ALayerTablesEditIsDroppedOrKeptWhole) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  const i32 layers = LayerCount, groups = GroupCount;
  ASSERT_EQ(groups, 1);
  for (bool commit : {false, true}) {
    LayerTablesEdit edit;
    ASSERT_EQ(BeginLayerTablesEdit(&edit, "Test()"), 0);
    char name[32] = "Rivers";
    ASSERT_EQ(AddLayer(name, 1, 0, 0, 0, nullptr), 0);
    snprintf(EditLayerAt(1)->name, sizeof LayerAt(1)->name, "%s", "Streets");  // was Roads
    ASSERT_EQ(DeleteLayer(LayerList, LayerNameToIndex("Places"), -1, 0), 0);
    Handle oldGroups = ReplaceGroupTable(0, 0);  // every group goes
    ASSERT_NE(oldGroups, edit.groups) << "the edit holds its own copy";
    DisposeHandle(oldGroups);
    if (commit) {
      CommitLayerTablesEdit(&edit);
      EXPECT_EQ(LayerCount, layers);  // one added, one removed
      EXPECT_EQ(GroupCount, 0);
      EXPECT_EQ(LayerNameToIndex("Rivers"), 0);
      EXPECT_EQ(LayerNameToIndex("Streets"), 1);
      EXPECT_EQ(LayerNameToIndex("Places"), -1);
    } else {
      DropLayerTablesEdit(&edit);
      ASSERT_EQ(LayerCount, layers);
      EXPECT_EQ(GetHandleSize(LayerList), layers * (i32)sizeof(LayerRecord));
      EXPECT_STREQ(LayerAt(0)->name, "Roads");
      EXPECT_STREQ(LayerAt(1)->name, "Places");
      EXPECT_EQ(LayerNameToIndex("Rivers"), -1);
      EXPECT_EQ(LayerIDToIndex(LayerAt(1)->layerID), 1);
      ASSERT_EQ(GroupCount, groups);
      EXPECT_STREQ(reinterpret_cast<GroupRecord*>(*GroupList)->name, "Transport");
    }
    EXPECT_EQ(edit.layers, nullptr);
    EXPECT_EQ(edit.groups, nullptr);
  }
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(MapStoreFailures, ALayerTablesEditThatCannotCopyKeepsNothingAndSaysSo) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  const i32 layers = LayerCount;
  SetBlockSizeLimit(8);
  LayerTablesEdit edit;
  EXPECT_EQ(BeginLayerTablesEdit(&edit, "Test()"), memFullErr);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(edit.layers, nullptr);
  EXPECT_EQ(edit.groups, nullptr);
  EXPECT_EQ(LayerCount, layers);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_NE(alerts.boxes[0].text.find("Not enough memory"), std::string::npos) << alerts.boxes[0].text;
}

// The Layer List's copy: edits of it leave the live tables alone until one
// call puts it in place (the replaced tables come back, the ID cache follows
// the new order); a copy whose count its handle cannot hold is refused with
// a report and changes nothing.
TEST_F(MapStoreFailures, ACopyOfTheLayerTablesChangesNothingUntilPutInPlace) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  const i32 layers = LayerCount;
  const i32 roadsID = LayerAt(0)->layerID;
  ASSERT_STREQ(LayerAt(0)->name, "Roads");
  LayerTables copy;
  ASSERT_EQ(CopyLayerTables(&copy, "Test()"), 0);
  char name[32] = "Rivers";
  ASSERT_EQ(AddLayerIn(&copy, name, 1, nullptr), 0);
  snprintf(EditTablesLayerAt(copy, 1)->name, sizeof TablesLayerAt(copy, 1)->name, "%s", "Streets");  // was Roads
  ASSERT_EQ(InsertGroupRecordIn(&copy.groups, &copy.groupCount, copy.groupCount, GroupRecord{}), 0);
  EXPECT_EQ(LayerCount, layers) << "the live tables stay as they were";
  EXPECT_EQ(GroupCount, 1);
  EXPECT_EQ(LayerNameToIndex("Rivers"), -1);
  EXPECT_EQ(LayerIDToIndex(roadsID), 0);

  LayerTables bad = copy;
  bad.layerCount += 1;  // one more record than the handle holds
  LayerTables replaced;
  EXPECT_EQ(PutLayerTablesInPlace(&bad, &replaced), -1);
  EXPECT_EQ(replaced.layers, nullptr);
  EXPECT_EQ(LayerCount, layers);
  ASSERT_EQ(alerts.boxes.size(), 1u);

  ASSERT_EQ(PutLayerTablesInPlace(&copy, &replaced), 0);
  EXPECT_EQ(copy.layers, nullptr);
  EXPECT_EQ(LayerCount, layers + 1);
  EXPECT_EQ(GetHandleSize(LayerList), LayerCount * (i32)sizeof(LayerRecord));
  EXPECT_EQ(GroupCount, 2);
  EXPECT_EQ(LayerNameToIndex("Rivers"), 0);
  EXPECT_EQ(LayerIDToIndex(roadsID), 1);
  ASSERT_EQ(replaced.layerCount, layers);
  EXPECT_STREQ(TablesLayerAt(replaced, 0)->name, "Roads");
  EXPECT_EQ(replaced.groupCount, 1);
  DisposeLayerTablesCopy(&replaced);
  EXPECT_EQ(replaced.layers, nullptr);
  EXPECT_EQ(replaced.groups, nullptr);
}

// A layer file whose last object the .OBJ does not hold whole is named at
// the load, in one box with the file and the reason, and stays in its map:
// the objects before the damage still draw. The same file whole loads
// without a box.
TEST_F(MapStoreFailures, ALayerFileCutShortIsNamedWhenTheMapLoads) {
  struct Case {
    const char* what;
    const char* damaged;  // the file the box names, "" for none
    void (*damage)(std::vector<uint8_t>* obj, std::vector<uint8_t>* sum);
  } cases[] = {
      {"whole", "", [](std::vector<uint8_t>*, std::vector<uint8_t>*) {}},
      {"the last object cut", "MAPA\\ROADS.OBJ", [](std::vector<uint8_t>* obj, std::vector<uint8_t>*) {
         obj->resize(obj->size() - 50);
       }},
      {"cut before the last object's length", "MAPA\\ROADS.OBJ",
       [](std::vector<uint8_t>* obj, std::vector<uint8_t>*) { obj->resize(obj->size() - 98); }},
      {"the last object over-long", "MAPA\\ROADS.OBJ",
       [](std::vector<uint8_t>* obj, std::vector<uint8_t>*) { (*obj)[obj->size() - 100 + 2] = 1; }},
      {"a summary record cut", "MAPA\\ROADS.SUM",
       [](std::vector<uint8_t>*, std::vector<uint8_t>* sum) { sum->resize(sum->size() + 16, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetTables();
    BuildStandardTree();
    std::vector<uint8_t> obj = ReadFile("MAPA\\ROADS.OBJ"), sum = ReadFile("MAPA\\ROADS.SUM");
    c.damage(&obj, &sum);
    WriteFile("MAPA\\ROADS.OBJ", obj);
    WriteFile("MAPA\\ROADS.SUM", sum);
    AlertScript alerts;
    LoadTree();
    ASSERT_GE(Alpha(), 0);
    EXPECT_EQ(MapAt(Alpha())->layerFileCount, 1) << "the layer file stays in its map";
    if (!*c.damaged) {
      for (const ShownAlert& b : alerts.boxes) ADD_FAILURE() << b.text;
      continue;
    }
    ASSERT_EQ(alerts.boxes.size(), 1u);
    const std::string& text = alerts.boxes[0].text;
    EXPECT_NE(text.find(PathOf(c.damaged)), std::string::npos) << text;
    EXPECT_NE(text.find("cut short"), std::string::npos) << text;
  }
}

}  // namespace
