// The writers that change several files, stopped at each of their changes
// as a crash or a power cut stops them: the disk is frozen from change N on
// (nothing after it lands), the process's state is dropped without a
// clean-up, and the tree is loaded as the start loads it in a new process
// (this test program run again, see StartedTrees below). After that start
// each layer file's .LYR counts its live records, every file holds its
// bytes from before the change or from after it, each layer file is whole
// under one name that the layer list names, no object is lost or doubled,
// no left-over of the program's remains, and what the start mended is told
// in one box naming the map and the file.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/layers/layer_groups.h"
#include "shell/layers/layer_list_commit.h"
#include "store/compaction/compact_maps.h"
#include "store/records/object_types.h"
#include "store/repair/recover_deleted.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/settings_file.h"
#include "store/tables/load_mends.h"
#include "store/tables/undo_list.h"
#include "store/users/administration.h"
#include "store/users/multi_user_setup.h"
#include "store/users/user_file.h"
#include "store/users/user_list.h"
#include "support/crash_points.h"
#include "support/file_change_faults.h"
#include "support/layer_file_fixture.h"
#include "shell/maps/map_rename.h"
#include "shell/views/save_view_dialog.h"
#include "shell/views/view_files.h"
#include "shell/views/view_list.h"
#include "store/tables/map_create.h"
#include "store/tables/views_folder.h"
#include "store/tables/view_record.h"
#include "toolbox/files/directory_table.h"
#include "support/map_tree.h"
#include "support/roads_map.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/volumes.h"
#include "views_fixture.h"
#include "toolbox/text/program_time.h"

