// The arithmetic of geo-referencing a picture, apart from any window: the
// picture's base size on the current view, the two control points'
// checks, the world rectangle they extrapolate to, the second point from a
// distance, and the overview's frame of the visible part.
#pragma once
#include "geometry/world_coords.h"
#include "resources/message_numbers.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// A control point's place in base pixels from the picture's top-left
// corner; wider than a Point because a picture's base size is unclamped.
struct GeoPixel {
  i32 h;
  i32 v;
};

// floor(x + 0.5), saturated to the 32-bit range.
i32 GeoRound(double x);

// The picture's base size: the object rect's extent on the view's scale
// in pixels, each side computed from the same view unclamped, at least 1.
void GeoBaseSize(WRect object, WRect view, Rect map, i32* W, i32* H);

// 0 when the two points may define a rectangle, else the number of the
// message (from 25000) that says why not.
i16 CheckGeoPoints(const GeoPixel p[2], const WPoint w[2]);

// The world rect through the two points extrapolated to the picture's
// edges (W x H base pixels), computed in double, truncated, kept inside the
// world and at least one unit in each direction. The points must have
// passed CheckGeoPoints.
WRect ExtrapolateGeoRect(const GeoPixel p[2], const WPoint w[2], i32 W, i32 H);

// The first guess of a point's coordinates from the object's rect.
WPoint GuessGeoWorld(WRect object, i32 W, i32 H, GeoPixel p);

// Point 2's world from point 1's and a ground distance (current unit)
// along the direction the two positions give. 0, or -1 when the two
// positions coincide and give no direction (out unchanged).
i32 GeoPointByDistance(const GeoPixel p[2], WPoint w1, double distance, WPoint* out);

// The overview item fitted to the picture's aspect, from its top-left.
Rect FitGeoOverview(Rect item, i32 W, i32 H);
// The zoom at which the picture first covers the view in both directions;
// when that would make the zoomed picture wider or taller than
// kGeoMaxZoomedSize, the zoom at which it fits inside the view instead.
float GeoStartZoom(i32 W, i32 H, i32 viewWidth, i32 viewHeight);
enum : i32 { kGeoMaxZoomedSize = 30000 };

// The part of the zoomed picture (ZW x ZH, scrolled to h, v) that the view
// rect shows (its size alone counts), mapped into the overview rect Q.
Rect GeoOverviewFrame(Rect Q, i32 h, i32 v, i32 ZW, i32 ZH, Rect view);
