// scale SAMPLE_FOLDER [scratch folder]
// The sample map with one more layer, Points, of 10,000, 100,000 and
// 1,000,000 POINT objects spread over the contiguous states, each size in a
// copy of the sample folder: the time to open the program folder (layers and
// maps), draw the full extent at 1024 x 768, click at Colorado's centre,
// band-select Colorado, search the names for those starting with "Ma" and
// collect what lies within 10 miles of the selected state. A table gives
// each figure, its check (objects found, vertices drawn) and its growth from
// one size to the next beside the growth of the objects (10x): a figure
// that grows no faster than the objects is linear or better. The points'
// layer file is written in bulk from a template point the store made, as
// the store itself would write it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_image.h"
#include "bench_layer_file.h"
#include "bench_map_objects.h"
#include "bench_map_window.h"
#include "bench_peers.h"
#include "bench_program_folder.h"
#include "exchange/search/search_engine.h"
#include "exchange/search/search_state.h"
#include "geometry/great_circle.h"
#include "geometry/proximity.h"
#include "render/draw_map.h"
#include "render/hit_test/distance_selection.h"
#include "render/hit_test/hit_test_context.h"
#include "render/hit_test/select_in_shape.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/object_lists.h"
#include "store/tables/summary_walks.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/memory/memory.h"