namespace {

// Loads each tree the list names as the start does (the program folder,
// the single user, the layers and the maps) and writes what it saw beside
// the tree. Run only as the new process of the tests below.
TEST(DISABLED_StartedTrees, LoadEachTreeAsTheStartDoes) {
  LoadListedTreesAsTheStartDoes([](const std::string& root, DirRef folder) {
    // As the start: the users' folders (the administrator logs in to a
    // multi-user program), the settings, then the layers and the maps.
    MendStoppedMultiUserSetUp();
    MendStoppedModeSwitch();
    if (FolderExists(GetPathVolume(root.c_str()), folder, "USERS")) {
      MendHalfMadeUsers();
      EXPECT_EQ(BeginAdministration(), 0);
      EditCurrentUser().header.access = 3;
    }
    for (const char* own : {"USERMAP", "ADMINMAP"}) {
      DirRef map = kNoDirRef;
      if (FolderExists(GetPathVolume(root.c_str()), folder, own) &&
          GetIDFromDirectory(&map, (root + own + "\\").c_str(), 1) == 1)
        EditCurrentUser().mapFolder = map;
    }
    LoadSettings();
    EXPECT_EQ(InitLayers(), 1);
    EXPECT_EQ(InitMaps(), 1);
  });
}

// The files of the image whose paths start with one of the prefixes; no
// temporary of the whole-file writer, which the start removes.
FolderImage FilesBelow(const FolderImage& image, const std::vector<std::string>& prefixes) {
  FolderImage out;
  for (const auto& f : image)
    for (const std::string& p : prefixes)
      if (f.first.size() > p.size() && _strnicmp(f.first.c_str(), p.c_str(), p.size()) == 0 &&
          !IsWholeFileTemporary(f.first))
        out.insert(f);
  return out;
}

// The maps the entry and reference views of every SETTING2.VDN of the
// image name (views that are set and name a map), each as "file: map".
std::vector<std::string> SettingsViewMaps(const FolderImage& image) {
  std::vector<std::string> maps;
  for (const auto& f : image) {
    const std::string& name = f.first;
    if (name.size() < 12 || _stricmp(name.c_str() + name.size() - 12, "SETTING2.VDN") != 0 ||
        (name.size() > 12 && name[name.size() - 13] != '\\') || f.second.size() != sizeof(SettingsBlock))
      continue;
    SettingsBlock block;
    memcpy(&block, f.second.data(), sizeof block);
    for (const SettingsView* v : {&block.EntryView, &block.ReferenceView}) {
      std::string map(v->mapName, strnlen(v->mapName, sizeof v->mapName));
      if (v->bitmapMarker != kNoViewScale && !map.empty()) maps.push_back(name + ": " + map);
    }
  }
  return maps;
}

class CrashRestartTables : public RoadsMapTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    HoldProgramTime(3000000000u);
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    WriteLayerList({{"Roads", 0}, {"Places", 0}});
    WriteFile("GROUPS.VDN", GroupBytes("Transport", "Roads", "Places", 1));
    // Alpha's Roads has two full blocks of 1,000 records, so its .SM2 is rebuilt.
    WriteRoads("MAPA\\", "Alpha", 2400, 1200);
    WriteRoads("MAPB\\", "Beta", 30, 1200);
    MakeFolder("VIEWS");
    WriteFile("VIEWS\\A.VEW", ViewFileBytes("A", "Alpha", kAlphaBounds, 24000));
    WriteFile("VIEWS\\B.VEW", ViewFileBytes("B", "Alpha", kAlphaBounds, 48000));
    WriteFile("VIEWS\\C.VEW", ViewFileBytes("C", "Beta", kAlphaBounds, 24000));
    LoadFresh();
    for (i32 m = 0; m < MapCount; ++m)
      for (i32 f = 0; f < MapAt(m)->layerFileCount; ++f)
        ASSERT_EQ(RecountLayerFile(MapAt(m)->mapID, LayerFileAt(m, f)->layerID), 0);
    // The state as a start leaves it, saved, so that a writer's saves are its own.
    ASSERT_EQ(SaveAllState(), 0);
    CloseBufferedFiles();
    base_ = TakeFolderImage(root_);
  }
  void TearDown() override {
    HoldProgramTime(0);
    SetUndoNothing();
    DisposeUndoList();
    DisposeObjectLists();
    MapTreeTest::TearDown();
  }

  void LoadFresh() {
    ResetTables();
    RemoveAllSelectedObjects();
    SetUndoNothing();
    AlertScript script;
    LoadTree();
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = kLockOwnUnlocked;
    EditSettings().EditPermission = 1;
  }
  void Restore() {
    CloseBufferedFiles();
    RestoreFolderImage(root_, base_);
    LoadFresh();
  }

  // The Layer List's OK as the dialog runs it, after edit changed the live
  // tables (the dialog's copy put in place).
  static i32 LayerListOK(const std::function<void()>& edit) {
    Handle copy = LayerList, groups = GroupList;
    i32 count = LayerCount, groupCount = GroupCount;
    if (HandToHand(&copy) != 0 || HandToHand(&groups) != 0) return -1;
    edit();
    RebuildLayerIDCache();
    i32 changed = 0;
    i32 status = CommitLayerList(copy, count, groups, groupCount, &changed);
    DisposeHandle(copy);
    DisposeHandle(groups);
    if (changed) {
      i32 saved = SaveAllState();
      if (status == 0) status = saved;
    }
    return status;
  }

  // Runs the writer once whole, then once for each change n with the disk
  // frozen from n on, each frozen tree copied aside; one new process loads
  // them all as the start does; then each is checked.
  // oneStep: the files (by the start of their paths) that change as one,
  // all as before or all as after.
  void CheckEveryCrashPoint(const std::function<void()>& prepare, const std::function<int()>& write,
                            int atLeast, const std::vector<std::string>& oneStep = {}) {
    CrashRuns runs;
    RunToEveryCrashPoint(root_, {[this] { Restore(); }, prepare, write, "DISABLED_StartedTrees.*"}, atLeast, &runs);
    if (HasFatalFailure()) return;
    const FolderImage &beforeAll = runs.beforeAll, &doneAll = runs.doneAll;
    const std::vector<CrashPoint>& points = runs.points;
    const std::map<std::string, int> idsBefore = LiveObjectIDs(beforeAll), idsDone = LiveObjectIDs(doneAll);
    int mended = 0;
    for (size_t k = 0; k < points.size(); ++k) {
      const CrashPoint& p = points[k];
      SCOPED_TRACE("change " + std::to_string(p.n));
      // What this run's start held: a file the writer leaves alone is as
      // the run's own preparation wrote it (a user's file carries a salt of its own).
      const FolderImage& before = p.start;
      FolderImage done = doneAll;
      for (const auto& f : before)
        if (beforeAll.count(f.first) && doneAll.count(f.first) && beforeAll.at(f.first) == doneAll.at(f.first))
          done[f.first] = f.second;
      StartReport r = ParseStartReport(p.report);
      ASSERT_TRUE(r.ran) << "the start loaded the tree";
      const FolderImage& after = p.after;
      EXPECT_EQ(DescribeLayerFileFaults(after), "");
      EXPECT_EQ(DescribeFilesNeitherOldNorNew(before, done, after), "");
      if (!oneStep.empty()) {
        const FolderImage b = FilesBelow(before, oneStep), a = FilesBelow(after, oneStep);
        EXPECT_TRUE(a == b || a == FilesBelow(done, oneStep))
            << oneStep[0] << "... half changed: as before but" << DescribeImageChanges(b, a);
      }
      std::map<std::string, int> ids = LiveObjectIDs(after);
      EXPECT_TRUE(ids == idsBefore || ids == idsDone) << "an object lost or doubled";
      // The tables agree with the folders: each layer file loaded under the
      // layer its .LYR names, every listed layer with files on the maps.
      std::set<std::string> layersWithFiles;
      for (const std::string& f : r.files) layersWithFiles.insert(f.substr(f.rfind('|') + 1));
      for (const std::string& layer : layersWithFiles) EXPECT_TRUE(r.layers.count(layer)) << layer;
      // Each view names a map some NAME.MAP names.
      std::set<std::string> mapNames;
      for (const auto& f : after)
        if (f.first.size() > 9 && f.first.compare(f.first.size() - 9, 9, "\\NAME.MAP") == 0)
          mapNames.insert(f.second.substr(0, f.second.find('\0')));
      for (const auto& f : after)
        if (f.first.rfind("VIEWS\\", 0) == 0 && f.second.size() >= 74 &&
            _stricmp(f.first.c_str() + f.first.size() - 4, ".VEW") == 0) {
          std::string map = f.second.substr(32, 42);
          map = map.substr(0, map.find('\0'));
          EXPECT_TRUE(mapNames.count(map)) << f.first << " names " << map;
        }
      // So do the settings' entry and reference views, in the file and as the start holds them.
      for (const std::string& named : SettingsViewMaps(after)) {
        EXPECT_TRUE(mapNames.count(named.substr(named.find(": ") + 2))) << named;
      }
      for (const std::string& map : r.settingsViewMaps) {
        EXPECT_TRUE(mapNames.count(map)) << "the settings name " << map;
      }
      // Each user's folder holds its USER.VDN.
      for (const auto& f : after)
        if (f.first.rfind("USERS\\", 0) == 0 && f.first.back() == '\\' &&
            std::count(f.first.begin(), f.first.end(), '\\') == 2)
          EXPECT_TRUE(after.count(f.first + "USER.VDN")) << f.first << " without its USER.VDN";
      int lyrFiles = 0;
      for (const auto& f : after)
        if (f.first.size() > 4 && f.first.compare(f.first.size() - 4, 4, ".LYR") == 0) ++lyrFiles;
      EXPECT_EQ((int)r.files.size(), lyrFiles) << "every layer file is loaded";
      // What the start changed is told once, naming the map and the file.
      const std::string changes = DescribeImageChanges(p.frozen, after);
      std::string shown;
      for (const std::string& b : r.boxes) shown += b + "|";
      EXPECT_LE(r.boxes.size(), 1u) << shown;
      std::string untold;
      for (const auto* image : {&p.frozen, &after})
        for (const auto& f : *image) {
          auto a = after.find(f.first), z = p.frozen.find(f.first);
          bool changed = a == after.end() || z == p.frozen.end() || a->second != z->second;
          if (!changed || IsWholeFileTemporary(f.first)) continue;
          // A journal whose change is whole on the disk goes unsaid, and so
          // does the record of the layer files a change makes: what the start
          // did from it is told by the layer files it names (the change's own
          // journal tells the rest).
          const bool journal = f.first.size() > 4 && f.first.compare(f.first.size() - 4, 4, ".JNL") == 0;
          if (journal && (DescribeImageChanges(done, after).empty() ||
                          (f.first.size() >= 12 && _stricmp(f.first.c_str() + f.first.size() - 12, "NEWLAYER.JNL") == 0)))
            continue;
          const std::string entry =
              !f.first.empty() && f.first.back() == '\\' ? f.first.substr(0, f.first.size() - 1) : f.first;
          size_t dot = entry.rfind('.'), slash = entry.find('\\');
          // The layer file by its path (any of its files names it), or a
          // file of the program folder; a file of a folder that was renamed
          // by that folder's path.
          std::string named = p.root + entry.substr(0, dot == std::string::npos ? entry.size() : dot);
          if (slash != std::string::npos) {
            const std::string dir = entry.substr(0, slash + 1);
            if (!after.count(dir) || !p.frozen.count(dir)) named = p.root + dir.substr(0, dir.size() - 1);
          }
          if (shown.find(named) == std::string::npos) untold += " " + f.first;
          const bool alpha = f.first.rfind("MAPA", 0) == 0 || f.first.rfind("Alpha", 0) == 0;
          const bool beta = f.first.rfind("MAPB", 0) == 0;
          if ((alpha && shown.find("\"Alpha") == std::string::npos) ||
              (beta && shown.find("\"Beta") == std::string::npos))
            untold += " (map of " + f.first + ")";
        }
      EXPECT_EQ(untold, "") << "the start changed" << changes << " and showed: " << shown;
      if (!changes.empty()) ++mended;
    }
    RemoveTree(runs.aside);
    Restore();
    std::printf("%d crash points, %d mended by the start\n", (int)points.size(), mended);
  }

  // Jo's folder under USERS, relative to the program folder.
  std::string JoFolder() {
    Handle list = MakeUserList("test");
    std::string rel;
    for (i32 i = 0; list && i < UserListCount(list); ++i)
      if (strcmp(UserListAt(list, i)->header.name, "Jo") == 0) {
        char path[600] = "";
        GetDirectoryFromID(UserListAt(list, i)->folder, path);
        rel = std::string(path).substr(root_.size());
      }
    if (list) DisposeHandle(list);
    EXPECT_NE(rel, "") << "Jo's folder";
    return rel;
  }

  FolderImage base_;
};

