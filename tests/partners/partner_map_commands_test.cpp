// "MAP ", RMAP, CDMP, MCDM/QCDM and TRNG from the test partner: the map
// list, the map folders' NAME.MAP files and XTRAMAPS.VDN they leave, the
// maps RMAP must spare, and the requests refused without any change.
#include <gtest/gtest.h>

#include <string>

#include "partner_map_fixture.h"
#include "partners/commands/map_commands.h"
#include "partners/training_mode.h"
#include "store/tables/extra_maps.h"
#include "store/tables/store_hooks.h"
#include "toolbox/files/directory_table.h"

namespace {

// Builds map folders on disk, sends map messages as the partner PART and checks the map list, the
// folders' files and the alert boxes that follow; only the option parser is called directly. The
// fixture makes the folders, sends the messages and looks maps up by name. Map list, settings and
// training mode are global, so a test notes names or file contents before a request to prove that
// nothing changed, and TearDown undoes what was switched on. A refusal is seen only in unchanged
// state and in the boxes an AlertScript collects, which is why its scope decides which requests
// are counted.
constexpr char kNotFound[] = "The map to be added was not found.";

class PartnerMaps : public PartnerMapTest {
 protected:
  // The outside folder must exist before MakeMapFolder runs, because CreateDirectoryA makes only
  // the last level of a path.
  void SetUp() override {
    PartnerMapTest::SetUp();
    InstallTrainingModeHook();
    CreateDirectoryA(In("outside").c_str(), nullptr);
  }
  // The timing pointer has to be dropped here: the timing test installs the address of a local
  // variable, which is gone once the test body ends. Training mode is global and would otherwise
  // carry over into the next test.
  void TearDown() override {
    ResetTrainingMode();
    EditStoreHooks().partnerMapMode = nullptr;
    InstallMapMessageTiming(nullptr);
    PartnerMapTest::TearDown();
  }

  // A map folder outside the program folder (under "outside\"), holding a
  // copy of Harbor's layer files and its own NAME.MAP; its path with the
  // backslash.
  std::string MakeMapFolder(const std::string& name, const std::string& code = "00000") {
    // The result ends in a backslash, so callers append file names directly and strip the last
    // character when they need the bare folder. Harbor must be in the map list, since its folder
    // is the source of the copies.
    std::string rel = "outside\\" + name + "\\";
    CreateDirectoryA(In(rel).c_str(), nullptr);
    CloseBufferedFiles();
    std::string harbor = FolderOf("Harbor");
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((harbor + "*.*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        std::string file = fd.cFileName;
        // Harbor's own NAME.MAP is left out because the new folder gets one with its own name and
        // owner code below. The comparison ignores case, as Windows file names do.
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && _stricmp(file.c_str(), "NAME.MAP") != 0)
          CopyFileA((harbor + file).c_str(), In(rel + file).c_str(), FALSE);
      } while (FindNextFileA(h, &fd));
      FindClose(h);
    }
    Write(rel + "NAME.MAP", NameDotMapBytes(name, code));
    return In(rel);
  }
  // An unlisted map gives an empty string, because the buffer starts zeroed and is filled only for
  // a valid index.
  static std::string FolderOf(const char* mapName) {
    i32 index = MapNameToIndex(mapName);
    char path[MAX_PATH + 2] = "";
    if (index >= 0) GetDirectoryFromID(MapAt(index)->folder, path);
    return path;
  }
  // Returns the editable record, so tests can also plant values in it, or null when no map has the
  // name. The null result is how tests check that a map is absent or was removed.
  static MapRecord* Map(const char* name) {
    i32 index = MapNameToIndex(name);
    return index >= 0 ? EditMapAt(index) : nullptr;
  }
  // One digit for each of the five permissions, in the order delete, move map, move layer, drag,
  // add. In 31122 delete is 3, both moves are 1, and drag and add are 2.
  static std::string Permissions(const MapRecord* map) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += std::to_string(map->permissions[i]);
    return text;
  }
  // The names in list order, joined by commas, so one string comparison catches a map that was
  // added, removed or moved.
  static std::string Names() {
    std::string names;
    for (i32 i = 0; i < MapCount; ++i) names += std::string(names.empty() ? "" : ",") + MapAt(i)->name;
    return names;
  }
  // Sends from PART (PSIG PRTC unless the keys give one); none replies.
  void Request(const std::string& code, const std::string& keys) {
    // A failed ASSERT in this helper ends only the helper, not the test that called it.
    SetUseAlertBox(1);
    ASSERT_EQ(Send(*partner_, "MSSG=" + code + "|SIGN=PART|" + keys), "0");
  }
  // The owner code is read from the five bytes at offset 46. Going through c_str cuts the text at
  // the first zero byte, so a four-letter code compares as PRTC while 00000 keeps all five
  // characters. The file must hold at least 46 bytes, or substr throws.
  std::string Code(const std::string& nameDotMap) const { return ReadText(nameDotMap).substr(46, 5).c_str(); }
};

