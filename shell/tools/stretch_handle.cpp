/*
 * Finds which handle of an object lies under a click and fills the shared gReshape record with
 * what a drag needs. FindStretchHandle loads the object's file, notes its type and rect, then
 * hands over to FindCorner for box-like objects or FindVertex for polylines and polygons. Both
 * judge success by fields that start at -1, so ResetReshapeState has to run before each search.
 * RememberVectorUnderClick is a separate path: it works on a local record, leaves gReshape alone
 * and passes its result to RememberVectorHit.
 */
#include "shell/tools/stretch_handle.h"

#include <cstring>

#include "geometry/paper_scale.h"
#include "geometry/proximity.h"
#include "render/vector_field.h"
#include "shell/tools/arrow_tool.h"
#include "shell/tools/object_message.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"

namespace {

ReshapeStateRec gReshape;

}  // namespace

const ReshapeStateRec& ReshapeState = gReshape;

// Zero is a valid corner and a valid vertex index, so the values for "nothing found" have to be
// put in after the memset.
void ResetReshapeState() {
  ReshapeStateRec& s = gReshape;
  std::memset(&s, 0, sizeof s);
  s.ref = ObjectRef{-1, -1, -1};
  s.first = s.second = StretchVertex{-1, -1, 255};
  s.corner = -1;
  std::strcpy(s.cfcc, "X00");
}

i32 IsVectorReshape() { return std::strcmp(ReshapeState.cfcc, "V00") == 0; }

namespace {

bool Near(i32 x, i32 y, i32 cx, i32 cy, const ClickSlops& s) {
  return PointNearPoint(WPoint{x, y}, WPoint{cx, cy}, s.x, s.y, s.tolerance) != 0;
}

// The loop does not stop at a match, so the last corner in range wins: on a rect so small that all
// four are in range, corner ends as 3.
i32 FindCorner(i32 x, i32 y, const ClickSlops& s, ReshapeStateRec* st) {
  const WRect& r = st->oldRect;
  const i32 corners[4][2] = {{r.xMax, r.yMax}, {r.xMin, r.yMax}, {r.xMin, r.yMin}, {r.xMax, r.yMin}};
  for (i16 i = 0; i < 4; ++i)
    if (Near(x, y, corners[i][0], corners[i][1], s)) st->corner = i;
  return st->corner >= 0;
}

// Reads a vector object's scale, magnitude and paper scale; 0 when its
// name holds no paper scale.
i32 ReadVectorFields(BufferedFile* f, i32 pos, ReshapeStateRec* st) {
  char prefix[128], name[128];
  // The FSGet calls return nonzero on failure, while this function returns 1 on success.
  if (FSGetObjectDigitizationScale(f, pos, &st->digitizationScale)) return 0;
  if (FSGetObjectNoLongerStateCounty(f, pos, &st->magnitude)) return 0;
  if (FSGetObjectName(f, pos, prefix, name, nullptr)) return 0;
  return ParsePaperScale(name, &st->paperValue) ? 1 : 0;
}

// Walks the vertices in file order. The first one in range ends the search, except in a polygon,
// which goes on to look for a later vertex at the same point. In a square stored as vertices 0 to
// 4 with 4 on top of 0, a click there gives first.index 0 and second.index 4, while a click on
// vertex 2 runs to the end and leaves second at -1.
i32 FindVertex(BufferedFile* f, i32 pos, i32 x, i32 y, const ClickSlops& s, ReshapeStateRec* st) {
  bool vector = std::strcmp(st->cfcc, "V00") == 0;
  i32 count = 0, cursor = 0;
  if (FSGetObjectNumSegs(f, pos, &count, &cursor)) return 0;
  WPoint partStart = {0, 0};
  for (i32 i = 0; i < count; ++i) {
    // FSGetObjectSeg moves the cursor on, so the value from before the read is kept to find this
    // same vertex again.
    i32 before = cursor;
    u8 flag;
    i32 vy, vx;
    if (FSGetObjectSeg(f, &cursor, &flag, &vy, &vx)) return 0;
    if (st->first.index >= 0) {
      // A polygon's closing vertex moves with its first.
      if (vx == st->vertexPoint.x && vy == st->vertexPoint.y) {
        st->second = StretchVertex{i, before, flag};
        return 1;
      }
      continue;
    }
    WPoint candidate = {vx, vy};
    WPoint base = {0, 0};
    if (vector) {
      // A part's first vertex is the base of its vectors and not a handle itself. partStart does
      // not advance within a part, so vertices 0, 1, 2 give the vectors 0-1 and 0-2.
      if (i == 0 || flag) {
        partStart = candidate;
        continue;
      }
      // The stored points go in and ComputeVectorSegment rewrites them in place as drawn; the
      // click is tested against the drawn tip.
      Segment pair = {partStart.x, partStart.y, vx, vy};
      if (!ComputeVectorSegment(&pair, st->paperValue, st->digitizationScale, st->magnitude)) return 0;
      base = WPoint{pair.x1, pair.y1};
      candidate = WPoint{pair.x2, pair.y2};
    }
    if (!Near(x, y, candidate.x, candidate.y, s)) continue;
    st->first = StretchVertex{i, before, flag};
    st->vertexPoint = candidate;
    st->base = base;
    if (st->type != kObjectPolygon) return 1;
  }
  return st->first.index >= 0;
}

}  // namespace

