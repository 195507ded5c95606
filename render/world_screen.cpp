/*
 * Maps points and rectangles between world units and screen pixels by linear proportion, and
 * adjusts rectangles so that world and screen shapes agree. Both directions flip the vertical
 * axis, since world y grows upward and screen v downward. The functions without a frame argument
 * read CurrentView and ShellMapRect() at each call, so their results hold only until either
 * changes. The aspect functions compare ground widths, not raw x spans, because a unit of x covers
 * less ground away from the equator.
 */
#include "render/world_screen.h"

#include <math.h>

#include <algorithm>

#include "geometry/float_to_int.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "toolbox/memory/tech_error.h"

namespace {

// The ratios are held in single precision (as the drawn map has always
// been placed); the pixel offsets from them are rounded to nearest.
Point WorldToScreenOn(i32 x, i32 y, WRect view, Rect screen) {
  // Coordinates are widened to i64 before subtracting, so a large span cannot overflow i32. The
  // view must have non-zero width and height, as both are divisors.
  float fx = (float)((double)((i64)x - view.xMin) / (double)((i64)view.xMax - view.xMin));
  float fy = (float)((double)((i64)y - view.yMin) / (double)((i64)view.yMax - view.yMin));
  i64 h = (i64)screen.left + NearestI32((double)(screen.right - screen.left) * (double)fx);
  // Measured up from the bottom: a quarter of the way up a screen running from 0 to 400 gives 400
  // - 100 = 300.
  i64 v = (i64)screen.bottom - NearestI32((double)(screen.bottom - screen.top) * (double)fy);
  Point pt;
  pt.h = ClampCoordinate(SaturateI32(h));
  pt.v = ClampCoordinate(SaturateI32(v));
  return pt;
}

// Double ratios can round to a different pixel than WorldToScreenOn when an offset falls close to
// half a pixel.
Point WorldToScreenInRectD(i32 x, i32 y, WRect frame, Rect screen) {
  double fx = (double)((i64)x - frame.xMin) / (double)((i64)frame.xMax - frame.xMin);
  double fy = (double)((i64)y - frame.yMin) / (double)((i64)frame.yMax - frame.yMin);
  i64 h = (i64)screen.left + NearestI32((double)(screen.right - screen.left) * fx);
  i64 v = (i64)screen.bottom - NearestI32((double)(screen.bottom - screen.top) * fy);
  Point pt;
  pt.h = ClampCoordinate(SaturateI32(h));
  pt.v = ClampCoordinate(SaturateI32(v));
  return pt;
}

// Points outside the screen rect extrapolate beyond the frame. With frame x 1000..3000 and screen
// 0..500, h 125 gives 0.25 * 2000 + 1000 = 1500.
WPoint ScreenToWorldOn(Point pt, Rect screen, WRect frame) {
  double fx = (double)(pt.h - screen.left) / (double)(screen.right - screen.left);
  double fy = (double)(screen.bottom - pt.v) / (double)(screen.bottom - screen.top);
  WPoint w;
  w.x = SaturateI32((i64)NearestI32((double)((i64)frame.xMax - frame.xMin) * fx) + frame.xMin);
  w.y = SaturateI32((i64)NearestI32((double)((i64)frame.yMax - frame.yMin) * fy) + frame.yMin);
  return w;
}

Rect MakeRect(Point topLeft, Point bottomRight) {
  Rect r;
  r.top = topLeft.v;
  r.left = topLeft.h;
  r.bottom = bottomRight.v;
  r.right = bottomRight.h;
  return r;
}

// Ground width of a world rect in world units of latitude: its width
// shrunk by the cosine of its middle latitude.
i64 GroundWidth(const WRect& r) { return NearestI32(CosMidLatitude(r) * (double)((i64)r.xMax - r.xMin)); }

}  // namespace

Point WorldToScreenPoint(i32 x, i32 y) { return WorldToScreenOn(x, y, CurrentView, ShellMapRect()); }

Rect WorldToScreenRect(WRect r) {
  Rect map = ShellMapRect();
  return MakeRect(WorldToScreenOn(r.xMin, r.yMax, CurrentView, map), WorldToScreenOn(r.xMax, r.yMin, CurrentView, map));
}