// The digits read 1 for NO, 2 for YES or OK and 3 for ALERT, and 11112 is the result without
// options. In the fourth row DELETENO, DELETEOK and DELETEALERT end as 3, so the last keyword of a
// kind counts, whichever of space, comma or semicolon separates them. OWNEDNO zeroes all five
// digits even beside DELETEALERT. Lower-case keywords have no effect, so the last row changes only
// the add digit.
TEST_F(PartnerMaps, OptionKeywordsGiveOwnershipUniversalByteAndPermissions) {
  struct {
    const char* options;
    i32 owned;
    char universal;
    const char* permissions;  // delete, move map, move layer, drag, add
    i32 defaultMap;
  } cases[] = {
      {"", 1, 0, "11112", 0},
      {"DELETEALERT DRAGYES", 1, 0, "31122", 0},
      {"OWNEDNO DELETEALERT DRAGYES UNIVERSALYES", 0, 'Y', "00000", 0},
      {"DELETENO,DELETEOK;DELETEALERT MOVEMAPOK MOVELAYERYES ADDNO", 1, 0, "32211", 0},
      {"UNIVERSALYES UNIVERSALNO DEFAULTMAP", 1, 'N', "11112", 1},
      {"ADDALERT deleteyes universalyes", 1, 0, "11113", 0},
  };
  for (const auto& c : cases) {
    PartnerMapOptions options;
    ParseMapOptions(c.options, &options);
    EXPECT_EQ(options.owned, c.owned) << c.options;
    EXPECT_EQ(options.universal, (uint8_t)c.universal) << c.options;
    std::string permissions;
    for (int i = 0; i < 5; ++i) permissions += std::to_string(options.permissions[i]);
    EXPECT_EQ(permissions, c.permissions) << c.options;
    EXPECT_EQ(options.defaultMap, c.defaultMap) << c.options;
  }
}

TEST_F(PartnerMaps, MapAddsFoldersOwnedByThePartnerAsAsked) {
  std::string coast = MakeMapFolder("Coast"), shore = MakeMapFolder("Shore");
  AlertScript script;
  Request("MAP ", "PSIG=PRTC|PATH=" + coast + "|OPTN=DELETEALERT DRAGYES UNIVERSALYES");
  MapRecord* map = Map("Coast");
  ASSERT_NE(map, nullptr);
  EXPECT_STREQ(map->code, "PRTC");
  EXPECT_EQ(Permissions(map), "31122");
  EXPECT_EQ(map->universal, 'Y');
  EXPECT_EQ(map->indexed, 0);
  EXPECT_TRUE(EqualWRects(map->bounds, EmptyWRect));
  EXPECT_EQ(Code(coast + "NAME.MAP"), "PRTC") << "the owner is written into the folder";
  EXPECT_NE(ReadText(In("XTRAMAPS.VDN")).find(coast + "NAME.MAP"), std::string::npos);

  // Taken before Shore is requested, so the later comparison proves that OWNEDNO leaves the
  // folder's NAME.MAP byte for byte as it was.
  std::string before = ReadText(shore + "NAME.MAP");
  Request("MAP ", "PSIG=PRTC|PATH=" + shore + "|OPTN=OWNEDNO DELETEALERT DRAGYES");
  ASSERT_NE(Map("Shore"), nullptr);
  EXPECT_STREQ(Map("Shore")->code, "00000");
  EXPECT_EQ(Permissions(Map("Shore")), "00000");
  EXPECT_EQ(ReadText(shore + "NAME.MAP"), before);
  EXPECT_TRUE(script.boxes.empty());

  // A folder already listed is refused by the store, and keeps what it had.
  Request("MAP ", "PSIG=PRTC|PATH=" + coast + "|OPTN=DELETENO");
  // DELETENO would have turned the first digit into 1, so an unchanged 31122 shows that the
  // repeated request did not touch the listed map.
  EXPECT_EQ(Permissions(Map("Coast")), "31122");
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "The map you chose is already in the list.");
}

