/*
 * Computes area, perimeter and radius for map objects, and the distance between two points.
 * MeasureObjectInFile picks the method by object type: boxes and circles are measured from their
 * world rect, polygons and polylines from their vertices. The vertices come from the file or, for
 * a shape still being drawn, from a handle of screen points that is first converted to world
 * points. Areas are sums of flat triangles with east-west lengths scaled at one latitude, whereas
 * the lengths of lines add up great-circle distances.
 */
#include "render/object_measure.h"

#include <math.h>

#include "geometry/great_circle.h"
#include "geometry/ring_area.h"
#include "geometry/segment_list.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "render/world_screen.h"
#include "resources/message_numbers.h"
#include "store/records/object_types.h"
#include "store/records/vertex_file.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"

namespace {

const double kCirclePi = 3.14159265359;

// Twice the signed area of the fan from the first point, east-west lengths
// at the latitude of centre; pointAt(i) gives the i-th point.
template <typename PointAt>
double FanSumOf(i32 count, WPoint centre, PointAt pointAt) {
  // Each step adds twice the signed area of the triangle formed by the first, previous and current
  // points. A box 2 wide and 3 high gives 0 + 6 + 6 = 12, twice its area of 6. The edge back to
  // the first point would add 0, so an open list of points gives the same sum as a closed one, and
  // fewer than three points give 0.
  double sum = 0.0;
  float prevX = 0.0f, prevY = 0.0f;
  WPoint first = count > 1 ? pointAt(0) : WPoint{};
  for (i32 i = 1; i < count; ++i) {
    WPoint p = pointAt(i);
    // Widening to 64 bits before subtracting keeps the difference of two far-apart coordinates
    // from overflowing.
    float x = (float)WorldDXToDistance((i64)p.x - first.x, centre.x, centre.y);
    float y = (float)WorldDYToDistance((i64)p.y - first.y);
    sum += (double)y * prevX - (double)prevY * x;
    prevX = x;
    prevY = y;
  }
  return sum;
}

double FanSum(const WPoint* points, i32 count, WPoint centre) {
  return FanSumOf(count, centre, [points](i32 i) { return points[i]; });
}

WPoint ViewCentre() { return WRectCenter(CurrentView.xMin, CurrentView.yMin, CurrentView.xMax, CurrentView.yMax); }

// The start points of a ring's segments.
double RingFanSum(Handle piece, i32 count, WPoint centre) {
  // In a closed ring each vertex starts one segment, so the start points alone describe the whole
  // ring.
  const Segment* segs = SegmentsIn(piece);
  return FanSumOf(count, centre, [segs](i32 i) {
    WPoint p;
    p.x = segs[i].x1;
    p.y = segs[i].y1;
    return p;
  });
}

// The caller owns the returned handle and must dispose of it; on failure the result is 0 and
// *count stays 0.
Handle ScreenToWorld(Handle screenPoints, i32* count) {
  *count = 0;
  if (!screenPoints) return 0;
  Handle world = ScreenToWorldPoints(screenPoints, 0, 0);
  if (world) *count = GetHandleSize(world) / (i32)sizeof(WPoint);
  return world;
}

}  // namespace

float ScreenPolygonArea(Handle screenPoints) {
  i32 count = 0;
  Handle world = ScreenToWorld(screenPoints, &count);
  if (!world) return 0.0f;
  // The sign only tells which way round the points run, so it is dropped.
  double sum = fabs(FanSum((const WPoint*)*world, count, ViewCentre()));
  DisposeHandle(world);
  return (float)(sum / 2.0);
}

