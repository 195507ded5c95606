// Every writer that changes more than one file, each with change 1, 2, ...
// of its own failing in turn: after each failure the files are as they were
// before it, byte for byte, or the writer's whole new state (or, for the
// writers whose order lets a retry finish the job, a retry gives the whole
// new state); the layer files are consistent; the tables agree with a fresh
// load; and the failure was reported, naming the file or folder by its full
// path.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange/import/import_driver.h"
#include "exchange/import/import_store.h"
#include "shell/layers/layer_groups.h"
#include "shell/layers/layer_list_commit.h"
#include "shell/maps/map_rename.h"
#include "shell/tools/object_drag.h"
#include "shell/views/view_files.h"
#include "store/compaction/compact_maps.h"
#include "store/edits/object_create.h"
#include "store/edits/object_remove.h"
#include "store/edits/selection_edits.h"
#include "store/edits/undo.h"
#include "store/records/object_types.h"
#include "store/repair/recover_deleted.h"
#include "store/tables/group_record.h"
#include "store/tables/bounds_change.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/settings_file.h"
#include "store/tables/undo_list.h"
#include "store/users/administration.h"
#include "store/users/user_file.h"
#include "store/users/user_list.h"
#include "support/crash_restart.h"
#include "support/file_change_faults.h"
#include "toolbox/files/volumes.h"
#include "toolbox/text/program_time.h"
#include "support/layer_file_fixture.h"
#include "support/map_tree.h"
#include "support/read_only_mount.h"
#include "support/roads_map.h"
#include "views_fixture.h"