TEST_F(PartnerMaps, MissingFoldersAreReportedOnceAfterTheOthersAreAdded) {
  std::string coast = MakeMapFolder("Coast");
  AlertScript script;
  // The missing folder comes first, so Coast being listed proves that one failure does not stop
  // the rest. The line break at the end must not count as a second missing folder.
  Request("MAP ", "PSIG=PRTC|PATH=" + In("outside\\Gone\\") + "^r^n" + coast + "^r^n");
  EXPECT_NE(Map("Coast"), nullptr);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, kNotFound);
}

TEST_F(PartnerMaps, UnsafeOrMissingPathsAndKeysChangeNothing) {
  std::string coast = MakeMapFolder("Coast");
  std::string drive = coast.substr(0, 2);
  // With Sub on disk, the path through Sub and back leads to a real map folder. Its refusal
  // therefore comes from the form of the path and not from a missing folder.
  CreateDirectoryA(In("outside\\Coast\\Sub").c_str(), nullptr);
  const std::string paths[] = {
      coast + "Sub\\..\\",
      "\\\\server\\share\\Coast\\",
      "\\\\.\\" + coast,
      "\\\\?\\" + coast,
      coast.substr(0, coast.size() - 1) + ":stream\\",
      drive + "\\CON\\",
      "outside\\Coast\\",
      coast + std::string(300, 'x') + "\\",
  };
  std::string names = Names();
  // Files are closed before both snapshots, so that the two are taken in the same state.
  CloseBufferedFiles();
  auto files = MapFiles();
  for (const std::string& path : paths) {
    AlertScript script;
    Request("MAP ", "PSIG=PRTC|PATH=" + path);
    EXPECT_EQ(Names(), names) << path;
    ASSERT_EQ(script.boxes.size(), 1u) << path;
    EXPECT_EQ(script.boxes[0].text, kNotFound) << path;
  }
  // Each string lacks the key that the other one has: the first has no PSIG, the second no PATH.
  for (const char* keys : {"PATH=x", "PSIG=PRTC"}) {
    AlertScript script;
    Request("MAP ", keys);
    EXPECT_EQ(Names(), names) << keys;
    EXPECT_EQ(script.boxes.size(), 1u) << "the missing-key message: " << keys;
  }
  CloseBufferedFiles();
  EXPECT_TRUE(MapFiles() == files) << "no file written";
}

TEST_F(PartnerMaps, NoPartnerTakesOverAnotherPartnersMap) {
  // The folder already carries the code OTHR. A folder with code 00000 would get PRTC from the
  // same request, but here code, file and permissions must not follow the sender.
  std::string other = MakeMapFolder("Other", "OTHR");
  std::string before = ReadText(other + "NAME.MAP");
  Request("MAP ", "PSIG=PRTC|PATH=" + other + "|OPTN=DELETEYES");
  ASSERT_NE(Map("Other"), nullptr);
  EXPECT_STREQ(Map("Other")->code, "OTHR");
  EXPECT_EQ(Permissions(Map("Other")), "00000");
  EXPECT_EQ(ReadText(other + "NAME.MAP"), before);
}

