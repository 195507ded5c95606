/*
 * Works on real folders and files to check how maps and their layer files are named, created,
 * loaded, renamed and recorded. A test builds a tree on disk, calls LoadTree to fill the map table
 * from it, then compares both the table and the files after the call it is about. What is on disk
 * before LoadTree decides what gets loaded, so the order of those steps is part of each test. The
 * FoundMaps tests add maps from elsewhere and follow the list in XTRAMAPS.VDN that remembers them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "support/map_tree.h"
#include "store/tables/extra_maps.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"

namespace {

TEST(MapNames, AppendNumberSuffixKeepsWithinTheMaximum) {
  // The base is cut so that space, number and base fit the maximum together: " 2" leaves six
  // letters of MAJROADS and " 10" leaves five. Number 1 adds nothing. With 123 and a maximum of 4
  // the suffix alone would fill the whole name, so the base stays as it is.
  struct {
    i32 number;
    const char* base;
    i32 max;
    const char* out;
  } cases[] = {
      {2, "MAJROADS", 8, "MAJROA 2"}, {10, "MAJROADS", 8, "MAJRO 10"},  {999, "Roads", 27, "Roads 999"},
      {1, "MAJROADS", 8, "MAJROADS"}, {2, "ABCDEFGHIJ", 8, "ABCDEF 2"}, {123, "AB", 4, "AB"},  // suffix not shorter
  };
  for (auto c : cases) {
    char out[64];
    AppendNumberSuffix(c.number, out, c.base, c.max);
    EXPECT_STREQ(out, c.out) << c.base << " " << c.number;
  }
}

class MapFolders : public MapTreeTest {};

TEST_F(MapFolders, LayerFileNamesAreSafeAndFree) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  struct {
    const char* layer;
    const char* base;
  } cases[] = {{"A.B", "A_B"},
               {"Streets", "Streets"},
               {"Roads (Major)", "MAJROADS"},
               {"Miscellaneous", "MISCELL"},
               {"a/b:c", "a_b_c"}};
  // Characters with a meaning in paths become underscores, the dot included, so the extension
  // added later is the only one.
  for (auto c : cases) {
    char base[32];
    ASSERT_EQ(NewLayerFileName(0, c.layer, MapAt(0)->volume, MapAt(0)->folder, base), 0);
    EXPECT_STREQ(base, c.base) << c.layer;
  }
  // ROADS.LYR exists in Alpha's folder (names compare without case there).
  char base[32];
  ASSERT_EQ(NewLayerFileName(0, "ROADS", MapAt(0)->volume, MapAt(0)->folder, base), 0);
  // The suffix is joined with an underscore here, where layer names in the table get a space.
  EXPECT_STREQ(base, "ROADS_2");
}

TEST_F(MapFolders, CreatedMapTakesAFreeNameAndFolder) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  char name[64] = "Alpha";
  i32 index = -1;
  ASSERT_EQ(CreateMap(programVolume_, programFolder_, name, "", "00000", &index), 0);
  // The name is also an output: Alpha is taken, so the buffer comes back with the name the map
  // really got, and folder and NAME.MAP follow it.
  EXPECT_STREQ(name, "Alpha_2");
  ASSERT_GE(index, 0);
  EXPECT_STREQ(MapAt(index)->name, "Alpha_2");
  EXPECT_EQ(ReadFile("Alpha_2\\NAME.MAP"), NameDotMapBytes("Alpha_2"));
  i32 fileIndex = -1;
  ASSERT_EQ(CreateLayerFile(index, "Roads", &fileIndex), 0);
  EXPECT_EQ(fileIndex, 0);
  EXPECT_STREQ(LayerFileAt(index, 0)->baseName, "Roads");
  // A new layer file starts with an empty rectangle and no objects.
  EXPECT_EQ(ReadFile("Alpha_2\\Roads.LYR"), LyrBytes("Roads", EmptyWRect, 0));
  EXPECT_TRUE(Exists("Alpha_2\\Roads.SUM"));
  EXPECT_TRUE(Exists("Alpha_2\\Roads.OBJ"));
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(MapFolders, FolderNameFromOutsideStaysInsideTheParent) {
  AlertScript alerts;
  LoadTree();
  char name[64] = "Imported";
  i32 index = -1;
  ASSERT_EQ(CreateMap(programVolume_, programFolder_, name, "..\\..\\escape", "00000", &index), 0);
  // The only new folder is a child of the parent holding the new NAME.MAP.
  char path[600];
  ASSERT_EQ(GetDirectoryFromID(MapAt(index)->folder, path), 1);
  std::string made = path;
  EXPECT_EQ(made.compare(0, root_.size(), root_), 0) << made;
  // The first backslash after the root is also the last character of the path, so the new folder
  // is exactly one level down.
  EXPECT_EQ(made.find('\\', root_.size()), made.size() - 1) << made;
  EXPECT_TRUE(Exists(made.substr(root_.size()) + "NAME.MAP"));
  EXPECT_EQ(GetFileAttributesA((root_ + "..\\escape").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_STREQ(MapAt(index)->name, "Imported");
}

TEST_F(MapFolders, ReadOnlyMapIsAddedLockedAndItsNameFileUntouched) {
  AlertScript alerts;
  BuildStandardTree();
  std::vector<uint8_t> before = ReadFile("MAPB\\NAME.MAP");
  // Set before LoadTree, because the lock is expected as soon as the map has been loaded.
  SetFileAttributesA(PathOf("MAPB\\NAME.MAP").c_str(), FILE_ATTRIBUTE_READONLY);
  LoadTree();
  ASSERT_EQ(MapCount, 2);
  EXPECT_EQ(IsMapLocked(0), 0);
  EXPECT_NE(IsMapLocked(1), 0);
  EXPECT_EQ(SaveMaps(), 0);  // a locked map is not rewritten
  EXPECT_EQ(ReadFile("MAPB\\NAME.MAP"), before);
}

TEST_F(MapFolders, SecondFolderOfTheSameMapNameIsNotAdded) {
  AlertScript alerts;
  BuildStandardTree();
  MakeFolder("MAPB2");
  // Only the case differs from the map already loaded, and that is enough to make it the same map,
  // whatever its folder.
  WriteFile("MAPB2\\NAME.MAP", NameDotMapBytes("beta"));
  LoadTree();
  EXPECT_EQ(MapCount, 2);
  // Adding a map a second time is no error: the call returns 0 and AddedMapIndex points at the one
  // already there.
  EXPECT_EQ(AddMap(programVolume_, FolderRef("MAPB2\\")), 0);
  EXPECT_EQ(AddedMapIndex, 1);
  EXPECT_EQ(MapCount, 2);
}

TEST_F(MapFolders, UsersOwnMapGetsANegativeIDAndIsTheEditMap) {
  AlertScript alerts;
  BuildStandardTree();
  MakeFolder("USERMAP");
  WriteFile("USERMAP\\NAME.MAP", NameDotMapBytes("User's Map"));
  // 0 stands for no own map, which a real one cannot be mistaken for as its ID is negative.
  EXPECT_EQ(UserMapID(), 0);
  // Must be in place before LoadTree, which gives the user's map its negative ID and makes it the
  // edit map.
  EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
  LoadTree();
  ASSERT_EQ(MapCount, 3);
  i32 own = MapNameToIndex("User's Map");
  ASSERT_GE(own, 0);
  EXPECT_LT(MapAt(own)->mapID, 0);
  EXPECT_EQ(UserMapID(), MapAt(own)->mapID);
  EXPECT_EQ(gSettings.EditMapID, MapAt(own)->mapID);
  EXPECT_EQ(IsUniversalMap(own), 1);
}

TEST_F(MapFolders, LayerFileImageRewriteKeepsTheFilesTail) {
  AlertScript alerts;
  BuildStandardTree();
  std::vector<uint8_t> lyr = ReadFile("MAPB\\PLACES.LYR");
  // The file's image is its first 52 bytes, so these eight make it 60 long. A rewrite that started
  // a new file would lose them.
  lyr.insert(lyr.end(), {1, 2, 3, 4, 5, 6, 7, 8});
  WriteFile("MAPB\\PLACES.LYR", lyr);
  LoadTree();
  EditLayerFileAt(1, 0)->objectCount = 9;
  ASSERT_EQ(WriteLayerFileImage(*LayerFileAt(1, 0)), 0);
  std::vector<uint8_t> after = ReadFile("MAPB\\PLACES.LYR");
  ASSERT_EQ(after.size(), 60u);
  // The count is stored high byte first and ends at byte 51, so a small number shows up there.
  EXPECT_EQ(after[51], 9);
  EXPECT_EQ(std::vector<uint8_t>(after.begin() + 52, after.end()), std::vector<uint8_t>({1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(MapFolders, RenameMovesEveryFileOfTheLayerFileTogether) {
  AlertScript alerts;
  BuildStandardTree();
  WriteFile("MAPA\\ROADS.FNT", {'A', 'r', 'i', 'a', 'l', '\r', '\n'});
  LoadTree();
  EXPECT_EQ(LayerAt(LayerNameToIndex("Roads"))->alternateFont, 0);
  ASSERT_EQ(RenameLayerFiles(LayerNameToID("Roads"), "Streets"), 0);
  EXPECT_STREQ(LayerFileAt(0, 0)->baseName, "Streets");
  for (const char* ext : {".LYR", ".SUM", ".OBJ", ".SM2", ".FNT"}) {
    EXPECT_TRUE(Exists(std::string("MAPA\\Streets") + ext)) << ext;
    EXPECT_FALSE(Exists(std::string("MAPA\\ROADS") + ext)) << ext;
  }
  std::vector<uint8_t> lyr = ReadFile("MAPA\\Streets.LYR");
  // The layer's name is also stored at the start of the .LYR file, and it has to change along with
  // the file names.
  EXPECT_EQ(std::string((const char*)lyr.data()), "Streets");
}

TEST_F(MapFolders, FailedRenameLeavesEveryFileAsItWas) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  // Written after LoadTree, and in the way of .OBJ only. By then .LYR and .SUM have already been
  // moved, so they must be moved back.
  WriteFile("MAPA\\Streets.OBJ", {9});  // the third rename will fail
  std::vector<uint8_t> lyr = ReadFile("MAPA\\ROADS.LYR");
  EXPECT_NE(RenameLayerFiles(LayerNameToID("Roads"), "Streets"), 0);
  EXPECT_STREQ(LayerFileAt(0, 0)->baseName, "ROADS");
  for (const char* ext : {".LYR", ".SUM", ".OBJ", ".SM2"}) EXPECT_TRUE(Exists(std::string("MAPA\\ROADS") + ext)) << ext;
  EXPECT_FALSE(Exists("MAPA\\Streets.LYR"));
  EXPECT_FALSE(Exists("MAPA\\Streets.SUM"));
  EXPECT_EQ(ReadFile("MAPA\\Streets.OBJ"), std::vector<uint8_t>({9}));
  // Equal bytes show that the name inside the file is the old one too.
  EXPECT_EQ(ReadFile("MAPA\\ROADS.LYR"), lyr);
}

class FoundMaps : public MapTreeTest {
 protected:
  void BuildOutsideMap(const std::string& folder, const std::string& name) {
    MakeFolder("OUT");
    // One folder deeper than the standard maps, so that LoadTree does not pick the map up and
    // AddFoundMap has something new to add.
    MakeFolder("OUT\\" + folder);
    WriteFile("OUT\\" + folder + "\\NAME.MAP", NameDotMapBytes(name));
  }
  i32 Find(const std::string& folder, i32 quiet, i32* index) {
    // FoundMap only points at these characters, so the string has to live until AddFoundMap
    // returns.
    std::string path = PathOf("OUT\\" + folder + "\\NAME.MAP");
    FoundMap found;
    found.volume = programVolume_;
    found.folder = FolderRef("OUT\\" + folder + "\\");
    found.nameDotMapPath = path.c_str();
    found.quiet = quiet;
    return AddFoundMap(found, index);
  }
};

TEST_F(FoundMaps, AFoundMapIsRecordedOnceInTheExtraMapsList) {
  AlertScript alerts;
  BuildStandardTree();
  BuildOutsideMap("FAR", "Faraway");
  // An older record of the same map name is replaced, not repeated.
  std::vector<uint8_t> old(298, 0);
  MakeExtraMapRecord("C:\\old\\NAME.MAP", "Faraway", old.data());
  WriteFile("XTRAMAPS.VDN", old);
  LoadTree();
  i32 index = -1;
  ASSERT_EQ(Find("FAR", 0, &index), 0);
  EXPECT_STREQ(MapAt(index)->name, "Faraway");
  std::vector<uint8_t> list = ReadFile("XTRAMAPS.VDN");
  // Still one record of 298 bytes: the older one for Faraway is gone and the new path stands in
  // its place.
  ASSERT_EQ(list.size(), 298u);
  EXPECT_EQ(std::string((const char*)list.data()), PathOf("OUT\\FAR\\NAME.MAP"));
  EXPECT_FALSE(Exists("XTRAMAPS.TMP"));
  EXPECT_EQ(Find("FAR", 0, &index), -1);  // already listed
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, "The map you chose is already in the list.");
  i32 quietIndex = -1;
  // With quiet set, the same repeat gives 0 and the index of the map already listed, instead of -1
  // and an alert.
  EXPECT_EQ(Find("FAR", 1, &quietIndex), 0);
  EXPECT_EQ(quietIndex, index);
}

TEST_F(FoundMaps, AFolderWhoseMapNameIsLoadedAlertsAndRecordsNothing) {
  AlertScript alerts;
  BuildStandardTree();
  // Another folder, but the name of a loaded map. The name decides, so the map is refused and no
  // list file is made for it.
  BuildOutsideMap("COPY", "Alpha");
  LoadTree();
  i32 index = -1;
  EXPECT_EQ(Find("COPY", 0, &index), -1);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_FALSE(Exists("XTRAMAPS.VDN"));
  EXPECT_EQ(MapCount, 2);
}

TEST_F(FoundMaps, AnExtraMapsListThatCannotBeFilteredStaysWhole) {
  AlertScript alerts;
  BuildStandardTree();
  BuildOutsideMap("FAR", "Faraway");
  std::vector<uint8_t> old(298 * 2, 0);
  MakeExtraMapRecord("C:\\old\\NAME.MAP", "Faraway", old.data());
  MakeExtraMapRecord("C:\\other\\NAME.MAP", "Other", old.data() + 298);
  WriteFile("XTRAMAPS.VDN", old);
  MakeFolder("XTRAMAPS.TMP");  // the filtered copy cannot be written
  // A file inside keeps the folder from being removed as an empty one to make room for the copy.
  WriteFile("XTRAMAPS.TMP\\KEEP", {1});
  LoadTree();
  i32 index = -1;
  // The map is added all the same; failing to drop the older record does not fail the call.
  EXPECT_EQ(Find("FAR", 0, &index), 0);
  std::vector<uint8_t> list = ReadFile("XTRAMAPS.VDN");
  ASSERT_EQ(list.size(), 3u * 298u);  // nothing lost; the new record appended
  EXPECT_EQ(std::vector<uint8_t>(list.begin(), list.begin() + 596), old);
  EXPECT_NE(GetFileAttributesA(PathOf("XTRAMAPS.TMP").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_F(FoundMaps, FindNewMapAddsTheChosenNameFile) {
  AlertScript script;
  BuildStandardTree();
  BuildOutsideMap("FAR", "Faraway");
  LoadTree();
  // This call answers 1 for a map added and 0 for a cancelled dialog, unlike AddFoundMap, where 0
  // is success.
  script.CancelFile(kFindNewMapExplorer);
  i32 index = -1;
  EXPECT_EQ(ChooseAndAddMap(nullptr, &index), 0);
  script.ChooseFile(kFindNewMapExplorer, PathOf("OUT\\FAR\\NAME.MAP"));
  EXPECT_EQ(ChooseAndAddMap(nullptr, &index), 1);
  ASSERT_GE(index, 0);
  EXPECT_STREQ(MapAt(index)->name, "Faraway");
  ASSERT_EQ(script.files.size(), 2u);
}

TEST_F(FoundMaps, ExtraMapsAreAddedAtStartUp) {
  AlertScript alerts;
  BuildStandardTree();
  BuildOutsideMap("FAR", "Faraway");
  // Two whole records and ten bytes over, which must not be taken for a third.
  std::vector<uint8_t> list(298 * 2 + 10, 0);
  MakeExtraMapRecord(PathOf("OUT\\FAR\\NAME.MAP").c_str(), "Faraway", list.data());
  MakeExtraMapRecord(PathOf("MAPA\\NAME.MAP").c_str(), "Alpha", list.data() + 298);  // inside the program folder
  WriteFile("XTRAMAPS.VDN", list);
  LoadTree();
  // The two standard maps plus Faraway. Alpha's record does not add it a second time.
  EXPECT_EQ(MapCount, 3);
  EXPECT_GE(MapNameToIndex("Faraway"), 0);
}

}  // namespace
