// The object edits killed at any moment: each writer runs in a process of
// its own with the disk frozen from its change N on, and that process is
// ended without clean-up or shutdown; a new process then loads the maps as
// the start-up does. After every N: each .LYR counts its .SUM's live
// records and its bounds hold their rectangles (exactly, when the start
// rewrote it), each live record points at a whole object with its rectangle
// and ID, every object is where it was before the edit or where the edit
// put it (never lost, never in two places), nothing of the program's own
// is left behind, and whatever the start changed it named in its box.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exchange/import/import_driver.h"
#include "exchange/import/import_store.h"
#include "resources/resource.h"
#include "shell/objects/commit_object_settings.h"
#include "shell/objects/object_edit.h"
#include "shell/objects/object_settings_dialog.h"
#include "shell/tools/object_drag.h"
#include "shell/window_classes.h"
#include "store/tables/file_cache.h"
#include "store/edits/object_remove.h"
#include "store/edits/selection_edits.h"
#include "store/edits/undo.h"
#include "store/records/object_types.h"
#include "store/tables/bounds_change.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/settings_file.h"
#include "store/tables/store_test_seams.h"
#include "store/tables/undo_list.h"
#include "support/crash_restart.h"
#include "support/file_change_faults.h"
#include "support/layer_file_fixture.h"
#include "support/map_tree.h"
#include "support/roads_map.h"
#include "toolbox/files/write_faults.h"
#include "toolbox/text/program_time.h"

