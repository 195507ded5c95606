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
// the best frame.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_clock.h"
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

namespace {

const int kWidth = 1024, kHeight = 768;
const int kFrames = 20;

struct FrameTimes {
  double mean, best;  // milliseconds
  double cpu;         // the thread's processor milliseconds per frame
};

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
  ForEachSummaryRecord(file.mapID, file.layerID, &CountRecord, data, nullptr, nullptr, &c->view, 0, 0, 0);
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
  FrameTimes t = {0, 1e9, 0};
  double cpu0 = ThreadCpuMs();
  for (int i = 0; i < kFrames; ++i) {
    double t0 = BenchSeconds();
    DrawMap(dc, screen, view, flags);
    double ms = (BenchSeconds() - t0) * 1000.0;
    t.mean += ms / kFrames;
    if (ms < t.best) t.best = ms;
  }
  t.cpu = (ThreadCpuMs() - cpu0) / kFrames;
  return t;
}

void Report(const char* label, HDC dc, WRect view) {
  FrameTimes t = DrawFrames(dc, view);
  ViewCount c = CountView(view);
  std::printf(
      "%-30s 1:%-10ld %6lld records %8lld vertices %6.1f ms/frame (best %5.1f, processor %5.1f) %10.0f vertices/s\n",
      label, (long)GetMapScale(), (long long)c.walked, (long long)c.vertices, t.mean, t.best, t.cpu,
      t.best > 0 ? c.vertices / (t.best / 1000.0) : 0.0);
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
  for (i32 i = 0; i < LayerCount; ++i) LayerAt(i)->showMode = 2;
  std::printf("with every layer shown:\n");
  for (const NamedView& v : views) Report(v.label, dc, v.view);
  // The same without passing over the pieces that lie apart from the view.
  SetPieceCulling(0);
  std::printf("with every layer shown, every piece walked:\n");
  for (const NamedView& v : views) Report(v.label, dc, v.view);
  SetPieceCulling(1);
  for (i32 i = 0; i < LayerCount; ++i) LayerAt(i)->showMode = modes[(size_t)i];
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = StartMapFolderBench("draw_map", argc, argv, kWidth, kHeight);
  if (folder.empty()) return 1;

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  SelectObject(dc, bitmap);
  QDSetPort(dc);

  WRect full = EmptyWRect;
  for (i32 i = 0; i < MapCount; ++i) full = UnionWRect(full, GetMapWRect(i));
  FitWRectToMapAspect(&full, 0);
  std::printf("map folder %s: %d maps, %d layers, image %d x %d, %d frames each\n", folder.c_str(), (int)MapCount,
              (int)LayerCount, kWidth, kHeight, kFrames);
  PrintLayers();

  std::vector<NamedView> views = {{"full extent", full}};
  WRect state = EmptyWRect, county = EmptyWRect;
  bool haveState = FindView("States", "Colo", WorldWRect, &state);
  if (haveState) views.push_back({"one state (Colorado)", state});
  if (haveState && FindView("Counties", "Lari", state, &county)) views.push_back({"one county (Larimer)", county});
  // The Gulf of Mexico south of Louisiana: no object but the nation's outline
  // overlaps it, so its frame is the fixed cost of a drawing.
  WPoint sw, ne;
  LatLongToWorld(25.5f, 92.5f, 'N', 'W', &sw);
  LatLongToWorld(27.0f, 90.5f, 'N', 'W', &ne);
  WRect gulf;
  SetWRect(&gulf, sw.x, sw.y, ne.x, ne.y);
  FitWRectToMapAspect(&gulf, 0);
  views.push_back({"open sea (Gulf of Mexico)", gulf});
  ReportViews(dc, views);

  if (haveState) {
    std::printf("growth with the vertices in view (views about the state's centre, map's own scale ranges):\n");
    WPoint c = WRectCenter(state.xMin, state.yMin, state.xMax, state.yMax);
    for (int times : {1, 2, 3, 4, 6, 8}) {
      char label[64];
      std::snprintf(label, sizeof label, "  %d x the state view", times);
      i64 hw = ((i64)state.xMax - state.xMin) * times / 2, hh = ((i64)state.yMax - state.yMin) * times / 2;
      WRect r;
      SetWRect(&r, (i32)(c.x - hw), (i32)(c.y - hh), (i32)(c.x + hw), (i32)(c.y + hh));
      PinWRectToWorld(&r);
      Report(label, dc, r);
    }
  }
  DeleteDC(dc);
  DeleteObject(bitmap);
  return 0;
}