namespace {

// Two points for Alpha's Roads and one for its Places, which has no file there yet.
const char kImportText[] =
    "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Dock 1\" 0 \"Roads\" \"Alpha\" POINT \"00000000000000A1\" 0 "
    "\"X00\" 0 ONLY 0 RED 1 LANDMARK -122.400000 37.800000\r\n"
    "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Dock 2\" 0 \"Roads\" \"Alpha\" POINT \"00000000000000A2\" 0 "
    "\"X00\" 0 ONLY 0 BLUE 1 AIRPLANE -122.300000 37.700000\r\n"
    "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Pier\" 0 \"Places\" \"Alpha\" POINT \"00000000000000A3\" 0 "
    "\"X00\" 0 ONLY 0 BLUE 1 AIRPLANE -122.200000 37.600000\r\n";

i32 PickRoads(i32* layerID) {
  i32 index = LayerNameToIndex("Roads");
  if (index < 0) return -1;
  *layerID = LayerAt(index)->layerID;
  return 0;
}

// The table's view of every map and layer file, to compare with a fresh
// load: a map's layer files by name, since a load lists them in the order
// the folder gives them and a creation appends.
std::string DescribeTables() {
  // The maps by name too: a renamed map keeps its place until the next load sorts.
  std::set<std::string> maps;
  for (i32 m = 0; m < MapCount; ++m) {
    const MapRecord* map = MapAt(m);
    std::string out = std::string("[") + map->name + "]";
    std::set<std::string> files;
    for (i32 f = 0; f < map->layerFileCount; ++f) {
      const LayerFileRecord* lf = LayerFileAt(m, f);
      files.insert(std::string(" ") + lf->baseName + ":" + std::to_string(lf->objectCount) + ":" +
                   std::to_string(lf->bounds.xMin) + "," + std::to_string(lf->bounds.yMin) + "," +
                   std::to_string(lf->bounds.xMax) + "," + std::to_string(lf->bounds.yMax));
    }
    for (const std::string& f : files) out += f;
    maps.insert(out);
  }
  std::string out;
  for (const std::string& m : maps) out += m;
  return out;
}

// The undo state and the selection, which a failed edit gives back.
std::string DescribeEditState() {
  std::string out = "undo kind " + std::to_string(gSettings.UndoKind) + ":";
  for (i32 i = 0; i < CountUndoEntries(); ++i) {
    const UndoEntry& e = *UndoEntryAt(i);
    out += " " + std::to_string(e.ref.mapID) + "/" + std::to_string(e.ref.layerID) + "/" +
           std::to_string(e.ref.position) + "," + std::to_string(e.before1) + "," + std::to_string(e.before2);
  }
  out += " selected:";
  for (i32 i = 0; i < CountSelectedObjects(); ++i) {
    const ObjectRef& r = reinterpret_cast<const ObjectRef*>(*SelectionList)[i];
    out += " " + std::to_string(r.mapID) + "/" + std::to_string(r.layerID) + "/" + std::to_string(r.position);
  }
  return out;
}

struct Writer {
  const char* name;
  std::function<void()> prepare;  // the state the writer starts from, unfaulted
  std::function<int()> write;
  bool retryFinishes;             // a half-done state is finished by the next try
  bool eachLayerFile = false;     // one step per layer file, not one for all
  const char* doneNote = nullptr; // the start of the note a run without a fault ends with
};

class AtomicWriters : public RoadsMapTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    // The moves and reshapes stamp the time in each record they change.
    HoldProgramTime(3000000000u);
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    WriteLayerList({{"Roads", 0}, {"Places", 0}});
    WriteRoads("MAPA\\", "Alpha", 8, 8);
    WriteRoads("MAPB\\", "Beta", 3, 8);
    WriteFile("IN.QIE", std::vector<uint8_t>(kImportText, kImportText + sizeof kImportText - 1));
    MakeFolder("MYMAP");
    WriteFile("MYMAP\\NAME.MAP", NameDotMapBytes("My Map"));
    MakeFolder("VIEWS");
    for (const char* v : {"A.VEW", "B.VEW", "C.VEW"})
      WriteFile(std::string("VIEWS\\") + v, ViewFileBytes(v, "Alpha", kAlphaBounds, 24000));
    LoadFresh();
    // Count and bounds as any edit leaves them.
    for (i32 m = 0; m < MapCount; ++m)
      for (i32 f = 0; f < MapAt(m)->layerFileCount; ++f)
        ASSERT_EQ(RecountLayerFile(MapAt(m)->mapID, LayerFileAt(m, f)->layerID), 0);
    CloseBufferedFiles();
    base_ = TakeFolderImage(root_);
  }
  void TearDown() override {
    SetExtendMapWarned(0);
    HoldProgramTime(0);
    SetUndoNothing();
    DisposeUndoList();
    DisposeObjectLists();
    MapTreeTest::TearDown();
  }

  // The tables as a start of the program reads them from the files.
  void LoadFresh() {
    ResetTables();
    RemoveAllSelectedObjects();
    SetUndoNothing();
    EditCurrentUser().mapFolder = FolderRef("MYMAP\\");
    EditCurrentUser().viewsFolder = FolderRef("VIEWS\\");
    LoadTree();
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = kLockOwnUnlocked;  // the user unlocked them
    EditSettings().EditPermission = 1;
  }
  void Restore() {
    CloseBufferedFiles();
    RestoreFolderImage(root_, base_);
    LoadFresh();
  }

  i32 MapA() { return MapAt(MapNameToIndex("Alpha"))->mapID; }
  i32 Roads() { return LayerAt(LayerNameToIndex("Roads"))->layerID; }
  i32 MapB() { return MapAt(MapNameToIndex("Beta"))->mapID; }
  ObjectRef FirstAlpha() { return ObjectRef{MapA(), Roads(), AlphaPositions(1)[0]}; }
  void RecolourThree() {
    SelectAlpha(3);
    AlertScript script;
    ASSERT_EQ(ModifySelectedObjects(kEditColour, 5), 0);
  }
  // The last two of Alpha's Roads, whose IDs Beta's Roads do not hold.
  // The map warning about the objects that widen Beta is told once a run
  // of the program, not at each move.
  void SelectAlphaTail() {
    SetExtendMapWarned(1);
    std::vector<i32> live = AlphaPositions(8);
    for (size_t i = live.size() - 2; i < live.size(); ++i) AddSelectedObject(MapA(), Roads(), live[i]);
    ASSERT_EQ(CountSelectedObjects(), 2);
  }
  void MoveTailToBeta() {
    SelectAlphaTail();
    AlertScript script;
    ASSERT_EQ(ModifySelectedObjects(kEditMoveToMap, (i16)MapB()), 0);
  }
  void DragThree() {
    SelectAlpha(3);
    AlertScript script;
    ASSERT_EQ(MoveSelectionBy(700, -300), 0);
  }
  // As the reshape tool leaves it: the new rect, and the old one to undo to.
  void ReshapeFirst() {
    AlertScript script;
    ASSERT_EQ(ReshapeObjectTo(FirstAlpha(), FixtureRect(30, 40)), 0);
    UndoRecord& rec = EditSettings().Undo;
    rec = UndoRecord{};
    rec.ref = rec.previousRef = FirstAlpha();
    rec.type = kObjectPoint;
    rec.rect = FixtureRect(0, 8);
    EditSettings().UndoKind = kUndoReshape;
  }
  // The live positions of the first objects of Alpha's Roads file.
  std::vector<i32> AlphaPositions(int n) {
    std::vector<i32> out;
    const std::string& sum = base_.at("MAPA\\ROADS.SUM");
    for (size_t at = 0; at + 32 <= sum.size() && (int)out.size() < n; at += 32) {
      i32 position = (i32)ImageBE32(sum, at);
      if (position >= 0) out.push_back(position);
    }
    return out;
  }
  void SelectAlpha(int n) {
    for (i32 p : AlphaPositions(n)) AddSelectedObject(MapA(), Roads(), p);
    ASSERT_EQ(CountSelectedObjects(), n);
  }
  void DeleteThree() {
    SelectAlpha(3);
    AlertScript script;
    ASSERT_EQ(DeleteSelectedObjects2(), 0);
  }

  // Every writer that changes more than one file, from the state it starts from.
  std::vector<Writer> Writers();

  FolderImage base_;
  char newMap_[64] = "";
  UserRecord hashed_ = {}, admin_ = {};
};


// The folder's files after a run stopped by a fault: each layer file (the
// files of one base name in one folder) is as it was or as the run without
// a fault left it, and so is every other file. Temporaries the writer's own
// next run removes are left out when tolerated.
std::string DescribeMixedLayerFiles(const FolderImage& before, const FolderImage& done, const FolderImage& after) {
  std::map<std::string, int> side;  // per base: 1 old, 2 new, 3 neither
  std::set<std::string> names;
  for (const auto* image : {&before, &done, &after})
    for (const auto& f : *image) names.insert(f.first);
  std::string out;
  for (const std::string& name : names) {
    size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    auto b = before.find(name), d = done.find(name), a = after.find(name);
    bool asOld = (a == after.end()) == (b == before.end()) && (a == after.end() || a->second == b->second);
    bool asNew = (a == after.end()) == (d == done.end()) && (a == after.end() || a->second == d->second);
    int now = (asOld ? 1 : 0) | (asNew ? 2 : 0);
    if (!now) out += " " + name + " is neither";
    auto it = side.find(base);
    int both = it == side.end() ? 3 : it->second;
    both &= now;
    side[base] = both;
    if (!both && now) out += " " + base + " mixes old and new";
  }
  return out;
}

