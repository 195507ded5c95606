// Times the intersection search: a long and a short street on a synthetic
// street grid (of a tenth of the segments, then of all of them; default
// 1,000,000 one-segment POLYLINEs) beside a layer of rivers that meet the
// grid's nodes, with and without all layers; then Los Angeles County on
// the sample map the build wrote, with and without all layers. The grid is
// written in bulk: one two-vertex polyline made through the store is the
// template whose record bytes are copied with a new ObjectID, bounds and
// vertices each time.
// Usage: intersections [segments (default 1000000)] [scratch folder] [sample folder]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_folders.h"
#include "bench_layer_file.h"
#include "bench_map_objects.h"
#include "bench_program_folder.h"
#include "exchange/intersections/intersection_search.h"
#include "store/records/object_file.h"
#include "store/records/summary_file.h"
#include "store/records/vertex_file.h"
#include "store/records/wrect_disk.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "store/tables/object_lists.h"
#include "store/tables/summary_walks.h"
#include "toolbox/memory/memory.h"

namespace {

constexpr i32 kX0 = 100000000, kY0 = 40000000, kStep = 1000;
constexpr i32 kGridWidth = 1000;  // nodes per row are kGridWidth + 1

struct Segment {
  WPoint a, b;
};

// Segment k of a grid of n: the first half horizontal, kGridWidth to a
// row; the second half vertical, n / (2 * kGridWidth) to a column.
Segment GridSegment(i32 k, i32 n) {
  i32 half = n / 2, columnHeight = std::max(1, half / kGridWidth);
  if (k < half) {
    i32 row = k / kGridWidth, col = k % kGridWidth;
    return {{kX0 + col * kStep, kY0 + row * kStep}, {kX0 + (col + 1) * kStep, kY0 + row * kStep}};
  }
  k -= half;
  i32 col = k / columnHeight, row = k % columnHeight;
  return {{kX0 + col * kStep, kY0 + row * kStep}, {kX0 + col * kStep, kY0 + (row + 1) * kStep}};
}

// River k: one diagonal step from a grid node, 50 rows apart.
Segment RiverSegment(i32 k, i32) {
  i32 col = k % kGridWidth, row = (k / kGridWidth) * 50;
  return {{kX0 + col * kStep, kY0 + row * kStep}, {kX0 + (col + 1) * kStep, kY0 + (row + 1) * kStep}};
}

struct Template {
  std::vector<uint8_t> record;
  size_t vertexAt = 0;  // the first vertex's offset in the record
};

// The layer file's .OBJ, .SUM, .SM2 and .LYR for n one-segment polylines.
bool WriteLayerFile(const std::string& base, const Template& t, i32 n, Segment (*segment)(i32, i32), u32 idHigh,
                    WRect* bounds) {
  BulkLayerFile file(t.record, n);
  uint8_t key[kNameKeySize];
  MakeNameKey("Grid St", key);
  for (i32 k = 0; k < n; ++k) {
    Segment s = segment(k, n);
    WRect rect = EmptyWRect;
    ExtendWRect(s.a.y, s.a.x, &rect);
    ExtendWRect(s.b.y, s.b.x, &rect);
    uint8_t* v = file.Add(k, ObjectID{idHigh + (u32)(k >> 16), (u32)k}, rect, key) + t.vertexAt;
    Put32(v, (u32)s.a.x | kPartStartBit);
    Put32(v + 4, (u32)s.a.y);
    Put32(v + 10, (u32)s.b.x);
    Put32(v + 14, (u32)s.b.y);
  }
  *bounds = file.bounds;
  return file.Write(base);
}

// An unlocked layer shown at every scale; its ID, or -1.
i32 MakeLayer(const char* name) {
  i32 index = AddBenchLayer(name);
  if (index < 0) return -1;
  EditLayerAt(index)->showMode = 2;
  return LayerAt(index)->layerID;
}

ObjectRef MakeStreet(i32 mapID, i32 layerID, const char* name, const std::vector<WPoint>& points) {
  i32 position = -1;
  ObjectParams p = BenchObjectParams(mapID, layerID, kObjectPolyline, name, &position);
  NewObjectID(&p.id);
  WRect r = EmptyWRect;
  for (const WPoint& q : points) ExtendWRect(q.y, q.x, &r);
  p.rect = r;
  std::vector<WPoint> marked = points;
  marked[0].x = (i32)((u32)marked[0].x | kPartStartBit);
  Handle h = MyNewHandle((i32)(marked.size() * sizeof(WPoint)));
  if (h) std::memcpy(*h, marked.data(), marked.size() * sizeof(WPoint));
  p.points = h;
  i32 err = h ? CreateObject(p) : memFullErr;
  if (h) DisposeHandle(h);
  ObjectRef ref = {-1, -1, -1};
  if (!err) MakeObjectRef(&ref, mapID, layerID, position);
  return ref;
}

void TimeSearch(const char* what, const ObjectRef& source, i16 allLayers) {
  SetIntersectionSource(source);
  SetIntersectAllLayers(allLayers);
  ForgetIntersections();
  double start = BenchSeconds();
  ISearch();
  double took = BenchSeconds() - start;
  std::printf("  %-52s %9.3f s  %7ld rows%s\n", what, took, (long)CountIntersectedObjects(),
              IntersectionsIncomplete ? "  (incomplete)" : "");
  std::fflush(stdout);
}

void EndProgramFolder() {
  ForgetIntersections();
  CloseBenchFolder();
}

// The grid of n segments and 10,000 rivers in the folder, then the searches.
bool RunGrid(const std::string& folder, i32 n) {
  if (!StartFreshBenchFolder(folder)) return false;
  i32 streets = MakeLayer("Streets"), rivers = MakeLayer("Rivers"), mapIndex = CreateBenchMap("Grid", "GRID");
  if (streets < 0 || rivers < 0 || mapIndex < 0) return false;
  i32 mapID = MapAt(mapIndex)->mapID;
  // One template street per layer; their files are then written whole.
  i32 layers[2] = {streets, rivers};
  for (i32 layerID : layers)
    if (MakeStreet(mapID, layerID, "Grid St", {{kX0, kY0}, {kX0 + kStep, kY0}}).position < 0) return false;
  FlushBufferedFiles();
  Template t;
  {
    i32 mi, fi, count = 0, cursor = 0;
    if (AllocateSpaceForFile(mapID, streets, kObjFileType, 1024, &mi, &fi)) return false;
    if (FSGetObjectNumSegs(CurrentObjFile(), 0, &count, &cursor) || count != 2) return false;
    t.vertexAt = (size_t)cursor + 6;
  }
  CloseBufferedFiles();
  double start = BenchSeconds();
  i32 counts[2] = {n, 10000};
  Segment (*segments[2])(i32, i32) = {GridSegment, RiverSegment};
  for (i32 i = 0; i < 2; ++i) {
    i32 fileIndex = LayerIDToFileIndex(mapIndex, layers[i]);
    LayerFileRecord* file = fileIndex >= 0 ? EditLayerFileAt(mapIndex, fileIndex) : nullptr;
    if (!file) return false;
    std::string base = folder + "GRID\\" + file->baseName;
    t.record = ReadWhole(base + ".OBJ");
    if (t.record.size() < t.vertexAt + 20) return false;
    WRect bounds;
    if (!WriteLayerFile(base, t, counts[i], segments[i], 0x5A000000u + (u32)i * 0x100000u, &bounds)) return false;
    file->bounds = bounds;
    file->objectCount = counts[i];
  }
  std::printf("grid of %ld street segments and 10000 rivers written in %.2f s\n", (long)n, BenchSeconds() - start);

  // The long street runs along a middle row for 800 nodes; the short one is
  // a single step of it.
  i32 row = std::min(250, n / 2 / kGridWidth / 2);
  std::vector<WPoint> along;
  for (i32 col = 0; col <= 800; ++col) along.push_back(WPoint{kX0 + col * kStep, kY0 + row * kStep});
  ObjectRef longStreet = MakeStreet(mapID, streets, "Long St", along);
  ObjectRef shortStreet = MakeStreet(mapID, streets, "Short St", {along[400], along[401]});
  if (longStreet.position < 0 || shortStreet.position < 0) return false;
  FlushBufferedFiles();
  BeginReadOnlyFiles();
  TimeSearch("long street (801 vertices), its own layers", longStreet, 0);
  TimeSearch("long street (801 vertices), all layers", longStreet, 1);
  TimeSearch("short street (2 vertices), its own layers", shortStreet, 0);
  TimeSearch("short street (2 vertices), all layers", shortStreet, 1);
  EndReadOnlyFiles(&CloseBufferedFilesAtEnd);
  EndProgramFolder();
  return true;
}

struct CountyName {
  const char* name;
  i32 position;
};
i32 FindNamedRecord(const SummaryRecord& rec, i32, void* data) {
  CountyName* c = (CountyName*)data;
  if (rec.position < 0 || c->position >= 0) return 0;
  char prefix[kObjectNameBufferSize] = "", name[kObjectNameBufferSize] = "";
  FSGetObjectName(CurrentObjFile(), rec.position, prefix, name, nullptr);
  if (std::strcmp(name, c->name) == 0) c->position = rec.position;
  return 0;
}

// Los Angeles County on a copy of the sample map.
bool RunCounty(const std::string& sample, const std::string& folder) {
  if (GetFileAttributesA((sample + "USA\\NAME.MAP").c_str()) == INVALID_FILE_ATTRIBUTES) {
    std::printf("no sample map at %s: county skipped\n", sample.c_str());
    return true;
  }
  CopyBenchTree(sample, folder);
  if (!StartBenchFolder(folder) || !LoadBenchMaps()) return false;
  i32 mapID = MapAt(0)->mapID, counties = LayerNameToID("Counties");
  CountyName la = {"Los Angeles", -1};
  i32 mi, fi;
  if (counties <= 0 || AllocateSpaceForFile(mapID, counties, kObjFileType, 1024, &mi, &fi)) return false;
  ForEachSummaryRecordSafe(mapID, counties, &FindNamedRecord, &la, nullptr, nullptr);
  if (la.position < 0) return false;
  i32 objects = 0, files = 0;
  CountLayerObjects(counties, mapID, &objects, &files);
  std::printf("sample map: %ld counties\n", (long)objects);
  ObjectRef source;
  MakeObjectRef(&source, mapID, counties, la.position);
  BeginReadOnlyFiles();
  TimeSearch("Los Angeles County, counties", source, 0);
  TimeSearch("Los Angeles County, all layers", source, 1);
  EndReadOnlyFiles(&CloseBufferedFilesAtEnd);
  EndProgramFolder();
  return true;
}

// The sample map beside the bench folder of the build.
std::string DefaultSampleFolder() {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string path = exe;
  path = path.substr(0, path.rfind('\\'));  // bench
  path = path.substr(0, path.rfind('\\'));  // the build folder
  return path + "\\sample\\";
}

}  // namespace

int main(int argc, char** argv) {
  i32 n = argc > 1 ? atoi(argv[1]) : 1000000;
  std::string root = BenchScratchRoot(argc, argv, 2);
  std::string sample = argc > 3 ? BenchFolderPath(argv[3]) : DefaultSampleFolder();
  if (!StartBenchTables()) return 1;
  bool ok = true;
  for (i32 size : {n / 10, n}) {
    std::string folder = root + "vldinter\\";
    ok = ok && RunGrid(folder, size);
    RemoveBenchTree(folder);
  }
  std::string folder = root + "vldcounty\\";
  RemoveBenchTree(folder);
  ok = ok && RunCounty(sample, folder);
  RemoveBenchTree(folder);
  if (!ok) std::printf("the benchmark failed\n");
  return ok ? 0 : 1;
}
