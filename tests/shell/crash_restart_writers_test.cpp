// The remaining writers that change several files (an import into two
// layers, the save of every table, an export to a file or to a GENERATE
// set, a search collection file, a CD-maps index and a folder listing, a
// new map) stopped at each of their changes as a crash or a power cut
// stops them: the disk is frozen from change N on, the process's state is
// dropped without a clean-up, and every frozen tree is loaded as the start
// loads it in one new process. After that start each layer file's .LYR
// counts its live records and every record points at a whole object, every
// file holds its bytes from before the change or from after it, no object
// is lost or doubled, the layer list names every layer file's layer and
// every group's layers, no left-over of the program's remains, and what
// the start mended is told in one box naming the map and the file.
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

#include "exchange/export/export_driver.h"
#include "exchange/export/export_object.h"
#include "exchange/import/import_driver.h"
#include "exchange/import/import_store.h"
#include "exchange/search/collection_files.h"
#include "partners/friend_files.h"
#include "partners/friend_list.h"
#include "partners/friend_menu_journal.h"
#include "partners/message_text.h"
#include "partners/sharing_menu.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "store/cdmaps/index_writer.h"
#include "store/cdmaps/tree_listing.h"
#include "store/edits/object_create.h"
#include "store/records/object_types.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_create.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/settings_file.h"
#include "store/tables/undo_list.h"
#include "store/users/administration.h"
#include "store/users/user_list.h"
#include "support/crash_points.h"
#include "support/crash_restart.h"
#include "support/file_change_faults.h"
#include "support/layer_file_fixture.h"
#include "support/map_tree.h"
#include "support/roads_map.h"
#include "support/temp_folder.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/volumes.h"
#include "toolbox/text/program_time.h"
#include "toolbox/text/resource_strings.h"
#include "views_fixture.h"

