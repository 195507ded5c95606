// A hand-built map folder tree loads into the tables, is walked through the
// file cache with block skipping, and saves back unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/map_tree.h"
#include "support/wine_share.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/summary_walks.h"
#include "toolbox/files/whole_file.h"

namespace {

class MapTree : public MapTreeTest {};

// The third layer, the temporary one, is added by the load and takes the next ID after those of
// the list, 1002. Loaded layer files start with no controlling partner, and map names are matched
// without regard to case. A sound tree must load without a single box.
TEST_F(MapTree, LoadsLayersGroupsMapsAndLayerFiles) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  ASSERT_EQ(LayerCount, 3);
  EXPECT_STREQ(LayerAt(0)->name, "Roads");
  EXPECT_EQ(LayerAt(0)->layerID, 1000);
  EXPECT_EQ(LayerAt(2)->layerID, 1002);
  EXPECT_EQ(LayerAt(2)->temporary, 1);
  EXPECT_EQ(LayerAt(0)->colour[2], 30);
  ASSERT_EQ(GroupCount, 1);
  ASSERT_EQ(MapCount, 2);
  EXPECT_STREQ(MapAt(0)->name, "Alpha");
  EXPECT_STREQ(MapAt(1)->name, "Beta");
  EXPECT_GE(MapAt(0)->mapID, 1000);
  EXPECT_EQ(MapAt(0)->locked, 0);
  ASSERT_EQ(MapAt(0)->layerFileCount, 1);
  const LayerFileRecord* roads = LayerFileAt(0, 0);
  EXPECT_STREQ(roads->baseName, "ROADS");
  EXPECT_EQ(roads->objectCount, 2500);
  EXPECT_EQ(roads->layerID, 1000);
  EXPECT_EQ(roads->controllingPartner, -1);
  EXPECT_TRUE(EqualWRects(GetMapWRect(1), MakeWRect(50000, 50000, 60000, 60000)));
  EXPECT_EQ(MapIDToIndex(MapAt(1)->mapID), 1);
  EXPECT_EQ(MapNameToIndex("beta"), 1);
  EXPECT_EQ(MapHasLayer(MapAt(1)->mapID, LayerNameToID("Places")), 1);
  EXPECT_EQ(MapHasLayer(MapAt(1)->mapID, LayerNameToID("Roads")), 0);
  EXPECT_TRUE(alerts.boxes.empty());
}

struct Seen {
  std::vector<int> numbers;
};

// Objects in the standard tree lie 100 bytes apart, so record n must have position 100 * n. A
// record handed over under a wrong number returns -7, which ends the walk and fails the test's
// check of its result.
static i32 Note(const SummaryRecord& rec, i32 n, void* data) {
  static_cast<Seen*>(data)->numbers.push_back(n);
  return rec.position == 100 * n ? 0 : -7;  // each record is the one at its number
}

// The 2500 records make two full blocks of 1000 and a rest of 500. Block bounds exist for the full
// blocks, so records 2000 to 2499 are passed whatever the filter. The filter drops blocks and not
// single records: a callback that needs an exact hit has to test each record's own bounds.
TEST_F(MapTree, FilteredWalkSkipsWholeBlocksByTheirBounds) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  i32 mapID = MapAt(0)->mapID, layerID = LayerNameToID("Roads");
  struct Case {
    WRect filter;
    int first;
    // Counts are whole blocks plus the rest: 0 + 500, then 1000 + 500 starting at record 0, then
    // 1000 + 500 starting at record 1000.
    size_t count;
  } cases[] = {
      {MakeWRect(100000, 100000, 100010, 100010), 2000, 500},  // misses both blocks: only the partial block
      {MakeWRect(1500, 1000, 1600, 1001), 0, 1500},            // meets block 0: block 1 is skipped
      {MakeWRect(2500, 1000, 2600, 1001), 1000, 1500},         // meets block 1 only
  };
  for (const Case& c : cases) {
    Seen seen;
    SummaryWalk walk;
    walk.mapID = mapID;
    walk.layerID = layerID;
    walk.proc = Note;
    walk.data = &seen;
    walk.filter = &c.filter;
    ASSERT_EQ(ForEachSummaryRecord(walk), 0);
    ASSERT_EQ(seen.numbers.size(), c.count);
    EXPECT_EQ(seen.numbers.front(), c.first);
    EXPECT_EQ(seen.numbers.back(), 2499);
    // The safe walk skips the same blocks.
    Seen safe;
    ASSERT_EQ(ForEachSummaryRecordSafeNear(mapID, layerID, Note, &safe, c.filter), 0);
    // Comparing the full lists of numbers also catches a walk that passes the right count from the
    // wrong block.
    EXPECT_EQ(safe.numbers, seen.numbers);
  }
  // Without a filter nothing is skipped, so all 2500 records arrive.
  Seen all;
  ASSERT_EQ(ForEachSummaryRecordAll(mapID, layerID, Note, &all, nullptr, nullptr), 0);
  EXPECT_EQ(all.numbers.size(), 2500u);
}

