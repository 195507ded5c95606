// Killed at a change: the pieces of the loops that stop a writer with the
// disk frozen from its change N on, copy each frozen tree aside, and load
// every tree in one new process as the start does (this test program run
// again on one DISABLED_ test of its own, the list of trees named by
// kStartTreesVariable); the start writes what it saw beside each tree and
// the checks below compare the images.
#pragma once
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/view_record.h"
#include "support/alert_script.h"
#include "support/file_change_faults.h"
#include "support/temp_folder.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/memory.h"

constexpr char kStartTreesVariable[] = "VELDRAN_START_TREES";

// What a start in another process saw: its boxes, the layer list, each
// map's layer files ("Map|BASE|Layer") and each group's first and last
// layer ("Group|First|Last").
struct StartReport {
  bool ran = false;
  std::vector<std::string> boxes;
  std::set<std::string> layers;
  std::set<std::string> files;
  std::set<std::string> groups;
  std::vector<std::string> settingsViewMaps;  // the maps the settings' entry and reference views name
  std::set<std::string> partners;             // as the loop's own description gives them
};

inline std::string ReadWholeText(const std::string& path) {
  std::string out;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return out;
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
  CloseHandle(h);
  return out;
}

inline void WriteWholeText(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put = 0;
  if (h == INVALID_HANDLE_VALUE) return;
  WriteFile(h, text.data(), (DWORD)text.size(), &put, nullptr);
  CloseHandle(h);
}

inline std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

inline StartReport ParseStartReport(const std::string& text) {
  StartReport r;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line == "DONE") r.ran = true;
    if (line.rfind("BOX ", 0) == 0) r.boxes.push_back(line.substr(4));
    if (line.rfind("LAYER ", 0) == 0) r.layers.insert(line.substr(6));
    if (line.rfind("FILE ", 0) == 0) r.files.insert(line.substr(5));
    if (line.rfind("GROUP ", 0) == 0) r.groups.insert(line.substr(6));
    if (line.rfind("SETVIEW ", 0) == 0) r.settingsViewMaps.push_back(line.substr(8));
    if (line.rfind("PARTNER ", 0) == 0) r.partners.insert(line.substr(8));
  }
  return r;
}