// A user record as the administrator dialog makes it, without a folder yet.
UserRecord NewUserRecord(const char* name, i16 access) {
  UserRecord user = {};
  snprintf(user.header.name, sizeof user.header.name, "%s", name);
  snprintf(user.header.code, sizeof user.header.code, "USER");
  user.header.access = access;
  return user;
}

// The listed record of the named user, as the administrator dialog has it.
UserRecord ListedUser(const char* name) {
  UserRecord found = {};
  Handle list = MakeUserList("ListedUser()");
  for (i32 i = 0; list && i < UserListCount(list); ++i)
    if (strcmp(UserListAt(list, i)->header.name, name) == 0) found = *UserListAt(list, i);
  if (list) DisposeHandle(list);
  EXPECT_NE(found.folder, kNoDirRef) << name;
  return found;
}

std::vector<Writer> AtomicWriters::Writers() {
  // One hash for every run, so that the runs write the same bytes.
  hashed_ = NewUserRecord("Jo", 1);
  EXPECT_EQ(SetUserPassword(&hashed_, "secret"), 0);
  MakeDefaultAdministrator(&admin_);
  EXPECT_EQ(SetUserPassword(&admin_, "admin"), 0);
  // The administrator's USER.VDN as the password dialog leaves it, then USERS.
  auto adminFile = [this] { ASSERT_EQ(UpdateUserHeader(admin_), 0); };
  auto multiUser = [this, adminFile] {
    adminFile();
    ASSERT_EQ(BeginAdministration(), 0);
  };
  auto withJo = [multiUser] {
    multiUser();
    UserRecord jo = NewUserRecord("Jo", 1);
    ASSERT_EQ(AddUser(&jo), 0);
  };
  return {
      {"delete the selection", [=] { SelectAlpha(3); }, [=] { return DeleteSelectedObjects2(); }, false},
      {"undo a deletion", [=] { DeleteThree(); }, [=] { return Undo(); }, false},
      {"redo a deletion",
       [=] {
         DeleteThree();
         ASSERT_EQ(Undo(), 0);
       },
       [=] { return Undo(); }, false},
      {"create an object", [=] {},
       [=] {
         ObjectParams p = {};
         p.mapID = MapA();
         p.layerID = Roads();
         p.type = kObjectPoint;
         p.prefix = "";
         p.name = "New Road";
         p.id = ObjectID{0x5D000000u, 1};
         p.rect = FixtureRect(2, 8);
         return CreateObject(p);
       },
       false},
      // The creation makes Alpha's file of Places first: a failure takes it back.
      {"create an object in a layer the map has no file of", [=] {},
       [=] {
         ObjectParams p = {};
         p.mapID = MapA();
         p.layerID = LayerAt(LayerNameToIndex("Places"))->layerID;
         p.type = kObjectPoint;
         p.prefix = "";
         p.name = "New Place";
         p.id = ObjectID{0x5D000000u, 2};
         p.rect = FixtureRect(2, 8);
         return CreateObject(p);
       },
       false},
      {"delete a layer from a map", [=] {}, [=] { return DeleteLayerFromMap(MapA(), Roads(), 0); }, true},
      {"create a map",
       [=] { snprintf(newMap_, sizeof newMap_, "Gamma"); },
       [=] { return CreateMap(programVolume_, programFolder_, newMap_, nullptr, "00000", nullptr); }, false},
      {"set up multi-user mode's map", [=] {}, [=] { return RenameUserMap("Admin Map", "ADMINMAP"); }, false},
      {"rename a layer's files", [=] {}, [=] { return RenameLayerFiles(Roads(), "Streets"); }, false},
      {"rename a map in the views", [=] {}, [=] { return RenameMapInViews("Alpha", "Alpha Two"); }, false},
      {"compact every layer file", [=] {}, [=] { return CompactAllLayerFiles(0); }, false, true},
      // The Map List leaves the new name in the record and then renames the rest.
      {"rename a map in the Map List",
       [=] { snprintf(EditMapAt(MapNameToIndex("Alpha"))->name, sizeof MapAt(0)->name, "Alpha Two"); },
       [=] { return RenameMapEverywhere(MapNameToIndex("Alpha Two"), "Alpha", RenameMapInViews); }, false},
      // The graphics edits, the moves and the reshape, and their undo.
      {"change the selection's colour", [=] { SelectAlpha(3); },
       [=] { return ModifySelectedObjects(kEditColour, 5); }, false},
      {"undo a colour change", [=] { RecolourThree(); }, [=] { return Undo(); }, false},
      {"move the selection to another map", [=] { SelectAlphaTail(); },
       [=] { return ModifySelectedObjects(kEditMoveToMap, (i16)MapB()); }, false},
      {"undo a move to another map", [=] { MoveTailToBeta(); }, [=] { return Undo(); }, false},
      // Places has no file in Alpha: the move makes it, and a failure takes it back.
      {"move the selection to a layer the map has no file of", [=] { SelectAlphaTail(); },
       [=] { return ModifySelectedObjects(kEditMoveToLayer, (i16)LayerAt(LayerNameToIndex("Places"))->layerID); },
       false},
      {"drag the selection", [=] { SelectAlpha(3); }, [=] { return MoveSelectionBy(700, -300); }, false},
      {"undo a drag", [=] { DragThree(); }, [=] { return Undo(); }, false},
      {"reshape an object", [=] {}, [=] { return ReshapeObjectTo(FirstAlpha(), FixtureRect(30, 40)); }, false},
      {"undo a reshape", [=] { ReshapeFirst(); }, [=] { return Undo(); }, false},
      // The repair menu's recovery of Roads' deleted objects into a new layer's files.
      {"recover a layer's deleted objects", [=] { InstallPickLayerProc(PickRoads); },
       [=] {
         i32 status = RecoverDeletedObjects();
         InstallPickLayerProc(nullptr);
         return status;
       },
       false, false, "1 objects were recovered."},
      // An import into an existing layer file and into a layer the map has no file of yet.
      // The import ends by saving the settings and the layer list: they are
      // saved before, so the files hold what the program does.
      {"import objects into two layers",
       [=] {
         SetInteractiveImport(0);
         ASSERT_EQ(SaveAllState(), 0);
       },
       [=] { return ImportFile(programVolume_, programFolder_, "IN.QIE", nullptr); }, false},
      // User administration: USER.VDN files, USERS and the user folders.
       {"set up multi-user mode", adminFile, [=] { return BeginAdministration(); }, false},
       {"stop multi-user mode", multiUser, [=] { return EndAdministration(); }, false},
      {"add a user", multiUser,
       [=] {
         UserRecord jo = NewUserRecord("Jo", 1);
         return AddUser(&jo);
       },
       false},
      {"rename a user and change the user's rights", withJo,
       [=] {
         UserRecord listed = ListedUser("Jo"), edited = listed;
         snprintf(edited.header.name, sizeof edited.header.name, "Joe");
         edited.header.access = 2;
         return SaveUserSettings(listed, &edited);
       },
       false},
      {"change a user's password", withJo,
       [=] {
         UserRecord listed = ListedUser("Jo"), edited = listed;
         memcpy(edited.header.password, hashed_.header.password, sizeof edited.header.password);
         edited.hash = hashed_.hash;
         return SaveUserSettings(listed, &edited);
       },
       false},
  };
}