namespace {

constexpr char kStartTest[] = "DISABLED_StartedWriterTrees.*";

// Loads each tree the list names as the start does (the program folder,
// the single user, the layers and the maps) and writes what it saw beside
// the tree. Run only as the new process of the tests below.
// Each partner the start read: SIGN|PSIG|NAME|PATH|DOC|its Sharing
// entries, comma-separated.
std::string DescribePartners() {
  std::string out;
  for (i32 i = 0; i < CountFriends(); ++i) {
    const FriendRecord& f = *GetFriend(i);
    std::string entries;
    for (i32 k = 0; f.firstCommandID != 0 && k < kPartnerCommandBlock; ++k) {
      char text[200] = "";
      if (GetMenuStringA(GetSharingMenu(), f.firstCommandID + k, text, sizeof text, MF_BYCOMMAND) <= 0) continue;
      entries += (entries.empty() ? "" : ",") + std::string(text);
    }
    out += std::string("PARTNER ") + f.SIGN + "|" + f.PSIG + "|" + f.NAME + "|" + f.PATH + "|" + f.DOC + "|" +
           entries + "\n";
  }
  return out;
}

TEST(DISABLED_StartedWriterTrees, LoadEachTreeAsTheStartDoes) {
  HMENU sharing = CreatePopupMenu();
  SetSharingMenu(sharing);
  LoadListedTreesAsTheStartDoes(
      [](const std::string& root, DirRef folder) {
        SetSettingsDefaults(&EditSettings());
        ResetSettingsRunState(&EditSettings(), 2, 0);
        if (FolderExists(GetPathVolume(root.c_str()), folder, "USERS")) MendHalfMadeUsers();
        // The partners, read before the layers as the start reads them.
        DisposeFriendList();
        ClearCommandKeys();
        while (GetMenuItemCount(GetSharingMenu()) > 0) DeleteMenu(GetSharingMenu(), 0, MF_BYPOSITION);
        ASSERT_EQ(CreateFriendList(), 0);
        if (FolderExists(GetPathVolume(root.c_str()), folder, "FRIENDS")) {
          FinishFriendMenuJournal();
          char path[MAX_PATH];
          VolumeIndex volume;
          DirRef friends;
          ASSERT_EQ(GetFriendsFolder(path, &volume, &friends), 0);
          EXPECT_EQ(AddFriends(volume, friends), 0);
        }
        EXPECT_EQ(InitLayers(), 1);
        EXPECT_EQ(InitMaps(), 1);
      },
      DescribePartners);
  DisposeFriendList();
  ClearCommandKeys();
  SetSharingMenu(nullptr);
  DestroyMenu(sharing);
}

// QIE lines: points in Alpha's Roads, in Beta's Places (a layer file Beta
// does not have yet) and in Docks, a layer the list does not have yet.
std::string TwoLayerImport() {
  std::string text;
  char line[400];
  const struct {
    const char* layer;
    const char* map;
  } targets[] = {{"Roads", "Alpha"}, {"Places", "Beta"}, {"Docks", "Alpha"}};
  for (int k = 0; k < 3; ++k) {
    snprintf(line, sizeof line,
             "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Dock %d\" 0 \"%s\" \"%s\" POINT "
             "\"%016X\" 0 \"X00\" 0 ONLY 0 RED 1 LANDMARK %.6f %.6f\r\n",
             k, targets[k % 3].layer, targets[k % 3].map, 0xB0000 + k, -122.0 - k * 0.01, 37.0 + k * 0.01);
    text += line;
  }
  return text;
}

bool EndsWithName(const std::string& name, const char* extension) {
  const size_t n = strlen(extension);
  return name.size() > n && _stricmp(name.c_str() + name.size() - n, extension) == 0;
}

bool IsJournal(const std::string& name) { return EndsWithName(name, ".JNL"); }

// The .LYR files with their bounds blanked (bytes 32 to 47).
FolderImage WithoutLayerFileBounds(FolderImage image) {
  for (auto& f : image)
    if (EndsWithName(f.first, ".LYR") && f.second.size() >= 48) f.second.replace(32, 16, 16, '\0');
  return image;
}

class CrashRestartWriters : public RoadsMapTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    HoldProgramTime(3000000000u);
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    for (i32 k = 0; k < kExportFieldCount; ++k) SetExportFieldFlag(k, 1);
    WriteLayerList({{"Roads", 0}, {"Places", 0}});
    WriteFile("GROUPS.VDN", GroupBytes("Transport", "Roads", "Places", 1));
    WriteRoads("MAPA\\", "Alpha", 12, 12);
    WriteRoads("MAPB\\", "Beta", 4, 12);
    MakeFolder("VIEWS");
    WriteFile("VIEWS\\A.VEW", ViewFileBytes("A", "Alpha", kAlphaBounds, 24000));
    const std::string text = TwoLayerImport();
    WriteFile("IN.QIE", std::vector<uint8_t>(text.begin(), text.end()));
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
    SetExtendMapWarned(0);
    HoldProgramTime(0);
    SetExportWhat(kExportSelection);
    SetExportFormat(kExportQIE);
    SetInteractiveImport(0);
    RemoveAllSelectedObjects();
    DisposeHandle(ReplaceSearchCollection(nullptr));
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

  // Alpha's live roads, selected, and made the search collection too.
  void SelectAndCollectAlpha() {
    const i32 map = MapAt(MapNameToIndex("Alpha"))->mapID;
    const i32 layer = LayerAt(LayerNameToIndex("Roads"))->layerID;
    std::vector<uint8_t> sumBytes = ReadFile("MAPA\\ROADS.SUM");
    const std::string sum(sumBytes.begin(), sumBytes.end());
    std::vector<CollectionEntry> rows;
    for (size_t at = 0; at + 32 <= sum.size(); at += 32) {
      i32 position = (i32)ImageBE32(sum, at);
      if (position < 0) continue;
      AddSelectedObject(map, layer, position);
      CollectionEntry row = {};
      row.mapID = map;
      row.layerID = (i16)layer;
      row.position = position;
      memcpy(row.nameKey, "Road", 4);
      rows.push_back(row);
    }
    Handle h = MyNewHandle((i32)(rows.size() * sizeof(CollectionEntry)));
    memcpy(*h, rows.data(), rows.size() * sizeof(CollectionEntry));
    DisposeHandle(ReplaceSearchCollection(h));
    SetExportWhat(kExportSelection);
  }

