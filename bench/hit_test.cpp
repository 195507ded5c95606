// hit_test PROGRAM_FOLDER
// Hit-testing on the map of a program folder (such as the sample map the
// build writes): one click, a rubber band over a state, and "within 10
// miles of the selected counties" for 1, 10 and 100 selected counties.
// Prints milliseconds per run with the summary records the walk had to
// look at (the candidates) and the objects found.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_map_window.h"
#include "geometry/great_circle.h"
#include "geometry/proximity.h"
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
#include "toolbox/memory/memory.h"

namespace {

// Lays every search out from the rectangle of the first state record found. main frames the view
// on it before the click, which takes its reach from the view, and runs click and band before the
// search is narrowed to Counties. The counties are sorted once, so that each distance run selects
// the front of the same list. Band and distance runs share the program's global selection and
// clear it before and after themselves.
const int kWidth = 1024, kHeight = 768;
const int kRuns = 5;
const double kMiles = 10.0;

double NowMs() { return BenchSeconds() * 1000.0; }

struct Record {
  i32 mapID, layerID, position;
  WRect rect;
};

struct Gather {
  i32 mapID, layerID;
  const char* key;  // null: every live record
  WRect filter;
  std::vector<Record>* out;
};

// Keeps a record that passes every test: a position of zero or more, a rectangle other than the
// zero one, the name key if given, and overlap with the filter. Returns 0 for skipped and kept
// records alike.
i32 GatherRecord(const SummaryRecord& rec, i32, void* data) {
  Gather* g = static_cast<Gather*>(data);
  if (rec.position < 0 || EqualWRects(rec.rect, ZeroWRect)) return 0;
  // Compares at most four bytes, so "Colo" accepts any name key that begins that way.
  if (g->key && std::strncmp((const char*)rec.nameKey, g->key, 4) != 0) return 0;
  if (!WRectsOverlap(rec.rect, g->filter)) return 0;
  g->out->push_back(Record{g->mapID, g->layerID, rec.position, rec.rect});
  return 0;
}

// The live records of the layer on every map, those with the name key only when given.
std::vector<Record> LayerRecords(const char* layer, const char* key, WRect filter) {
  std::vector<Record> out;
  i32 layerID = LayerNameToID(layer);
  // A negative layer ID ends the loop at once and gives the caller an empty list.
  for (i32 i = 0; i < MapCount && layerID >= 0; ++i) {
    Gather g = {MapAt(i)->mapID, layerID, key, filter, &out};
    ForEachSummaryRecordAll(g.mapID, layerID, &GatherRecord, &g, nullptr, nullptr);
  }
  CloseBufferedFiles();
  return out;
}

// Only the layer is searched.
void SearchOnly(const char* layer) {
  // A name that matches no layer turns both flags off on all of them.
  for (i32 i = 0; i < LayerCount; ++i)
    EditLayerAt(i)->searchFlag = EditLayerAt(i)->workingFlag = std::strcmp(LayerAt(i)->name, layer) == 0;
  for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->searchFlag = EditMapAt(i)->workingFlag = 1;
}

// A click reaching 3 pixels of the view.
void BenchClick(WPoint p) {
  // Three pixels in world units: a view 1,024,000 units wide gives 3 * 1,024,000 / 1024 = 3000.
  // The cast comes first so that neither the subtraction nor the product overflows 32 bits.
  // Division truncates, so a view under 342 units wide gives 0.
  i32 slop = (i32)(3 * ((i64)CurrentView.xMax - CurrentView.xMin) / kWidth);
  float tolerance = (float)GreatCircleDistance(p.x, p.y, p.x + slop, p.y);
  i32 found = 0, mapID = 0, layerID = 0, position = 0;
  ShapeSearch search;
  search.shape = WRect{p.x, p.y, p.x, p.y};
  search.kind = kObjectPoint;
  search.hitMapID = &mapID;
  search.hitLayerID = &layerID;
  search.hitPosition = &position;
  search.mode = kHitSelectMode;
  search.slopX = slop;
  search.slopY = slop;
  search.tolerance = tolerance;
  double t0 = NowMs();
  for (int i = 0; i < kRuns; ++i) found = SelectObjectsInShape(search);
  double ms = (NowMs() - t0) / kRuns;
  // layerID starts at 0 and may stay so without a hit, so the name is looked up only when found is
  // set and the index is not negative.
  i32 li = LayerIDToIndex(layerID);
  std::printf("%-40s %9.2f ms   hit %d (%s)\n", "one click at the state's centre", ms, (int)found,
              found && li >= 0 ? LayerAt(li)->name : "-");
}

void BenchBand(WRect band) {
  double ms = 0;
  for (int i = 0; i < kRuns; ++i) {
    // Cleared before the clock starts, so each run begins with nothing selected and the clearing
    // is not timed. The last run's selection stays for the count below.
    RemoveAllSelectedObjects();
    double t0 = NowMs();
    BeginSelectingObjects();
    ShapeSearch search;
    search.shape = WRect{band.xMin, band.yMin, band.xMax, band.yMax};
    search.kind = kObjectRect;
    search.skipPrePass = 1;
    search.mode = kHitSelectMode;
    SelectObjectsInShape(search);
    EndSelectingObjects();
    ms += NowMs() - t0;
  }
  std::printf("%-40s %9.2f ms   %d objects selected\n", "rubber band over the state", ms / kRuns,
              (int)CountSelectedObjects());
  RemoveAllSelectedObjects();
}

void BenchWithin(const std::vector<Record>& counties, size_t n) {
  RemoveAllSelectedObjects();
  WRect refs = EmptyWRect;
  for (size_t i = 0; i < n && i < counties.size(); ++i) {
    AddSelectedObject(counties[i].mapID, counties[i].layerID, counties[i].position);
    refs = UnionWRect(refs, counties[i].rect);
  }
  WPoint c = WRectCenter(refs.xMin, refs.yMin, refs.xMax, refs.yMax);
  // Ten miles span more longitude farther from the equator, so the x reach is taken at a given
  // latitude, the box's yMax edge; the y reach needs no position.
  i32 slopX = DistanceToWorldDX(kMiles, c.x, refs.yMax), slopY = DistanceToWorldDY(kMiles);
  WRect reach = refs;
  OutsetWRect(&reach, slopX, slopY);
  // Counted by a separate walk before the clock starts: the counties whose rectangle overlaps the
  // grown box, the selected ones included.
  size_t candidates = LayerRecords("Counties", nullptr, reach).size();
  i32 stopped = 0, sorted = 0, rows = 0;
  double t0 = NowMs();
  DistanceSearch nearby;
  nearby.operation = kHitWithin;
  nearby.slopX = slopX;
  nearby.slopY = slopY;
  nearby.tolerance = kMiles;
  nearby.reference = kRefSelected;
  for (int i = 0; i < kRuns; ++i) {
    // The loop disposes of each run's handle within the timed span. Its size over the entry size
    // gives the rows; a null handle counts as 0.
    Handle found = SelectInsideOutside(nearby, &stopped, &sorted);
    rows = found ? GetHandleSize(found) / kCollectionEntrySize : 0;
    if (found) DisposeHandle(found);
  }
  double ms = (NowMs() - t0) / kRuns;
  char label[64];
  std::snprintf(label, sizeof label, "within 10 miles of %d counties", (int)n);
  std::printf("%-40s %9.2f ms   %6d candidates %6d collected\n", label, ms, (int)candidates, (int)rows);
  RemoveAllSelectedObjects();
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = StartMapFolderBench("hit_test", argc, argv, kWidth, kHeight);
  if (folder.empty()) return 1;
  std::vector<Record> state = LayerRecords("States", "Colo", WorldWRect);
  if (state.empty()) {
    std::fprintf(stderr, "hit_test: no state \"Colorado\" in %s\n", folder.c_str());
    return 1;
  }
  WRect view = GrowWRectByFraction(state[0].rect, 20);
  FitWRectToMapAspect(&view, 0);
  SetCurrentView(view);
  std::printf("map folder %s: %d maps, %d layers; view of Colorado at 1:%ld, %d runs each\n", folder.c_str(),
              (int)MapCount, (int)LayerCount, (long)GetMapScale(), kRuns);
  for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->workingFlag = 1;
  for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->workingFlag = 1;
  WPoint centre = WRectCenter(state[0].rect.xMin, state[0].rect.yMin, state[0].rect.xMax, state[0].rect.yMax);
  BenchClick(centre);
  BenchBand(state[0].rect);

  // Comes after the click and the band, which would otherwise search the counties alone.
  SearchOnly("Counties");
  std::vector<Record> counties = LayerRecords("Counties", nullptr, WorldWRect);
  // Nearest first, so the 10 selected counties include the single one and the 100 include those
  // 10. The distances are worked out anew in each comparison, outside the timing.
  std::sort(counties.begin(), counties.end(), [&](const Record& a, const Record& b) {
    WPoint ca = WRectCenter(a.rect.xMin, a.rect.yMin, a.rect.xMax, a.rect.yMax);
    WPoint cb = WRectCenter(b.rect.xMin, b.rect.yMin, b.rect.xMax, b.rect.yMax);
    return GreatCircleDistance(centre.x, centre.y, ca.x, ca.y) < GreatCircleDistance(centre.x, centre.y, cb.x, cb.y);
  });
  std::printf("%d counties; the selected ones are those nearest the state's centre\n", (int)counties.size());
  for (size_t n : {1, 10, 100}) BenchWithin(counties, n);
  return 0;
}