// With no .SM2 there are no block bounds to exclude by, so the walk falls back to passing
// everything. The same rectangle passes 500 records when the file is there.
TEST_F(MapTree, FilteredWalkWithoutBlockFilePassesEveryRecord) {
  AlertScript alerts;
  BuildStandardTree();
  DeleteFileA(PathOf("MAPA\\ROADS.SM2").c_str());
  LoadTree();
  WRect away = MakeWRect(100000, 100000, 100010, 100010);
  Seen seen;
  SummaryWalk walk;
  walk.mapID = MapAt(0)->mapID;
  walk.layerID = LayerNameToID("Roads");
  walk.proc = Note;
  walk.data = &seen;
  walk.filter = &away;
  ASSERT_EQ(ForEachSummaryRecord(walk), 0);
  EXPECT_EQ(seen.numbers.size(), 2500u);
}

TEST_F(MapTree, FilteredWalkReadsABlockFileTheProgramWritesAfterAWalkFoundNone) {
  AlertScript alerts;
  BuildStandardTree();
  // Kept before the deletion so that the very same bounds can be written back later.
  std::vector<uint8_t> blocks = ReadFile("MAPA\\ROADS.SM2");
  DeleteFileA(PathOf("MAPA\\ROADS.SM2").c_str());
  LoadTree();
  i32 mapID = MapAt(0)->mapID, layerID = LayerNameToID("Roads");
  WRect away = MakeWRect(100000, 100000, 100010, 100010);
  SummaryWalk walk;
  walk.mapID = mapID;
  walk.layerID = layerID;
  walk.proc = Note;
  walk.filter = &away;
  // Walking twice covers both the walk that discovers the file is missing and one that comes after
  // that discovery.
  for (int round = 0; round < 2; ++round) {
    Seen seen;
    // Each round has its own Seen, so the walk must be pointed at the new one before it runs.
    walk.data = &seen;
    ASSERT_EQ(ForEachSummaryRecord(walk), 0);
    EXPECT_EQ(seen.numbers.size(), 2500u) << "walk " << round;
  }
  // As a compaction writes one: the next walk skips the blocks it excludes.
  const LayerFileRecord* lf = LayerFileAt(0, 0);
  FileContents contents;
  contents.volume = lf->volume;
  contents.folder = lf->folder;
  contents.name = "ROADS.SM2";
  contents.buffer = blocks.data();
  contents.count = (i32)blocks.size();
  // Goes through the program's own file writer and not the fixture's helper, because the case
  // under test is a block file written by the program itself while the tables are loaded.
  ASSERT_EQ(WriteFileContents(contents), 0);
  Seen seen;
  walk.data = &seen;
  ASSERT_EQ(ForEachSummaryRecord(walk), 0);
  // Both full blocks are now excluded, leaving the 500 records of the rest; 2500 here would mean
  // the walk still believed there was no block file.
  EXPECT_EQ(seen.numbers.size(), 500u);
  EXPECT_TRUE(alerts.boxes.empty());
}

// Zero tells a walk to go on; any other value ends it and is handed back unchanged, so a callback
// can return its own code, here 42 at record 10.
static i32 StopAtTen(const SummaryRecord&, i32 n, void*) { return n == 10 ? 42 : 0; }