namespace {

// Two maps of roads, Alpha with 8 (one deleted), Beta with 3, as a start
// leaves them, the layers then unlocked by the user.
class CrashRestart : public RoadsMapTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    RegisterWindowClasses(GetModuleHandleA(nullptr));  // the object settings dialog's controls
    HoldProgramTime(3000000000u);
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
  }
  void TearDown() override {
    SetExtendMapWarned(0);
    HoldProgramTime(0);
    SetUndoNothing();
    DisposeUndoList();
    DisposeObjectLists();
    MapTreeTest::TearDown();
  }

  void BuildTree() {
    WriteLayerList({{"Roads", 0}, {"Places", 0}});
    WriteRoads("MAPA\\", "Alpha", 8, 8);
    WriteRoads("MAPB\\", "Beta", 3, 8);
    MakeFolder("MYMAP");
    WriteFile("MYMAP\\NAME.MAP", NameDotMapBytes("My Map"));
    LoadFresh();
    for (i32 m = 0; m < MapCount; ++m)
      for (i32 f = 0; f < MapAt(m)->layerFileCount; ++f)
        ASSERT_EQ(RecountLayerFile(MapAt(m)->mapID, LayerFileAt(m, f)->layerID), 0);
    CloseBufferedFiles();
  }
  // The maps as a start of the program reads them.
  void LoadFresh() {
    ResetTables();
    RemoveAllSelectedObjects();
    SetUndoNothing();
    EditCurrentUser().mapFolder = FolderRef("MYMAP\\");
    LoadTree();
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = kLockOwnUnlocked;
    EditSettings().EditPermission = 1;
  }
  // The child works in the parent's folder.
  void UseFolder(const std::string& root) {
    RemoveTree(root_);
    root_ = root;
    ASSERT_EQ(GetIDFromDirectory(&programFolder_, root_.c_str(), 1), 1);
    programVolume_ = GetPathVolume(root_.c_str());
    SetProgramFolder(programVolume_, programFolder_);
    SetSingleUser();
  }

  i32 MapA() { return MapAt(MapNameToIndex("Alpha"))->mapID; }
  i32 MapB() { return MapAt(MapNameToIndex("Beta"))->mapID; }
  i32 Roads() { return LayerAt(LayerNameToIndex("Roads"))->layerID; }
  std::vector<i32> AlphaPositions(int n) {
    std::vector<i32> out;
    const std::string sum = ReadString("MAPA\\ROADS.SUM");
    for (size_t at = 0; at + 32 <= sum.size() && (int)out.size() < n; at += 32) {
      i32 position = (i32)ImageBE32(sum, at);
      if (position >= 0) out.push_back(position);
    }
    return out;
  }
  std::string ReadString(const std::string& rel) {
    std::vector<uint8_t> b = ReadFile(rel);
    return std::string(b.begin(), b.end());
  }
  ObjectRef FirstAlpha() { return ObjectRef{MapA(), Roads(), AlphaPositions(1)[0]}; }
  void SelectAlpha(int n) {
    for (i32 p : AlphaPositions(n)) AddSelectedObject(MapA(), Roads(), p);
  }
  void SelectAlphaTail() {
    SetExtendMapWarned(1);
    std::vector<i32> live = AlphaPositions(8);
    for (size_t i = live.size() - 2; i < live.size(); ++i) AddSelectedObject(MapA(), Roads(), live[i]);
  }

  struct Writer {
    const char* name;
    std::function<void()> prepare;
    std::function<int()> write;
  };
  void KillAtEachChange(size_t wi, bool readOnly);
  std::vector<Writer> Writers() {
    return {
        // As the object settings dialog's OK leaves it: the name typed
        // longer than the record holds.
        {"rename an object to a longer name", [] {},
         [this] {
           ObjectRef ref = FirstAlpha();
           ObjectEdit e;
           if (ReadObjectEdit(&e, ref, 0) != 0) return -1;
           KeepObjectEditOpening(&e);
           snprintf(e.fullName, sizeof e.fullName, "%s", "Road with a much longer name than its record holds");
           i16 result = CommitObjectSettings(&e, &ref, false, nullptr);
           return result == 1 ? 0 : 1000 + result;
         }},
        {"move the selection to another map", [this] { SelectAlphaTail(); },
         [this] { return ModifySelectedObjects(kEditMoveToMap, (i16)MapB()); }},
        {"undo a move to another map",
         [this] {
           SelectAlphaTail();
           ModifySelectedObjects(kEditMoveToMap, (i16)MapB());
         },
         [] { return Undo(); }},
        // Places has no file in Alpha: the move makes it, and a stop leaves
        // the roads in Roads and no file of Places, or the roads in it.
        {"move the selection to a layer the map has no file of", [this] { SelectAlphaTail(); },
         [] { return ModifySelectedObjects(kEditMoveToLayer, (i16)LayerAt(LayerNameToIndex("Places"))->layerID); }},
        // The object settings dialog's OK with the layer changed to Places.
        {"put an object on a layer the map has no file of in its settings", [] {},
         [this] {
           ObjectRef ref = FirstAlpha();
           ObjectEdit e;
           if (ReadObjectEdit(&e, ref, 0) != 0) return -1;
           KeepObjectEditOpening(&e);
           e.ref.layerID = LayerAt(LayerNameToIndex("Places"))->layerID;
           i16 result = CommitObjectSettings(&e, &ref, false, nullptr);
           return result == 1 ? 0 : 1000 + result;
         }},
        {"delete three objects", [this] { SelectAlpha(3); }, [] { return DeleteSelectedObjects2(); }},
        {"undo a deletion",
         [this] {
           SelectAlpha(3);
           DeleteSelectedObjects2();
         },
         [] { return Undo(); }},
        {"drag the selection", [this] { SelectAlpha(3); }, [] { return MoveSelectionBy(700, -300); }},
        {"undo a drag",
         [this] {
           SelectAlpha(3);
           MoveSelectionBy(700, -300);
         },
         [] { return Undo(); }},
        {"reshape an object", [] {}, [this] { return ReshapeObjectTo(FirstAlpha(), FixtureRect(30, 40)); }},
        {"undo a reshape",
         [this] {
           ReshapeObjectTo(FirstAlpha(), FixtureRect(30, 40));
           UndoRecord& rec = EditSettings().Undo;
           rec = UndoRecord{};
           rec.ref = rec.previousRef = FirstAlpha();
           rec.type = kObjectPoint;
           rec.rect = FixtureRect(0, 8);
           EditSettings().UndoKind = kUndoReshape;
         },
         [] { return Undo(); }},
    };
  }
};