  // Runs the writer once whole, then once for each change n with the disk
  // frozen from n on, each frozen tree copied aside; one new process loads
  // them all as the start does; then each is checked. A writer whose log
  // names its files by their full paths (a batch of layer-file changes) is
  // started again in its own folder, one new process after each change.
  enum { kCopiedAside, kInPlace };
  void CheckEveryCrashPoint(const std::function<void()>& prepare, const std::function<int()>& write,
                            int atLeast, int where = kCopiedAside,
                            const std::function<void(const CrashPoint&, const StartReport&)>& alsoCheck = nullptr) {
    CrashRuns runs;
    RunToEveryCrashPoint(root_, {[this] { Restore(); }, prepare, write, kStartTest, where == kInPlace}, atLeast,
                         &runs);
    if (HasFatalFailure()) return;
    const FolderImage &beforeAll = runs.beforeAll, &doneAll = runs.doneAll;
    const std::vector<CrashPoint>& points = runs.points;
    const std::map<std::string, int> idsBefore = LiveObjectIDs(beforeAll), idsDone = LiveObjectIDs(doneAll);
    int mended = 0;
    for (size_t k = 0; k < points.size(); ++k) {
      const CrashPoint& p = points[k];
      SCOPED_TRACE("change " + std::to_string(p.n));
      const FolderImage& before = p.start;
      FolderImage done = doneAll;
      for (const auto& f : before)
        if (beforeAll.count(f.first) && doneAll.count(f.first) && beforeAll.at(f.first) == doneAll.at(f.first))
          done[f.first] = f.second;
      StartReport r = ParseStartReport(p.report);
      ASSERT_TRUE(r.ran) << "the start loaded the tree";
      const FolderImage& after = p.after;
      if (alsoCheck) alsoCheck(p, r);
      EXPECT_EQ(DescribeLayerFileFaults(after), "");
      std::string shown;
      for (const std::string& b : r.boxes) shown += b + "|";
      if (where == kInPlace) {
        // A batch's .LYR, stopped before it was written, is recounted by
        // the start; its bounds are held to the count's side of the change
        // elsewhere, its other bytes here.
        EXPECT_EQ(DescribeFilesNeitherOldNorNew(WithoutLayerFileBounds(before), WithoutLayerFileBounds(done),
                                                WithoutLayerFileBounds(after)),
                  "")
            << shown;
      } else {
        EXPECT_EQ(DescribeFilesNeitherOldNorNew(before, done, after), "") << shown;
      }
      std::map<std::string, int> ids = LiveObjectIDs(after);
      EXPECT_TRUE(ids == idsBefore || ids == idsDone) << "an object lost or doubled: " << ids.size() << " objects against "
                                                      << idsBefore.size() << " or " << idsDone.size();
      // No temporary of the program's outlives the start.
      for (const auto& f : after) EXPECT_FALSE(IsWholeFileTemporary(f.first)) << f.first << " is left";
      // The tables agree with the folders: each layer file loaded under the
      // layer its .LYR names, every group's layers listed.
      for (const std::string& f : r.files) EXPECT_TRUE(r.layers.count(f.substr(f.rfind('|') + 1))) << f;
      for (const std::string& g : r.groups) {
        size_t bar = g.find('|'), last = g.rfind('|');
        EXPECT_TRUE(r.layers.count(g.substr(bar + 1, last - bar - 1)) && r.layers.count(g.substr(last + 1))) << g;
      }
      int lyrFiles = 0;
      for (const auto& f : after)
        if (f.first.size() > 4 && f.first.compare(f.first.size() - 4, 4, ".LYR") == 0) ++lyrFiles;
      EXPECT_EQ((int)r.files.size(), lyrFiles) << "every layer file is loaded";
      // What the start changed is told once, naming the map and the file.
      const std::string changes = DescribeImageChanges(p.frozen, after);
      EXPECT_LE(r.boxes.size(), 1u) << shown;
      std::string untold;
      for (const auto* image : {&p.frozen, &after})
        for (const auto& f : *image) {
          auto a = after.find(f.first), z = p.frozen.find(f.first);
          bool changed = a == after.end() || z == p.frozen.end() || a->second != z->second;
          if (!changed || IsWholeFileTemporary(f.first)) continue;
          // A journal of the program's own may go unsaid: what the start did
          // from it is told by the files it changed.
          if (IsJournal(f.first)) continue;
          const std::string entry =
              !f.first.empty() && f.first.back() == '\\' ? f.first.substr(0, f.first.size() - 1) : f.first;
          size_t dot = entry.rfind('.');
          // The layer file by its path (any of its files names it), or a
          // file of the program folder by its own.
          std::string named = p.root + entry.substr(0, dot == std::string::npos ? entry.size() : dot);
          if (shown.find(named) == std::string::npos) untold += " " + f.first;
          // A batch's take-back names its files by their full paths, the
          // other mends the map too.
          const bool alpha = f.first.rfind("MAPA", 0) == 0, beta = f.first.rfind("MAPB", 0) == 0;
          const bool byBatch = shown.find(".VLG:") != std::string::npos &&
                               (EndsWithName(f.first, ".SUM") || EndsWithName(f.first, ".OBJ"));
          if (!byBatch && ((alpha && shown.find("\"Alpha") == std::string::npos) ||
                           (beta && shown.find("\"Beta") == std::string::npos)))
            untold += " (map of " + f.first + ")";
        }
      EXPECT_EQ(untold, "") << "the start changed" << changes << " and showed: " << shown;
      if (!changes.empty()) ++mended;
    }
    if (!getenv("VELDRAN_KEEP_CRASH_POINTS")) RemoveTree(runs.aside);
    Restore();
    std::printf("%d crash points, %d mended by the start\n", (int)points.size(), mended);
  }