float ObjectPolygonAreaInFile(BufferedFile* f, i32 pos) {
  i32 allCount = 0;
  // The whole object is loaded as well as its pieces, because IsHolePiece judges each piece
  // against all the segments.
  Handle all = FSGetObjectSegments(f, pos, &allCount, 1);
  if (!all) return 0.0f;
  i32 vertices = 0, cursor = 0;
  if (FSGetObjectNumSegs(f, pos, &vertices, &cursor) != 0) {
    DisposeHandle(all);
    return 0.0f;
  }
  WPoint centre = ViewCentre();
  double total = 0.0;
  SegmentRead read;
  read.cursor = cursor;
  read.endIndex = vertices;
  read.stopAtNextPart = 1;
  read.closeParts = 1;
  while (read.index < vertices) {
    i32 before = read.index;
    Handle piece = FSGetObjectSegmentsPartial(f, &read);
    if (!piece) break;
    double s = fabs(RingFanSum(piece, read.segCount, centre));
    // Holes are subtracted whichever way their points run: an outer sum of 12 and a hole of 4
    // leave 8, an area of 4 after the final halving.
    total += IsHolePiece(piece, all) ? -s : s;
    DisposeHandle(piece);
    if (read.index <= before) break;  // a reader that stops advancing must not loop
  }
  DisposeHandle(all);
  return (float)(total / 2.0);
}

// *out is cleared first, so figures that do not apply to the type stay 0. The result is -1 only
// when the segments of a line or polygon cannot be read; by then a polygon's area may already be
// filled in.
i32 MeasureObjectInFile(BufferedFile* f, i32 pos, u8 type, WRect rect, Handle screenPoints, ObjectMeasures* out) {
  *out = ObjectMeasures{};
  SetWatchCursor();
  if (type == kObjectPoint) return 0;
  WPoint centre = WRectCenter(rect.xMin, rect.yMin, rect.xMax, rect.yMax);
  float w = (float)WorldDXToDistance((i64)rect.xMax - rect.xMin, centre.x, centre.y);
  float h = (float)WorldDYToDistance((i64)rect.yMax - rect.yMin);
  switch (type) {
    case kObjectRect:
    case kObjectText:
    case kObjectPicture:
      out->perimeter = 2 * h + 2 * w;
      out->area = h * w;
      return 0;
    case kObjectCircle:
      // A circle is as wide on the ground as it is high: its height is the diameter.
      out->perimeter = (float)(h * kCirclePi);
      // A height of 10 gives a radius of 5 and an area of about 78.54.
      out->area = (float)((h / 2) * (h / 2) * kCirclePi);
      out->radius = h / 2;
      return 0;
    case kObjectPolygon:
    case kObjectPolyline: break;
    default: return 0;
  }
  // The area of a polygon still being drawn counts as if it were closed, unlike its perimeter
  // below.
  if (type == kObjectPolygon) out->area = screenPoints ? ScreenPolygonArea(screenPoints) : ObjectPolygonAreaInFile(f, pos);
  double length = 0.0;
  if (screenPoints) {
    // The shape being drawn is open: no edge back to the first point.
    i32 count = 0;
    Handle world = ScreenToWorld(screenPoints, &count);
    if (!world) return 0;
    const WPoint* p = (const WPoint*)*world;
    for (i32 i = 1; i < count; ++i) length += GreatCircleDistance(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
    DisposeHandle(world);
  } else {
    i32 count = 0;
    Handle segs = FSGetObjectSegments(f, pos, &count, type == kObjectPolygon ? 1 : 0);
    if (!segs) return -1;
    const Segment* s = SegmentsIn(segs);
    for (i32 i = 0; i < count; ++i) length += GreatCircleDistance(s[i].x1, s[i].y1, s[i].x2, s[i].y2);
    DisposeHandle(segs);
  }
  out->perimeter = (float)length;
  return 0;
}

// Uses the same great-circle measure as the perimeters, so the distance between two neighbouring
// vertices matches what their edge adds there.
void ShowDistance(i32 x1, i32 y1, i32 x2, i32 y2) {
  char label[kResourceStringSize + 1];
  char text[2 * kResourceStringSize + 64];
  GetMessageString(kMsgDistanceWord, label);  // "distance"
  ShellFormatNamedDistance(text, label, (float)GreatCircleDistance(x1, y1, x2, y2));
  ShowInMessageBar(text);
}