TEST_F(CrashRestartTables, CompactionStoppedAtAnyChangeIsPutTogetherByTheNextStart) {
  CheckEveryCrashPoint([] {}, [] { return CompactAllLayerFiles(0); }, 30);
}

TEST_F(CrashRestartTables, LayerListRenameStoppedAtAnyChangeLeavesTheLayerWholeUnderOneName) {
  CheckEveryCrashPoint([] {},
                       [] {
                         return LayerListOK([] {
                           i32 index = LayerNameToIndex("Roads");
                           snprintf(EditLayerAt(index)->name, sizeof LayerAt(index)->name, "Streets");
                           RenameLayerInGroups("Roads", "Streets");
                         });
                       },
                       10);
}

// The settings' entry and reference views are on Alpha too: they follow
// the map's name with the view files.
TEST_F(CrashRestartTables, MapListRenameStoppedAtAnyChangeLeavesTheViewsNamingTheMap) {
  CheckEveryCrashPoint(
      [] {
        ViewRecord a = {};
        snprintf(a.viewName, sizeof a.viewName, "A");
        snprintf(a.mapName, sizeof a.mapName, "Alpha");
        a.rect = kAlphaBounds;
        a.bitmapMarker = 24000;
        snprintf(a.fileName, sizeof a.fileName, "A.VEW");
        a.volume = ProgramVolume();
        a.dirRef = ProgramViewsFolder();
        ViewToSettings(a, &EditSettings().EntryView);
        ViewToSettings(a, &EditSettings().ReferenceView);
        ASSERT_EQ(SaveSettings(), 0);
        snprintf(EditMapAt(MapNameToIndex("Alpha"))->name, sizeof MapAt(0)->name, "Alpha Two");
      },
      [] { return RenameMapEverywhere(MapNameToIndex("Alpha Two"), "Alpha", RenameMapInViews); }, 6);
}

// In multi-user mode the administrator renames a shared map that Jo's
// settings enter on and refer to: at Jo's next login the two views name
// the map by the name its NAME.MAP gives it, whatever change the rename
// was stopped at.
TEST_F(CrashRestartTables, AMapListRenameStoppedAtAnyChangeLeavesEveryUsersSettingsNamingTheMap) {
  CheckEveryCrashPoint(
      [this] {
        UserRecord admin;
        MakeDefaultAdministrator(&admin);
        ASSERT_EQ(UpdateUserHeader(admin), 0);
        AlertScript script;
        ASSERT_EQ(BeginAdministration(), 0);
        UserRecord jo = {};
        snprintf(jo.header.name, sizeof jo.header.name, "Jo");
        snprintf(jo.header.code, sizeof jo.header.code, "USER");
        jo.header.access = 1;
        ASSERT_EQ(AddUser(&jo), 0);
        SettingsBlock joSettings = EditSettings();
        ViewRecord a = {};
        snprintf(a.viewName, sizeof a.viewName, "A");
        snprintf(a.mapName, sizeof a.mapName, "Alpha");
        a.rect = kAlphaBounds;
        a.bitmapMarker = 24000;
        snprintf(a.fileName, sizeof a.fileName, "A.VEW");
        a.volume = ProgramVolume();
        a.dirRef = ProgramViewsFolder();
        ViewToSettings(a, &joSettings.EntryView);
        ViewToSettings(a, &joSettings.ReferenceView);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&joSettings);
        WriteFile(JoFolder() + "SETTING2.VDN", std::vector<uint8_t>(bytes, bytes + sizeof joSettings));
        snprintf(EditMapAt(MapNameToIndex("Alpha"))->name, sizeof MapAt(0)->name, "Alpha Two");
      },
      [] { return RenameMapEverywhere(MapNameToIndex("Alpha Two"), "Alpha", RenameMapInViews); }, 6);
}