  FolderImage base_;
};

// File > Import of a file whose objects go to two layers of two maps, one
// layer file and one layer new.
TEST_F(CrashRestartWriters, AnImportIntoTwoLayersStoppedAtAnyChangeIsWholeOrGone) {
  CheckEveryCrashPoint([] {},
                       [this] {
                         SetInteractiveImport(0);
                         return ImportFile(programVolume_, programFolder_, "IN.QIE", nullptr);
                       },
                       10, kInPlace);
}

// The save that quitting and the Layer List make: the settings, the layer
// list and the groups, each changed.
TEST_F(CrashRestartWriters, ASaveOfEveryTableStoppedAtAnyChangeLeavesEachWholeAndAgreeing) {
  CheckEveryCrashPoint(
      [] {
        EditSettings().DistanceUnit = 2;
        EditLayerAt(LayerNameToIndex("Places"))->lowScale = 1000;
        GroupRecord places = {};
        snprintf(places.name, sizeof places.name, "Sites");
        snprintf(places.firstLayer, sizeof places.firstLayer, "Places");
        snprintf(places.lastLayer, sizeof places.lastLayer, "Places");
        ASSERT_EQ(InsertGroupRecord(GroupCount, places), 0);
      },
      [] { return SaveAllState(); }, 2);
}

// File > Export of the selection to one QIE file in the program folder.
TEST_F(CrashRestartWriters, AnExportToAFileStoppedAtAnyChangeLeavesTheOldFileOrTheWholeNewOne) {
  CheckEveryCrashPoint([this] { SelectAndCollectAlpha(); },
                       [this] {
                         SetExportFormat(kExportQIE);
                         return ExportToFile(programVolume_, programFolder_, "OUT.QIE");
                       },
                       2);
}

// File > Export as GENERATE: the nine files of a set in GENFILES.
TEST_F(CrashRestartWriters, AGenerateSetStoppedAtAnyChangeIsWholeOrGoneAtTheNextStart) {
  CheckEveryCrashPoint([this] { SelectAndCollectAlpha(); },
                       [] {
                         SetExportFormat(kExportGenerate);
                         DirRef folder = kNoDirRef;
                         i32 status = AddVELDRANFolderIfMissing(GetMessageString(kMsgGenFolder, nullptr), &folder);
                         i16 n = 0;
                         if (status == 0) status = ExportGenerateSet(ProgramVolume(), folder, &n);
                         SetExportFormat(kExportQIE);
                         return status;
                       },
                       9);
}

// The collection's Save to a .QSC file.
TEST_F(CrashRestartWriters, ASearchCollectionFileStoppedAtAnyChangeIsOldOrNew) {
  CheckEveryCrashPoint([this] { SelectAndCollectAlpha(); },
                       [this] { return WriteSearchCollectionFile(PathOf("FOUND.QSC").c_str(), nullptr); }, 1);
}