TEST_F(MapTree, WalksStopAtTheFirstNonZeroResult) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  EXPECT_EQ(ForEachSummaryRecordSafe(MapAt(0)->mapID, LayerNameToID("Roads"), StopAtTen, nullptr, nullptr, nullptr),
            42);
}

// The .SUM and .OBJ files are compared too, although no save call here names them, to show that
// loading and saving leave them untouched.
TEST_F(MapTree, SavesBackByteIdenticalWhereNothingChanged) {
  AlertScript alerts;
  BuildStandardTree();
  const char* files[] = {"LAYERS2.VDN",    "GROUPS.VDN",       "MAPA\\NAME.MAP",  "MAPA\\ROADS.LYR",
                         "MAPB\\NAME.MAP", "MAPB\\PLACES.LYR", "MAPA\\ROADS.SUM", "MAPA\\ROADS.OBJ"};
  std::vector<std::vector<uint8_t>> before;
  // Read before the load, so that a change made by loading would show as well.
  for (const char* f : files) before.push_back(ReadFile(f));
  LoadTree();
  EXPECT_EQ(SaveLayerList(), 0);
  EXPECT_EQ(SaveMaps(), 0);
  // Writes every layer file's image from its record in memory, which tests the .LYR round trip and
  // not merely files left alone.
  for (i32 m = 0; m < MapCount; ++m)
    for (i32 f = 0; f < MapAt(m)->layerFileCount; ++f) EXPECT_EQ(WriteLayerFileImage(*LayerFileAt(m, f)), 0);
  // The comparison below reads from disk, so buffered bytes have to be flushed and the files
  // closed first.
  EXPECT_EQ(FlushBufferedFiles(), 0);
  EXPECT_EQ(CloseBufferedFiles(), 0);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(ReadFile(files[i]), before[i]) << files[i];
}

TEST_F(MapTree, RecountRewritesTheLayerFileImageFromLiveRecords) {
  AlertScript alerts;
  BuildStandardTree();
  // Record 1 deleted (complemented position), record 2 an alias (ZeroWRect).
  std::vector<uint8_t> sum = SumBytes(3, [](int k) { return MakeWRect(10 + k, 10, 20 + k, 20); });
  Bytes b;
  b.b = sum;
  // Records are 32 bytes and begin with the position, so offset 32 is record 1, whose position was
  // 100. The four zeros from offset 68 clear the bounds of record 2.
  b.Put32(32, ~100u);
  b.Put32(64 + 4, 0).Put32(64 + 8, 0).Put32(64 + 12, 0).Put32(64 + 16, 0);
  WriteFile("MAPB\\PLACES.SUM", b.b);
  LoadTree();
  ASSERT_EQ(RecountLayerFile(MapAt(1)->mapID, LayerNameToID("Places")), 0);
  EXPECT_EQ(LayerFileAt(1, 0)->objectCount, 1);
  // The bounds shrink along with the count: all three records would reach 22 in the third number,
  // but record 0 alone gives 20. The .LYR on disk is compared, so the recount must have written
  // it.
  EXPECT_EQ(ReadFile("MAPB\\PLACES.LYR"), LyrBytes("Places", MakeWRect(10, 10, 20, 20), 1));
}

// "Backwards" runs from Places to Roads, but Roads comes first in the layer list. The load empties
// that group and stops checking there, so the second group keeps its unknown layer name and there
// is one box, not two.
TEST_F(MapTree, InconsistentGroupsAreEmptiedAndAnnouncedOnce) {
  AlertScript alerts;
  BuildStandardTree();
  std::vector<uint8_t> groups = GroupBytes("Backwards", "Places", "Roads", 0);
  std::vector<uint8_t> second = GroupBytes("Missing", "Nowhere", "Roads", 0);
  groups.insert(groups.end(), second.begin(), second.end());
  // Replaces the group file of the standard tree, so it has to come after BuildStandardTree.
  WriteFile("GROUPS.VDN", groups);
  LoadTree();
  ASSERT_EQ(GroupCount, 2);
  const GroupRecord* g = reinterpret_cast<const GroupRecord*>(*GroupList);
  EXPECT_STREQ(g[0].firstLayer, "");
  EXPECT_STREQ(g[1].firstLayer, "Nowhere");  // not looked at after the first
  ASSERT_EQ(alerts.boxes.size(), 1u);
}