// The rename run whole: Jo's login reads the new name in both views, the
// rest of Jo's settings as Jo left them.
TEST_F(CrashRestartTables, AnotherUsersEntryViewFollowsAMapListRename) {
  UserRecord admin;
  MakeDefaultAdministrator(&admin);
  ASSERT_EQ(UpdateUserHeader(admin), 0);
  {
    AlertScript script;
    ASSERT_EQ(BeginAdministration(), 0);
    UserRecord jo = {};
    snprintf(jo.header.name, sizeof jo.header.name, "Jo");
    snprintf(jo.header.code, sizeof jo.header.code, "USER");
    jo.header.access = 1;
    ASSERT_EQ(AddUser(&jo), 0);
  }
  SettingsBlock joSettings = EditSettings();
  joSettings.DistanceUnit = 5;
  ViewRecord a = {}, c = {};
  for (ViewRecord* v : {&a, &c}) {
    v->rect = kAlphaBounds;
    v->bitmapMarker = 24000;
    v->volume = ProgramVolume();
    v->dirRef = ProgramViewsFolder();
  }
  snprintf(a.viewName, sizeof a.viewName, "A");
  snprintf(a.mapName, sizeof a.mapName, "Alpha");
  snprintf(a.fileName, sizeof a.fileName, "A.VEW");
  snprintf(c.viewName, sizeof c.viewName, "C");
  snprintf(c.mapName, sizeof c.mapName, "Beta");
  snprintf(c.fileName, sizeof c.fileName, "C.VEW");
  ViewToSettings(a, &joSettings.EntryView);
  ViewToSettings(c, &joSettings.ReferenceView);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&joSettings);
  const std::string joFile = JoFolder() + "SETTING2.VDN";
  WriteFile(joFile, std::vector<uint8_t>(bytes, bytes + sizeof joSettings));
  const std::string joBefore = ReadWholeText(root_ + joFile);

  snprintf(EditMapAt(MapNameToIndex("Alpha"))->name, sizeof MapAt(0)->name, "Alpha Two");
  {
    AlertScript script;
    ASSERT_EQ(RenameMapEverywhere(MapNameToIndex("Alpha Two"), "Alpha", RenameMapInViews), 0);
    for (const ShownAlert& b : script.boxes) ADD_FAILURE() << b.text;
  }
  // Jo's login reads Jo's own file.
  i32 notRead = 1, defaults = 1;
  ASSERT_EQ(ReadSettingsFile(ProgramVolume(), FolderRef(JoFolder()), &notRead, &defaults), 0);
  EXPECT_EQ(notRead, 0);
  EXPECT_STREQ(gSettings.EntryView.mapName, "Alpha Two");
  EXPECT_STREQ(gSettings.ReferenceView.mapName, "Beta") << "a view of another map keeps its map";
  EXPECT_EQ(gSettings.DistanceUnit, 5) << "the rest of the file is Jo's";
  // Only the entry view's map name changed in Jo's file.
  const std::string joAfter = ReadWholeText(root_ + joFile);
  ASSERT_EQ(joAfter.size(), joBefore.size());
  const size_t entry = offsetof(SettingsBlock, EntryView) + offsetof(SettingsView, mapName);
  for (size_t k = 0; k < joAfter.size(); ++k)
    if (k < entry || k >= entry + sizeof(SettingsView::mapName))
      EXPECT_EQ(joAfter[k], joBefore[k]) << "byte " << k;
}

// Edit Views' OK as the dialog runs it: the list filled from the folders,
// B (which has a picture) deleted and A renamed.
i32 EditViewsOK() {
  if (NewViewList() != 0) return -1;
  i32 status = ForEachView(AddViewToList, nullptr, 1, 0);
  for (i32 row = 0; status == 0 && row < CountViewsInList(); ++row)
    if (strcmp(ViewInList(row)->viewName, "B") == 0) status = DeleteViewFromList(row);
  for (i32 row = 0; status == 0 && row < CountViewsInList(); ++row)
    if (strcmp(ViewInList(row)->viewName, "A") == 0) snprintf(ViewInList(row)->viewName, 32, "A renamed");
  if (status == 0) status = SaveViewListChanges(1);
  DisposeViewList();
  return status;
}

// Every view as it was, or every change made.
TEST_F(CrashRestartTables, EditViewsStoppedAtAnyChangeLeavesTheViewsAsTheyWereOrAsEdited) {
  CheckEveryCrashPoint([this] { WriteFile("VIEWS\\B.BTS", SolidDIB(8, 8, 24, RGB(10, 20, 30))); }, EditViewsOK, 4,
                       {"VIEWS\\"});
}

// A user added as the administrator's dialog adds one, in multi-user mode.
TEST_F(CrashRestartTables, AUserAddedWhenTheProgramStopsIsWholeOrGoneAtTheNextStart) {
  CheckEveryCrashPoint(
      [] {
        UserRecord admin;
        MakeDefaultAdministrator(&admin);
        ASSERT_EQ(UpdateUserHeader(admin), 0);
        AlertScript script;
        ASSERT_EQ(BeginAdministration(), 0);
      },
      [] {
        UserRecord jo = {};
        snprintf(jo.header.name, sizeof jo.header.name, "Jo");
        snprintf(jo.header.code, sizeof jo.header.code, "USER");
        jo.header.access = 1;
        return AddUser(&jo);
      },
      2);
}

// The administrator's File > Administrator... in single-user mode, after
// the password dialog: the user's own map becomes the administrator's, and
// USERS with the guest is made. Every file of the users and of the user's
// own map is as before (single-user mode) or as after (multi-user mode).
TEST_F(CrashRestartTables, MultiUserSetUpStoppedAtAnyChangeIsWholeOrTakenBackAtTheNextStart) {
  CheckEveryCrashPoint(
      [this] {
        MakeFolder("USERMAP");
        WriteFile("USERMAP\\NAME.MAP", NameDotMapBytes("User's Map"));
        EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
        LoadFresh();
        ASSERT_LT(MapAt(MapNameToIndex("User's Map"))->mapID, 0);
        UserRecord admin;
        MakeDefaultAdministrator(&admin);
        ASSERT_EQ(UpdateUserHeader(admin), 0);
      },
      [] { return BeginAdministration(); }, 5, {"USER", "ADMINMAP"});
}

// A user's new name from the administrator's dialog: Jo becomes Joe.
// Each user's folder and its USER.VDN agree, both Jo's or both Joe's.
TEST_F(CrashRestartTables, AUserRenamedWhenTheProgramStopsHasTheOldNameOrTheNewInFolderAndRecord) {
  CheckEveryCrashPoint(
      [] {
        UserRecord admin;
        MakeDefaultAdministrator(&admin);
        ASSERT_EQ(UpdateUserHeader(admin), 0);
        AlertScript script;
        ASSERT_EQ(BeginAdministration(), 0);
        UserRecord jo = {};
        snprintf(jo.header.name, sizeof jo.header.name, "Jo");
        snprintf(jo.header.code, sizeof jo.header.code, "USER");
        jo.header.access = 1;
        ASSERT_EQ(AddUser(&jo), 0);
      },
      [] {
        UserRecord listed = {};
        Handle list = MakeUserList("test");
        for (i32 i = 0; list && i < UserListCount(list); ++i)
          if (strcmp(UserListAt(list, i)->header.name, "Jo") == 0) listed = *UserListAt(list, i);
        if (list) DisposeHandle(list);
        UserRecord edited = listed;
        snprintf(edited.header.name, sizeof edited.header.name, "Joe");
        return SaveUserSettings(listed, &edited);
      },
      3, {"USERS\\"});
}