// A CD-maps index of the tree, and the listing of its folders.
TEST_F(CrashRestartWriters, ACDMapsIndexOrFolderListingStoppedAtAnyChangeIsOldOrNew) {
  const std::string tree = root_.substr(0, root_.size() - 1);
  CheckEveryCrashPoint([] {}, [tree] { return MakeCDMapsFile(tree.c_str()); }, 1);
  // The listing of an earlier run is there to be replaced.
  CheckEveryCrashPoint([this] { WriteFile("tree.txt", {'o', 'l', 'd', '\r', '\n'}); },
                       [tree] { return WriteFolderTree(tree.c_str()); }, 2);
}

// A new point, as a drawing tool makes one, in Alpha's Roads and in Beta's
// Places, a layer file Beta does not have yet: the creation makes it, and a
// stop leaves the object whole with its layer file or neither.
TEST_F(CrashRestartWriters, ACreationStoppedAtAnyChangeLeavesTheObjectWholeOrGone) {
  for (const char* target : {"Alpha|Roads", "Beta|Places"}) {
    SCOPED_TRACE(target);
    const std::string map = std::string(target).substr(0, std::string(target).find('|'));
    const std::string layer = std::string(target).substr(map.size() + 1);
    CheckEveryCrashPoint([] {},
                         [map, layer] {
                           ObjectParams p = {};
                           p.mapID = MapAt(MapNameToIndex(map.c_str()))->mapID;
                           p.layerID = LayerAt(LayerNameToIndex(layer.c_str()))->layerID;
                           p.type = kObjectPoint;
                           p.prefix = "";
                           p.name = "New Point";
                           p.id = ObjectID{0x5D000000u, 1};
                           p.rect = FixtureRect(2, 12);
                           SetExtendMapWarned(1);
                           return CreateObject(p);
                         },
                         2, kInPlace);
  }
}

// A new point of the layer in the map, as a drawing tool makes one.
i32 CreatePointIn(const char* map, const char* layer, uint32_t id) {
  ObjectParams p = {};
  p.mapID = MapAt(MapNameToIndex(map))->mapID;
  p.layerID = LayerAt(LayerNameToIndex(layer))->layerID;
  p.type = kObjectPoint;
  p.prefix = "";
  p.name = "New Point";
  p.id = ObjectID{0x5D000000u, id};
  p.rect = FixtureRect(2, 12);
  SetExtendMapWarned(1);
  return CreateObject(p);
}

// The live records of the layer file's .SUM in the image.
int LiveRecords(const FolderImage& image, const std::string& base) {
  auto sum = image.find(base + ".SUM");
  int live = 0;
  for (size_t at = 0; sum != image.end() && at + 32 <= sum->second.size(); at += 32)
    if ((int32_t)ImageBE32(sum->second, at) >= 0) ++live;
  return live;
}

