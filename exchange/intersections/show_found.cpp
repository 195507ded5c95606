/*
 * Both functions work out a focus point from an object's stored vertices, queue the objects
 * through ShowOnMap, and hand the point to SetPendingShowFocus last, after each request has
 * succeeded. A crossing takes the first vertex the two objects have in common; an address takes
 * the middle of one stretch of a street. A failed read or request returns before the focus is set.
 */
#include "exchange/intersections/show_found.h"

#include <algorithm>
#include <vector>

#include "exchange/search/show_on_map.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "toolbox/memory/tech_error.h"

namespace {

i32 ReadPoints(i32 mapID, i32 layerID, i32 position, std::vector<WPoint>* out) {
  i32 mi, fi;
  // This comes first because CurrentObjFile() then stands for the object file of this map and
  // layer; the points are copied out so that the handle can be disposed of here.
  if (AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi) != 0) return -1;
  Handle points = FSGetObjectPoints(CurrentObjFile(), position);
  if (!points) return -1;
  const WPoint* p = (const WPoint*)*points;
  out->assign(p, p + GetHandleSize(points) / (i32)sizeof(WPoint));
  DisposeHandle(points);
  return 0;
}

bool SameWPoint(const WPoint& a, const WPoint& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

i32 ShowIntersectionOnMap(const ObjectRef& object, const ObjectRef& other, i32 zoom) {
  std::vector<WPoint> first, second;
  if (ReadPoints(object.mapID, object.layerID, object.position, &first) != 0) return -1;
  if (ReadPoints(other.mapID, other.layerID, other.position, &second) != 0) return -1;
  const WPoint* shared = nullptr;
  for (const WPoint& p : first) {
    if (std::any_of(second.begin(), second.end(), [&](const WPoint& q) { return SameWPoint(p, q); })) {
      shared = &p;
      break;
    }
  }
  if (!shared) {
    ReportTechError("ShowIntersectionOnMap()", "Intersection not found.", 0);
    return -1;
  }
  WPoint focus = *shared;
  i16 zoomMode = zoom ? kZoom4500 : kZoomShow;
  ShowRequest show;
  show.object = object;
  show.selectMode = kSelectReplace;
  show.zoomMode = zoomMode;
  show.operation = kShowClear;
  // The batch runs as clear, add the first, add the second, end; a step that fails keeps the later
  // ones from running, and its status is returned.
  i32 status = ShowOnMap(show);
  show.operation = kShowAdd;
  if (status == 0) status = ShowOnMap(show);
  ShowRequest secondShow = show;
  secondShow.object = other;
  if (status == 0) status = ShowOnMap(secondShow);
  show.operation = kShowEndBatch;
  if (status == 0) status = ShowOnMap(show);
  if (status != 0) return status;
  SetPendingShowFocus(focus);
  return 0;
}

i32 ShowAddressOnMap(const ObjectRef& street, const AddressRange& range, i32 zoom) {
  const i32 vertex = range.vertex;
  i32 mi, fi, count = 0, cursor = 0;
  i32 status = AllocateSpaceForFile(street.mapID, street.layerID, kObjFileType, 1024, &mi, &fi);
  if (status == 0) status = FSGetObjectNumSegs(CurrentObjFile(), street.position, &count, &cursor);
  if (status != 0) return status;
  if (vertex < 0 || vertex >= count) return -1;
  WPoint before = {0, 0}, at = {0, 0};
  u8 flag = 0;
  // The cursor moves on with each FSGetObjectSeg, so the walk starts at vertex 0 and leaves the
  // wanted vertex in at and the one before it in before.
  for (i32 j = 0; j <= vertex; ++j) {
    before = at;
    i32 x = 0, y = 0;
    status = FSGetObjectSeg(CurrentObjFile(), &cursor, &flag, &y, &x);
    if (status != 0) return status;
    at = WPoint{x, y};
  }
  // A vertex that starts a piece has no stretch behind it in its own piece:
  // the range is shown at the vertex, not midway to another piece's end.
  bool startsPiece = vertex == 0 || flag != 0;
  // From (100, 200) to (300, 600) the focus is (200, 400).
  WPoint focus = startsPiece ? at : WPoint{(before.x + at.x) / 2, (before.y + at.y) / 2};
  ShowRequest show;
  show.operation = kShowReplace;
  show.object = street;
  show.selectMode = kSelectReplace;
  show.zoomMode = zoom ? kZoom4500 : kZoomShow;
  status = ShowOnMap(show);
  if (status != 0) return status;
  SetPendingShowFocus(focus);
  return 0;
}