namespace {

const int kWidth = 1024, kHeight = 768;
const int kRuns = 5;
const double kMiles = 10.0;

// The names: "Ma" starts a hundredth of them.
void NameOf(i32 k, char name[11]) {
  name[0] = "MBKSTPRNLW"[k % 10];
  name[1] = (char)('a' + (k / 10) % 10);
  std::snprintf(name + 2, 9, "%08ld", (long)k);
}

// Point k of n on a grid over the contiguous states, row by row.
WPoint PointOf(i32 k, i32 n) {
  WPoint sw, ne;
  LatLongToWorld(25.0f, 124.0f, 'N', 'W', &sw);
  LatLongToWorld(49.0f, 67.0f, 'N', 'W', &ne);
  i64 w = (i64)ne.x - sw.x, h = (i64)ne.y - sw.y;
  i32 cols = 1;
  while ((i64)cols * cols * h < (i64)n * w) ++cols;
  i32 rows = (n + cols - 1) / cols;
  return WPoint{(i32)(sw.x + w * (k % cols) / cols), (i32)(sw.y + h * (k / cols) / (rows > 1 ? rows : 1))};
}

struct Figure {
  double ms;
  long long check;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A copy of the sample folder with the points layer of n objects, saved.
bool MakeFolder(const std::string& sample, const std::string& folder, i32 n) {
  CloseBenchFolder();
  RemoveBenchTree(folder);
  CopyBenchTree(sample, folder);
  if (!OpenBenchMaps("scale", folder)) return false;
  i32 layerIndex = AddBenchLayer("Points");
  if (layerIndex < 0) return false;
  EditLayerAt(layerIndex)->showMode = 2;
  i32 mapIndex = 0, position = -1;
  ObjectParams p = BenchObjectParams(MapAt(mapIndex)->mapID, LayerAt(layerIndex)->layerID, kObjectPoint,
                                     "TEMPLATE10", &position);
  if (CreateBenchPoint(&p, PointOf(0, n))) return false;
  FlushBufferedFiles();
  CloseBufferedFiles();
  i32 fileIndex = LayerIDToFileIndex(mapIndex, LayerAt(layerIndex)->layerID);
  if (fileIndex < 0) return false;
  LayerFileRecord* file = EditLayerFileAt(mapIndex, fileIndex);
  std::string base = folder + "USA\\" + file->baseName;  // the sample map's folder
  std::vector<uint8_t> record = ReadWhole(base + ".OBJ");
  auto at = std::search(record.begin(), record.end(), p.name, p.name + 10);
  if (record.empty() || at == record.end()) {
    std::fprintf(stderr, "scale: template record not found in %s.OBJ\n", base.c_str());
    return false;
  }
  BulkLayerFile bulk(record, n);
  for (i32 k = 0; k < n; ++k) {
    char name[11];
    NameOf(k, name);
    uint8_t key[kNameKeySize];
    MakeNameKey(name, key);
    WPoint pt = PointOf(k, n);
    uint8_t* r = bulk.Add(k, ObjectID{0x5B000000u + (u32)(k >> 16), (u32)k}, WRect{pt.x, pt.y, pt.x, pt.y}, key);
    std::memcpy(r + (at - record.begin()), name, 10);
  }
  if (!bulk.Write(base)) return false;
  file->bounds = bulk.bounds;
  file->objectCount = n;
  bool saved = SaveLayerList() == 0 && SaveMaps() == 0;
  CloseBenchFolder();
  return saved;
}

struct Gather {
  const char* key;
  std::vector<std::pair<i32, WRect>>* out;
};

i32 GatherRecord(const SummaryRecord& rec, i32, void* data) {
  Gather* g = static_cast<Gather*>(data);
  if (rec.position >= 0 && std::strncmp((const char*)rec.nameKey, g->key, 4) == 0)
    g->out->push_back({rec.position, rec.rect});
  return 0;
}

// The first record of the layer with the name key: its position and rect.
bool FindRecord(const char* layer, const char* key, i32* position, WRect* rect) {
  std::vector<std::pair<i32, WRect>> found;
  Gather g = {key, &found};
  i32 layerID = LayerNameToID(layer);
  if (layerID < 0) return false;
  ForEachSummaryRecordAll(MapAt(0)->mapID, layerID, &GatherRecord, &g, nullptr, nullptr);
  CloseBufferedFiles();
  if (found.empty()) return false;
  *position = found[0].first;
  *rect = found[0].second;
  return true;
}

void OnlyLayer(const char* layer) {
  for (i32 i = 0; i < LayerCount; ++i)
    EditLayerAt(i)->searchFlag = EditLayerAt(i)->workingFlag = std::strcmp(EditLayerAt(i)->name, layer) == 0;
  for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->searchFlag = EditMapAt(i)->workingFlag = 1;
}

std::vector<Figure> Measure(const std::string& folder, HDC dc, const void* bits) {
  std::vector<Figure> f;
  std::vector<double> runs;
  for (int i = 0; i < kRuns; ++i) {
    CloseBenchFolder();
    double t0 = BenchSeconds();
    bool ok = OpenBenchMaps("scale", folder);
    runs.push_back((BenchSeconds() - t0) * 1000);
    if (!ok) return f;
  }
  i32 points = 0;
  for (i32 m = 0; m < MapCount; ++m)
    for (i32 k = 0; k < MapAt(m)->layerFileCount; ++k) points += LayerFileAt(m, k)->objectCount;
  f.push_back({Median(runs), (long long)points});

  // Full extent, with the map's own scale ranges.
  WRect full = EmptyWRect;
  for (i32 i = 0; i < MapCount; ++i) full = UnionWRect(full, GetMapWRect(i));
  FitWRectToMapAspect(&full, 0);
  SetCurrentView(full);
  DrawFlags flags = {};
  flags.f[kDrawDirect] = 1;
  Rect screen;
  BenchMapRect(&screen);
  DrawMap(dc, screen, full, flags);
  runs.clear();
  for (int i = 0; i < kRuns; ++i) {
    double t0 = BenchSeconds();
    DrawMap(dc, screen, full, flags);
    runs.push_back((BenchSeconds() - t0) * 1000);
  }
  long long dark = 0;  // pixels not white: the check of the drawing
  const u32* px = static_cast<const u32*>(bits);
  for (int i = 0; i < kWidth * kHeight; ++i) dark += (px[i] & 0xFFFFFF) != 0xFFFFFF;
  f.push_back({Median(runs), dark});

  // Colorado's view: a click at its centre and a band over it.
  i32 statePos = 0;
  WRect state;
  if (!FindRecord("States", "Colo", &statePos, &state)) return f;
  WRect view = GrowWRectByFraction(state, 20);
  FitWRectToMapAspect(&view, 0);
  SetCurrentView(view);
  for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->workingFlag = 1;
  for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->workingFlag = 1;
  WPoint c = WRectCenter(state.xMin, state.yMin, state.xMax, state.yMax);
  i32 slop = (i32)(3 * ((i64)CurrentView.xMax - CurrentView.xMin) / kWidth);
  float tolerance = (float)GreatCircleDistance(c.x, c.y, c.x + slop, c.y);
  runs.clear();
  i32 hit = 0;
  for (int i = 0; i < kRuns; ++i) {
    i32 mapID = 0, layerID = 0, position = 0;
    double t0 = BenchSeconds();
    ShapeSearch search;
    search.shape = WRect{c.x, c.y, c.x, c.y};
    search.kind = kObjectPoint;
    search.hitMapID = &mapID;
    search.hitLayerID = &layerID;
    search.hitPosition = &position;
    search.mode = kHitSelectMode;
    search.slopX = slop;
    search.slopY = slop;
    search.tolerance = tolerance;
    hit = SelectObjectsInShape(search);
    runs.push_back((BenchSeconds() - t0) * 1000);
  }
  f.push_back({Median(runs), (long long)hit});
  runs.clear();
  for (int i = 0; i < kRuns; ++i) {
    RemoveAllSelectedObjects();
    double t0 = BenchSeconds();
    BeginSelectingObjects();
    ShapeSearch search;
    search.shape = WRect{state.xMin, state.yMin, state.xMax, state.yMax};
    search.kind = kObjectRect;
    search.skipPrePass = 1;
    search.mode = kHitSelectMode;
    SelectObjectsInShape(search);
    EndSelectingObjects();
    runs.push_back((BenchSeconds() - t0) * 1000);
  }
  f.push_back({Median(runs), (long long)CountSelectedObjects()});
  RemoveAllSelectedObjects();

  // Names of the points starting with "Ma".
  OnlyLayer("Points");
  runs.clear();
  for (int i = 0; i < kRuns; ++i) {
    SearchCriteriaRecord criteria = SearchCriteria;
    criteria.criterion = kCriterionStartsWith;
    std::snprintf(criteria.nameText, sizeof criteria.nameText, "%s", "Ma");
    criteria.mode = kSearchReplace;
    SetSearchCriteria(criteria);
    double t0 = BenchSeconds();
    RunSearch();
    runs.push_back((BenchSeconds() - t0) * 1000);
  }
  f.push_back({Median(runs), (long long)CountCollectedObjects()});

  // The points within 10 miles of the selected state.
  AddSelectedObject(MapAt(0)->mapID, LayerNameToID("States"), statePos);
  i32 slopX = DistanceToWorldDX(kMiles, c.x, state.yMax), slopY = DistanceToWorldDY(kMiles);
  runs.clear();
  i32 rows = 0;
  DistanceSearch nearby;
  nearby.operation = kHitWithin;
  nearby.slopX = slopX;
  nearby.slopY = slopY;
  nearby.tolerance = kMiles;
  nearby.reference = kRefSelected;
  for (int i = 0; i < kRuns; ++i) {
    i32 stopped = 0, sorted = 0;
    double t0 = BenchSeconds();
    Handle found = SelectInsideOutside(nearby, &stopped, &sorted);
    runs.push_back((BenchSeconds() - t0) * 1000);
    rows = found ? GetHandleSize(found) / kCollectionEntrySize : 0;
    if (found) DisposeHandle(found);
  }
  f.push_back({Median(runs), (long long)rows});
  RemoveAllSelectedObjects();
  CloseBenchFolder();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scale SAMPLE_FOLDER [scratch folder]\n");
    return 1;
  }
  std::string sample = BenchFolderPath(argv[1]);
  std::string folder = BenchScratchRoot(argc, argv, 2) + "vldscale\\";
  InstallBatchAnswers();
  if (!StartBenchTables()) return 1;
  InstallBenchMapWindow(kWidth, kHeight);