// A new point in Beta's Places (a layer file Beta does not have yet) fails
// at its change N with every later change refused too, so that the layer
// file it made cannot be taken back either; then, the disk writing again, a
// point in Beta's Docks makes a layer file of its own and succeeds. The
// next start still finds the first creation's layer file: it is removed,
// empty, or kept holding its object whole, and the box says which naming
// Beta and the file; the second creation's layer file and object stay.
TEST_F(CrashRestartWriters, ALayerFileACreationCouldNotTakeBackIsTheNextStartsAfterALaterCreationInTheMap) {
  WriteLayerList({{"Roads", 0}, {"Places", 0}, {"Docks", 0}});
  LoadFresh();
  ASSERT_EQ(SaveAllState(), 0);
  CloseBufferedFiles();
  base_ = TakeFolderImage(root_);
  const std::string listPath = root_.substr(0, root_.size() - 1) + "_list.txt";
  int leftByTheFirst = 0, removedByTheStart = 0;
  for (int n = 1; n < 80; ++n) {
    SCOPED_TRACE("change " + std::to_string(n));
    Restore();
    FailFileChangesFrom(n);
    i32 first = 0;
    std::string refused;
    {
      AlertScript script;
      first = CreatePointIn("Beta", "Places", 1);
      DiscardBufferedFiles();
      for (const ShownAlert& b : script.boxes) refused += b.text + "|";
    }
    const bool hit = FileChangeFaultHit() != 0;
    FailNthFileChange(0);
    if (!hit) {
      EXPECT_GE(n, 4) << "the creation makes its journal, its layer file and its object";
      break;
    }
    // Only the removal of the creation's record refused: the point is whole.
    if (first != 0) EXPECT_NE(refused.find(root_), std::string::npos) << "the refusal names the file: " << refused;
    {
      AlertScript script;
      ASSERT_EQ(CreatePointIn("Beta", "Docks", 2), 0);
      for (const ShownAlert& b : script.boxes) ADD_FAILURE() << "the second creation shows " << b.text;
    }
    CloseBufferedFiles();
    const FolderImage left = CrashImage(root_);
    std::string placesBase;
    for (const auto& f : left)
      if (f.first.rfind("MAPB\\", 0) == 0 && EndsWithName(f.first, ".LYR") && !base_.count(f.first) &&
          f.second.compare(0, 6, std::string("Places", 6)) == 0)
        placesBase = f.first.substr(0, f.first.size() - 4);
    if (!placesBase.empty()) ++leftByTheFirst;

    WriteWholeText(listPath, root_ + "\n");
    ASSERT_TRUE(StartTreesInNewProcess(kStartTest, listPath)) << "the start ended";
    const FolderImage after = CrashImage(root_);
    const StartReport r = ParseStartReport(ReadWholeText(root_.substr(0, root_.size() - 1) + ".report"));
    ASSERT_TRUE(r.ran) << "the start loaded the tree";
    std::string shown;
    for (const std::string& b : r.boxes) shown += b + "|";
    EXPECT_LE(r.boxes.size(), 1u) << shown;
    EXPECT_EQ(DescribeLayerFileFaults(after), "") << shown;
    // No layer file the start leaves is new and empty, and no record of the program's is left.
    for (const auto& f : after) {
      EXPECT_FALSE(EndsWithName(f.first, "NEWLAYER.JNL")) << f.first << " is left";
      if (base_.count(f.first) || !EndsWithName(f.first, ".LYR")) continue;
      EXPECT_GE(LiveRecords(after, f.first.substr(0, f.first.size() - 4)), 1)
          << f.first << " is left empty; the start showed: " << shown;
    }
    // The second creation's point is on the map with its layer file.
    EXPECT_EQ(LiveObjectIDs(after).count("MAPB\\5D00000000000002"), 1u);
    bool docksLoaded = false;
    for (const std::string& file : r.files) docksLoaded |= file.rfind("Beta|", 0) == 0 && file.substr(file.rfind('|')) == "|Docks";
    EXPECT_TRUE(docksLoaded) << "Beta's Docks is loaded";
    // What the start changed of the first creation's files it names, with the map.
    if (!placesBase.empty()) {
      const bool gone = !after.count(placesBase + ".LYR");
      if (gone) ++removedByTheStart;
      const bool changed = gone || after.at(placesBase + ".LYR") != left.at(placesBase + ".LYR");
      if (changed) {
        EXPECT_NE(shown.find(root_ + placesBase), std::string::npos) << shown;
        EXPECT_NE(shown.find("\"Beta"), std::string::npos) << shown;
      }
    }
  }
  EXPECT_GE(leftByTheFirst, 1) << "a run whose clean-up left the first layer file";
  EXPECT_GE(removedByTheStart, 1) << "a run whose next start removed it";
  DeleteFileA(listPath.c_str());
  DeleteFileA((root_.substr(0, root_.size() - 1) + ".report").c_str());
  Restore();
}

// A new map: its folder and NAME.MAP.
TEST_F(CrashRestartWriters, ANewMapStoppedAtAnyChangeIsWholeOrGone) {
  CheckEveryCrashPoint([] {},
                       [] {
                         char name[64] = "Gamma";
                         i32 index = -1;
                         return CreateMap(ProgramVolume(), ProgramFolder(), name, nullptr, "00000", &index);
                       },
                       2);
}