// Runs this program again on the one test (a DISABLED_ one) with the list
// of trees; true when it ended within the time given.
inline bool StartTreesInNewProcess(const std::string& test, const std::string& listPath) {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string line =
      std::string("\"") + exe + "\" --gtest_also_run_disabled_tests --gtest_filter=" + test + " --gtest_brief=1";
  SetEnvironmentVariableA(kStartTreesVariable, listPath.c_str());
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  BOOL made = CreateProcessA(exe, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
  SetEnvironmentVariableA(kStartTreesVariable, nullptr);
  if (!made) return false;
  DWORD waited = WaitForSingleObject(info.hProcess, 300000);
  if (waited != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return waited == WAIT_OBJECT_0;
}

// The live object IDs of every .SUM of the image, each with how often it
// is found, by map folder.
inline std::map<std::string, int> LiveObjectIDs(const FolderImage& image) {
  std::map<std::string, int> ids;
  for (const auto& f : image) {
    const std::string& name = f.first;
    if (name.size() < 4 || _stricmp(name.c_str() + name.size() - 4, ".SUM") != 0) continue;
    const std::string& sum = f.second;
    for (size_t at = 0; at + 32 <= sum.size(); at += 32) {
      if ((int32_t)ImageBE32(sum, at) < 0) continue;
      char id[40];
      snprintf(id, sizeof id, "%08X%08X", ImageBE32(sum, at + 20), ImageBE32(sum, at + 24));
      ++ids[name.substr(0, name.find('\\') + 1) + id];
    }
  }
  return ids;
}

// A temporary of the whole-file writer ("vw", hex digits, ".tmp").
inline bool IsWholeFileTemporary(const std::string& name) {
  size_t slash = name.rfind('\\');
  std::string bare = slash == std::string::npos ? name : name.substr(slash + 1);
  return bare.size() > 6 && _strnicmp(bare.c_str(), "vw", 2) == 0 &&
         _stricmp(bare.c_str() + bare.size() - 4, ".tmp") == 0;
}

// Every file of after as it was before or as the whole change left it; the
// files of one base name in one folder all from the same side.
inline std::string DescribeFilesNeitherOldNorNew(const FolderImage& before, const FolderImage& done,
                                                 const FolderImage& after) {
  std::set<std::string> names;
  for (const auto* image : {&before, &done, &after})
    for (const auto& f : *image)
      if (!IsWholeFileTemporary(f.first)) names.insert(f.first);
  std::map<std::string, int> side;
  std::string out;
  for (const std::string& name : names) {
    size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    auto b = before.find(name), d = done.find(name), a = after.find(name);
    bool asOld = (a == after.end()) == (b == before.end()) && (a == after.end() || a->second == b->second);
    bool asNew = (a == after.end()) == (d == done.end()) && (a == after.end() || a->second == d->second);
    int now = (asOld ? 1 : 0) | (asNew ? 2 : 0);
    if (!now) out += " " + name + (a == after.end() ? " is gone" : " is neither");
    auto it = side.find(base);
    int both = (it == side.end() ? 3 : it->second) & now;
    side[base] = both;
    if (!both && now) out += " " + base + " mixes old and new";
  }
  return out;
}

// A view file keeps the volume and folder numbers of the run that wrote it
// (no reader uses them): they differ from one process to the next.
inline FolderImage WithoutViewFolderNumbers(FolderImage image) {
  for (auto& f : image)
    if (f.first.size() > 4 && _stricmp(f.first.c_str() + f.first.size() - 4, ".VEW") == 0 && f.second.size() >= 134)
      f.second.replace(128, 6, 6, '\0');
  return image;
}

// The writer run once whole, then once for each change n with the disk
// frozen from n on (the process ends there: nothing it still held reaches
// the disk), until a run makes fewer changes than n. Each frozen tree is
// copied aside and all are loaded by one new process, or, in place, a new
// process starts after each change: a writer whose log names its files by
// their full paths must be started again where it ran.
struct CrashPoint {
  int n = 0;
  std::string root;    // the tree the start loaded
  FolderImage start;   // as this run's preparation left it
  FolderImage frozen;  // as the crash left it
  FolderImage after;   // as the start left it
  std::string report;  // what the start saw
};
struct CrashRuns {
  FolderImage beforeAll, doneAll;  // the run without a fault, before and after
  std::vector<CrashPoint> points;
  std::string aside;  // the folder of the trees copied aside
};
struct CrashWriter {
  std::function<void()> restore;  // the tree as the fixture made it
  std::function<void()> prepare;
  std::function<int()> write;
  std::string startTest;  // the DISABLED_ test that loads the trees
  bool inPlace = false;
};

inline FolderImage CrashImage(const std::string& root) { return WithoutViewFolderNumbers(TakeFolderImage(root)); }

// Fills runs; a failure is a gtest failure of the caller's (check
// HasFatalFailure after).
inline void RunToEveryCrashPoint(const std::string& root, const CrashWriter& w, int atLeast, CrashRuns* runs) {
  w.restore();
  w.prepare();
  CloseBufferedFiles();
  runs->beforeAll = CrashImage(root);
  {
    AlertScript script;
    ASSERT_EQ(w.write(), 0);
    for (const ShownAlert& b : script.boxes) ADD_FAILURE() << "a run without a fault shows " << b.text;
  }
  CloseBufferedFiles();
  runs->doneAll = CrashImage(root);
  ASSERT_NE(DescribeImageChanges(runs->beforeAll, runs->doneAll), "") << "the writer changes the files";

  runs->aside = root.substr(0, root.size() - 1) + "_points\\";
  CreateDirectoryA(runs->aside.c_str(), nullptr);
  const std::string listPath = runs->aside + "trees.txt";
  for (int n = 1; n < 400; ++n) {
    w.restore();
    w.prepare();
    CloseBufferedFiles();
    CrashPoint p;
    p.start = CrashImage(root);
    FailFileChangesFrom(n);
    {
      AlertScript script;
      w.write();
      DiscardBufferedFiles();
    }
    const bool hit = FileChangeFaultHit() != 0;
    FailNthFileChange(0);
    if (!hit) break;
    p.n = n;
    p.root = w.inPlace ? root : runs->aside + "P" + std::to_string(n) + "\\";
    p.frozen = CrashImage(root);
    if (w.inPlace) {
      WriteWholeText(listPath, root + "\n");
      ASSERT_TRUE(StartTreesInNewProcess(w.startTest, listPath)) << "the start ended";
      p.after = CrashImage(root);
      p.report = ReadWholeText(root.substr(0, root.size() - 1) + ".report");
    } else {
      CopyTree(root, p.root);
    }
    runs->points.push_back(p);
  }
  EXPECT_GE((int)runs->points.size(), atLeast);
  if (w.inPlace) return;
  std::string list;
  for (const CrashPoint& p : runs->points) list += p.root + "\n";
  WriteWholeText(listPath, list);
  ASSERT_TRUE(StartTreesInNewProcess(w.startTest, listPath)) << "the start ended";
  for (CrashPoint& p : runs->points) {
    p.after = CrashImage(p.root);
    p.report = ReadWholeText(p.root.substr(0, p.root.size() - 1) + ".report");
  }
}

// The new process of a loop: each tree the list names is started as the
// program folder of a single user, with start's steps for the tree run
// inside the one box the start gathers its mends into; what the start
// showed and loaded is written beside the tree for ParseStartReport, with
// the lines a loop adds of what else its start read ("PARTNER ...").
inline void LoadListedTreesAsTheStartDoes(const std::function<void(const std::string& root, DirRef folder)>& start,
                                          const std::function<std::string()>& describe = nullptr) {
  const char* list = getenv(kStartTreesVariable);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(InitWindowsHandles(), 0);
  ASSERT_EQ(InitDirectoryTable(), 0);
  const std::string roots = ReadWholeText(list);
  size_t at = 0;
  while (at < roots.size()) {
    size_t end = roots.find('\n', at);
    if (end == std::string::npos) end = roots.size();
    const std::string root = roots.substr(at, end - at);
    at = end + 1;
    if (root.empty()) continue;
    DirRef folder = kNoDirRef;
    ASSERT_EQ(GetIDFromDirectory(&folder, root.c_str(), 1), 1) << root;
    SetProgramFolder(GetPathVolume(root.c_str()), folder);
    SetSingleUser();
    CloseBufferedFiles();
    InitBufferedFileCache();
    DisposeMapTables();
    DisposeLayerTables();
    std::string report;
    {
      AlertScript script;
      BeginLoadMends();
      start(root, folder);
      CloseBufferedFiles();
      for (const ShownAlert& b : script.boxes) report += "BOX " + OneLine(b.text) + "\n";
    }
    for (i32 i = 0; i < LayerCount; ++i) report += std::string("LAYER ") + LayerAt(i)->name + "\n";
    for (i32 g = 0; g < GroupCount; ++g)
      report += std::string("GROUP ") + GroupAt(g)->name + "|" + GroupAt(g)->firstLayer + "|" +
                GroupAt(g)->lastLayer + "\n";
    for (i32 m = 0; m < MapCount; ++m)
      for (i32 f = 0; f < MapAt(m)->layerFileCount; ++f)
        report += std::string("FILE ") + MapAt(m)->name + "|" + LayerFileAt(m, f)->baseName + "|" +
                  LayerAt(LayerIDToIndex(LayerFileAt(m, f)->layerID))->name + "\n";
    // The settings' two views as this start holds them.
    for (const SettingsView* v : {&gSettings.EntryView, &gSettings.ReferenceView})
      if (v->bitmapMarker != kNoViewScale && v->mapName[0]) report += std::string("SETVIEW ") + v->mapName + "\n";
    if (describe) report += describe();
    report += "DONE\n";
    WriteWholeText(root.substr(0, root.size() - 1) + ".report", report);
  }
  CloseBufferedFiles();
  DisposeMapTables();
  DisposeLayerTables();
}
