// Times the search over one layer file of 1,000,000 POINT objects: the
// three name criteria, an add and a subsearch, the key sort of the whole
// collection, de-duplication, the full sort of a 10,000-row run, and Show
// All of 100,000 objects in front and in the background. The layer file is
// written in bulk: one object made through the store is the template whose
// record bytes are copied with a new ObjectID, name and place each time.
// Usage: search [object count (default 1000000)] [scratch folder]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_layer_file.h"
#include "bench_map_objects.h"
#include "bench_map_window.h"
#include "bench_program_folder.h"
#include "exchange/search/name_key_order.h"
#include "exchange/search/name_search_cache.h"
#include "exchange/search/run_sort.h"
#include "exchange/search/search_engine.h"
#include "exchange/search/search_state.h"
#include "exchange/search/show_on_map.h"
#include "exchange/search/show_pending.h"
#include "render/hit_test/distance_selection.h"
#include "render/view.h"
#include "store/tables/map_record.h"
#include "store/records/object_file.h"
#include "store/records/summary_file.h"
#include "store/records/wrect_disk.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/layer_file_stamp.h"
#include "store/tables/map_table.h"
#include "toolbox/files/file_look.h"
#include "toolbox/memory/memory.h"

namespace {

constexpr i32 kKeys = 100;  // distinct name keys: each run holds n / 100 rows
constexpr i32 kX0 = 100000000, kY0 = 40000000;

void KeyOf(i32 k, char key[4]) {
  key[0] = "MBKSTPRNLW"[(k % kKeys) / 10];
  key[1] = (char)('a' + k % 10);
  key[2] = 'n';
  key[3] = 'e';
}

// The ten-character name of object k: its key, then six digits.
void NameOf(i32 k, char name[11]) {
  KeyOf(k, name);
  std::snprintf(name + 4, 7, "%06ld", (long)((k / kKeys) * 7919 % 1000000));
}

WPoint PointOf(i32 k) { return BenchGridPoint(k, 1000, 10); }

// The layer file's .OBJ, .SUM, .SM2 and .LYR for n objects, from the template record.
bool WriteLayerFile(const std::string& base, const std::vector<uint8_t>& record, size_t nameAt, i32 n, WRect* bounds) {
  BulkLayerFile file(record, n);
  for (i32 k = 0; k < n; ++k) {
    char name[11];
    NameOf(k, name);
    uint8_t key[kNameKeySize];
    MakeNameKey(name, key);
    WPoint p = PointOf(k);
    uint8_t* r = file.Add(k, ObjectID{0x5A000000u + (u32)(k >> 16), (u32)k}, WRect{p.x, p.y, p.x, p.y}, key);
    Put32(r + kObjectPlaceOffset, (u32)(k % 3));
    std::memcpy(r + nameAt, name, 10);
  }
  *bounds = file.bounds;
  return file.Write(base);
}

struct Timer {
  double start = BenchSeconds();
  void Print(const char* what, i32 rows) {
    std::printf("  %-44s %9.3f s  %9ld rows\n", what, BenchSeconds() - start, (long)rows);
    std::fflush(stdout);
    start = BenchSeconds();
  }
};

void Search(i16 criterion, const char* text, i16 mode) {
  SearchCriteriaRecord criteria = SearchCriteria;
  criteria.criterion = criterion;
  std::snprintf(criteria.nameText, sizeof criteria.nameText, "%s", text);
  criteria.mode = mode;
  SetSearchCriteria(criteria);
  RunSearch();
}

double Millis(i16 criterion, const char* text) {
  double t0 = BenchSeconds();
  Search(criterion, text, kSearchReplace);
  return (BenchSeconds() - t0) * 1000;
}

// For a profiler: with VELDRAN_SEARCH_REPEAT set to a text, that prefix
// search runs times times after the one that reads the files; true then.
bool RepeatedForProfiler(int times) {
  const char* again = std::getenv("VELDRAN_SEARCH_REPEAT");
  if (!again) return false;
  Millis(kCriterionStartsWith, again);
  double t0 = BenchSeconds();
  for (int i = 0; i < times; ++i) Millis(kCriterionStartsWith, again);
  std::printf("repeated \"%s\": %.4f ms each, %ld rows\n", again, (BenchSeconds() - t0) * 1000 / times,
              (long)CountCollectedObjects());
  return true;
}

// The name searches that bench/name_search.sh sets beside sqlite3's on the
// same names: the first search (reading the files), the median of five
// later ones (what the searches keep), and the plain walk. With a names
// file given, every name is written there first, one a line.
void NameSearchFigures(i32 n) {
  const char* out = std::getenv("VELDRAN_NAMES_OUT");
  if (out && *out) {
    FILE* f = std::fopen(out, "wb");
    for (i32 k = 0; f && k < n; ++k) {
      char name[11];
      NameOf(k, name);
      std::fprintf(f, "%.10s\n", name);
    }
    if (f) std::fclose(f);
  }
  struct Query {
    const char* what;
    i16 criterion;
    const char* text;
  } queries[] = {{"prefix", kCriterionStartsWith, "Ma"},
                 {"prefix", kCriterionStartsWith, "Zq"},
                 {"prefix", kCriterionStartsWith, "M"},
                 {"contains", kCriterionContains, "4321"}};
  if (RepeatedForProfiler(200)) return;
  for (const Query& q : queries) {
    DropNameSearchCache();
    UseNameSearchCache(true);
    double cold = Millis(q.criterion, q.text);
    std::vector<double> warm;
    for (int i = 0; i < 15; ++i) warm.push_back(Millis(q.criterion, q.text));
    std::sort(warm.begin(), warm.end());
    i32 rows = CountCollectedObjects();
    if (std::getenv("VELDRAN_SORT_TOO")) {
      double t0 = BenchSeconds();
      SortSearchCollection();
      std::printf("  key sort alone %.3f ms\n", (BenchSeconds() - t0) * 1000);
      t0 = BenchSeconds();
      RemoveSCDuplicates();
      std::printf("  de-duplication alone %.3f ms\n", (BenchSeconds() - t0) * 1000);
    }
    UseNameSearchCache(false);
    std::vector<double> plain;
    for (int i = 0; i < 3; ++i) plain.push_back(Millis(q.criterion, q.text));
    std::sort(plain.begin(), plain.end());
    UseNameSearchCache(true);
    std::printf("NAMESEARCH %s %s %ld %.3f %.3f %.3f %ld\n", q.what, q.text, (long)n, cold, warm[7], plain[1],
                (long)rows);
    std::fflush(stdout);
  }
}

bool Run(const std::string& folder, i32 n) {
  if (!StartFreshBenchFolder(folder)) return false;
  i32 layerIndex = AddBenchLayer("Points"), mapIndex = CreateBenchMap("Bench", "SEARCH");
  if (layerIndex < 0 || mapIndex < 0) return false;
  EditLayerAt(layerIndex)->showMode = 2;
  i32 position = -1;
  ObjectParams p =
      BenchObjectParams(MapAt(mapIndex)->mapID, LayerAt(layerIndex)->layerID, kObjectPoint, "TEMPLATE10", &position);
  if (CreateBenchPoint(&p, WPoint{kX0, kY0})) return false;
  FlushBufferedFiles();
  CloseBufferedFiles();

  LayerFileRecord* file = EditLayerFileAt(mapIndex, 0);
  std::string base = folder + "SEARCH\\" + file->baseName;
  std::vector<uint8_t> record = ReadWhole(base + ".OBJ");
  auto at = std::search(record.begin(), record.end(), p.name, p.name + 10);
  if (record.empty() || at == record.end()) {
    std::fprintf(stderr, "template record not found in %s.OBJ\n", base.c_str());
    return false;
  }
  double start = BenchSeconds();
  WRect bounds;
  if (!WriteLayerFile(base, record, (size_t)(at - record.begin()), n, &bounds)) return false;
  file->bounds = bounds;
  file->objectCount = n;
  std::printf("%ld objects (%zu-byte records) written in %.2f s\n", (long)n, record.size(), BenchSeconds() - start);

  EditLayerAt(layerIndex)->searchFlag = 1;
  EditMapAt(mapIndex)->searchFlag = 1;
  BeginReadOnlyFiles();
  if (std::getenv("VELDRAN_NAME_SEARCH_ONLY")) {
    NameSearchFigures(n);
    EndReadOnlyFiles(&CloseBufferedFilesAtEnd);
    CloseBenchFolder();
    return true;
  }
  NameSearchFigures(n);
  Timer t;
  Search(kCriterionAnyName, "", kSearchReplace);
  t.Print("criterion 1, any name (fast path)", CountCollectedObjects());
  Search(kCriterionStartsWith, "Ma", kSearchReplace);
  t.Print("criterion 2, starts with \"Ma\"", CountCollectedObjects());
  Search(kCriterionStartsWith, "Kb", kSearchAdd);
  t.Print("criterion 2, add \"Kb\"", CountCollectedObjects());
  Search(kCriterionStartsWith, "Man", kSearchSubsearch);
  t.Print("criterion 2, subsearch \"Man\"", CountCollectedObjects());
  Search(kCriterionContains, "4321", kSearchReplace);
  t.Print("criterion 3, contains \"4321\"", CountCollectedObjects());

  Search(kCriterionAnyName, "", kSearchReplace);
  t.start = BenchSeconds();
  SortSearchCollection();
  t.Print("key sort of the whole collection", CountCollectedObjects());
  Handle copy = SearchCollection;
  HandToHand(&copy);
  i32 rows = CountCollectedObjects();
  MySetHandleSize(SearchCollection, 2 * rows * kCollectionEntrySize);
  std::memcpy(*SearchCollection + (size_t)rows * kCollectionEntrySize, *copy, (size_t)rows * kCollectionEntrySize);
  DisposeHandle(copy);
  t.start = BenchSeconds();
  RemoveSCDuplicates();
  t.Print("de-duplication of every row twice", CountCollectedObjects());

  Search(kCriterionStartsWith, "Ma", kSearchReplace);
  t.start = BenchSeconds();
  CompleteLocalSCSort(nullptr, 0);
  t.Print("full sort of one run", CountCollectedObjects());

  // Show All of 100,000 objects.
  InstallBenchMapWindow(800, 600);
  SetCurrentView(WRect{kX0, kY0, kX0 + 60000, kY0 + 80000});
  Search(kCriterionAnyName, "", kSearchReplace);
  if (CountCollectedObjects() > 100000) MySetHandleSize(SearchCollection, 100000 * kCollectionEntrySize);
  EditSettings().InBackground = 1;
  t.start = BenchSeconds();
  ShowAllCollected();
  ShowPendingObjects();
  t.Print("Show All in the background (queued only)", CountPendingObjects());
  EditSettings().InBackground = 0;
  t.start = BenchSeconds();
  ShowPendingObjects();
  t.Print("Show All in front", CountSelectedObjects());
  // The same objects shown without changing the selection: the view alone.
  SetCurrentView(WRect{kX0, kY0, kX0 + 60000, kY0 + 80000});
  i32 count = CountCollectedObjects();
  Handle refs = MyNewHandle(count * kObjectRefSize);
  for (i32 i = 0; refs && i < count; ++i) {
    const CollectionEntry& e = ((const CollectionEntry*)*SearchCollection)[i];
    MakeObjectRef((ObjectRef*)*refs + i, e.mapID, e.layerID, e.position);
  }
  t.start = BenchSeconds();
  ShowRequest show;
  show.selectMode = kSelectLeave;
  show.zoomMode = kZoomShow;
  show.operation = kShowClear;
  ShowOnMap(show);
  show.operation = kShowAdd;
  show.list = refs;
  ShowOnMap(show);
  show.operation = kShowEndBatch;
  show.list = nullptr;
  ShowOnMap(show);
  ShowPendingObjects();
  t.Print("Show All in front, selection left alone", count);
  if (refs) DisposeHandle(refs);
  EndReadOnlyFiles(&CloseBufferedFilesAtEnd);
  RemoveBenchMapWindow();
  CloseBenchFolder();
  return true;
}

// The .OBJ and .SUM of every layer file of every map.
std::vector<std::string> LayerFilePathsOfMaps() {
  std::vector<std::string> paths;
  for (i32 mi = 0; mi < MapCount; ++mi)
    for (i32 fi = 0; fi < MapAt(mi)->layerFileCount; ++fi) {
      LayerFileStamp stamp;
      if (TakeLayerFileStamp(MapAt(mi)->mapID, LayerFileAt(mi, fi)->layerID, &stamp) != 0) continue;
      paths.push_back(stamp.objPath);
      paths.push_back(stamp.sumPath);
    }
  return paths;
}

// Milliseconds of n looks, taken in turn at the paths.
double LooksMillis(const std::vector<std::string>& paths, int n) {
  double t0 = BenchSeconds();
  for (int k = 0; k < n && !paths.empty(); ++k) {
    FileLook look;
    LookAtFile(paths[k % paths.size()].c_str(), &look);
  }
  return (BenchSeconds() - t0) * 1000;
}

// The prefix searches over every layer of the maps of a program folder
// (the sample map the build writes), each the median of many runs after
// one that reads the files; with a names file given, every searched
// object's name is written there first, one a line.
int SampleSearches(const std::string& folder) {
  InstallBatchAnswers();
  if (!OpenBenchMaps("bench_search", folder)) return 1;
  for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->searchFlag = 1;
  for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->searchFlag = 1;
  BeginReadOnlyFiles();
  const char* out = std::getenv("VELDRAN_NAMES_OUT");
  if (out && *out) {
    Search(kCriterionAnyName, "", kSearchReplace);
    FILE* f = std::fopen(out, "wb");
    i32 count = CountCollectedObjects();
    for (i32 i = 0; f && i < count; ++i) {
      CollectionEntry e = ((const CollectionEntry*)*SearchCollection)[i];
      i32 mi, fi;
      char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
      if (AllocateSpaceForFile(e.mapID, e.layerID, kObjFileType, 5000, &mi, &fi) == 0 &&
          FSGetObjectName(CurrentObjFile(), e.position, prefix, name, nullptr) == 0)
        std::fprintf(f, "%s\n", name);
    }
    if (f) std::fclose(f);
  }
  RepeatedForProfiler(20000);
  const std::vector<std::string> paths = LayerFilePathsOfMaps();
  for (const char* text : {"Zq", "San", "Wash", "Ma", "L"}) {
    DropNameSearchCache();
    double cold = Millis(kCriterionStartsWith, text);
    std::vector<double> warm, looked, rest;
    const u32 looksBefore = CountFileLooks();
    for (int i = 0; i < 201; ++i) warm.push_back(Millis(kCriterionStartsWith, text));
    const double looks = (CountFileLooks() - looksBefore) / 201.0;
    // The same number of looks at the same files right after each search:
    // the search's time split into its looks and the rest.
    for (int i = 0; i < 201; ++i) {
      double search = Millis(kCriterionStartsWith, text), alone = LooksMillis(paths, (int)(looks + 0.5));
      looked.push_back(alone);
      rest.push_back(search - alone);
    }
    std::sort(warm.begin(), warm.end());
    std::sort(looked.begin(), looked.end());
    std::sort(rest.begin(), rest.end());
    std::printf("NAMESEARCH prefix %s %ld %.4f %.4f - %ld\n", text, (long)CountCollectedObjects(), cold, warm[100],
                (long)CountCollectedObjects());
    std::printf("NAMELOOKS %s %.2f %.4f %.4f\n", text, looks, looked[100], rest[100]);
    std::fflush(stdout);
  }
  EndReadOnlyFiles(&CloseBufferedFilesAtEnd);
  CloseBenchFolder();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--sample") == 0) {
    if (!StartBenchTables()) return 1;
    return SampleSearches(BenchFolderPath(argv[2]));
  }
  i32 n = argc > 1 ? atoi(argv[1]) : 1000000;
  std::string root = BenchScratchRoot(argc, argv, 2);
  if (!StartBenchTables()) return 1;
  std::string folder = root + "vldsearch\\";
  bool ok = Run(folder, n);
  RemoveBenchTree(folder);
  return ok ? 0 : 1;
}
