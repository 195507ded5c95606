// Every writer that changes more than one file, each with change 1, 2, ...
// of its own failing in turn: after each failure the files are as they were
// before it, byte for byte, or the writer's whole new state (or, for the
// writers whose order lets a retry finish the job, a retry gives the whole
// new state); the layer files are consistent; the tables agree with a fresh
// load; and the failure was reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/views/view_files.h"
#include "store/compaction/compact_maps.h"
#include "store/edits/object_create.h"
#include "store/edits/object_remove.h"
#include "store/edits/undo.h"
#include "store/records/object_types.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/object_lists.h"
#include "store/tables/undo_list.h"
#include "store/users/administration.h"
#include "support/file_change_faults.h"
#include "support/layer_file_fixture.h"
#include "support/map_tree.h"
#include "views_fixture.h"

namespace {

FixtureObject Road(uint32_t serial, bool deleted = false) {
  FixtureObject o;
  o.id = ObjectID{0x5C000000u, serial};
  o.rect = FixtureRect((int)serial, 8);
  o.name = "Road";
  o.deleted = deleted;
  return o;
}

// The table's view of every map and layer file, to compare with a fresh load.
std::string DescribeTables() {
  std::string out;
  for (i32 m = 0; m < MapCount; ++m) {
    const MapRecord* map = MapAt(m);
    out += std::string("[") + map->name + "]";
    for (i32 f = 0; f < map->layerFileCount; ++f) {
      const LayerFileRecord* lf = LayerFileAt(m, f);
      out += std::string(" ") + lf->baseName + ":" + std::to_string(lf->objectCount) + ":" +
             std::to_string(lf->bounds.xMin) + "," + std::to_string(lf->bounds.yMin) + "," +
             std::to_string(lf->bounds.xMax) + "," + std::to_string(lf->bounds.yMax);
    }
  }
  return out;
}

class AtomicWriters : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    WriteLayerList({{"Roads", 0}, {"Places", 0}});
    WriteRoads("MAPA\\", "Alpha", 8);
    WriteRoads("MAPB\\", "Beta", 3);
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
    SetUndoNothing();
    DisposeUndoList();
    DisposeObjectLists();
    MapTreeTest::TearDown();
  }

  void WriteRoads(const std::string& folder, const std::string& map, int n) {
    MakeFolder(folder.substr(0, folder.size() - 1));
    WriteFile(folder + "NAME.MAP", NameDotMapBytes(map));
    FixtureLayerFile file;
    int live = 0;
    for (int k = 0; k < n; ++k) {
      bool deleted = k == 5;  // one for the compaction to drop
      file.Add(Road((uint32_t)k, deleted));
      live += deleted ? 0 : 1;
    }
    ASSERT_TRUE(file.Write(PathOf(folder), "ROADS"));
    WriteFile(folder + "ROADS.LYR", LyrBytes("Roads", WorldWRect, live));
  }

  // The tables as a start of the program reads them from the files.
  void LoadFresh() {
    ResetTables();
    RemoveAllSelectedObjects();
    SetUndoNothing();
    CurrentUser.mapFolder = FolderRef("MYMAP\\");
    CurrentUser.viewsFolder = FolderRef("VIEWS\\");
    LoadTree();
    for (i32 i = 0; i < LayerCount; ++i) LayerAt(i)->lockState = 0;  // the user unlocked them
    EditSettings().EditPermission = 1;
  }
  void Restore() {
    CloseBufferedFiles();
    RestoreFolderImage(root_, base_);
    LoadFresh();
  }

  i32 MapA() { return MapAt(MapNameToIndex("Alpha"))->mapID; }
  i32 Roads() { return LayerAt(LayerNameToIndex("Roads"))->layerID; }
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

  FolderImage base_;
};

struct Writer {
  const char* name;
  std::function<void()> prepare;  // the state the writer starts from, unfaulted
  std::function<int()> write;
  bool retryFinishes;             // a half-done state is finished by the next try
  bool eachLayerFile = false;     // one step per layer file, not one for all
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

TEST_F(AtomicWriters, EachFailedChangeLeavesTheOldFilesOrTheWholeNewStateAndConsistentLayerFiles) {
  char newMap[64];
  const Writer writers[] = {
      {"delete the selection", [&] { SelectAlpha(3); }, [&] { return DeleteSelectedObjects2(); }, false},
      {"undo a deletion", [&] { DeleteThree(); }, [&] { return Undo(); }, false},
      {"redo a deletion",
       [&] {
         DeleteThree();
         ASSERT_EQ(Undo(), 0);
       },
       [&] { return Undo(); }, false},
      {"create an object", [&] {},
       [&] {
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
      {"delete a layer from a map", [&] {}, [&] { return DeleteLayerFromMap(MapA(), Roads(), 0); }, true},
      {"create a map",
       [&] { snprintf(newMap, sizeof newMap, "Gamma"); },
       [&] { return CreateMap(programVolume_, programFolder_, newMap, nullptr, "00000", nullptr); }, false},
      {"set up multi-user mode's map", [&] {}, [&] { return RenameUserMap("Admin Map", "ADMINMAP"); }, false},
      {"rename a layer's files", [&] {}, [&] { return RenameLayerFiles(Roads(), "Streets"); }, false},
      {"rename a map in the views", [&] {}, [&] { return RenameMapInViews("Alpha", "Alpha Two"); }, false},
      {"compact every layer file", [&] {}, [&] { return CompactAllLayerFiles(0); }, false, true},
  };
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
      for (const ShownAlert& b : script.boxes) ADD_FAILURE() << "a run without a fault shows " << b.text;
    }
    CloseBufferedFiles();
    const FolderImage done = TakeFolderImage(root_);
    ASSERT_NE(DescribeImageChanges(before, done), "") << "the writer changes the files";
    const std::string doneTables = DescribeTables();

    std::vector<ShownAlert> boxes;
    int failures = 0;
    int runs = RunWithEachFileChangeFailing(
        [&] {
          Restore();
          w.prepare();
          CloseBufferedFiles();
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
            // a temporary the writer's next run removes; nothing else.
            std::string changes = DescribeImageChanges(done, after);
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

}  // namespace