// A result of 0 does not mean an untouched record: ref, type, oldRect and cfcc may already belong
// to this object.
i32 FindStretchHandle(i32 x, i32 y, ObjectRef object) {
  ReshapeStateRec* st = &gReshape;
  ClickSlops s = ClickSlopsAt(y);
  i32 mi, fi;
  if (AllocateSpaceForFile(object.mapID, object.layerID, kObjFileType, 1024, &mi, &fi)) return 0;
  BufferedFile* f = CurrentObjFile();
  st->ref = object;
  if (FSGetObjectType(f, object.position, &st->type)) return 0;
  if (FSGetObjectWorldRect(f, object.position, &st->oldRect)) return 0;
  // Only a polyline gets a code of its own. The X00 keeps a V00 left by an earlier object from
  // making FindVertex treat a polygon as vectors.
  std::strcpy(st->cfcc, "X00");
  switch (st->type) {
    case kObjectRect:
    case kObjectCircle:
    case kObjectText:
    case kObjectPicture: return FindCorner(x, y, s, st);
    case kObjectPolyline: {
      u8 code[4];
      if (FSGetObjectCFCC(f, object.position, code)) return 0;
      st->cfcc[0] = (char)code[0];
      st->cfcc[1] = (char)code[1];
      st->cfcc[2] = (char)code[2];
      st->cfcc[3] = 0;
      if (std::strcmp(st->cfcc, "V00") == 0 && !ReadVectorFields(f, object.position, st)) return 0;
      return FindVertex(f, object.position, x, y, s, st);
    }
    case kObjectPolygon: return FindVertex(f, object.position, x, y, s, st);
    default: return 0;
  }
}

i32 RememberVectorUnderClick(i32 x, i32 y, ObjectRef object) {
  ClickSlops s = ClickSlopsAt(y);
  i32 mi, fi;
  if (AllocateSpaceForFile(object.mapID, object.layerID, kObjFileType, 1024, &mi, &fi)) return 0;
  BufferedFile* f = CurrentObjFile();
  u8 type, code[4];
  if (FSGetObjectType(f, object.position, &type) || type != kObjectPolyline) return 0;
  if (FSGetObjectCFCC(f, object.position, code) || code[0] != 'V' || code[1] != '0' || code[2] != '0') return 0;
  ReshapeStateRec st = {};
  if (!ReadVectorFields(f, object.position, &st)) return 0;
  i32 count = 0, cursor = 0;
  if (FSGetObjectNumSegs(f, object.position, &count, &cursor)) return 0;
  WPoint partStart = {0, 0};
  for (i32 i = 0; i < count; ++i) {
    u8 flag;
    i32 vy, vx;
    if (FSGetObjectSeg(f, &cursor, &flag, &vy, &vx)) return 0;
    if (i == 0 || flag) {
      partStart = WPoint{vx, vy};
      continue;
    }
    Segment drawn = {partStart.x, partStart.y, vx, vy};
    // A vector that cannot be computed is skipped and the next one tried, whereas FindVertex gives
    // up its whole search.
    if (!ComputeVectorSegment(&drawn, st.paperValue, st.digitizationScale, st.magnitude)) continue;
    if (!PointNearSegment(x, y, drawn, s.x, s.y, s.tolerance)) continue;
    float u = 0, v = 0;
    // The hit is tested on the drawn segment, but the components come from the stored end points.
    // The first vector in file order near the click wins.
    ComputeVectorComponents(Segment{partStart.x, partStart.y, vx, vy}, st.digitizationScale, st.magnitude, &u, &v);
    RememberVectorHit(object.mapID, object.layerID, object.position, u, v);
    return 1;
  }
  return 0;
}