TEST_F(AtomicWriters, EachFailedChangeLeavesTheOldFilesOrTheWholeNewStateAndConsistentLayerFiles) {
  const std::vector<Writer> writers = Writers();
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    // The whole new state, from a run without a fault.
    Restore();
    w.prepare();
    CloseBufferedFiles();
    const FolderImage before = TakeFolderImage(root_);
    {
      AlertScript script;
      ASSERT_EQ(w.write(), 0);
      for (const ShownAlert& b : script.boxes)
        if (!w.doneNote || b.text.rfind(w.doneNote, 0) != 0) ADD_FAILURE() << "a run without a fault shows " << b.text;
    }
    CloseBufferedFiles();
    const FolderImage done = TakeFolderImage(root_);
    ASSERT_NE(DescribeImageChanges(before, done), "") << "the writer changes the files";
    const std::string doneTables = DescribeTables();

    std::vector<ShownAlert> boxes;
    int failures = 0;
    std::string editState;
    int runs = RunWithEachFileChangeFailing(
        [&] {
          Restore();
          w.prepare();
          CloseBufferedFiles();
          editState = DescribeEditState();
        },
        [&] {
          AlertScript script;
          int status = w.write();
          // What the writer left in the file buffers is part of its change.
          int written = CloseBufferedFiles();
          EXPECT_FALSE(status == 0 && written != 0) << "the writer passed for done with changes not on the disk";
          boxes = script.boxes;
          return status ? status : written;
        },
        [&](const FaultRun& run) {
          CloseBufferedFiles();
          const FolderImage after = TakeFolderImage(root_);
          const std::string tables = DescribeTables();
          const bool old = DescribeImageChanges(before, after).empty();
          const bool whole = DescribeImageChanges(done, after).empty();
          if (run.status == 0) {
            // A clean-up that failed after the new files were in may leave
            // a temporary the writer's next run removes, or the journal of
            // a change that is whole, which the next start removes; nothing else.
            FolderImage kept = after;
            for (const auto& f : after)
              if (!done.count(f.first) && f.first.size() > 4 && f.first.compare(f.first.size() - 4, 4, ".JNL") == 0)
                kept.erase(f.first);
            std::string changes = DescribeImageChanges(done, kept);
            if (w.eachLayerFile) {
              FolderImage kept = after;
              for (const auto& f : after)
                if (!done.count(f.first) && !before.count(f.first)) kept.erase(f.first);
              changes = DescribeImageChanges(done, kept);
            }
            EXPECT_EQ(changes, "") << "change " << run.n << " failed in a clean-up";
            return;
          }
          ++failures;
          EXPECT_FALSE(boxes.empty()) << "change " << run.n << ": the failure is reported";
          // ... naming by its full path the file or folder it concerns.
          std::string shown;
          for (const ShownAlert& b : boxes) shown += b.text + "|";
          bool named = false;
          for (const FolderImage* image : {&before, &done})
            for (const auto& f : *image) {
              std::string name = f.first;
              if (!name.empty() && name.back() == '\\') name.pop_back();
              if (shown.find(root_ + name) != std::string::npos) named = true;
            }
          EXPECT_TRUE(named) << "change " << run.n << ": " << shown;
          if (old) {
            EXPECT_EQ(DescribeEditState(), editState) << "change " << run.n << ": the undo and the selection";
          }
          EXPECT_EQ(DescribeLayerFileFaults(after), "") << "change " << run.n;
          if (!old && !whole && w.retryFinishes) {
            AlertScript script;
            EXPECT_EQ(w.write(), 0) << "change " << run.n << ": the retry finishes";
            CloseBufferedFiles();
            EXPECT_EQ(DescribeImageChanges(done, TakeFolderImage(root_)), "") << "change " << run.n;
            EXPECT_EQ(DescribeTables(), doneTables) << "change " << run.n;
            return;
          }
          if (w.eachLayerFile)
            EXPECT_EQ(DescribeMixedLayerFiles(before, done, after), "") << "change " << run.n;
          else
            EXPECT_TRUE(old || whole) << "change " << run.n << ":" << DescribeImageChanges(before, after);
          LoadFresh();
          EXPECT_EQ(tables, DescribeTables()) << "change " << run.n << ": the tables agree with a fresh load";
        });
    EXPECT_GE(runs, 1);
    EXPECT_GE(failures, 1);
  }
}