// A partner's MENU: its viewer file and its menu file in FRIENDS, for a
// partner met before (both files there) and for one met now. A start after
// a stop reads the partner as it was or as the MENU made it, never its new
// program beside its old entries.
TEST_F(CrashRestartWriters, APartnersMenuStoppedAtAnyChangeLeavesBothFilesOldOrBothNew) {
  const std::string oldViewer = "PART\r\nPRTC\r\nMap Viewer\r\nC:\\OLD\\MAP.EXE\r\n\r\n";
  const std::string oldMenu = "PART\r\nPRTC\r\nMap Viewer\r\nOld Entry\r\n";
  const std::string newViewer = "PART\r\nPRTC\r\nMap Viewer\r\nC:\\NEW\\MAP.EXE\r\n\r\n";
  const std::string newMenu = "PART\r\nPRTC\r\nMap Viewer\r\nNew One\rNew Two\r\n";
  const std::string oldPartner = "PART|PRTC|Map Viewer|C:\\OLD\\MAP.EXE||Old Entry";
  const std::string newPartner = "PART|PRTC|Map Viewer|C:\\NEW\\MAP.EXE||New One,New Two";
  const char sep = (char)kIACFieldSeparator;
  std::string menu;
  for (const char* field : {"MSSG", "MENU", "SIGN", "PART", "PSIG", "PRTC", "XTRA", "", "NAME", "Map Viewer", "PATH",
                            "C:\\NEW\\MAP.EXE", "VERS", "2", "ITMS", "New One\rNew Two"})
    menu += (menu.empty() ? "" : std::string(1, sep)) + field;
  HMENU sharing = CreatePopupMenu();
  SetSharingMenu(sharing);
  for (bool known : {true, false}) {
    SCOPED_TRACE(known ? "a partner met before" : "a partner met now");
    CheckEveryCrashPoint(
        [&] {
          DisposeFriendList();
          ClearCommandKeys();
          while (GetMenuItemCount(sharing) > 0) DeleteMenu(sharing, 0, MF_BYPOSITION);
          ASSERT_EQ(CreateFriendList(), 0);
          SetReplySignature("PART");
          MakeFolder("FRIENDS");
          if (known) {
            WriteFile("FRIENDS\\Map_View.VWR", std::vector<uint8_t>(oldViewer.begin(), oldViewer.end()));
            WriteFile("FRIENDS\\Map_View.MNU", std::vector<uint8_t>(oldMenu.begin(), oldMenu.end()));
          }
        },
        [&] { return SaveFriendMenu(menu.c_str()); }, 4, kCopiedAside,
        [&](const CrashPoint& p, const StartReport& r) {
          const std::set<std::string> before = known ? std::set<std::string>{oldPartner} : std::set<std::string>{};
          const std::set<std::string> after = {newPartner};
          std::string seen;
          for (const std::string& s : r.partners) seen += s + ";";
          EXPECT_TRUE(r.partners == before || r.partners == after) << "the start read " << seen;
          auto viewer = p.after.find("FRIENDS\\Map_View.VWR"), entries = p.after.find("FRIENDS\\Map_View.MNU");
          const bool asNew = viewer != p.after.end() && viewer->second == newViewer && entries != p.after.end() &&
                             entries->second == newMenu;
          const bool asOld = known ? viewer != p.after.end() && viewer->second == oldViewer &&
                                         entries != p.after.end() && entries->second == oldMenu
                                   : viewer == p.after.end() && entries == p.after.end();
          EXPECT_TRUE(asNew || asOld) << "the partner's files are both old or both new";
          EXPECT_EQ(p.after.count("FRIENDS\\MENU.JNL"), 0u) << "the record outlives the start";
        });
    {
      // The run whole: both files new, the partner and its entries read back.
      Restore();
      DisposeFriendList();
      ClearCommandKeys();
      ASSERT_EQ(CreateFriendList(), 0);
      SetReplySignature("PART");
      MakeFolder("FRIENDS");
      AlertScript script;
      ASSERT_EQ(SaveFriendMenu(menu.c_str()), 0);
      EXPECT_EQ(ReadFile("FRIENDS\\Map_View.VWR"), std::vector<uint8_t>(newViewer.begin(), newViewer.end()));
      EXPECT_EQ(ReadFile("FRIENDS\\Map_View.MNU"), std::vector<uint8_t>(newMenu.begin(), newMenu.end()));
      EXPECT_FALSE(Exists("FRIENDS\\MENU.JNL"));
      EXPECT_EQ(DescribePartners(), "PARTNER " + newPartner + "\n");
    }
  }
  DisposeFriendList();
  ClearCommandKeys();
  SetSharingMenu(nullptr);
  DestroyMenu(sharing);
  Restore();
}