TEST_F(PartnerMaps, DefaultMapFollowsTheUsersRights) {
  std::string coast = MakeMapFolder("Coast"), shore = MakeMapFolder("Shore"), bay = MakeMapFolder("Bay", "OTHR");
  // No map has been chosen at -1, so any default set by a request shows up. Coast fails on the
  // user's access of 1, Bay on its owner OTHR although access is now 2, and Shore, unowned and
  // with access 2, is taken.
  EditSettings().EditMapID = -1;
  EditCurrentUser().header.access = 1;
  Request("MAP ", "PSIG=PRTC|PATH=" + coast + "|OPTN=DEFAULTMAP");
  EXPECT_EQ(gSettings.EditMapID, -1) << "a browse-only user";
  EditCurrentUser().header.access = 2;
  Request("MAP ", "PSIG=PRTC|PATH=" + bay + "|OPTN=DEFAULTMAP");
  EXPECT_EQ(gSettings.EditMapID, -1) << "another partner's map that allows nothing";
  Request("MAP ", "PSIG=PRTC|PATH=" + shore + "|OPTN=OWNEDNO DEFAULTMAP");
  ASSERT_NE(Map("Shore"), nullptr);
  EXPECT_EQ(gSettings.EditMapID, Map("Shore")->mapID);
}

TEST_F(PartnerMaps, RemoveMapSparesWhatTheUserCouldNotRemoveUnlessItIsTheSenders) {
  // The order of these calls matters: the controller column below refers to partners by index, 0
  // for PRTC and 1 for RUNS.
  AddPartner("PART", "PRTC");  // the sender
  AddPartner("PART", "RUNS");  // running: its SIGN is registered
  AddPartner("GONE", "IDLE");  // not running
  struct {
    const char* name;
    const char* code;
    i32 controller;  // the partner index controlling a layer file, -2 none
    bool removed;
  } cases[] = {
      {"Mine", "PRTC", -2, true},      {"Plain", "00000", -2, true},  {"Running", "RUNS", -2, false},
      {"Idle", "IDLE", -2, true},      {"Theirs", "00000", 1, false}, {"Ours", "PRTC", 0, true},
      {"Unknown", "00000", -1, false},
  };
  std::string paths;
  for (const auto& c : cases) {
    std::string folder = MakeMapFolder(c.name);
    Request("MAP ", "PSIG=PRTC|PATH=" + folder + "|OPTN=OWNEDNO");
    MapRecord* map = Map(c.name);
    ASSERT_NE(map, nullptr) << c.name;
    // Each map is added unowned and its code is then set in memory, so the table can give maps to
    // partners other than the sender.
    strcpy(map->code, c.code);
    // The value -2 leaves the layer file alone, while -1 is written as a controller that is no
    // known partner and must still protect the map.
    if (c.controller != -2) {
      ASSERT_GT(map->layerFileCount, 0);
      EditLayerFileAt(MapNameToIndex(c.name), 0)->controlNumber = -7;
      EditLayerFileAt(MapNameToIndex(c.name), 0)->controllingPartner = c.controller;
    }
    paths += folder + "^r";
  }
  Request("RMAP", "PSIG=PRTC|PATH=" + paths + "|NAME=harbor^rinland");
  for (const auto& c : cases) EXPECT_EQ(Map(c.name) == nullptr, c.removed) << c.name;
  EXPECT_NE(Map("Harbor"), nullptr) << "a map of the program folder";
  EXPECT_NE(Map("Inland"), nullptr);
  std::string extra = ReadText(In("XTRAMAPS.VDN"));
  EXPECT_EQ(extra.find("Plain"), std::string::npos) << "the removed maps' records are pruned";
  EXPECT_NE(extra.find("Running"), std::string::npos);
  // Releasing the layer files takes away what protected Theirs and Unknown, so the last request
  // can remove them.
  for (auto& c : cases)
    if (Map(c.name)) EditLayerFileAt(MapNameToIndex(c.name), 0)->controlNumber = 0;

  // The map named by a NAME line when its PATH line names none.
  std::string names = Names();
  Request("RMAP", "PSIG=PRTC|PATH=" + In("outside\\Gone\\") + "^r^r|NAME=nowhere^rIDLE^rrunning");
  EXPECT_EQ(Names(), names) << "nothing matches";
  Request("RMAP", "PSIG=PRTC|PATH=^r" + In("outside\\Gone\\") + "|NAME=theirs^rUNKNOWN");
  EXPECT_EQ(Map("Theirs"), nullptr);
  EXPECT_EQ(Map("Unknown"), nullptr);
}

