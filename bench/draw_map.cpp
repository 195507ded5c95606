// draw_map PROGRAM_FOLDER
// Draws the map of a program folder (its LAYERS2.VDN and map folders, such
// as the sample map the build writes) into a 1024 x 768 image at the full
// extent, a one-state view (Colorado), a one-county view (Larimer County)
// and an empty view, each twice: with the layers the map shows at that
// scale, and with every layer shown, so that the views compare like with
// like, and once more with every layer shown and every piece of every
// object walked (no culling of the pieces apart from the view). Then views
// of growing size about the state's centre. Prints milliseconds per frame
// (the mean, the best frame and the drawing thread's processor time), the
// summary records walked, the vertices in view and vertices per second at
// the best frame. Each view's line ends with a check of the image: a hash of
// its pixels, the same on every run of the same code and data.
// A program folder whose layers include Countries (the world map that
// bench/draw_map.sh writes) is drawn at its full extent, the contiguous
// United States and Europe instead of the state views.
// With VELDRAN_DRAW_PEER_VIEWS set, only the views with the map's own scale
// ranges are drawn, each followed by a line "PEERVIEW label lon0 lat0 lon1
// lat1 layers median_ms vertices check" that bench/draw_map.sh hands to the
// peer (the layers are those drawn, comma-separated, top first) and a line
// "PEERBEST label best_ms".
// Last, the cost of opening and closing the layer files of a drawing, at 1,
// 10 and 100 layer files, beside the full extent's frame.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_image.h"
#include "bench_map_window.h"
#include "render/draw_map.h"
#include "render/object_draw.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/summary_walks.h"
#include "geometry/proximity.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/read_copies.h"

