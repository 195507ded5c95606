/*
 * Turns selected objects into one point list by way of segment lists held in handles. The
 * references are collected first; then each object's file is opened, its segments are read or
 * built from its rect, and they are combined, enveloped or appended. The last step converts the
 * segments to points and works out the bounds. Intermediate handles belong to the function that
 * holds them and are disposed of on failure as well as success, while the returned points belong
 * to the caller.
 */
#include "shell/editing/polygon_geometry.h"

#include <cmath>
#include <vector>

#include "geometry/envelope.h"
#include "geometry/polygon_combine.h"
#include "geometry/polygon_union_list.h"
#include "geometry/segment_list.h"
#include "resources/message_numbers.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/object_lists.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr i32 kCircleSegments = 36;
constexpr double kTwoPi = 6.283185307179586;
constexpr i16 kOutlineLineStyle = 2;

// The references are copied into a vector, so the loops that open files and build geometry run
// over a fixed list and not inside the selection walk.
std::vector<ObjectRef> SelectedRefs() {
  std::vector<ObjectRef> refs;
  ForEachSelectedObject(
      [](i32 m, i32 l, i32 p, void* data) {
        ObjectRef r;
        ((std::vector<ObjectRef>*)data)->push_back(*MakeObjectRef(&r, m, l, p));
        return 0;
      },
      &refs, 1);
  return refs;
}

BufferedFile* OpenObjectFile(const ObjectRef& r) {
  i32 mi, fi;
  if (AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi)) return nullptr;
  return CurrentObjFile();
}

// Null is accepted and the handle is nulled afterwards, so the failure paths can dispose of the
// same variable without checking whether it was ever filled or already given up.
void Dispose(Handle* h) {
  if (*h) DisposeHandle(*h);
  *h = nullptr;
}

// The outline of one area object as closed rings; null after a report.
Handle AreaSegments(const ObjectRef& r, u8 type, const WRect& rect, const char* caller) {
  Handle list = nullptr;
  i32 count = 0, err = noErr;
  if (type == kObjectPolygon) {
    BufferedFile* f = OpenObjectFile(r);
    return f ? FSGetObjectSegments(f, r.position, &count, 1) : nullptr;
  }
  if (type == kObjectCircle) {
    err = AddCircleRing(&list, &count, rect);
  } else {
    // Objects that are neither polygon nor circle become their rect, walked corner to corner back
    // to the start. For (0,0) to (10,5) the segments run (0,0)-(0,5), (0,5)-(10,5), (10,5)-(10,0)
    // and (10,0)-(0,0).
    const i32 x1 = rect.xMin, y1 = rect.yMin, x2 = rect.xMax, y2 = rect.yMax;
    err = AddSegment(&list, &count, x1, y1, x1, y2);
    if (!err) err = AddSegment(&list, &count, x1, y2, x2, y2);
    if (!err) err = AddSegment(&list, &count, x2, y2, x2, y1);
    if (!err) err = AddSegment(&list, &count, x2, y1, x1, y1);
  }
  if (err) {
    Dispose(&list);
    ReportTechError(caller, "MyNewHandle()", 0);
  }
  return list;
}

// Takes over the list: it is disposed of and nulled on both paths, so callers can return the
// result directly. An empty list, such as an intersection without common ground, shows a message
// instead of making an object without points.
Handle PointsOrNothing(Handle* list, WRect* bounds) {
  i32 count = SegmentCount(*list);
  if (count == 0) {
    Dispose(list);
    StopAlert(GetMessageString(kMsgNoPoints, nullptr));
    return nullptr;
  }
  Handle points = SegmentsToWPoints(*list, count, bounds);
  Dispose(list);
  return points;
}

void DisposeAll(std::vector<Handle>* lists) {
  for (Handle& h : *lists) Dispose(&h);
  lists->clear();
}

}  // namespace

i32 AddCircleRing(Handle* list, i32* count, const WRect& rect) {
  // The differences are taken in 64 bits because a rect across much of the world can be wider than
  // an i32 holds; once halved, the value fits again.
  const i32 halfW = (i32)(((i64)rect.xMax - rect.xMin) / 2), halfH = (i32)(((i64)rect.yMax - rect.yMin) / 2);
  const WPoint c = WRectCenter(rect.xMin, rect.yMin, rect.xMax, rect.yMax);
  WPoint ring[kCircleSegments];
  for (i32 k = 0; k < kCircleSegments; ++k) {
    // Steps of 10 degrees, with separate half width and half height, so a rect that is not square
    // gives an ellipse. With half sizes 100 and 50 around (100,50), k = 0 gives (200,50) and k = 9
    // gives (100,100).
    double angle = k * kTwoPi / kCircleSegments;
    ring[k].x = (i32)(std::cos(angle) * halfW + c.x);
    ring[k].y = (i32)(std::sin(angle) * halfH + c.y);
    PinWPointToWorld(&ring[k].x, &ring[k].y);
  }
  for (i32 k = 0; k < kCircleSegments; ++k) {
    const WPoint& a = ring[k];
    // The modulo joins point 35 back to point 0, so the ring closes on exactly the same
    // coordinates. When a segment cannot be added, the part already built stays in the list for
    // the caller to dispose of.
    const WPoint& b = ring[(k + 1) % kCircleSegments];
    if (AddSegment(list, count, a.x, a.y, b.x, b.y)) return kFailed;
  }
  return noErr;
}

