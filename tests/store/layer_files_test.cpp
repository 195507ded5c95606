// Layer files on disk: deleting a layer's files, which folders count as map
// folders, and the census map's places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/map_tree.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/summary_walks.h"

namespace {

// Each test writes its files into the tree before LoadTree, since the tables it then checks are
// filled from what is on disk at that moment.
class LayerFileSet : public MapTreeTest {};

TEST_F(LayerFileSet, DeletingALayersFilesRemovesThemAndTheirRecordsOnEveryMap) {
  AlertScript alerts;
  BuildStandardTree();
  // MAPB already has PLACES, so this second file makes Roads span both maps and gives MAPB a count
  // of 2 that can drop to 1.
  WriteLayerFile("MAPB\\", "ROADS", "Roads", MakeWRect(1, 1, 2, 2),
                 SumBytes(1, [](int) { return MakeWRect(1, 1, 2, 2); }));
  WriteFile("MAPA\\ROADS.NNX", {1});
  LoadTree();
  ASSERT_EQ(MapAt(1)->layerFileCount, 2);
  i32 roads = LayerNameToIndex("Roads");
  // A map argument of -1 takes the layer's files from every map. With a last argument of 1 the
  // files and their records go, but the layer keeps its place in LayerList.
  ASSERT_EQ(DeleteLayer(LayerList, roads, -1, 1), 0);
  for (const char* f : {"MAPA\\ROADS.LYR", "MAPA\\ROADS.SUM", "MAPA\\ROADS.OBJ", "MAPA\\ROADS.SM2", "MAPA\\ROADS.NNX",
                        "MAPB\\ROADS.LYR", "MAPB\\ROADS.OBJ"})
    EXPECT_FALSE(Exists(f)) << f;
  EXPECT_TRUE(Exists("MAPB\\PLACES.OBJ"));
  EXPECT_EQ(MapAt(0)->layerFileCount, 0);
  ASSERT_EQ(MapAt(1)->layerFileCount, 1);
  EXPECT_STREQ(LayerFileAt(1, 0)->baseName, "PLACES");
  EXPECT_EQ(LayerNameToIndex("Roads"), roads);  // the layer itself stays
}

TEST_F(LayerFileSet, DeletingOnOneMapLeavesTheOthers) {
  AlertScript alerts;
  BuildStandardTree();
  WriteLayerFile("MAPB\\", "ROADS", "Roads", MakeWRect(1, 1, 2, 2),
                 SumBytes(1, [](int) { return MakeWRect(1, 1, 2, 2); }));
  LoadTree();
  // Here the map argument is 1, the index of MAPB, so the Roads files in MAPA must survive.
  ASSERT_EQ(DeleteLayer(LayerList, LayerNameToIndex("Roads"), 1, 1), 0);
  EXPECT_TRUE(Exists("MAPA\\ROADS.LYR"));
  EXPECT_FALSE(Exists("MAPB\\ROADS.LYR"));
}

TEST_F(LayerFileSet, RemovingARecordFromAWorkingCopy) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  Handle copy = SortLayersByName();  // Places, Roads, Temporary Layer
  // With a last argument of 0 the layer's own record leaves the list passed in. Index 0 of the
  // sorted copy is Places, so Roads moves down into slot 0 and three records become two, while
  // LayerCount still reports the program's own three.
  ASSERT_EQ(DeleteLayer(copy, 0, -1, 0), 0);
  ASSERT_EQ(GetHandleSize(copy), 2 * (i32)sizeof(LayerRecord));
  EXPECT_STREQ(reinterpret_cast<LayerRecord*>(*copy)[0].name, "Roads");
  EXPECT_EQ(LayerCount, 3);
  DisposeHandle(copy);
}