namespace {

const int kWidth = 1024, kHeight = 768;
const int kFrames = 20;

struct FrameTimes {
  double mean, best, median;  // milliseconds
  double cpu;                 // the thread's processor milliseconds per frame
};

const void* gBits = nullptr;

// FNV-1a over the image's pixels.
u64 ImageCheck() {
  const unsigned char* p = static_cast<const unsigned char*>(gBits);
  u64 h = 1469598103934665603ull;
  for (size_t i = 0; i < (size_t)kWidth * kHeight * 4; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

double ThreadCpuMs() {
  FILETIME created, ended, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return 0;
  auto ms = [](FILETIME t) { return (double)(((u64)t.dwHighDateTime << 32) | t.dwLowDateTime) / 10000.0; };
  return ms(kernel) + ms(user);
}

struct ViewCount {
  WRect view;
  i64 vertices;  // of the live objects whose bounds overlap the view
  i64 walked;    // summary records the filtered walks passed on
};

i32 CountRecord(const SummaryRecord& rec, i32, void* data) {
  ViewCount* c = static_cast<ViewCount*>(data);
  ++c->walked;
  if (rec.position < 0 || !WRectsOverlap(rec.rect, c->view)) return 0;
  i32 count = 0, cursor = 0;
  if (FSGetObjectNumSegs(CurrentObjFile(), rec.position, &count, &cursor) == 0) c->vertices += count;
  return 0;
}

i32 CountFile(LayerFileRecord file, void* data) {
  ViewCount* c = static_cast<ViewCount*>(data);
  if (!WRectsOverlap(file.bounds, c->view)) return 0;
  i32 mi, fi;
  if (AllocateSpaceForFile(file.mapID, file.layerID, kObjFileType, -100000, &mi, &fi) != 0) return 0;
  SummaryWalk walk;
  walk.mapID = file.mapID;
  walk.layerID = file.layerID;
  walk.proc = &CountRecord;
  walk.data = data;
  walk.filter = &c->view;
  ForEachSummaryRecord(walk);
  return 0;
}

// What a drawing of the view walks and draws on the layers shown at the
// view's scale.
ViewCount CountView(WRect view) {
  SetCurrentView(view);
  ViewCount c = {view, 0, 0};
  ForEachLayerFile(&CountFile, &c, 2, 1, 1);
  CloseBufferedFiles();
  return c;
}

struct NameFind {
  const char* key;
  WRect within;
  WRect rect;
  bool found;
};

i32 FindNamed(const SummaryRecord& rec, i32, void* data) {
  NameFind* f = static_cast<NameFind*>(data);
  if (rec.position >= 0 && std::strncmp((const char*)rec.nameKey, f->key, 4) == 0 &&
      WRectsOverlap(rec.rect, f->within)) {
    f->rect = f->found ? UnionWRect(f->rect, rec.rect) : rec.rect;
    f->found = true;
  }
  return 0;
}

// The bounds of the objects of the layer whose name key is key and which
// overlap within, grown by a fifth and fitted to the image.
bool FindView(const char* layer, const char* key, WRect within, WRect* view) {
  NameFind f = {key, within, EmptyWRect, false};
  i32 layerID = LayerNameToID(layer);
  for (i32 i = 0; i < MapCount && layerID >= 0; ++i)
    ForEachSummaryRecordAll(MapAt(i)->mapID, layerID, &FindNamed, &f, nullptr, nullptr);
  CloseBufferedFiles();
  if (!f.found) return false;
  *view = GrowWRectByFraction(f.rect, 20);
  FitWRectToMapAspect(view, 0);
  return true;
}

// On a shared machine the mean carries the other programs' load; the best
// frame is the drawing's own cost.
FrameTimes DrawFrames(HDC dc, WRect view) {
  SetCurrentView(view);
  DrawFlags flags = {};
  flags.f[kDrawDirect] = 1;
  Rect screen;
  BenchMapRect(&screen);
  DrawMap(dc, screen, view, flags);  // warms the file cache
  FrameTimes t = {0, 1e9, 0, 0};
  std::vector<double> all;
  double cpu0 = ThreadCpuMs();
  for (int i = 0; i < kFrames; ++i) {
    double t0 = BenchSeconds();
    DrawMap(dc, screen, view, flags);
    double ms = (BenchSeconds() - t0) * 1000.0;
    all.push_back(ms);
    t.mean += ms / kFrames;
    if (ms < t.best) t.best = ms;
  }
  t.cpu = (ThreadCpuMs() - cpu0) / kFrames;
  std::sort(all.begin(), all.end());
  t.median = all[all.size() / 2];
  return t;
}

FrameTimes Report(const char* label, HDC dc, WRect view) {
  FrameTimes t = DrawFrames(dc, view);
  u64 check = ImageCheck();
  ViewCount c = CountView(view);
  std::printf(
      "%-30s 1:%-10ld %6lld records %8lld vertices %6.1f ms/frame (best %5.1f, median %5.1f, processor %5.1f) "
      "%10.0f vertices/s check %016llx\n",
      label, (long)GetMapScale(), (long long)c.walked, (long long)c.vertices, t.mean, t.best, t.median, t.cpu,
      t.best > 0 ? c.vertices / (t.best / 1000.0) : 0.0, (unsigned long long)check);
  return t;
}

double LongOf(i32 x) { return x / 1000000.0 - 180.0; }
double LatOf(i32 y) { return y / 1000000.0 - 90.0; }

// The view's line for the peer: what it is to draw and what ours took.
void ReportPeerView(const char* label, HDC dc, WRect view) {
  FrameTimes t = Report(label, dc, view);
  u64 check = ImageCheck();
  ViewCount c = CountView(view);
  std::string layers;
  for (i32 i = 0; i < LayerCount; ++i) {
    if (!IsLayerShown(i)) continue;
    if (!layers.empty()) layers += ",";
    layers += LayerAt(i)->name;
  }
  std::string name = label;
  std::replace(name.begin(), name.end(), ' ', '_');
  std::printf("PEERVIEW %s %.6f %.6f %.6f %.6f %s %.2f %lld %016llx\n", name.c_str(), LongOf(view.xMin),
              LatOf(view.yMin), LongOf(view.xMax), LatOf(view.yMax), layers.empty() ? "-" : layers.c_str(), t.median,
              (long long)c.vertices, (unsigned long long)check);
  // On a shared machine the best frame is the steadier figure of the two.
  std::printf("PEERBEST %s %.2f\n", name.c_str(), t.best);
  // With VELDRAN_DRAW_PICTURES naming a folder, the frame's pixels (BGRA,
  // top row first) go to NAME.raw there, for the peer to hold its own against.
  if (const char* folder = std::getenv("VELDRAN_DRAW_PICTURES")) {
    std::string path = std::string(folder) + "\\" + name + ".raw";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(gBits, 4, (size_t)kWidth * kHeight, f);
      std::fclose(f);
    }
  }
}

const char* ShowModeText(u8 mode) {
  switch (mode) {
    case 0: return "hidden";
    case 1: return "between limits";
    case 2: return "always";
    case 3: return "always, with names";
    default: return "?";
  }
}

void PrintLayers() {
  for (i32 i = 0; i < LayerCount; ++i) {
    const LayerRecord* l = LayerAt(i);
    std::printf("  layer %-12s %-20s", l->name, ShowModeText(l->showMode));
    if (l->showMode == 1) std::printf(" from 1:%ld to 1:%ld", (long)l->lowScale, (long)l->highScale);
    std::printf(", names up to 1:%ld\n", (long)l->nameScale);
  }
}

struct NamedView {
  const char* label;
  WRect view;
};

// Each view with the map's own scale ranges, then with every layer shown.
void ReportViews(HDC dc, const std::vector<NamedView>& views) {
  std::vector<u8> modes;
  for (i32 i = 0; i < LayerCount; ++i) modes.push_back(LayerAt(i)->showMode);
  std::printf("with the map's own scale ranges:\n");
  for (const NamedView& v : views) Report(v.label, dc, v.view);
  for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->showMode = 2;
  std::printf("with every layer shown:\n");
  for (const NamedView& v : views) Report(v.label, dc, v.view);
  // The same without passing over the pieces that lie apart from the view.
  SetPieceCulling(0);
  std::printf("with every layer shown, every piece walked:\n");
  for (const NamedView& v : views) Report(v.label, dc, v.view);
  SetPieceCulling(1);
  for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->showMode = modes[(size_t)i];
}

// Milliseconds to open and close n layer files as a drawing does: inside
// a read-only stretch, the .OBJ with the view's buffer and the .SUM whole,
// then closed at the end. The map's own layer files are taken in turn, each
// closed before the next is opened, so every one of the n is an open and a
// close. Without the .OBJ, what a layer file costs whose bounds meet the
// view and none of whose objects do. Warm: the files unchanged since the
// last drawing, as in every drawing but the first after a change; cold:
// every copy kept in memory forgotten first, so each file is read anew.
double LayerFileOpenCost(i32 n, WRect view, bool withObj, bool cold) {
  SetCurrentView(view);
  std::vector<LayerFileRecord> files;
  for (i32 m = 0; m < MapCount; ++m)
    for (i32 f = 0; f < MapAt(m)->layerFileCount; ++f) files.push_back(*LayerFileAt(m, f));
  if (files.empty()) return 0;
  const int kRounds = 5;
  std::vector<double> runs;
  for (int r = 0; r < kRounds; ++r) {
    if (cold) DropReadCopies();
    double t0 = BenchSeconds();
    BeginReadOnlyFiles();
    for (i32 k = 0; k < n; ++k) {
      const LayerFileRecord& file = files[(size_t)k % files.size()];
      i32 mi, fi;
      if (cold && k > 0 && k % (i32)files.size() == 0) DropReadCopies();
      if (withObj) AllocateSpaceForFile(file.mapID, file.layerID, kObjFileType, -100000, &mi, &fi);
      AllocateSpaceForFile(file.mapID, file.layerID, kSumFileType, 0, &mi, &fi);
      CloseBufferedFiles();
    }
    EndReadOnlyFiles(nullptr);
    runs.push_back((BenchSeconds() - t0) * 1000.0);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

void ReportLayerFileCost(double frameMs, WRect view) {
  std::printf("opening and closing the layer files of a drawing (median of 5), beside the full extent's %.1f ms frame:\n",
              frameMs);
  for (i32 n : {1, 10, 100}) {
    double ms = LayerFileOpenCost(n, view, true, false), sumOnly = LayerFileOpenCost(n, view, false, false);
    double cold = LayerFileOpenCost(n, view, true, true);
    std::printf("  %3d layer files %7.2f ms = %5.3f of the frame; with nothing in view (.SUM only) %7.2f ms = %5.3f;"
                " each file read anew %7.2f ms = %5.3f\n",
                (int)n, ms, frameMs > 0 ? ms / frameMs : 0.0, sumOnly, frameMs > 0 ? sumOnly / frameMs : 0.0, cold,
                frameMs > 0 ? cold / frameMs : 0.0);
  }
}

// The view times the state view's size about its centre.
WRect GrownView(WRect state, int times) {
  WPoint c = WRectCenter(state.xMin, state.yMin, state.xMax, state.yMax);
  i64 hw = ((i64)state.xMax - state.xMin) * times / 2, hh = ((i64)state.yMax - state.yMin) * times / 2;
  WRect r;
  SetWRect(&r, (i32)(c.x - hw), (i32)(c.y - hh), (i32)(c.x + hw), (i32)(c.y + hh));
  PinWRectToWorld(&r);
  return r;
}

WRect LatLongWRect(float south, float west, float north, float east) {
  WPoint sw, ne;
  LatLongToWorld(south, west < 0 ? -west : west, 'N', west < 0 ? 'W' : 'E', &sw);
  LatLongToWorld(north, east < 0 ? -east : east, 'N', east < 0 ? 'W' : 'E', &ne);
  WRect r;
  SetWRect(&r, sw.x, sw.y, ne.x, ne.y);
  FitWRectToMapAspect(&r, 0);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = StartMapFolderBench("draw_map", argc, argv, kWidth, kHeight);
  if (folder.empty()) return 1;

  BenchImage image = MakeBenchImage(kWidth, kHeight);
  HDC dc = image.dc;
  gBits = image.bits;

  WRect full = EmptyWRect;
  for (i32 i = 0; i < MapCount; ++i) full = UnionWRect(full, GetMapWRect(i));
  FitWRectToMapAspect(&full, 0);
  std::printf("map folder %s: %d maps, %d layers, image %d x %d, %d frames each\n", folder.c_str(), (int)MapCount,
              (int)LayerCount, kWidth, kHeight, kFrames);
  PrintLayers();

  std::vector<NamedView> views = {{"full extent", full}};
  WRect state = EmptyWRect, county = EmptyWRect;
  bool world = LayerNameToID("Countries") >= 0 && LayerNameToID("States") < 0;
  bool haveState = !world && FindView("States", "Colo", WorldWRect, &state);
  if (world) {
    views.push_back({"the lower 48", LatLongWRect(24.5f, -125.0f, 49.5f, -66.9f)});
    views.push_back({"Europe", LatLongWRect(35.0f, -25.0f, 71.0f, 45.0f)});
  }
  if (haveState) views.push_back({"one state (Colorado)", state});
  if (haveState && FindView("Counties", "Lari", state, &county)) views.push_back({"one county (Larimer)", county});
  // The Gulf of Mexico south of Louisiana: no object but the nation's outline
  // overlaps it, so its frame is the fixed cost of a drawing.
  if (!world) views.push_back({"open sea (Gulf of Mexico)", LatLongWRect(25.5f, -92.5f, 27.0f, -90.5f)});
  // VELDRAN_DRAW_REPEAT=N draws the first view (or the view numbered by
  // VELDRAN_DRAW_VIEW, from 0, or with VELDRAN_DRAW_TIMES=k the state view
  // k times grown) N times and nothing else, for a profiler's samples of
  // the drawing alone.
  if (const char* repeat = std::getenv("VELDRAN_DRAW_REPEAT")) {
    const char* which = std::getenv("VELDRAN_DRAW_VIEW");
    const char* times = std::getenv("VELDRAN_DRAW_TIMES");
    size_t v = which ? (size_t)std::atoi(which) : 0;
    WRect view = views[v < views.size() ? v : 0].view;
    if (times && haveState) view = GrownView(state, std::atoi(times));
    Rect screen;
    BenchMapRect(&screen);
    DrawFlags flags = {};
    flags.f[kDrawDirect] = 1;
    SetCurrentView(view);
    for (int i = 0; i < std::atoi(repeat); ++i) DrawMap(dc, screen, view, flags);
    return 0;
  }
  // VELDRAN_LAYER_FILES_REPEAT=N opens and closes 100 layer files N times
  // and does nothing else, for a profiler's samples of that cost alone.
  if (const char* repeat = std::getenv("VELDRAN_LAYER_FILES_REPEAT")) {
    for (int i = 0; i < std::atoi(repeat); ++i) LayerFileOpenCost(100, full, true, false);
    return 0;
  }
  // VELDRAN_LAYER_FILES_ANEW=N does the same with each file read anew, after
  // one drawing of the full extent (whose memory the reading then meets),
  // and prints the median of the N.
  if (const char* repeat = std::getenv("VELDRAN_LAYER_FILES_ANEW")) {
    DrawFrames(dc, full);
    std::vector<double> ms;
    for (int i = 0; i < std::atoi(repeat); ++i) ms.push_back(LayerFileOpenCost(100, full, true, true));
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) std::printf("100 layer files, each read anew: %.2f ms (median of %d)\n", ms[ms.size() / 2], (int)ms.size());
    return 0;
  }
  if (std::getenv("VELDRAN_DRAW_PEER_VIEWS")) {
    for (const NamedView& v : views) ReportPeerView(v.label, dc, v.view);
    // The zoomed-out state views, so that the peer's growth with the view
    // stands beside ours in the same run.
    if (haveState) {
      for (int times : {4, 8}) {
        char label[64];
        std::snprintf(label, sizeof label, "%d x the state view", times);
        ReportPeerView(label, dc, GrownView(state, times));
      }
    }
    ReportLayerFileCost(DrawFrames(dc, full).median, full);
    FreeBenchImage(&image);
    return 0;
  }
  ReportViews(dc, views);
  ReportLayerFileCost(DrawFrames(dc, full).median, full);

  if (haveState) {
    std::printf("growth with the vertices in view (views about the state's centre, map's own scale ranges):\n");
    for (int times : {1, 2, 3, 4, 6, 8}) {
      char label[64];
      std::snprintf(label, sizeof label, "  %d x the state view", times);
      Report(label, dc, GrownView(state, times));
    }
  }
  FreeBenchImage(&image);
  return 0;
}