TEST_F(MapTree, LayerListLoadLocksEveryLayerAndAddsTheTemporaryLayer) {
  AlertScript alerts;
  WriteLayerList({{"Own", 0}, {"Partner", 2}});
  std::vector<uint8_t> file = ReadFile("LAYERS2.VDN");
  // Two records of 88 bytes make 176, and the 4 extra bytes make 180. The load must take the two
  // whole records and leave out the rest instead of making a third layer of it.
  file.insert(file.end(), 4, 0);  // 180 bytes: the tail is not a record
  WriteFile("LAYERS2.VDN", file);
  LoadTree();
  // Two layers from the file plus the temporary one. Each comes up locked whatever the file says,
  // the partner's layer with a lock state of its own.
  ASSERT_EQ(LayerCount, 3);
  EXPECT_EQ(LayerAt(0)->lockState, kLockOwnLocked);
  EXPECT_EQ(LayerAt(1)->lockState, kLockPartnerLocked);
  EXPECT_STREQ(LayerAt(2)->name, "Temporary Layer");
  EXPECT_EQ(LayerAt(2)->temporary, 1);
  EXPECT_EQ(LayerAt(2)->lockState, kLockOwnLocked);
}

// Map Beta already has PLACES for this layer, and a map holds one file per layer, so PLACES2 is
// left out.
TEST_F(MapTree, DuplicateLayerFileOfALayerIsAnnouncedAndIgnored) {
  AlertScript alerts;
  BuildStandardTree();
  WriteLayerFile("MAPB\\", "PLACES2", "Places", MakeWRect(1, 1, 2, 2),
                 SumBytes(1, [](int) { return MakeWRect(1, 1, 2, 2); }));
  LoadTree();
  EXPECT_EQ(MapAt(1)->layerFileCount, 1);
  // Accepts the message in a box or on the message bar; what matters is that the user is told.
  ASSERT_EQ(alerts.boxes.size() + alerts.barTexts.size() >= 1, true);
}

// The box must name both the file and its map, since the same file name can occur in several map
// folders.
TEST_F(MapTree, MissingObjectFileDropsTheLayerFileAfterNamingIt) {
  AlertScript alerts;
  BuildStandardTree();
  DeleteFileA(PathOf("MAPB\\PLACES.OBJ").c_str());
  LoadTree();
  ASSERT_EQ(MapCount, 2);  // the map stays, without that layer file
  EXPECT_EQ(MapAt(1)->layerFileCount, 0);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_NE(alerts.boxes[0].text.find("PLACES.OBJ"), std::string::npos);
  EXPECT_NE(alerts.boxes[0].text.find("Beta"), std::string::npos);
}

TEST_F(MapTree, AMapFolderWhoseNameFileCannotBeReadIsReportedAndSkipped) {
  AlertScript alerts;
  BuildStandardTree();
  MakeFolder("BROKEN");
  // The folder counts as a map folder because it has a NAME.MAP, but three bytes cannot fill the
  // record. One bad folder must cost neither of the other maps.
  WriteFile("BROKEN\\NAME.MAP", {'X', 0, 0});  // shorter than its record
  LoadTree();
  ASSERT_EQ(MapCount, 2);
  EXPECT_STREQ(MapAt(0)->name, "Alpha");
  EXPECT_STREQ(MapAt(1)->name, "Beta");
  EXPECT_EQ(alerts.boxes.size(), 1u);
}