// Every writer on a volume mounted for reading only, as a CD or a share
// the user may only read: each fails, says of a file it would change, by
// its full path, that it is read-only or may not be written, and never
// that a file is missing (the temporary Wine names without making it, a
// delete Wine passes for done); nothing on the disk changes.
TEST_F(AtomicWriters, OnAReadOnlyVolumeEachWriterFailsSayingTheFileCannotBeWritten) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.name);
    Restore();
    w.prepare();
    CloseBufferedFiles();
    const FolderImage before = TakeFolderImage(root_);
    ReadOnlyMount readOnly;
    if (!readOnly.Mount(root_)) GTEST_SKIP() << readOnly.why();
    std::string shown;
    i32 status;
    {
      AlertScript script;
      status = w.write();
      i32 written = CloseBufferedFiles();
      if (status == 0) status = written;
      for (const ShownAlert& b : script.boxes) shown += b.text + "|";
    }
    readOnly.Unmount();
    EXPECT_NE(status, 0) << shown;
    EXPECT_EQ(shown.find("does not exist"), std::string::npos) << shown;
    EXPECT_NE(shown.find("read-only, or you may not write there."), std::string::npos) << shown;
    bool named = false;
    for (const auto& f : before) {
      std::string name = f.first;
      if (!name.empty() && name.back() == '\\') name.pop_back();
      if (!name.empty() && shown.find(root_ + name) != std::string::npos) named = true;
    }
    if (!named) named = shown.find(root_) != std::string::npos;  // a file the writer would have made
    EXPECT_TRUE(named) << shown;
    EXPECT_EQ(DescribeImageChanges(before, TakeFolderImage(root_)), "");
  }
}

// The layer list's names in order, its groups' ends, and the selection's size.
std::string DescribeLayerList() {
  std::string out;
  for (i32 i = 0; i < LayerCount; ++i) out += std::string(LayerAt(i)->name) + ",";
  for (i32 g = 0; g < GroupCount; ++g)
    out += std::string(" [") + GroupAt(g)->name + ":" + GroupAt(g)->firstLayer + ".." + GroupAt(g)->lastLayer + "]";
  return out + " selected " + std::to_string(CountSelectedObjects());
}

// The Layer List's deletion of Roads, kept with OK, with each change of its
// files failing in turn: a refused deletion leaves Roads listed where it
// was, in its group, with its objects still selected, and the tables as a
// fresh load finds the files; a deletion that went through on one map
// leaves the layer for the map that refused.
TEST_F(AtomicWriters, ARefusedLayerDeletionKeepsTheLayerListedGroupedAndSelected) {
  Handle copy = 0, groups = 0;
  i32 count = 0, groupCount = 0;
  std::string listed;
  auto dispose = [&] {
    if (copy) DisposeHandle(copy);
    if (groups) DisposeHandle(groups);
    copy = groups = 0;
  };
  int failures = 0;
  RunWithEachFileChangeFailing(
      [&] {
        dispose();
        Restore();
        ASSERT_EQ(AddGroup("Lines"), 0);
        snprintf(EditGroupAt(0)->firstLayer, 32, "Roads");
        snprintf(EditGroupAt(0)->lastLayer, 32, "Places");
        SelectAlpha(3);
        listed = DescribeLayerList();
        copy = LayerList;
        groups = GroupList;
        count = LayerCount;
        groupCount = GroupCount;
        ASSERT_EQ(HandToHand(&copy), 0);
        ASSERT_EQ(HandToHand(&groups), 0);
        // What the dialog's Delete does to the live list before OK.
        i32 index = LayerNameToIndex("Roads");
        TakeLayerOutOfGroup(index, 0, index, LayerNameToIndex("Places"));
        ASSERT_EQ(DeleteLayer(LayerList, index, -1, 0), 0);
        RebuildLayerIDCache();
      },
      [&] {
        AlertScript script;
        i32 changed = 0;
        i32 status = CommitLayerList(copy, count, groups, groupCount, &changed);
        if (status) EXPECT_FALSE(script.boxes.empty()) << "the refusal is reported";
        return status;
      },
      [&](const FaultRun& run) {
        ++failures;
        CloseBufferedFiles();
        const FolderImage after = TakeFolderImage(root_);
        EXPECT_EQ(DescribeLayerFileFaults(after), "") << "change " << run.n;
        bool alphaKept = after.count("MAPA\\ROADS.LYR") != 0, betaKept = after.count("MAPB\\ROADS.LYR") != 0;
        EXPECT_EQ(after.count("MAPA\\ROADS.SUM") != 0, alphaKept) << "change " << run.n;
        EXPECT_EQ(after.count("MAPB\\ROADS.SUM") != 0, betaKept) << "change " << run.n;
        if (alphaKept && betaKept) EXPECT_EQ(DescribeLayerList(), listed) << "change " << run.n;
        EXPECT_EQ(LayerNameToIndex("Roads") >= 0, alphaKept || betaKept) << "change " << run.n;
        const std::string tables = DescribeTables();
        LoadFresh();
        EXPECT_EQ(tables, DescribeTables()) << "change " << run.n << ": the tables agree with a fresh load";
      });
  dispose();
  EXPECT_GE(failures, 3);
}