  BenchImage image = MakeBenchImage(kWidth, kHeight);
  HDC dc = image.dc;
  void* bits = image.bits;

  const char* what[] = {"open (layers and maps)", "full-extent draw",          "click at Colorado's centre",
                        "band over Colorado",      "name search \"Ma\" (Points)", "within 10 miles of Colorado"};
  const i32 sizes[] = {10000, 100000, 1000000};
  std::vector<std::vector<Figure>> all;
  for (i32 n : sizes) {
    double t0 = BenchSeconds();
    if (!MakeFolder(sample, folder, n)) {
      std::fprintf(stderr, "scale: could not make the folder of %ld points\n", (long)n);
      return 1;
    }
    std::printf("%ld points written in %.2f s\n", (long)n, BenchSeconds() - t0);
    std::fflush(stdout);
    all.push_back(Measure(folder, dc, bits));
    if (all.back().size() != 6) {
      std::fprintf(stderr, "scale: the measures of %ld points stopped early\n", (long)n);
      return 1;
    }
  }
  std::printf("machine load (1, 5, 15 min): %s; medians of %d runs, milliseconds\n", MachineLoad().c_str(), kRuns);
  std::printf("%-30s %21s %21s %21s %8s %8s\n", "", "10,000 points", "100,000 points", "1,000,000 points",
              "growth", "growth");
  for (size_t i = 0; i < 6; ++i) {
    std::printf("%-30s", what[i]);
    for (size_t s = 0; s < all.size(); ++s)
      std::printf(" %9.2f ms %8lld", all[s][i].ms, all[s][i].check);
    for (size_t s = 1; s < all.size(); ++s)
      std::printf(" %7.2fx", all[s - 1][i].ms > 0 ? all[s][i].ms / all[s - 1][i].ms : 0.0);
    std::printf("\n");
  }
  std::printf("(growth: from one size to the next, where the objects grow 10x; beside each figure its check: the\n"
              " objects opened, the pixels drawn that are not white, objects hit, selected, collected, collected)\n");
  RemoveBenchTree(folder);
  FreeBenchImage(&image);
  return 0;
}