TEST_F(MapTree, RemovingMarkedMapsFreesThemAndForgetsViewsOfThem) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  // Views refer to a map by name and not by row, so removing Beta has to find them by comparing
  // names.
  strcpy(EditSettings().EntryView.mapName, "Beta");
  EditSettings().EntryView.bitmapMarker = 3;
  strcpy(EditSettings().ReferenceView.mapName, "Beta");
  EditSettings().ReferenceView.bitmapMarker = 4;
  EditSettings().RefViewShown = 1;
  i32 alphaID = MapAt(0)->mapID;
  // RemoveMarkedMaps goes by the mark, so Alpha, left unmarked, stays.
  EditMapAt(1)->mark = 1;
  RemoveMarkedMaps();
  ASSERT_EQ(MapCount, 1);
  EXPECT_STREQ(MapAt(0)->name, "Alpha");
  EXPECT_EQ(gSettings.EntryView.bitmapMarker, 0);       // the whole world
  EXPECT_EQ(gSettings.ReferenceView.bitmapMarker, -1);  // no view
  EXPECT_EQ(gSettings.RefViewShown, 0);
  // The next ID falls back to one past the highest ID still in the table, so the ID Beta had can
  // be given out again.
  EXPECT_EQ(gSettings.NextMapID, alphaID + 1);
  // Look-ups by ID must still work after the removal.
  EXPECT_EQ(MapIDToIndex(alphaID), 0);
  EXPECT_EQ(RemoveMap(0, 0), 0);
  EXPECT_EQ(MapCount, 0);
  // With the last map gone, row 0 no longer exists and the removal is refused.
  EXPECT_EQ(RemoveMap(0, 0), -1);
}

// 55 bytes of a USER.VDN without password: name, access level, code.
std::vector<uint8_t> UserFileBytes(const std::string& name, int access) {
  Bytes b(55);
  // The access level takes bytes 48 and 49, and the code starts at 50: four letters and a closing
  // zero end the record at 55.
  b.PutText(0, name).Put16(48, (uint16_t)access).PutText(50, "USER");
  return b.b;
}

// The administrator's start adds every user's own map beside the program
// folder's maps; a user without a map folder adds none, and no one else's
// start adds another user's map.
TEST_F(MapTree, TheAdministratorGetsEveryUsersOwnMap) {
  // ADMINMAP exists in every case but is expected in the administrator's list alone, so it must
  // not be picked up as an ordinary map of the program folder for Jo or Ann. The names stand in
  // table order.
  const struct {
    const char* who;  // the folder of the user who starts
    int access;
    std::vector<std::string> maps;
  } cases[] = {
      {"", 3, {"AdminMap", "Alpha", "Jo's map", "Kim's map"}},
      {"USERS\\JO\\", 2, {"Alpha", "Jo's map"}},
      {"USERS\\ANN\\", 1, {"Alpha"}},
  };
  for (const auto& c : cases) {
    AlertScript alerts;
    // The folders stay from one case to the next, so the tables of the last start must go before
    // the next user's.
    ResetTables();
    WriteLayerList({{"Roads"}});
    WriteFile("USER.VDN", UserFileBytes("Administrator", 3));
    MakeFolder("ADMINMAP");
    WriteFile("ADMINMAP\\NAME.MAP", NameDotMapBytes("AdminMap"));
    MakeFolder("MAPA");
    WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
    MakeFolder("USERS");
    const struct {
      const char* folder;
      const char* name;
      const char* map;  // null: no map folder of its own
    } users[] = {{"USERS\\JO\\", "Jo", "Jo's map"}, {"USERS\\KIM\\", "Kim", "Kim's map"}, {"USERS\\ANN\\", "Ann", nullptr}};
    for (const auto& u : users) {
      MakeFolder(u.folder);
      WriteFile(std::string(u.folder) + "USER.VDN", UserFileBytes(u.name, 2));
      // Ann has a USER.VDN but no USERMAP folder, which must be passed over without a box.
      if (!u.map) continue;
      MakeFolder(std::string(u.folder) + "USERMAP");
      WriteFile(std::string(u.folder) + "USERMAP\\NAME.MAP", NameDotMapBytes(u.map));
      WriteLayerFile(std::string(u.folder) + "USERMAP\\", "ROADS", "Roads", MakeWRect(10, 10, 20, 20),
                     SumBytes(1, [](int) { return MakeWRect(10, 10, 20, 20); }));
    }
    // The current user has to be in place before LoadTree, because the user's access level and
    // folders decide which maps are loaded.
    SetSingleUser();
    UserRecord& user = EditCurrentUser();
    user.header.access = (int16_t)c.access;
    user.folder = FolderRef(c.who);
    // For Ann this names a folder that was not made, as for any user without a map.
    user.mapFolder = FolderRef(std::string(c.who) + (c.access == 3 ? "ADMINMAP\\" : "USERMAP\\"));
    LoadTree();
    std::vector<std::string> names;
    for (i32 i = 0; i < MapCount; ++i) names.push_back(MapAt(i)->name);
    EXPECT_EQ(names, c.maps) << c.who;
    i32 jo = MapNameToIndex("Jo's map");
    // IDs tell whose map it is: the administrator's own is negative, while Jo's map, negative in
    // Jo's own start, is positive here. Its layer files must load as well, not just its name.
    if (c.access == 3) {
      ASSERT_GE(jo, 0);
      EXPECT_GT(MapAt(jo)->mapID, 0) << "another user's map is not the administrator's own";
      ASSERT_EQ(MapAt(jo)->layerFileCount, 1);
      EXPECT_EQ(LayerFileAt(jo, 0)->objectCount, 1);
      EXPECT_LT(MapAt(MapNameToIndex("AdminMap"))->mapID, 0);
    }
    EXPECT_TRUE(alerts.boxes.empty()) << c.who;
  }
}