// Layer files the user made read-only: a deletion, an undo and a layer
// deletion are each refused with a box naming the file, none of them
// leaves a write behind that fails again at the next close of the files,
// and the user's selection stays as it was.
TEST_F(AtomicWriters, RefusedChangesOfReadOnlyLayerFilesLeaveNothingToWrite) {
  DeleteThree();
  CloseBufferedFiles();
  for (const char* ext : {".LYR", ".SUM", ".OBJ"})
    ASSERT_TRUE(SetFileAttributesA((root_ + "MAPA\\ROADS" + ext).c_str(), FILE_ATTRIBUTE_READONLY));
  const FolderImage before = TakeFolderImage(root_);
  const std::string tables = DescribeTables();
  const std::function<int()> changes[] = {
      [&] { return DeleteSelectedObjects2(); },
      [&] { return Undo(); },
      [&] { return DeleteLayerFromMap(MapA(), Roads(), 0); },
  };
  for (size_t i = 0; i < sizeof changes / sizeof changes[0]; ++i) {
    SCOPED_TRACE(i);
    // Two objects the first deletion left, for the deletion.
    if (i == 0)
      for (size_t k = 3; k < 5; ++k) ASSERT_EQ(AddSelectedObject(MapA(), Roads(), AlphaPositions(5)[k]), 1);
    {
      AlertScript script;
      EXPECT_NE(changes[i](), 0);
      ASSERT_FALSE(script.boxes.empty());
      EXPECT_NE(script.boxes[0].text.find("ROADS."), std::string::npos) << script.boxes[0].text;
    }
    AlertScript script;
    EXPECT_EQ(CloseBufferedFiles(), 0);
    for (const ShownAlert& b : script.boxes) ADD_FAILURE() << "the next close shows " << b.text;
    EXPECT_EQ(DescribeImageChanges(before, TakeFolderImage(root_)), "");
    EXPECT_EQ(DescribeTables(), tables);
    EXPECT_EQ(CountSelectedObjects(), 2);
    for (size_t k = 3; k < 5; ++k) EXPECT_TRUE(IsObjectSelected(MapA(), Roads(), AlphaPositions(5)[k])) << k;
  }
  for (const char* ext : {".LYR", ".SUM", ".OBJ"})
    SetFileAttributesA((root_ + "MAPA\\ROADS" + ext).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A Map List rename that a view file refuses: the box names the view file,
// and the map keeps the name its views give it, in its table, its folder
// and its NAME.MAP, with every view as it was.
TEST_F(AtomicWriters, AMapListRenameThatAViewRefusesKeepsTheOldNameEverywhere) {
  const std::string view = root_ + "VIEWS\\B.VEW";
  ASSERT_TRUE(SetFileAttributesA(view.c_str(), FILE_ATTRIBUTE_READONLY));
  const FolderImage before = TakeFolderImage(root_);
  const std::string tables = DescribeTables();
  snprintf(EditMapAt(MapNameToIndex("Alpha"))->name, sizeof MapAt(0)->name, "Alpha Two");
  {
    AlertScript script;
    EXPECT_NE(RenameMapEverywhere(MapNameToIndex("Alpha Two"), "Alpha", RenameMapInViews), 0);
    bool named = false;
    for (const ShownAlert& b : script.boxes) named = named || b.text.find("VIEWS\\B.VEW") != std::string::npos;
    EXPECT_TRUE(named) << (script.boxes.empty() ? "no box" : script.boxes[0].text);
  }
  EXPECT_EQ(DescribeTables(), tables);
  EXPECT_EQ(DescribeImageChanges(before, TakeFolderImage(root_)), "");
  SetFileAttributesA(view.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Compaction on layer files made read-only: it fails, names the layer file
// it could not compact, and leaves the files as they were (renaming the new
// files over read-only ones used to pass for done, leaving the .LYR and
// backups of the old files behind).
TEST_F(AtomicWriters, CompactionOfReadOnlyLayerFilesFailsNamingTheFile) {
  const std::vector<std::string> names = {"MAPA\\ROADS.LYR", "MAPA\\ROADS.SUM", "MAPA\\ROADS.OBJ"};
  for (const std::string& name : names)
    ASSERT_TRUE(SetFileAttributesA((root_ + name).c_str(), FILE_ATTRIBUTE_READONLY));
  const FolderImage before = TakeFolderImage(root_);
  {
    AlertScript script;
    EXPECT_NE(CompactAllLayerFiles(0), 0);
    bool named = false;
    for (const ShownAlert& b : script.boxes) named = named || b.text.find("MAPA\\ROADS.") != std::string::npos;
    EXPECT_TRUE(named) << (script.boxes.empty() ? "no box" : script.boxes[0].text);
  }
  CloseBufferedFiles();
  const std::string changes = DescribeImageChanges(before, TakeFolderImage(root_));
  EXPECT_EQ(changes.find("MAPA\\"), std::string::npos) << changes;
  for (const std::string& name : names) SetFileAttributesA((root_ + name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The volume of the test's folder as a probe reports it: no byte free, as a
// CD, a full disk or a mount the user may only read tells the program.
int NoFreeBytes(const char*, double* bytes) {
  *bytes = 0;
  return 0;
}

// Compaction where the volume has no free byte to give: on a volume that
// also refuses every change (one the user may only read) each layer file
// fails naming its .SUM and the reason, not passing for skipped for low
// space; on a writable but full one the files are skipped, as the user is
// told once, and the compaction is done.
TEST_F(AtomicWriters, CompactionOnAVolumeWithNoFreeSpaceTellsAReadOnlyVolumeFromAFullOne) {
  const VolumeProbe probe = {nullptr, nullptr, nullptr, NoFreeBytes};
  struct Case {
    const char* what;
    bool readOnly;
  } cases[] = {{"a read-only volume", true}, {"a full volume", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restore();
    const FolderImage before = TakeFolderImage(root_);
    std::string shown;
    i32 status;
    {
      AlertScript script;
      InstallVolumeProbe(&probe);
      if (c.readOnly) FailFileChangesFrom(1);
      status = CompactAllLayerFiles(0);
      FailNthFileChange(0);
      InstallVolumeProbe(nullptr);
      for (const ShownAlert& b : script.boxes) shown += b.text + "|";
    }
    const bool toldLowSpace = shown.find("low disk space") != std::string::npos;
    if (c.readOnly) {
      EXPECT_NE(status, 0) << shown;
      EXPECT_NE(shown.find(root_ + "MAPA\\ROADS.SUM"), std::string::npos) << shown;
      EXPECT_FALSE(toldLowSpace) << shown;
    } else {
      EXPECT_EQ(status, 0) << shown;
      EXPECT_TRUE(toldLowSpace) << shown;
    }
    CloseBufferedFiles();
    EXPECT_EQ(DescribeImageChanges(before, TakeFolderImage(root_)), "");
  }
}

// The point both creation tests make.
ObjectParams NewRoadIn(i32 mapID, i32 layerID) {
  ObjectParams p = {};
  p.mapID = mapID;
  p.layerID = layerID;
  p.type = kObjectPoint;
  p.prefix = "";
  p.name = "New Road";
  p.id = ObjectID{0x5D000000u, 1};
  p.rect = FixtureRect(2, 8);
  return p;
}

// A creation after the map's files changed on disk and the tables were read
// again (each run starts so), on a disk that fills up at change N: no
// summary record of zeros is left (a live ID 0 naming the .OBJ's first
// object, which no clean-up would find), every live record names a whole
// object, and what the writer could not take back is told naming its file.
TEST_F(AtomicWriters, ACreationOnADiskThatFillsUpLeavesNoRecordOfZeros) {
  std::string boxes;
  int runs = RunWithFileChangesFailingFrom(
      [&] { Restore(); },
      [&] {
        AlertScript script;
        int status = CreateObject(NewRoadIn(MapA(), Roads()));
        int closed = CloseBufferedFiles();
        boxes.clear();
        // The first alert of a step is a box; the next ones go to the message bar.
        for (const ShownAlert& b : script.boxes) boxes += b.text + "|";
        for (const std::string& t : script.barTexts) boxes += t + "|";
        return status ? status : closed;
      },
      [&](const FaultRun& run) {
        EXPECT_NE(run.status, 0) << "change " << run.n;
        FailNthFileChange(0);
        DiscardBufferedFiles();
        const FolderImage after = TakeFolderImage(root_);
        const std::string& sum = after.at("MAPA\\ROADS.SUM");
        for (size_t at = 0; at + 32 <= sum.size(); at += 32)
          EXPECT_NE(sum.substr(at, 32), std::string(32, '\0')) << "change " << run.n << ": record " << at / 32;
        const std::string faults = DescribeLayerFileFaults(after);
        // A replacement's temporary the frozen disk would not let go is the
        // program's own, removed by the next start (checked below), never
        // part of the map.
        if (!faults.empty())
          EXPECT_EQ(DescribeUntoldChanges(root_, base_, WithoutQuietLeftovers(after), boxes), "")
              << "change " << run.n << ":" << faults << " | " << boxes;
        AlertScript script;
        LoadFresh();
        CloseBufferedFiles();
        const FolderImage loaded = TakeFolderImage(root_);
        EXPECT_EQ(WithoutQuietLeftovers(loaded).size(), loaded.size()) << "change " << run.n << ": the start removes them";
      });
  EXPECT_GE(runs, 2);
}

}  // namespace

namespace {

// The creation above, stopped by a disk that refuses every change from N
// on: once the disk takes writes again, the next load finds the layer file
// half-done and mends it, so the files are consistent (the .LYR counts the
// .SUM's live records, no live record points past the .OBJ's end), the
// tables hold what the files say, and a second load finds nothing to mend.
// A load before the disk takes writes again changes nothing and names the
// file it could not mend.
TEST_F(AtomicWriters, AHalfDoneCreationIsMendedByTheNextLoadOnceTheDiskTakesWritesAgain) {
  int mended = 0;
  RunWithFileChangesFailingFrom(
      [&] { Restore(); },
      [&] {
        AlertScript script;
        int status = CreateObject(NewRoadIn(MapA(), Roads()));
        int closed = CloseBufferedFiles();
        return status ? status : closed;
      },
      [&](const FaultRun& run) {
        FailNthFileChange(0);
        DiscardBufferedFiles();
        const FolderImage left = TakeFolderImage(root_);
        const std::string faults = DescribeLayerFileFaults(left);
        if (!faults.empty()) {
          // A load while the disk still refuses every change mends nothing,
          // and says which file it could not mend.
          AlertScript script;
          FailFileChangesFrom(1);
          LoadFresh();
          FailNthFileChange(0);
          DiscardBufferedFiles();
          std::string told;
          for (const ShownAlert& b : script.boxes) told += b.text + "|";
          for (const std::string& t : script.barTexts) told += t + "|";
          EXPECT_NE(told.find(root_ + "MAPA\\ROADS."), std::string::npos) << "change " << run.n << ": " << told;
          EXPECT_EQ(DescribeImageChanges(left, TakeFolderImage(root_)), "") << "change " << run.n;
        }
        std::string shown;
        {
          AlertScript script;
          LoadFresh();
          CloseBufferedFiles();
          for (const ShownAlert& b : script.boxes) shown += b.text + "|";
        }
        const FolderImage after = TakeFolderImage(root_);
        EXPECT_EQ(DescribeLayerFileFaults(after), "") << "change " << run.n << ":" << faults;
        if (!faults.empty()) ++mended;
        // A record dropped at the load is told naming its .SUM.
        if (after.at("MAPA\\ROADS.SUM") != left.at("MAPA\\ROADS.SUM"))
          EXPECT_NE(shown.find(root_ + "MAPA\\ROADS.SUM"), std::string::npos) << "change " << run.n << ": " << shown;
        const std::string tables = DescribeTables();
        AlertScript script;
        LoadFresh();
        CloseBufferedFiles();
        EXPECT_TRUE(script.boxes.empty()) << "change " << run.n << ": the second load shows " << script.boxes[0].text;
        EXPECT_EQ(DescribeImageChanges(after, TakeFolderImage(root_)), "") << "change " << run.n;
        EXPECT_EQ(DescribeTables(), tables) << "change " << run.n << ": the tables agree with a fresh load";
      });
  EXPECT_GE(mended, 1) << "some run leaves a half-done layer file for the load";
}

}  // namespace

namespace {

// A rename stopped by a disk that refuses every change from N on leaves its
// record for the next start when it cannot take itself back. Once the disk
// takes writes again, a second rename in the same run would write over that
// record, the next start's only way to finish the first: it is refused,
// naming the record, and changes no file.
constexpr int kNoOneToRename = -9999;

TEST_F(AtomicWriters, ARenameAfterOneThatCouldNotBeTakenBackIsRefusedAndKeepsItsRecord) {
  struct Case {
    const char* writer;
    const char* record;
    std::function<int()> again;
  };
  const std::vector<Case> cases = {
      {"rename a map in the Map List", "MAPNAME.JNL",
       [] {
         snprintf(EditMapAt(MapNameToIndex("Alpha"))->name, sizeof MapAt(0)->name, "Alpha Three");
         return RenameMapEverywhere(MapNameToIndex("Alpha Three"), "Alpha", RenameMapInViews);
       }},
      {"rename a user and change the user's rights", "USERS\\USERNAME.JNL",
       [] {
         // Where the stopped rename left Jo unlisted there is no one to rename.
         UserRecord listed = {};
         Handle list = MakeUserList("test");
         for (i32 i = 0; list && i < UserListCount(list); ++i)
           if (strcmp(UserListAt(list, i)->header.name, "Jo") == 0) listed = *UserListAt(list, i);
         if (list) DisposeHandle(list);
         if (listed.folder == 0 || listed.folder == kNoDirRef) return kNoOneToRename;
         UserRecord edited = listed;
         snprintf(edited.header.name, sizeof edited.header.name, "Jon");
         return SaveUserSettings(listed, &edited);
       }},
  };
  const std::vector<Writer> writers = Writers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    const Writer* w = nullptr;
    for (const Writer& each : writers)
      if (strcmp(each.name, c.writer) == 0) w = &each;
    ASSERT_NE(w, nullptr);
    int left = 0;
    RunWithFileChangesFailingFrom(
        [&] {
          Restore();
          w->prepare();
          CloseBufferedFiles();
        },
        [&] {
          AlertScript script;
          return w->write();
        },
        [&](const FaultRun& run) {
          CloseBufferedFiles();
          const FolderImage image = TakeFolderImage(root_);
          if (!image.count(c.record)) return;
          AlertScript script;
          const int again = c.again();
          CloseBufferedFiles();
          if (again == kNoOneToRename) return;
          ++left;
          EXPECT_NE(again, 0) << "change " << run.n;
          bool named = false;
          for (const ShownAlert& b : script.boxes)
            named = named || (b.text.find("cannot be renamed now") != std::string::npos &&
                              b.text.find(root_ + c.record) != std::string::npos);
          EXPECT_TRUE(named) << "change " << run.n << ": " << (script.boxes.empty() ? "no box" : script.boxes[0].text);
          EXPECT_EQ(DescribeImageChanges(image, TakeFolderImage(root_)), "") << "change " << run.n;
        });
    EXPECT_GE(left, 1) << "some run leaves the record for the next start";
  }
}

}  // namespace