// Stopping multi-user mode (the administrator's map becomes "User's Map"
// in USERMAP, USERS becomes USERSX) and resuming it (USERSX becomes USERS,
// the map the administrator's in ADMINMAP again, as File > Administrator...
// does after the password): the users' folders and the user's own map are
// all as before or all as after, so the next start runs in one mode with
// the map of that mode.
TEST_F(CrashRestartTables, AStopOrResumeOfMultiUserModeStoppedAtAnyChangeIsWholeOrTakenBack) {
  auto multiUser = [this] {
    MakeFolder("USERMAP");
    WriteFile("USERMAP\\NAME.MAP", NameDotMapBytes("User's Map"));
    EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
    LoadFresh();
    UserRecord admin;
    MakeDefaultAdministrator(&admin);
    ASSERT_EQ(UpdateUserHeader(admin), 0);
    AlertScript script;
    ASSERT_EQ(BeginAdministration(), 0);
    // As a multi-user start leaves the administrator, with that map as the user's own.
    EditCurrentUser().mapFolder = FolderRef("ADMINMAP\\");
    LoadFresh();
    ASSERT_LT(MapAt(MapNameToIndex("AdminMap"))->mapID, 0) << "the administrator's own map";
  };
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::function<int()> write;
  } cases[] = {
      {"stop", multiUser, [] { return EndAdministration(); }},
      {"resume",
       [&] {
         multiUser();
         AlertScript script;
         ASSERT_EQ(EndAdministration(), 0);
         EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
         LoadFresh();
         ASSERT_LT(MapAt(MapNameToIndex("User's Map"))->mapID, 0) << "the single user's own map";
       },
       [] {
         i32 status = ResumeAdministration();
         return status ? status : BeginAdministration();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CheckEveryCrashPoint(c.prepare, c.write, 3, {"USER", "ADMINMAP"});
  }
}

// A change of mode whose own map's folder takes a number, its plain name
// being another folder's (a folder of the user's, holding a note): set-up
// (ADMINMAP taken), stop (USERMAP taken), resume (ADMINMAP taken). Stopped
// at any change, the next start takes back the folder the change renamed,
// not the one with the plain name: every file of the users, of the own map
// and of the other folder is as before or as after, the other folder's
// note where it was.
TEST_F(CrashRestartTables, AModeChangeWhoseMapFolderTookANumberIsTakenBackFromThatFolder) {
  auto singleUser = [this] {
    MakeFolder("USERMAP");
    WriteFile("USERMAP\\NAME.MAP", NameDotMapBytes("User's Map"));
    EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
    LoadFresh();
    UserRecord admin;
    MakeDefaultAdministrator(&admin);
    ASSERT_EQ(UpdateUserHeader(admin), 0);
  };
  auto multiUser = [&] {
    singleUser();
    AlertScript script;
    ASSERT_EQ(BeginAdministration(), 0);
    EditCurrentUser().mapFolder = FolderRef("ADMINMAP\\");
    LoadFresh();
  };
  auto taken = [this](const std::string& folder) {
    MakeFolder(folder);
    WriteFile(folder + "\\NOTES.TXT", {'a', ' ', 'n', 'o', 't', 'e'});
  };
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::function<int()> write;
    const char* numbered;  // the own map's folder after the change
    const char* mapName;   // and its map
  } cases[] = {
      {"set-up", [&] { singleUser(); taken("ADMINMAP"); }, [] { return BeginAdministration(); }, "ADMINMAP_2",
       "AdminMap"},
      {"stop", [&] { multiUser(); taken("USERMAP"); }, [] { return EndAdministration(); }, "USERMAP_2", "User's Map"},
      {"resume",
       [&] {
         multiUser();
         {
           AlertScript script;
           ASSERT_EQ(EndAdministration(), 0);
         }
         EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
         LoadFresh();
         taken("ADMINMAP");
       },
       [] { return ResumeAdministration(); }, "ADMINMAP_2", "AdminMap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole change numbers the folder and leaves the other one alone.
    Restore();
    c.prepare();
    if (HasFatalFailure()) return;
    {
      AlertScript script;
      ASSERT_EQ(c.write(), 0);
    }
    CloseBufferedFiles();
    const std::vector<uint8_t> named = ReadFile(std::string(c.numbered) + "\\NAME.MAP");
    EXPECT_EQ(std::string(named.begin(), named.end()).substr(0, strlen(c.mapName)), c.mapName);
    EXPECT_FALSE(Exists(std::string(c.numbered).substr(0, strlen(c.numbered) - 2) + "\\NAME.MAP"));
    CheckEveryCrashPoint(c.prepare, c.write, 3, {"USER", "ADMINMAP"});
  }
}

// Save Current View: its picture and its .VEW.
TEST_F(CrashRestartTables, AViewSavedWhenTheProgramStopsIsWholeOrGoneAtTheNextStart) {
  CheckEveryCrashPoint([] {},
                       [] {
                         ViewRecord view = {};
                         snprintf(view.viewName, sizeof view.viewName, "D");
                         snprintf(view.mapName, sizeof view.mapName, "Alpha");
                         view.rect = kAlphaBounds;
                         view.bitmapMarker = 24000;
                         snprintf(view.fileName, sizeof view.fileName, "D.VEW");
                         view.volume = ProgramVolume();
                         view.dirRef = ProgramViewsFolder();
                         const std::vector<uint8_t> dib = SolidDIB(8, 8, 8, RGB(10, 20, 30));
                         HGLOBAL packed = GlobalAlloc(GMEM_MOVEABLE, dib.size());
                         memcpy(GlobalLock(packed), dib.data(), dib.size());
                         GlobalUnlock(packed);
                         i32 status = WriteViewFiles(view, packed);
                         GlobalFree(packed);
                         return status;
                       },
                       2);
}

// A new layer file of a layer on a map that has none of it yet, as an
// import or the creation of an object makes one.
TEST_F(CrashRestartTables, ALayerFileMadeWhenTheProgramStopsIsWholeOrGoneAtTheNextStart) {
  CheckEveryCrashPoint([] {},
                       [] {
                         i32 index = -1;
                         return CreateLayerFile(MapNameToIndex("Beta"), "Places", &index);
                       },
                       2);
}

i32 PickRoadsLayer(i32* layerID) {
  i32 index = LayerNameToIndex("Roads");
  if (index < 0) return -1;
  *layerID = LayerAt(index)->layerID;
  return 0;
}

TEST_F(CrashRestartTables, ARecoveryOfDeletedObjectsStoppedAtAnyChangeIsWholeOrGone) {
  CheckEveryCrashPoint([] {},
                       [] {
                         InstallPickLayerProc(PickRoadsLayer);
                         AlertScript script;
                         i32 status = RecoverDeletedObjects();
                         InstallPickLayerProc(nullptr);
                         return status;
                       },
                       2);
}

TEST_F(CrashRestartTables, LayerListDeletionStoppedAtAnyChangeTakesTheLayerFromEveryMapOrNone) {
  CheckEveryCrashPoint([] {},
                       [] {
                         return LayerListOK([] {
                           i32 index = LayerNameToIndex("Roads");
                           TakeLayerOutOfGroup(index, 0, index, LayerNameToIndex("Places"));
                           DeleteLayer(LayerList, index, -1, 0);
                         });
                       },
                       5);
}

}  // namespace

