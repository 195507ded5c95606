/*
 * Fills the map area with white and traces object outlines in black. The work nests: a walk over
 * the layer files, one over each file's summary records, then one over the record's points. Files
 * and records whose rects miss the view are dropped before any points are read. OutlineWalk
 * carries the device context down and the current file's ids from the outer walk to the inner.
 */
#include "shell/outline_painter_stub.h"

#include <vector>

#include "render/view.h"
#include "render/world_screen.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/summary_walks.h"

namespace {

struct OutlineWalk {
  HDC dc;
  i32 mapID, layerID;
};

// Returns 0 even when the object cannot be read, so one failure does not end the walk.
i32 DrawOneOutline(const SummaryRecord& rec, i32, void* data) {
  OutlineWalk* walk = (OutlineWalk*)data;
  WRect seen = IntersectWRect(rec.rect, CurrentView);
  if (rec.position < 0 || EqualWRects(seen, EmptyWRect)) return 0;
  i32 mapIndex, fileIndex;
  if (AllocateSpaceForFile(walk->mapID, walk->layerID, kObjFileType, 32768, &mapIndex, &fileIndex) != 0) return 0;
  Handle points = FSGetObjectPoints(CurrentObjFile(), rec.position);
  if (!points) return 0;
  const WPoint* p = (const WPoint*)*points;
  i32 n = GetHandleSize(points) / (i32)sizeof(WPoint);
  // Rings close on their first point; the next point starts another ring.
  std::vector<POINT> ring;
  WPoint first = p[0];
  for (i32 i = 0; i < n; ++i) {
    if (ring.empty()) first = p[i];
    Point s = WorldToScreenPoint(p[i].x, p[i].y);
    ring.push_back(POINT{s.h, s.v});
    // The size test keeps a ring's first point from closing on itself. Points A B C A D E draw A B
    // C A, then D E as an open line flushed by the last point.
    bool closes = ring.size() > 1 && p[i].x == first.x && p[i].y == first.y;
    if (closes || i == n - 1) {
      if (ring.size() > 1) Polyline(walk->dc, ring.data(), (int)ring.size());
      ring.clear();
    }
  }
  DisposeHandle(points);
  return 0;
}

i32 DrawLayerFileOutlines(LayerFileRecord file, void* data) {
  OutlineWalk* walk = (OutlineWalk*)data;
  if (EqualWRects(IntersectWRect(file.bounds, CurrentView), EmptyWRect)) return 0;
  walk->mapID = file.mapID;
  walk->layerID = file.layerID;
  ForEachSummaryRecordSafe(file.mapID, file.layerID, DrawOneOutline, walk, nullptr, nullptr);
  return 0;
}

}  // namespace

void DrawMapOutlines(HDC dc, RECT mapArea) {
  FillRect(dc, &mapArea, (HBRUSH)GetStockObject(WHITE_BRUSH));
  if (EqualWRects(CurrentView, EmptyWRect)) return;
  // The saved state lets RestoreDC undo both the clip and the pen below.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, mapArea.left, mapArea.top, mapArea.right, mapArea.bottom);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  OutlineWalk walk = {dc, 0, 0};
  ForEachLayerFile(DrawLayerFileOutlines, &walk, 1, 1, 1);
  CloseBufferedFiles();
  RestoreDC(dc, saved);
}