TEST_F(PartnerMaps, AnotherSenderCannotRemoveThePartnersMaps) {
  AddPartner("PART", "PRTC");
  AddPartner("PART", "RUNS");
  std::string folder = MakeMapFolder("Coast");
  Request("MAP ", "PSIG=RUNS|PATH=" + folder);
  ASSERT_STREQ(Map("Coast")->code, "RUNS");
  Request("RMAP", "PSIG=PRTC|NAME=Coast");
  EXPECT_NE(Map("Coast"), nullptr) << "RUNS runs";
  {
    AlertScript script;
    Request("RMAP", "NAME=Coast");
    EXPECT_EQ(script.boxes.size(), 1u) << "the missing-key message";
  }
  EXPECT_NE(Map("Coast"), nullptr) << "no PSIG";
  // RUNS is running here too, yet the request succeeds, because a sender may remove its own maps.
  Request("RMAP", "PSIG=RUNS|NAME=Coast");
  EXPECT_EQ(Map("Coast"), nullptr);
}

TEST_F(PartnerMaps, IndexFilesAreWrittenThroughATemporaryAndAdded) {
  std::string tree = In("outside\\");
  MakeMapFolder("Bay");
  std::string index = tree + "CDMaps.txt";
  WriteText("outside\\CDMaps.txt", "old index");
  AlertScript script;
  Request("MCDM", "PATH=" + tree + "Sub\\..\\");
  EXPECT_EQ(ReadText(index), "old index") << "a refused folder";
  EXPECT_EQ(script.boxes.size(), 1u) << "reported";
  Request("QCDM", "PATH=" + tree);
  std::string written = ReadText(index);
  EXPECT_NE(written.find("\\Bay\\"), std::string::npos) << written;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((tree + "*.tmp").c_str(), &fd);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "no temporary left";
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
  // With the index deleted, the next request has to write it anew. It names the folder without the
  // closing backslash and must give the same contents as QCDM did.
  DeleteFileA(index.c_str());
  Request("MCDM", "PATH=" + tree.substr(0, tree.size() - 1));
  EXPECT_EQ(ReadText(index), written);

  // Boxes shown so far are set aside, so the three bad paths, a missing file, a folder and a
  // stream name, must account for exactly one new box each.
  size_t boxes = script.boxes.size();
  Request("CDMP", "PATH=" + tree + "Missing.txt");
  Request("CDMP", "PATH=" + tree);
  Request("CDMP", "PATH=" + index + ":stream");
  EXPECT_EQ(Map("Bay"), nullptr);
  ASSERT_EQ(script.boxes.size(), boxes + 3);
  for (size_t i = boxes; i < script.boxes.size(); ++i) EXPECT_EQ(script.boxes[i].text, kNotFound);
  Request("CDMP", "PATH=" + index);
  ASSERT_NE(Map("Bay"), nullptr);
  EXPECT_EQ(Map("Bay")->indexed, 1);
}