Handle ComputeCombination(i16 kind, WRect* bounds, i32* outlineFlag) {
  const char* me = "ComputeCombination()";
  *outlineFlag = 0;
  // The union is the same whatever the order of its pairwise steps, so the
  // areas are gathered first and united in the order that costs least; an
  // intersection or difference goes step by step in selection order.
  const bool unite = kind != kCombinationIntersection && kind != kCombinationDifference;
  std::vector<Handle> areas;
  Handle result = nullptr;
  bool first = true;
  for (const ObjectRef& r : SelectedRefs()) {
    BufferedFile* f = OpenObjectFile(r);
    u8 type = 0;
    WRect rect;
    ObjectGraphics g;
    if (!f || FSGetObjectType(f, r.position, &type) || FSGetObjectWorldRect(f, r.position, &rect) ||
        FSGetObjectGraphics(f, r.position, &g)) {
      Dispose(&result);
      DisposeAll(&areas);
      return nullptr;
    }
    // The style is checked for polygons alone; another area drawn in line style 2 does not set the
    // flag.
    if (type == kObjectPolygon && g.v[kGraphicsLineStyle] == kOutlineLineStyle) *outlineFlag = 1;
    Handle segments = AreaSegments(r, type, rect, me);
    if (!segments) {
      Dispose(&result);
      DisposeAll(&areas);
      return nullptr;
    }
    if (unite) {
      areas.push_back(segments);
      continue;
    }
    // The first object is the starting value and later ones are applied to it, which fixes the
    // meaning of a difference: A, B, C gives (A - B) - C.
    if (first) {
      result = segments;
      first = false;
      continue;
    }
    Handle combined = kind == kCombinationIntersection ? IntersectPolygons(&result, &segments)
                                                       : SubtractPolygons(&result, &segments);
    // Both inputs are given up before the result is tested, so a failed step can return at once
    // without leaking either.
    Dispose(&segments);
    Dispose(&result);
    if (!combined) return nullptr;
    result = combined;
  }
  if (unite) {
    if (areas.empty()) return nullptr;
    result = UnionPolygonList(areas.data(), (i32)areas.size());
    DisposeAll(&areas);
    if (!result) return nullptr;
  } else if (first) {
    return nullptr;
  }
  return PointsOrNothing(&result, bounds);
}

Handle ComputeEnvelopePoints(const ObjectRef& ref, double radius, WRect* bounds) {
  if (!std::isfinite(radius) || radius <= 0) return nullptr;
  std::vector<ObjectRef> refs;
  if (ref.position == -1)
    refs = SelectedRefs();
  else
    refs.push_back(ref);
  if (refs.empty()) return nullptr;
  // An empty list to start from, which AppendPolygons extends with each object's envelope.
  Handle result = MyNewHandle(0);
  if (!result) {
    ReportTechError("ComputeEnvelopePoints()", "MyNewHandle()", 0);
    return nullptr;
  }
  for (const ObjectRef& r : refs) {
    BufferedFile* f = OpenObjectFile(r);
    i32 count = 0;
    Handle segments = f ? FSGetObjectSegments(f, r.position, &count, 0) : nullptr;
    Handle envelope = segments ? ComputeEnvelope(segments, (float)radius) : nullptr;
    Dispose(&segments);
    // A failure to open, read or compute passes down as null to this one test, after the segments
    // have already been disposed of.
    i32 err = envelope ? AppendPolygons(&result, &envelope) : kFailed;
    Dispose(&envelope);
    if (err) {
      Dispose(&result);
      return nullptr;
    }
  }
  return PointsOrNothing(&result, bounds);
}

Handle ComputeJoinedPolyline(WRect* bounds) {
  const char* me = "ComputeJoinedPolyline()";
  Handle result = MyNewHandle(0);
  if (!result) {
    ReportTechError(me, "MyNewHandle()", 0);
    return nullptr;
  }
  for (const ObjectRef& r : SelectedRefs()) {
    BufferedFile* f = OpenObjectFile(r);
    i32 count = 0;
    Handle segments = f ? FSGetObjectSegments(f, r.position, &count, 0) : nullptr;
    i32 err = segments ? AppendPolygons(&result, &segments) : kFailed;
    Dispose(&segments);
    if (err) {
      Dispose(&result);
      return nullptr;
    }
  }
  i32 count = SegmentCount(result);
  // Chaining comes after the loop because segments of different objects have to be joined with
  // each other, and before the conversion, which takes the list in its chained order.
  ChainSegments(result, count);
  Handle points = SegmentsToWPoints(result, count, bounds);
  if (!points) ReportTechError(me, "SegmentsToWPoints()", 0);
  Dispose(&result);
  return points;
}