namespace {

// The layer names in order, and each map's layer files under their layers.
std::string DescribeLayersAndFiles() {
  std::string out;
  for (i32 i = 0; i < LayerCount; ++i) out += std::string(LayerAt(i)->name) + ",";
  for (i32 m = 0; m < MapCount; ++m)
    for (i32 f = 0; f < MapAt(m)->layerFileCount; ++f)
      out += std::string(" ") + MapAt(m)->name + ":" + LayerFileAt(m, f)->baseName + "=" +
             LayerAt(LayerIDToIndex(LayerFileAt(m, f)->layerID))->name;
  return out;
}

// SETTING2.VDN keeps the alert flag, which a box shown clears: not a part
// of the change.
FolderImage WithoutAlertFlag(FolderImage image) {
  auto it = image.find("SETTING2.VDN");
  if (it != image.end() && it->second.size() >= 1209) it->second.replace(1205, 4, 4, '\0');
  return image;
}

// The Layer List's OK of a rename with each of its changes refused in turn
// while the program lives on (the journal, LAYERS2.VDN, a file's rename):
// no file is left between the two names, the layer list in memory names
// what the files say, and a new load finds the same.
TEST_F(CrashRestartTables, ALayerListRenameRefusedAtAnyChangeKeepsTheListAndFilesTogether) {
  auto rename = [] {
    return LayerListOK([] {
      i32 index = LayerNameToIndex("Roads");
      snprintf(EditLayerAt(index)->name, sizeof LayerAt(index)->name, "Streets");
      RenameLayerInGroups("Roads", "Streets");
    });
  };
  Restore();
  const FolderImage before = WithoutAlertFlag(TakeFolderImage(root_));
  {
    AlertScript script;
    ASSERT_EQ(rename(), 0);
  }
  CloseBufferedFiles();
  const FolderImage done = WithoutAlertFlag(TakeFolderImage(root_));
  int failures = 0;
  RunWithEachFileChangeFailing([&] { Restore(); },
                               [&] {
                                 AlertScript script;
                                 return rename();
                               },
                               [&](const FaultRun& run) {
                                 SCOPED_TRACE("change " + std::to_string(run.n));
                                 CloseBufferedFiles();
                                 FolderImage after = WithoutAlertFlag(TakeFolderImage(root_));
                                 EXPECT_EQ(DescribeLayerFileFaults(after), "");
                                 // A journal whose deletion was refused, the change whole: the next start removes it.
                                 const bool journalLeft = after.erase("LAYERS2.JNL") != 0;
                                 if (journalLeft) EXPECT_EQ(DescribeImageChanges(done, after), "");
                                 EXPECT_EQ(DescribeFilesNeitherOldNorNew(before, done, after), "");
                                 if (run.status != 0) ++failures;
                                 const std::string tables = DescribeLayersAndFiles();
                                 LoadFresh();
                                 EXPECT_EQ(DescribeLayersAndFiles(), tables) << "the tables agree with a new load";
                                 EXPECT_FALSE(Exists("LAYERS2.JNL")) << "the start removes the journal";
                               });
  EXPECT_GE(failures, 3);
}

// A writer with each of its changes refused in turn while the program
// lives on, alone and with every later change refused too (a disk that
// fills up): a refusal is told naming the file, and the program keeps the
// old state (kept checks it in memory); the files are as before, or all of
// the change when only its journal's removal was refused. What the program
// could not put back the next start puts back, saying so, and it leaves no
// journal (journal: the writer's, in the program folder).
class RefusedWriters : public CrashRestartTables {
 protected:
  // secondTryRefused: once a refusal leaves the journal for the next start,
  // the same change tried again in this run is refused too, naming the
  // journal, and changes no file (it would write over the only record of
  // how to finish the first).
  void CheckEveryRefusal(const std::function<void()>& prepare, const std::function<i32()>& write,
                         const std::function<void()>& kept, const char* journal, bool secondTryRefused = false) {
    prepare();
    const FolderImage before = WithoutAlertFlag(TakeFolderImage(root_));
    {
      AlertScript script;
      ASSERT_EQ(write(), 0);
      EXPECT_TRUE(script.boxes.empty());
    }
    const FolderImage done = WithoutAlertFlag(TakeFolderImage(root_));
    ASSERT_NE(DescribeImageChanges(before, done), "");
    const struct {
      const char* what;
      void (*arm)(i32);
    } modes[] = {{"change N refused", FailNthFileChange}, {"changes from N on refused", FailFileChangesFrom}};
    for (const auto& mode : modes) {
      SCOPED_TRACE(mode.what);
      std::string shown;
      int failures = 0, leftForTheStart = 0;
      RunWithFileChangesFailing(
          mode.arm, prepare,
          [&] {
            AlertScript script;
            i32 status = write();
            shown.clear();
            for (const ShownAlert& b : script.boxes) shown += b.text + "|";
            return status;
          },
          [&](const FaultRun& run) {
            SCOPED_TRACE("change " + std::to_string(run.n));
            FolderImage after = WithoutAlertFlag(TakeFolderImage(root_));
            const bool journalLeft = after.erase(journal) != 0;
            // A frozen disk keeps the temporary of the write it refused, for the next start to remove.
            for (auto it = after.begin(); it != after.end();)
              it = IsWholeFileTemporary(it->first) ? after.erase(it) : std::next(it);
            const FolderImage& expected = run.status == 0 ? done : before;
            if (run.status != 0) {
              ++failures;
              EXPECT_NE(shown.find(root_), std::string::npos) << "the refusal names the file: " << shown;
              kept();
            }
            if (journalLeft && run.status != 0) ++leftForTheStart;
            if (!journalLeft) EXPECT_EQ(DescribeImageChanges(expected, after), "");
            if (journalLeft && secondTryRefused) {
              const FolderImage left = TakeFolderImage(root_);
              std::string again;
              {
                AlertScript script;
                EXPECT_NE(write(), 0) << "a second try while the journal waits for the start";
                for (const ShownAlert& b : script.boxes) again += b.text + "|";
              }
              CloseBufferedFiles();
              EXPECT_NE(again.find(root_ + journal), std::string::npos) << "the second try names the journal: " << again;
              EXPECT_EQ(DescribeImageChanges(left, TakeFolderImage(root_)), "") << "the second try changes nothing";
            }
            // The next start.
            CloseBufferedFiles();
            ResetTables();
            std::string told;
            {
              AlertScript script;
              BeginLoadMends();
              MendStoppedMultiUserSetUp();
              MendStoppedModeSwitch();
              LoadTree();
              for (const ShownAlert& b : script.boxes) told += b.text + "|";
            }
            EXPECT_EQ(DescribeImageChanges(expected, WithoutAlertFlag(TakeFolderImage(root_))), "")
                << "after the next start";
            if (journalLeft && run.status != 0)
              EXPECT_NE(told.find(root_ + journal), std::string::npos) << "the start says what it put back: " << told;
          },
          400);
      EXPECT_GE(failures, 3);
      if (mode.arm == FailFileChangesFrom) EXPECT_GE(leftForTheStart, 1);
    }
  }
};

// Edit Views' OK (B deleted, A renamed): the Reference View box still shows B after a refusal.
TEST_F(RefusedWriters, EditViewsRefusedAtAnyChangeKeepsTheOldViewsAndSaysSo) {
  CheckEveryRefusal(
      [this] {
        Restore();
        WriteFile("VIEWS\\B.BTS", SolidDIB(8, 8, 24, RGB(10, 20, 30)));
        ViewRecord b = {};
        ASSERT_EQ(ReadViewFile(ProgramVolume(), ProgramViewsFolder(), "B.VEW", 0, &b), 0);
        ViewToSettings(b, &EditSettings().ReferenceView);
        EditSettings().RefViewShown = 1;
      },
      EditViewsOK,
      [] {
        EXPECT_EQ(gSettings.RefViewShown, 1) << "the program keeps the old views";
        EXPECT_NE(gSettings.ReferenceView.bitmapMarker, kNoViewScale);
      },
      "VIEWS.JNL", true);
}

// Setting up multi-user mode: after a refusal the user's own map keeps its name.
TEST_F(RefusedWriters, MultiUserSetUpRefusedAtAnyChangeStaysInSingleUserModeAndSaysSo) {
  // One hash for every run, so that the runs start from the same bytes.
  UserRecord admin;
  MakeDefaultAdministrator(&admin);
  ASSERT_EQ(SetUserPassword(&admin, "admin"), 0);
  CheckEveryRefusal(
      [&] {
        Restore();
        MakeFolder("USERMAP");
        WriteFile("USERMAP\\NAME.MAP", NameDotMapBytes("User's Map"));
        EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
        LoadFresh();
        ASSERT_EQ(UpdateUserHeader(admin), 0);
      },
      [] { return BeginAdministration(); },
      [] { EXPECT_GE(MapNameToIndex("User's Map"), 0) << "the user's own map keeps its name"; }, "USERS.JNL");
}

// Stopping and resuming multi-user mode: after a refusal the program stays
// in its mode, the user's own map keeping the name of that mode.
TEST_F(RefusedWriters, AStopOrResumeOfMultiUserModeRefusedAtAnyChangeKeepsTheModeAndSaysSo) {
  // One hash for every run, so that the runs start from the same bytes.
  UserRecord admin;
  MakeDefaultAdministrator(&admin);
  ASSERT_EQ(SetUserPassword(&admin, "admin"), 0);
  auto multiUser = [&] {
    Restore();
    MakeFolder("USERMAP");
    WriteFile("USERMAP\\NAME.MAP", NameDotMapBytes("User's Map"));
    EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
    LoadFresh();
    ASSERT_EQ(UpdateUserHeader(admin), 0);
    AlertScript script;
    ASSERT_EQ(BeginAdministration(), 0);
    EditCurrentUser().mapFolder = FolderRef("ADMINMAP\\");
    LoadFresh();
  };
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::function<i32()> write;
    const char* keeps;  // the user's own map's name in the mode kept
  } cases[] = {
      {"stop", multiUser, [] { return EndAdministration(); }, "AdminMap"},
      {"resume",
       [&] {
         multiUser();
         AlertScript script;
         ASSERT_EQ(EndAdministration(), 0);
         EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
         LoadFresh();
       },
       [] { return ResumeAdministration(); }, "User's Map"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string keeps = c.keeps;
    CheckEveryRefusal(c.prepare, c.write,
                      [&] {
                        const i32 own = MapNameToIndex(keeps.c_str());
                        ASSERT_GE(own, 0) << "the user's own map keeps its name";
                        EXPECT_LT(MapAt(own)->mapID, 0);
                      },
                      "USERMODE.JNL");
  }
}

// A refused stop, resume or set-up whose own map's folder took a number
// (its plain name another folder's, holding a note): the program keeps its
// mode and the map its name, and what it could not put back the next
// start puts back from the numbered folder, the other folder left as it
// was.
TEST_F(RefusedWriters, AModeChangeRefusedAfterNumberingTheMapFolderPutsBackThatFolder) {
  UserRecord admin;
  MakeDefaultAdministrator(&admin);
  ASSERT_EQ(SetUserPassword(&admin, "admin"), 0);
  auto singleUser = [&] {
    Restore();
    MakeFolder("USERMAP");
    WriteFile("USERMAP\\NAME.MAP", NameDotMapBytes("User's Map"));
    EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
    LoadFresh();
    ASSERT_EQ(UpdateUserHeader(admin), 0);
  };
  auto multiUser = [&] {
    singleUser();
    AlertScript script;
    ASSERT_EQ(BeginAdministration(), 0);
    EditCurrentUser().mapFolder = FolderRef("ADMINMAP\\");
    LoadFresh();
  };
  auto taken = [this](const std::string& folder) {
    MakeFolder(folder);
    WriteFile(folder + "\\NOTES.TXT", {'a', ' ', 'n', 'o', 't', 'e'});
  };
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::function<i32()> write;
    const char* keeps;    // the user's own map's name in the mode kept
    const char* journal;  // the change's
  } cases[] = {
      {"set-up", [&] { singleUser(); taken("ADMINMAP"); }, [] { return BeginAdministration(); }, "User's Map",
       "USERS.JNL"},
      {"stop", [&] { multiUser(); taken("USERMAP"); }, [] { return EndAdministration(); }, "AdminMap", "USERMODE.JNL"},
      {"resume",
       [&] {
         multiUser();
         {
           AlertScript script;
           ASSERT_EQ(EndAdministration(), 0);
         }
         EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
         LoadFresh();
         taken("ADMINMAP");
       },
       [] { return ResumeAdministration(); }, "User's Map", "USERMODE.JNL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string keeps = c.keeps;
    CheckEveryRefusal(c.prepare, c.write,
                      [&] {
                        const i32 own = MapNameToIndex(keeps.c_str());
                        ASSERT_GE(own, 0) << "the user's own map keeps its name";
                        EXPECT_LT(MapAt(own)->mapID, 0);
                      },
                      c.journal);
  }
}

// A change of mode refused with every later change refused too leaves its
// journal for the next start, the map half changed; once the disk writes
// again the user tries the change a second time, and that one is refused
// at its change K alone. The second keeps the first's record of the map as
// it was: its take-back, or the next start's, brings back the files as
// they were before the first; a second that goes through is whole.
TEST_F(RefusedWriters, ASecondModeChangeAfterAnUnfinishedTakeBackGoesBackToTheStateBeforeTheFirst) {
  UserRecord admin;
  MakeDefaultAdministrator(&admin);
  ASSERT_EQ(SetUserPassword(&admin, "admin"), 0);
  auto singleUser = [&] {
    Restore();
    MakeFolder("USERMAP");
    WriteFile("USERMAP\\NAME.MAP", NameDotMapBytes("User's Map"));
    EditCurrentUser().mapFolder = FolderRef("USERMAP\\");
    LoadFresh();
    ASSERT_EQ(UpdateUserHeader(admin), 0);
  };
  auto multiUser = [&] {
    singleUser();
    AlertScript script;
    ASSERT_EQ(BeginAdministration(), 0);
    EditCurrentUser().mapFolder = FolderRef("ADMINMAP\\");
    LoadFresh();
  };
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::function<i32()> write;
    const char* journal;
  } cases[] = {
      {"set-up", singleUser, [] { return BeginAdministration(); }, "USERS.JNL"},
      {"stop", multiUser, [] { return EndAdministration(); }, "USERMODE.JNL"},
  };
  auto image = [this] {
    FolderImage now = WithoutAlertFlag(TakeFolderImage(root_));
    for (auto it = now.begin(); it != now.end();) it = IsWholeFileTemporary(it->first) ? now.erase(it) : std::next(it);
    return now;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    const FolderImage before = image();
    {
      AlertScript script;
      ASSERT_EQ(c.write(), 0);
    }
    const FolderImage done = image();
    // The first try, stopped by a disk that refuses every change from its change n on.
    auto firstTry = [&](int n) {
      c.prepare();
      FailFileChangesFrom(n);
      i32 status = 0;
      {
        AlertScript script;
        status = c.write();
      }
      const bool hit = FileChangeFaultHit() != 0;
      FailNthFileChange(0);
      return hit ? (status != 0 && Exists(c.journal) ? 1 : 0) : -1;
    };
    int left = 0, secondsRefused = 0;
    for (int n = 1; n < 60; ++n) {
      const int first = firstTry(n);
      if (first < 0) break;
      if (first == 0) continue;
      ++left;
      for (int k = 1; k < 60; ++k) {
        SCOPED_TRACE("first from change " + std::to_string(n) + ", second at change " + std::to_string(k));
        if (k > 1) ASSERT_EQ(firstTry(n), 1);
        FailNthFileChange(k);
        i32 status = 0;
        {
          AlertScript script;
          status = c.write();
        }
        const bool hit = FileChangeFaultHit() != 0;
        FailNthFileChange(0);
        if (!hit) {
          EXPECT_EQ(status, 0);
          break;
        }
        if (status != 0) ++secondsRefused;
        FolderImage now = image();
        if (now.erase(c.journal) == 0) EXPECT_EQ(DescribeImageChanges(status ? before : done, now), "");
        // The next start.
        CloseBufferedFiles();
        ResetTables();
        {
          AlertScript script;
          BeginLoadMends();
          MendStoppedMultiUserSetUp();
          MendStoppedModeSwitch();
          LoadTree();
        }
        EXPECT_EQ(DescribeImageChanges(status ? before : done, image()), "") << "after the next start";
      }
    }
    EXPECT_GE(left, 1) << "a first try whose take-back was unfinished";
    EXPECT_GE(secondsRefused, 2);
  }
}

}  // namespace