TEST_F(PartnerMaps, TrainingReplacesEveryMapByTheUsersOwnMap) {
  std::string coast = MakeMapFolder("Coast");
  // Read before training starts, to prove that neither the training map nor Shore, added later, is
  // recorded in the file.
  std::string extra = ReadText(In("XTRAMAPS.VDN"));
  Request("TRNG", "PATH=" + coast);
  EXPECT_EQ(TrainingMode, 1);
  EXPECT_EQ(Names(), "Coast");
  ASSERT_NE(Map("Coast"), nullptr);
  EXPECT_LT(Map("Coast")->mapID, 0) << "the user's own map";
  EXPECT_EQ(UserMapID(), Map("Coast")->mapID);
  EXPECT_EQ(gSettings.EditMapID, Map("Coast")->mapID);
  EXPECT_EQ(ReadText(In("XTRAMAPS.VDN")), extra) << "not recorded";

  // Later maps are the user's too, and stay out of XTRAMAPS.VDN.
  std::string shore = MakeMapFolder("Shore");
  Request("MAP ", "PSIG=PRTC|PATH=" + shore + "|OPTN=OWNEDNO");
  ASSERT_NE(Map("Shore"), nullptr);
  EXPECT_LT(Map("Shore")->mapID, 0);
  EXPECT_EQ(ReadText(In("XTRAMAPS.VDN")), extra);
}

TEST_F(PartnerMaps, TrainingRefusesLockedIndexedAndPartnerMapsAndBrowsingUsers) {
  std::string locked = MakeMapFolder("Locked"), partner = MakeMapFolder("Partner", "OTHR");
  std::string coast = MakeMapFolder("Coast");
  SetFileAttributesA((locked + "NAME.MAP").c_str(), FILE_ATTRIBUTE_READONLY);
  std::string names = Names();
  // The first three rows are refused without a box and the last two with one. Coast itself is a
  // usable folder, so its row fails only because the edit permission is 0.
  struct {
    std::string path;
    i32 editPermission;
    bool reported;
  } cases[] = {
      {locked, 1, false},
      {partner, 1, false},
      {coast, 0, false},
      {In("outside\\Gone\\"), 1, true},
      {coast + "..\\Coast\\", 1, true},
  };
  for (const auto& c : cases) {
    AlertScript script;
    EditSettings().EditPermission = c.editPermission;
    Request("TRNG", "PATH=" + c.path);
    EXPECT_EQ(TrainingMode, 0) << c.path;
    EXPECT_EQ(Names(), names) << c.path;
    EXPECT_EQ(script.boxes.size(), c.reported ? 1u : 0u) << c.path;
  }
  EditSettings().EditPermission = 1;
  // A folder listed as a CD map.
  Request("MAP ", "PSIG=PRTC|PATH=" + coast + "|OPTN=OWNEDNO");
  // The flag is set by hand, in place of adding Coast through an index file. The names are then
  // read again because Coast has joined the list since the first snapshot.
  Map("Coast")->indexed = 1;
  names = Names();
  Request("TRNG", "PATH=" + coast);
  EXPECT_EQ(TrainingMode, 0);
  EXPECT_EQ(Names(), names);
  // Windows does not delete a read-only file, so the attribute is lifted before the test ends.
  SetFileAttributesA((locked + "NAME.MAP").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(PartnerMaps, TimingNotesFollowTheConfiguration) {
  i32 timing = 1;
  InstallMapMessageTiming(&timing);
  std::string coast = MakeMapFolder("Coast");
  AlertScript script;
  Request("RMAP", "PSIG=PRTC|NAME=nowhere");
  Request("MAP ", "PSIG=PRTC|PATH=" + coast);
  Request("MCDM", "PATH=" + In("outside\\"));
  // Three requests give two boxes, because MCDM shows no timing note.
  ASSERT_EQ(script.boxes.size(), 2u);
  // A match at position 0 means the text starts with this prefix; the measured time that follows
  // varies from run to run.
  EXPECT_EQ(script.boxes[0].text.rfind("VARodava Diagnostic: RMAP message took ", 0), 0u) << script.boxes[0].text;
  EXPECT_EQ(script.boxes[1].text.rfind("VARodava Diagnostic: MAP message took ", 0), 0u) << script.boxes[1].text;
  // The setting is read through the installed pointer at each request, so changing the variable is
  // enough to stop the notes.
  timing = 0;
  Request("RMAP", "PSIG=PRTC|NAME=nowhere");
  EXPECT_EQ(script.boxes.size(), 2u);
}

}  // namespace