TEST_F(LayerFileSet, OtherUsersOwnMapsInTheProgramFolderAreNotMapFolders) {
  AlertScript alerts;
  BuildStandardTree();
  MakeFolder("USERMAP");
  WriteFile("USERMAP\\NAME.MAP", NameDotMapBytes("Someone's Map"));
  MakeFolder("NOTAMAP");
  FolderItem item = {};
  item.volume = programVolume_;
  // A folder is asked about by its full path with a trailing backslash, whereas the layer file
  // checks further down pass a bare file name.
  snprintf(item.name, sizeof item.name, "%s", PathOf("USERMAP\\").c_str());
  EXPECT_EQ(IsMapFolderItem(&item), 1);  // the single user is the administrator of the folder
  MakeFolder("USERS");
  MakeFolder("USERS\\JO");
  // Only the current user's folder changes between the two questions about USERMAP, so the answer
  // turning from 1 to 0 comes from that alone. MAPA still counts afterwards.
  EditCurrentUser().folder = FolderRef("USERS\\JO\\");
  EXPECT_EQ(IsMapFolderItem(&item), 0);
  snprintf(item.name, sizeof item.name, "%s", PathOf("MAPA\\").c_str());
  EXPECT_EQ(IsMapFolderItem(&item), 1);
  // NOTAMAP was made without a NAME.MAP, so it is no map folder.
  snprintf(item.name, sizeof item.name, "%s", PathOf("NOTAMAP\\").c_str());
  EXPECT_EQ(IsMapFolderItem(&item), 0);
  snprintf(item.name, sizeof item.name, "%s", "ROADS.LYR");
  EXPECT_EQ(IsLayerFileItem(&item), 1);
  // The extension is matched without regard to case.
  snprintf(item.name, sizeof item.name, "%s", "roads.lyr");
  EXPECT_EQ(IsLayerFileItem(&item), 1);
  EXPECT_EQ(IsMapFileItem(&item), 0);
}

TEST_F(LayerFileSet, ALayerFileNameTooLongForItsRecordIsLeftOut) {
  AlertScript alerts;
  BuildStandardTree();
  std::string base(40, 'R');
  WriteLayerFile("MAPB\\", base, "Roads", MakeWRect(1, 1, 2, 2),
                 SumBytes(1, [](int) { return MakeWRect(1, 1, 2, 2); }));
  LoadTree();
  // Only PLACES is counted: the 40-character base is skipped with a single alert, and the rest of
  // the map still loads.
  EXPECT_EQ(MapAt(1)->layerFileCount, 1);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_NE(alerts.boxes[0].text.find("too long"), std::string::npos);
}

// Gathers names in the order a walk hands them over; NoteFile puts layer file base names in the
// same list.
struct Walked {
  std::vector<std::string> maps;
};

static i32 NoteMap(MapRecord map, void* data) {
  // The record arrives by value, so its name is copied into a string that outlives the call.
  static_cast<Walked*>(data)->maps.push_back(map.name);
  return 0;
}

static i32 NoteFile(LayerFileRecord file, void* data) {
  static_cast<Walked*>(data)->maps.push_back(file.baseName);
  return 0;
}

TEST_F(LayerFileSet, WalksOverMapsAndLayerFilesFollowTheirOrder) {
  AlertScript alerts;
  BuildStandardTree();
  WriteLayerFile("MAPB\\", "ROADS", "Roads", MakeWRect(1, 1, 2, 2),
                 SumBytes(1, [](int) { return MakeWRect(1, 1, 2, 2); }));
  LoadTree();
  // Taking Beta out of use separates the walks that pass 1 for maps in use only from those that
  // pass 0 and still visit it.
  EditMapAt(1)->inUse = 0;
  Walked maps;
  ForEachMap(NoteMap, &maps, 1);
  EXPECT_EQ(maps.maps, std::vector<std::string>({"Alpha"}));
  Walked forward, backward, inUse;
  // The third argument sets the direction: 2 follows the layer order, 1 reverses it.
  ForEachLayerFile(NoteFile, &forward, 2, 0, 0);
  ForEachLayerFile(NoteFile, &backward, 1, 0, 0);
  ForEachLayerFile(NoteFile, &inUse, 2, 1, 0);
  // Layer by layer (Roads, Places), map by map within each.
  EXPECT_EQ(forward.maps, std::vector<std::string>({"ROADS", "ROADS", "PLACES"}));
  EXPECT_EQ(backward.maps, std::vector<std::string>({"PLACES", "ROADS", "ROADS"}));
  // Of the three files only Alpha's ROADS is left, as the other ROADS and PLACES belong to Beta.
  EXPECT_EQ(inUse.maps, std::vector<std::string>({"ROADS"}));
}

}  // namespace