namespace {

UserRecord NewJo() {
  UserRecord jo = {};
  snprintf(jo.header.name, sizeof jo.header.name, "Jo");
  snprintf(jo.header.code, sizeof jo.header.code, "USER");
  jo.header.access = 1;
  return jo;
}

// New User and a user's rename, each change refused in turn while the
// program lives on: a refused New User leaves the users' folder as it was,
// and the retry gets the plain folder name; a refused rename leaves the
// user's folder and USER.VDN as they were.
TEST_F(CrashRestartTables, ARefusedNewUserOrUserRenameLeavesTheUsersAsTheyWere) {
  auto multiUser = [&] {
    Restore();
    UserRecord admin;
    MakeDefaultAdministrator(&admin);
    ASSERT_EQ(UpdateUserHeader(admin), 0);
    AlertScript script;
    ASSERT_EQ(BeginAdministration(), 0);
  };
  FolderImage before;
  int failures = 0;
  RunWithEachFileChangeFailing(
      [&] {
        multiUser();
        before = TakeFolderImage(root_);
      },
      [&] {
        AlertScript script;
        UserRecord jo = NewJo();
        return AddUser(&jo);
      },
      [&](const FaultRun& run) {
        SCOPED_TRACE("New User, change " + std::to_string(run.n));
        if (run.status == 0) return;
        ++failures;
        EXPECT_EQ(DescribeImageChanges(before, TakeFolderImage(root_)), "");
        AlertScript script;
        UserRecord jo = NewJo();
        EXPECT_EQ(AddUser(&jo), 0);
        EXPECT_TRUE(Exists("USERS\\Jo\\USER.VDN")) << "the retry takes the plain folder name";
      });
  EXPECT_GE(failures, 2);
  failures = 0;
  RunWithEachFileChangeFailing(
      [&] {
        multiUser();
        AlertScript script;
        UserRecord jo = NewJo();
        ASSERT_EQ(AddUser(&jo), 0);
        before = TakeFolderImage(root_);
      },
      [&] {
        AlertScript script;
        UserRecord listed = {};
        Handle list = MakeUserList("test");
        for (i32 i = 0; list && i < UserListCount(list); ++i)
          if (strcmp(UserListAt(list, i)->header.name, "Jo") == 0) listed = *UserListAt(list, i);
        if (list) DisposeHandle(list);
        UserRecord edited = listed;
        snprintf(edited.header.name, sizeof edited.header.name, "Joe");
        return SaveUserSettings(listed, &edited);
      },
      [&](const FaultRun& run) {
        SCOPED_TRACE("rename, change " + std::to_string(run.n));
        if (run.status == 0) return;
        ++failures;
        EXPECT_EQ(DescribeImageChanges(before, TakeFolderImage(root_)), "");
      });
  EXPECT_GE(failures, 2);
}

}  // namespace