// A map the user added from a server (its NAME.MAP recorded in
// XTRAMAPS.VDN) is there again at the next start; a server nobody chose
// stays out of reach.
TEST_F(MapTree, AMapAddedFromAServerIsLoadedAtTheNextStart) {
  AlertScript alerts;
  // The process ID in the name keeps test runs going on at the same time off each other's share.
  const std::string server = "vmaps" + std::to_string(GetCurrentProcessId());
  const std::string share = MakeWineShare(server, "maps");
  if (share.empty()) GTEST_SKIP() << "no Wine prefix to hold a server's share";
  CreateDirectoryA((share + "Coast").c_str(), nullptr);
  // The fixture's helpers work inside the test folder, and the share lies elsewhere. The leading
  // :: picks the Windows function over the fixture's member of the same name. A failed ASSERT
  // leaves this lambda but not the test.
  auto put = [](const std::string& path, const std::vector<uint8_t>& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD done = 0;
    if (!bytes.empty()) ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &done, nullptr);
    CloseHandle(h);
  };
  put(share + "Coast\\NAME.MAP", NameDotMapBytes("Coast"));
  put(share + "Coast\\ROADS.LYR", LyrBytes("Roads", MakeWRect(10, 10, 20, 20), 1));
  put(share + "Coast\\ROADS.SUM", SumBytes(1, [](int) { return MakeWRect(10, 10, 20, 20); }));
  std::vector<uint8_t> obj(100, 0xAB);
  // The first four bytes hold the object's length, high byte first, not counting themselves: 100 -
  // 4 = 96. A larger value would make the object run past the end of the file.
  obj[0] = obj[1] = obj[2] = 0;
  obj[3] = 96;
  put(share + "Coast\\ROADS.OBJ", obj);
  // An entry is 298 bytes, with the path of the NAME.MAP at 0 and the map's name at 256.
  Bytes record(298);
  record.PutText(0, share + "Coast\\NAME.MAP").PutText(256, "Coast");
  WriteFile("XTRAMAPS.VDN", record.b);
  // The list must hold Roads, the layer that the file on the share belongs to.
  WriteLayerList({{"Roads"}});
  LoadTree();
  i32 coast = MapNameToIndex("Coast");
  ASSERT_GE(coast, 0) << "the map on " << share;
  ASSERT_EQ(MapAt(coast)->layerFileCount, 1);
  EXPECT_EQ(LayerFileAt(coast, 0)->objectCount, 1);
  EXPECT_TRUE(alerts.boxes.empty());
  // Same share and folder on a server that no entry names, so the path must be answered as out of
  // reach.
  EXPECT_EQ(IsReachablePath(("\\\\other" + server + "\\maps\\Coast\\NAME.MAP").c_str()), 0);
  // The tables let go of the map before its folder is deleted, so no loaded record refers to files
  // that are gone.
  ResetTables();
  RemoveTree(share);
}

}  // namespace