// The child: "write|writer|n|root|out" runs the writer's preparation, then
// the writer with the disk frozen from its change n on (0: no fault, -1:
// the preparation only), and the idle close of the files, and ends as a
// crash does, after noting how many changes the writer made and whether
// the fault was reached; "load|root|out" loads the maps as a start does
// and notes what its boxes said.
TEST_F(CrashRestart, DISABLED_Child) {
  std::string value = CrashChildValue();
  if (value.empty()) GTEST_SKIP() << "run by CrashRestart.EachObjectEditKilledAtEachChange";
  std::vector<std::string> f;
  for (size_t at = 0;;) {
    size_t bar = value.find('|', at);
    f.push_back(value.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  if (f[0] == "import" && f.size() == 3) {
    UseFolder(f[1]);
    LoadFresh();
    AlertScript script;
    SetInteractiveImport(0);
    SaveAllState();
    WriteTextFile(f[2], "started");
    i32 status = ImportFile(programVolume_, programFolder_, "IN.QIE", nullptr);
    CloseBufferedFiles();
    std::string shown;
    for (const ShownAlert& b : script.boxes) shown += b.text + "|";
    WriteTextFile(f[2], "done " + std::to_string(status) + (status ? " " + shown : ""));
    EndLikeACrash(0);
  }
  if (f[0] == "load" && (f.size() == 3 || (f.size() == 4 && f[3] == "ro"))) {
    UseFolder(f[1]);
    if (f.size() == 4) RefuseNewFilesIn(f[1].c_str());
    std::string shown;
    {
      AlertScript script;
      LoadFresh();
      CloseBufferedFiles();
      for (const ShownAlert& b : script.boxes) shown += b.text + "|";
      for (const std::string& t : script.barTexts) shown += t + "|";
    }
    WriteTextFile(f[2], shown);
    EndLikeACrash(0);
  }
  ASSERT_TRUE(f.size() == 5u || (f.size() == 6u && f[5] == "ro"));
  UseFolder(f[3]);
  // A program folder the user may only read, as a protected one is.
  if (f.size() == 6u) RefuseNewFilesIn(f[3].c_str());
  LoadFresh();
  const Writer w = Writers()[(size_t)atoi(f[1].c_str())];
  int n = atoi(f[2].c_str());
  int status = 0, changes = 0, hit = 0;
  std::string shown;
  {
    AlertScript script;
    w.prepare();
    CloseBufferedFiles();
    if (n >= 0) {
      FailFileChangesFrom(n ? n : 1000000);
      status = w.write();
      CloseBufferedFiles();
      changes = CountFileChanges();
      hit = FileChangeFaultHit();
    }
    for (const ShownAlert& b : script.boxes) shown += b.text + "|";
    for (const std::string& t : script.barTexts) shown += t + "|";
  }
  WriteTextFile(f[4], std::to_string(status) + " " + std::to_string(changes) + " " + std::to_string(hit) + " " + shown);
  EndLikeACrash(0);
}

// As DescribeUntoldChanges, where a layer file's file counts as told when
// a box names the layer file by its path (any of its files names it), and
// the program's journal of layer files being made (in the program folder or
// beside the layer files) may go unsaid: what the start did from it is told
// by the layer files it removed.
std::string DescribeUntoldLayerFileChanges(const std::string& root, const FolderImage& crashed,
                                           const FolderImage& loaded, const std::string& shown) {
  const std::string untold = DescribeUntoldChanges(root, crashed, loaded, shown);
  std::string out;
  for (size_t at = 0; at < untold.size();) {
    size_t end = untold.find(' ', at + 1);
    if (end == std::string::npos) end = untold.size();
    const std::string name = untold.substr(at + 1, end - at - 1);
    at = end;
    const std::string base = name.substr(name.rfind('\\') == std::string::npos ? 0 : name.rfind('\\') + 1);
    if (name.empty() || _stricmp(base.c_str(), "NEWLAYER.JNL") == 0) continue;
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    bool ofLayerFile = false;
    for (const char* e : {".LYR", ".SUM", ".OBJ", ".SM2", ".FNT"}) ofLayerFile |= _stricmp(extension.c_str(), e) == 0;
    if (ofLayerFile && shown.find(root + name.substr(0, dot)) != std::string::npos) continue;
    out += " " + name;
  }
  return out;
}

// Each layer file of after that before did not have and that holds no live
// object: an edit's new layer file a stop left behind empty.
std::string DescribeNewEmptyLayerFiles(const FolderImage& before, const FolderImage& after) {
  std::string out;
  for (const auto& f : after) {
    const std::string& name = f.first;
    if (name.size() < 4 || _stricmp(name.c_str() + name.size() - 4, ".LYR") != 0 || before.count(name)) continue;
    auto sum = after.find(name.substr(0, name.size() - 4) + ".SUM");
    bool live = false;
    for (size_t at = 0; sum != after.end() && at + 32 <= sum->second.size() && !live; at += 32)
      live = (int32_t)ImageBE32(sum->second, at) >= 0;
    if (!live) out += " " + name;
  }
  return out;
}

// The files directly in the program folder that differ between two images.
std::string ProgramFolderChanges(const FolderImage& before, const FolderImage& after) {
  std::string out;
  for (const auto& f : after)
    if (f.first.find('\\') == std::string::npos && (!before.count(f.first) || before.at(f.first) != f.second))
      out += " " + f.first;
  for (const auto& f : before)
    if (f.first.find('\\') == std::string::npos && !after.count(f.first)) out += " lost " + f.first;
  return out;
}

// Writer wi run with the disk frozen from each of its changes on, killed,
// and the maps loaded by a new process each time; with readOnly the program
// folder refuses every file made or deleted in it, in both processes.
void CrashRestart::KillAtEachChange(size_t wi, bool readOnly) {
  const std::vector<Writer> writers = Writers();
  SCOPED_TRACE(writers[wi].name);
  const FolderImage base = TakeFolderImage(root_);
  const std::string out = root_.substr(0, root_.size() - 1) + ".out";
  const std::string test = "CrashRestart.DISABLED_Child";
  const std::string ro = readOnly ? "|ro" : "";
  auto run = [&](int n) {
    RestoreFolderImage(root_, base);
    DeleteFileA(out.c_str());
    std::string value = "write|" + std::to_string(wi) + "|" + std::to_string(n) + "|" + root_ + "|" + out + ro;
    EXPECT_EQ(RunTestChild(test, value), 0) << "change " << n;
    return ReadTextFile(out);
  };
  run(-1);
  const FolderImage before = TakeFolderImage(root_);
  int status = -1, changes = 0, hit = 0;
  ASSERT_EQ(sscanf(run(0).c_str(), "%d %d %d", &status, &changes, &hit), 3);
  ASSERT_EQ(status, 0) << "the writer works without a fault: " << run(0);
  const FolderImage done = TakeFolderImage(root_);
  ASSERT_NE(DescribeImageChanges(before, done), "");
  ASSERT_EQ(DescribeLayerFileFaults(done), "");
  ASSERT_EQ(DescribeRecordMismatches(done), "");
  ASSERT_EQ(DescribeLayerFileBounds(done, done), "");
  if (readOnly) ASSERT_EQ(ProgramFolderChanges(before, done), "");
  const auto placesBefore = LiveObjectPlaces(before), placesDone = LiveObjectPlaces(done);
  ASSERT_GT(changes, 1);
  // Every change of the whole run is a crash point: a run the frozen disk
  // stops early counts fewer.
  const int total = changes;
  int points = 0, mended = 0;
  const char* from = getenv("VELDRAN_CRASH_FROM");
  for (int n = from ? atoi(from) : 1; n <= total; ++n) {
    ++points;
    std::string noted = run(n);
    ASSERT_EQ(sscanf(noted.c_str(), "%d %d %d", &status, &changes, &hit), 3) << "change " << n;
    EXPECT_EQ(hit, 1) << "change " << n << " is reached";
    // A roll-back the frozen disk stopped names what it could not cut back.
    for (size_t at = noted.find("CutBackTo()"); at != std::string::npos; at = noted.find("CutBackTo()", at + 1)) {
      size_t end = noted.find('|', at);
      EXPECT_NE(noted.substr(at, end - at).find(root_ + "MAP"), std::string::npos) << "change " << n << ": " << noted;
    }
    const FolderImage crashed = TakeFolderImage(root_);
    if (readOnly) EXPECT_EQ(ProgramFolderChanges(before, crashed), "") << "change " << n;
    DeleteFileA(out.c_str());
    EXPECT_EQ(RunTestChild(test, "load|" + root_ + "|" + out + ro), 0) << "change " << n;
    const std::string shown = ReadTextFile(out);
    const FolderImage loaded = TakeFolderImage(root_);
    if (DescribeImageChanges(crashed, loaded) != "") ++mended;
    EXPECT_EQ(DescribeLayerFileFaults(loaded), "") << "change " << n;
    EXPECT_EQ(DescribeRecordMismatches(loaded), "") << "change " << n;
    EXPECT_EQ(DescribeLayerFileBounds(loaded, crashed), "") << "change " << n << ": " << shown;
    const auto places = LiveObjectPlaces(loaded);
    std::string logs;
    for (const auto& file : crashed)
      if (file.first.size() > 4 && file.first.compare(file.first.size() - 4, 4, ".VLG") == 0)
        logs += "\n" + file.first + ":\n" + file.second.substr(0, 2000);
    EXPECT_TRUE(places == placesBefore || places == placesDone)
        << "change " << n << ": " << noted << logs << "\nnow:" << DescribePlaces(places)
        << "\nbefore:" << DescribePlaces(placesBefore) << "\nafter:" << DescribePlaces(placesDone);
    EXPECT_EQ(DescribeLeftovers(loaded, before, done), "") << "change " << n;
    EXPECT_EQ(DescribeNewEmptyLayerFiles(before, loaded), "") << "change " << n << ": " << shown;
    EXPECT_EQ(DescribeUntoldLayerFileChanges(root_, WithoutQuietLeftovers(crashed), loaded, shown), "")
        << "change " << n << ": " << shown;
  }
  RestoreFolderImage(root_, base);
  DeleteFileA(out.c_str());
  std::printf("%s: %d crash points, %d mended by the start\n", writers[wi].name, points, mended);
}

TEST_F(CrashRestart, EachObjectEditKilledAtEachChangeStartsWithEveryObjectWholeOnce) {
  BuildTree();
  const size_t count = Writers().size();
  const char* only = getenv("VELDRAN_CRASH_WRITER");
  for (size_t wi = only ? (size_t)atoi(only) : 0; wi < (only ? (size_t)atoi(only) + 1 : count); ++wi)
    KillAtEachChange(wi, false);
}

// A program installed in a folder the user may only read: an edit of a
// map still works (its log goes beside the layer files it changes, never
// into the program folder), and one killed at any change is taken back or
// kept whole by the next start, which finds that log there.
TEST_F(CrashRestart, WithTheProgramFolderReadOnlyAnEditWorksAndAKilledOneIsTakenBack) {
  BuildTree();
  const std::vector<Writer> writers = Writers();
  for (size_t wi = 0; wi < writers.size(); ++wi) {
    const std::string name = writers[wi].name;
    if (name == "move the selection to another map" || name == "delete three objects" ||
        name == "move the selection to a layer the map has no file of")
      KillAtEachChange(wi, true);
  }
}

// The steps of a batch's commit as they landed.
std::vector<std::pair<std::string, std::string>> gCommitSteps;
void NoteCommitStep(const char* step, const char* path) { gCommitSteps.push_back({step, path}); }

// A power cut keeps what reached the disk itself: each .SUM and .OBJ an edit
// changed is flushed before the batch's log goes (else the log is gone while
// the data is not on the disk), and once per batch, not once per window.
TEST_F(CrashRestart, EachObjectEditFlushesEveryFileItChangedOnceBeforeItsLogGoes) {
  BuildTree();
  const FolderImage base = TakeFolderImage(root_);
  const std::vector<Writer> writers = Writers();
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    RestoreFolderImage(root_, base);
    LoadFresh();
    AlertScript script;
    w.prepare();
    CloseBufferedFiles();
    const FolderImage before = TakeFolderImage(root_);
    gCommitSteps.clear();
    EditStoreTestSeams().noteBatchCommitStep = &NoteCommitStep;
    const int status = w.write();
    CloseBufferedFiles();
    EditStoreTestSeams().noteBatchCommitStep = nullptr;
    // The selection goes while its layers are still listed.
    RemoveAllSelectedObjects();
    SetUndoNothing();
    ASSERT_EQ(status, 0);
    const FolderImage after = TakeFolderImage(root_);
    std::vector<std::string> changed;
    for (const auto& f : after) {
      const std::string& name = f.first;
      const bool data = name.size() > 4 && (_stricmp(name.c_str() + name.size() - 4, ".SUM") == 0 ||
                                            _stricmp(name.c_str() + name.size() - 4, ".OBJ") == 0);
      auto was = before.find(name);
      if (data && (was == before.end() || was->second != f.second)) changed.push_back(root_ + name);
    }
    ASSERT_FALSE(changed.empty());
    // Each batch's flushes, up to the removal of its log.
    std::vector<std::multiset<std::string>> batches(1);
    for (const auto& step : gCommitSteps) {
      if (step.first == "remove log")
        batches.emplace_back();
      else
        batches.back().insert(step.second);
    }
    EXPECT_TRUE(batches.back().empty()) << "a flush after the last log went: " << *batches.back().begin();
    for (const std::string& file : changed) {
      bool flushed = false;
      for (size_t b = 0; b + 1 < batches.size(); ++b) {
        EXPECT_LE(batches[b].count(file), 1u) << file << " flushed more than once in one batch";
        flushed = flushed || batches[b].count(file) > 0;
      }
      EXPECT_TRUE(flushed) << file << " changed, not flushed before a batch's log went";
    }
  }
}

// QIE lines of points in Alpha's Roads, each with its own ID.
std::string ImportLines(int n) {
  std::string text;
  char line[400];
  for (int k = 0; k < n; ++k) {
    snprintf(line, sizeof line,
             "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Dock %d\" 0 \"Roads\" \"Alpha\" POINT "
             "\"%016X\" 0 \"X00\" 0 ONLY 0 RED 1 LANDMARK %.6f %.6f\r\n",
             k, 0xA0000 + k, -122.0 - (k % 100) * 0.001, 37.0 + (k / 100) * 0.001);
    text += line;
  }
  return text;
}

int LiveRecords(const FolderImage& image, const std::string& sum) {
  int live = 0;
  auto it = image.find(sum);
  if (it == image.end()) return 0;
  for (size_t at = 0; at + 32 <= it->second.size(); at += 32) live += (int32_t)ImageBE32(it->second, at) >= 0;
  return live;
}

// A batch import killed from outside at several moments of its run: the
// next start finds every layer file whole, and either none of the import
// or all of it, and its box names what it took back.
TEST_F(CrashRestart, AnImportKilledAtAnyMomentIsTakenBackWholeAndSaidSo) {
  BuildTree();
  // Enough lines that the import, not the process's start and end, takes
  // most of the child's time, so that kills at tenths of it land in it.
  const int kLines = 40000;
  const std::string text = ImportLines(kLines);
  WriteFile("IN.QIE", std::vector<uint8_t>(text.begin(), text.end()));
  const FolderImage base = TakeFolderImage(root_);
  const std::string out = root_.substr(0, root_.size() - 1) + ".out";
  const std::string test = "CrashRestart.DISABLED_Child";
  // The whole import, timed from its start.
  DeleteFileA(out.c_str());
  PROCESS_INFORMATION child = StartTestChild(test, "import|" + root_ + "|" + out);
  ASSERT_NE(child.hProcess, nullptr);
  DWORD started = 0;
  for (int i = 0; i < 6000 && !started; ++i) {
    if (ReadTextFile(out) == "started") started = GetTickCount();
    Sleep(10);
  }
  ASSERT_EQ(WaitForSingleObject(child.hProcess, 300000), WAIT_OBJECT_0);
  const DWORD whole = GetTickCount() - started;
  KillTestChild(&child);
  ASSERT_EQ(ReadTextFile(out), "done 0");
  const FolderImage done = TakeFolderImage(root_);
  const int liveBefore = LiveRecords(base, "MAPA\\ROADS.SUM");
  ASSERT_EQ(LiveRecords(done, "MAPA\\ROADS.SUM"), liveBefore + kLines);
  int partial = 0;
  for (int tenth : {1, 3, 5, 7, 9}) {
    SCOPED_TRACE("killed at " + std::to_string(tenth) + "0% of its time");
    RestoreFolderImage(root_, base);
    DeleteFileA(out.c_str());
    child = StartTestChild(test, "import|" + root_ + "|" + out);
    ASSERT_NE(child.hProcess, nullptr);
    for (int i = 0; i < 6000 && ReadTextFile(out) != "started"; ++i) Sleep(5);
    Sleep(whole * tenth / 10);
    KillTestChild(&child);
    const FolderImage crashed = TakeFolderImage(root_);
    int live = LiveRecords(crashed, "MAPA\\ROADS.SUM");
    if (live != liveBefore && live != liveBefore + kLines) ++partial;
    DeleteFileA(out.c_str());
    EXPECT_EQ(RunTestChild(test, "load|" + root_ + "|" + out), 0);
    const std::string shown = ReadTextFile(out);
    const FolderImage loaded = TakeFolderImage(root_);
    EXPECT_EQ(DescribeLayerFileFaults(loaded), "");
    EXPECT_EQ(DescribeRecordMismatches(loaded), "");
    EXPECT_EQ(DescribeLayerFileBounds(loaded, crashed), "") << shown;
    live = LiveRecords(loaded, "MAPA\\ROADS.SUM");
    EXPECT_TRUE(live == liveBefore || live == liveBefore + kLines) << live << " live records";
    EXPECT_EQ(DescribeUntoldChanges(root_, WithoutQuietLeftovers(crashed), loaded, shown), "") << shown;
    EXPECT_EQ(DescribeLeftovers(loaded, base, done), "");
  }
  EXPECT_GE(partial, 1) << "some kill stops the import part way";
  DeleteFileA(out.c_str());
}

}  // namespace