// File > Export of the selection to a folder of the user's beside the
// program's, which no start reads: stopped at any change, then started
// again, the folder holds the old export or the whole new one and no
// temporary of the program's, and a temporary the start removed there is
// told in its box by its full path.
TEST_F(CrashRestartWriters, AnExportToAFolderTheStartDoesNotReadLeavesNoTemporaryThereAfterAStop) {
  const std::string outside = root_.substr(0, root_.size() - 1) + "_outside\\";
  RemoveTree(outside);
  ASSERT_TRUE(CreateDirectoryA(outside.c_str(), nullptr));
  DirRef out = kNoDirRef;
  ASSERT_EQ(GetIDFromDirectory(&out, outside.c_str(), 1), 1);
  const FolderImage oldOutside = {{"OUT.QIE", "an export of an earlier day\r\n"}};
  auto prepare = [&] {
    Restore();
    RestoreFolderImage(outside, oldOutside);
    SelectAndCollectAlpha();
    SetExportFormat(kExportQIE);
    CloseBufferedFiles();
  };
  auto write = [&] { return ExportToFile(GetPathVolume(outside.c_str()), out, "OUT.QIE"); };
  prepare();
  {
    AlertScript script;
    ASSERT_EQ(write(), 0);
  }
  const FolderImage newOutside = TakeFolderImage(outside);
  ASSERT_EQ(newOutside.size(), 1u);
  ASSERT_NE(newOutside.at("OUT.QIE"), oldOutside.at("OUT.QIE"));
  EXPECT_FALSE(TakeFolderImage(root_).count("TEMPS.JNL")) << "a whole export leaves no note";
  const std::string listPath = root_.substr(0, root_.size() - 1) + "_list.txt";
  int points = 0, mended = 0;
  for (int n = 1; n < 400; ++n) {
    prepare();
    FailFileChangesFrom(n);
    {
      AlertScript script;
      write();
      DiscardBufferedFiles();
    }
    const bool hit = FileChangeFaultHit() != 0;
    FailNthFileChange(0);
    if (!hit) break;
    ++points;
    SCOPED_TRACE("change " + std::to_string(n));
    const FolderImage frozen = TakeFolderImage(outside), frozenRoot = CrashImage(root_);
    std::string temporary;
    for (const auto& f : frozen)
      if (IsWholeFileTemporary(f.first)) temporary = outside + f.first;
    // The note comes before the temporary, so no moment leaves one unnoted.
    if (!temporary.empty()) EXPECT_TRUE(frozenRoot.count("TEMPS.JNL")) << temporary << " is not noted";
    WriteWholeText(listPath, root_ + "\n");
    ASSERT_TRUE(StartTreesInNewProcess(kStartTest, listPath)) << "the start ended";
    const StartReport r = ParseStartReport(ReadWholeText(root_.substr(0, root_.size() - 1) + ".report"));
    ASSERT_TRUE(r.ran);
    std::string shown;
    for (const std::string& b : r.boxes) shown += b + "|";
    const FolderImage after = TakeFolderImage(outside), afterRoot = CrashImage(root_);
    EXPECT_TRUE(after == oldOutside || after == newOutside) << DescribeImageChanges(oldOutside, after);
    EXPECT_FALSE(afterRoot.count("TEMPS.JNL")) << "the note outlives the start";
    EXPECT_LE(r.boxes.size(), 1u) << shown;
    if (!temporary.empty()) {
      EXPECT_NE(shown.find(temporary), std::string::npos) << shown;
      ++mended;
    }
    // The start changed nothing else of the program's folder.
    FolderImage expected = WithoutQuietLeftovers(frozenRoot);
    expected.erase("TEMPS.JNL");
    EXPECT_EQ(DescribeImageChanges(expected, afterRoot), "");
  }
  EXPECT_GE(points, 3);
  std::printf("%d crash points, %d mended by the start\n", points, mended);
  DeleteFileA(listPath.c_str());
  DeleteFileA((root_.substr(0, root_.size() - 1) + ".report").c_str());
  RemoveTree(outside);
  Restore();
}

}  // namespace
