#include "render/world_screen.h"

#include <math.h>

#include "render/geometry/float_to_int.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "toolbox/tech_error.h"

namespace {

// The ratios are held in single precision (as the drawn map has always
// been placed); the pixel offsets from them are rounded to nearest.
Point WorldToScreenOn(int32_t x, int32_t y, WRect view, Rect screen) {
    float fx = (float)((double)((int64_t)x - view.xMin) / (double)((int64_t)view.xMax - view.xMin));
    float fy = (float)((double)((int64_t)y - view.yMin) / (double)((int64_t)view.yMax - view.yMin));
    int64_t h = (int64_t)screen.left + NearestI32((double)(screen.right - screen.left) * (double)fx);
    int64_t v = (int64_t)screen.bottom - NearestI32((double)(screen.bottom - screen.top) * (double)fy);
    Point pt;
    pt.h = ClampCoordinate(SaturateI32(h));
    pt.v = ClampCoordinate(SaturateI32(v));
    return pt;
}

Point WorldToScreenInRectD(int32_t x, int32_t y, WRect frame, Rect screen) {
    double fx = (double)((int64_t)x - frame.xMin) / (double)((int64_t)frame.xMax - frame.xMin);
    double fy = (double)((int64_t)y - frame.yMin) / (double)((int64_t)frame.yMax - frame.yMin);
    int64_t h = (int64_t)screen.left + NearestI32((double)(screen.right - screen.left) * fx);
    int64_t v = (int64_t)screen.bottom - NearestI32((double)(screen.bottom - screen.top) * fy);
    Point pt;
    pt.h = ClampCoordinate(SaturateI32(h));
    pt.v = ClampCoordinate(SaturateI32(v));
    return pt;
}

WPoint ScreenToWorldOn(Point pt, Rect screen, WRect frame) {
    double fx = (double)(pt.h - screen.left) / (double)(screen.right - screen.left);
    double fy = (double)(screen.bottom - pt.v) / (double)(screen.bottom - screen.top);
    WPoint w;
    w.x = SaturateI32((int64_t)NearestI32((double)((int64_t)frame.xMax - frame.xMin) * fx) + frame.xMin);
    w.y = SaturateI32((int64_t)NearestI32((double)((int64_t)frame.yMax - frame.yMin) * fy) + frame.yMin);
    return w;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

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
int64_t GroundWidth(const WRect& r) {
    return NearestI32(CosMidLatitude(r) * (double)((int64_t)r.xMax - r.xMin));
}

}  // namespace

Point WorldToScreenPoint(int32_t x, int32_t y) {
    return WorldToScreenOn(x, y, CurrentView, ShellMapRect());
}

Rect WorldToScreenRect(WRect r) {
    Rect map = ShellMapRect();
    return MakeRect(WorldToScreenOn(r.xMin, r.yMax, CurrentView, map),
                    WorldToScreenOn(r.xMax, r.yMin, CurrentView, map));
}

Rect WorldToScreenRectInRect(WRect frame, WRect r, Rect screen) {
    return MakeRect(WorldToScreenInRectD(r.xMin, r.yMax, frame, screen),
                    WorldToScreenInRectD(r.xMax, r.yMin, frame, screen));
}

WPoint ScreenToWorldPoint(Point pt) {
    WPoint w = ScreenToWorldOn(pt, ShellMapRect(), CurrentView);
    // A point from the screen never lies on the world's edge.
    w.x = Clamp(w.x, 1, kWorldMaxX - 1);
    w.y = Clamp(w.y, 1, kWorldMaxY - 1);
    return w;
}

WPoint ScreenToWorldPointInRect(Point pt, Rect screen, WRect frame) {
    return ScreenToWorldOn(pt, screen, frame);
}

WRect ScreenToWorldRect(Point topLeft, Point bottomRight) {
    WPoint a = ScreenToWorldPoint(topLeft);
    WPoint b = ScreenToWorldPoint(bottomRight);
    WRect r;
    SetWRect(&r, a.x, b.y, b.x, a.y);
    return r;
}

Handle ScreenToWorldPoints(Handle points, int32_t dx, int32_t dy) {
    int32_t count = points ? GetHandleSize(points) / (int32_t)sizeof(Point) : 0;
    Handle out = MyNewHandle(count * (int32_t)sizeof(WPoint));
    if (!out) {
        ReportTechError("ScreenToWorldPoints()", "MyNewHandle()", 0);
        return 0;
    }
    const Point* in = (const Point*)*points;
    WPoint* w = (WPoint*)*out;
    for (int32_t i = 0; i < count; ++i) {
        WPoint p = ScreenToWorldPoint(in[i]);
        w[i].x = SaturateI32((int64_t)p.x + dx);
        w[i].y = SaturateI32((int64_t)p.y + dy);
    }
    return out;
}

Rect FitRectToWorldAspect(WRect world, Rect screen) {
    int64_t gw = GroundWidth(world);
    int64_t gh = (int64_t)world.yMax - world.yMin;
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

void FitWRectToMapAspect(WRect* r, int16_t keepHeight) {
    Rect map = ShellMapRect();
    int64_t gw = GroundWidth(*r);
    int64_t gh = (int64_t)r->yMax - r->yMin;
    double ma = (double)(map.right - map.left) / (double)(map.bottom - map.top);
    double wa = (double)gw / (double)gh;
    if (wa > ma && !keepHeight) {
        int64_t d = (int64_t)NearestI32((double)gw / ma) - gh;
        r->yMin = SaturateI32((int64_t)r->yMin - d / 2);
        r->yMax = SaturateI32((int64_t)r->yMax + d / 2);
    } else {
        int64_t d = NearestI32(((double)gh * ma - (double)gw) / CosMidLatitude(*r));
        r->xMin = SaturateI32((int64_t)r->xMin - d / 2);
        r->xMax = SaturateI32((int64_t)r->xMax + d / 2);
    }
}