Rect WorldToScreenRectInRect(WRect frame, WRect r, Rect screen) {
  return MakeRect(WorldToScreenInRectD(r.xMin, r.yMax, frame, screen),
                  WorldToScreenInRectD(r.xMax, r.yMin, frame, screen));
}

WPoint ScreenToWorldPoint(Point pt) {
  WPoint w = ScreenToWorldOn(pt, ShellMapRect(), CurrentView);
  // A point from the screen never lies on the world's edge.
  w.x = std::clamp<i32>(w.x, 1, kWorldMaxX - 1);
  w.y = std::clamp<i32>(w.y, 1, kWorldMaxY - 1);
  return w;
}

WPoint ScreenToWorldPointInRect(Point pt, Rect screen, WRect frame) { return ScreenToWorldOn(pt, screen, frame); }

WRect ScreenToWorldRect(Point topLeft, Point bottomRight) {
  WPoint a = ScreenToWorldPoint(topLeft);
  WPoint b = ScreenToWorldPoint(bottomRight);
  WRect r;
  // The bottom-right corner supplies the smaller y and the top-left the larger.
  SetWRect(&r, a.x, b.y, b.x, a.y);
  return r;
}

Handle ScreenToWorldPoints(Handle points, i32 dx, i32 dy) {
  i32 count = points ? GetHandleSize(points) / (i32)sizeof(Point) : 0;
  Handle out = MyNewHandle(count * (i32)sizeof(WPoint));
  if (!out) {
    ReportTechError("ScreenToWorldPoints()", "MyNewHandle()", 0);
    return 0;
  }
  const Point* in = (const Point*)*points;
  WPoint* w = (WPoint*)*out;
  for (i32 i = 0; i < count; ++i) {
    WPoint p = ScreenToWorldPoint(in[i]);
    // The offset comes after the clamp in ScreenToWorldPoint, so a result may lie on or past the
    // world's edge.
    w[i].x = SaturateI32((i64)p.x + dx);
    w[i].y = SaturateI32((i64)p.y + dy);
  }
  return out;
}

// A 2000 by 1000 world rect centred on latitude 60 has ground width 1000, so a 400 by 300 screen
// rect becomes 300 by 300.
Rect FitRectToWorldAspect(WRect world, Rect screen) {
  i64 gw = GroundWidth(world);
  i64 gh = (i64)world.yMax - world.yMin;
  float sa = (float)(screen.right - screen.left) / (float)(screen.bottom - screen.top);
  float wa = (float)gw / (float)gh;
  if (wa > sa) {
    // Too tall for the world's aspect.
    screen.bottom = ClampCoordinate(screen.top + NearestI32((double)(screen.right - screen.left) / wa));
  } else {
    // Too wide: the right edge stays.
    screen.left = ClampCoordinate(screen.right - NearestI32((double)(screen.bottom - screen.top) * wa));
  }
  return screen;
}

void FitWRectToMapAspect(WRect* r, i16 keepHeight) {
  Rect map = ShellMapRect();
  i64 gw = GroundWidth(*r);
  i64 gh = (i64)r->yMax - r->yMin;
  double ma = (double)(map.right - map.left) / (double)(map.bottom - map.top);
  double wa = (double)gw / (double)gh;
  if (wa > ma && !keepHeight) {
    // Growing both ends equally keeps the middle latitude, and so the cosine behind gw. Halving
    // truncates, so an odd d falls one unit short.
    i64 d = (i64)NearestI32((double)gw / ma) - gh;
    r->yMin = SaturateI32((i64)r->yMin - d / 2);
    r->yMax = SaturateI32((i64)r->yMax + d / 2);
  } else {
    // Dividing by the cosine turns the missing ground width back into x units; a negative d
    // narrows r.
    i64 d = NearestI32(((double)gh * ma - (double)gw) / CosMidLatitude(*r));
    r->xMin = SaturateI32((i64)r->xMin - d / 2);
    r->xMax = SaturateI32((i64)r->xMax + d / 2);
  }
}
