/*
 * Turns positions on a picture into world coordinates and back into window rects, without keeping
 * any state. GeoBaseSize gives the base size W x H that the other routines take and in which
 * control points are placed. A point's world comes from GuessGeoWorld or GeoPointByDistance, and
 * the pair must pass CheckGeoPoints before ExtrapolateGeoRect stretches it to the picture's edges.
 * Pixel rows grow downwards while world y grows northwards, so the vertical signs are turned round
 * throughout. The remaining routines fit the overview, the first zoom and the visible part's
 * frame.
 */
#include "shell/georef/geo_reference_math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/great_circle.h"

namespace {

i32 Saturate(double x) {
  // Only NaN differs from itself; it becomes 0. The limits are tested before the cast because
  // converting a double outside the 32-bit range is undefined.
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return (i32)-2147483647 - 1;
  return (i32)x;
}

// Truncated towards zero and held in [0, limit].
i32 TruncateInto(double x, i32 limit) {
  double t = std::trunc(x);
  // Written as a negated test so that NaN ends at 0 too.
  if (!(t > 0)) return 0;
  return t >= (double)limit ? limit : (i32)t;
}

// A side pair of at least one unit inside [0, limit].
void KeepPositive(i32* low, i32* high, i32 limit) {
  // An empty or reversed pair grows upwards from low, and downwards only when low already stands
  // at the limit.
  if (*high - *low >= 1) return;
  if (*low < limit) {
    *high = *low + 1;
  } else {
    *low = limit - 1;
    *high = limit;
  }
}

}  // namespace

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
i32 GeoRound(double x) { return Saturate(std::floor(x + 0.5)); }

void GeoBaseSize(WRect object, WRect view, Rect map, i32* W, i32* H) {
  // The sides are widened to 64 bits before subtracting so that the difference cannot overflow. An
  // object 2000 units wide in a view of 1000 units shown on 500 pixels is 1000 base pixels wide; a
  // view without extent gives 1.
  double viewWidth = (double)((i64)view.xMax - view.xMin), viewHeight = (double)((i64)view.yMax - view.yMin);
  double w = viewWidth > 0 ? (double)((i64)object.xMax - object.xMin) * (map.right - map.left) / viewWidth : 1;
  double h = viewHeight > 0 ? (double)((i64)object.yMax - object.yMin) * (map.bottom - map.top) / viewHeight : 1;
  *W = std::max(1, GeoRound(w));
  *H = std::max(1, GeoRound(h));
}

i16 CheckGeoPoints(const GeoPixel p[2], const WPoint w[2]) {
  const i32 L1 = p[0].h, T1 = p[0].v, L2 = p[1].h, T2 = p[1].v;
  const i32 X1 = w[0].x, Y1 = w[0].y, X2 = w[1].x, Y2 = w[1].y;
  // An axis on which both points share a pixel is not checked further, but one on which they
  // differ must have differing world values in the right order; equal ones are refused as well.
  if (L1 == L2 && T1 == T2) return kMsgGeoSamePlace;
  if (L1 < L2 && X2 <= X1) return kMsgGeoRightButWest;
  if (L2 < L1 && X1 <= X2) return kMsgGeoLeftButEast;
  if (T1 < T2 && Y1 <= Y2) return kMsgGeoBelowButNorth;
  if (T2 < T1 && Y2 <= Y1) return kMsgGeoAboveButSouth;
  return 0;
}

WRect ExtrapolateGeoRect(const GeoPixel p[2], const WPoint w[2], i32 W, i32 H) {
  const double L1 = p[0].h, T1 = p[0].v, L2 = p[1].h, T2 = p[1].v;
  const double X1 = w[0].x, Y1 = w[0].y, X2 = w[1].x, Y2 = w[1].y;
  WRect span;
  SetWRect(&span, std::min(w[0].x, w[1].x), std::min(w[0].y, w[1].y), std::max(w[0].x, w[1].x),
           std::max(w[0].y, w[1].y));
  const double c = CosMidLatitude(span);
  double sx = 0, sy = 0;  // world units per base pixel
  // Each scale comes from its own axis where the points differ on it. On one row with c 0.5 and sx
  // 10, sy becomes 5.
  if (T1 != T2) sy = std::fabs(Y2 - Y1) / std::fabs(T1 - T2);
  if (L1 != L2) sx = std::fabs(X2 - X1) / std::fabs(L1 - L2);
  // One row or one column: square ground pixels give the other scale.
  if (T1 == T2) sy = c * sx;
  // At a pole the cosine gives nothing to divide by, so the widest scale stands in and the sides
  // are cut at the world's edges.
  if (L1 == L2) sx = c > 0 ? sy / c : (double)kWorldMaxX;
  double top, bottom, right, left;
  // The northern point is carried to the top edge and the southern one to the bottom. With Y1 1000
  // at row 10, Y2 600 at row 50 and H 100, sy is 10, top 1100 and bottom 600 - 50 * 10 = 100.
  if (Y2 < Y1) {
    top = Y1 + T1 * sy;
    bottom = Y2 - (H - T2) * sy;
  } else {
    top = Y2 + T2 * sy;
    bottom = Y1 - (H - T1) * sy;
  }
  if (X2 < X1) {
    right = X1 + (W - L1) * sx;
    left = X2 - L2 * sx;
  } else {
    right = X2 + (W - L2) * sx;
    left = X1 - L1 * sx;
  }
  WRect r;
  SetWRect(&r, TruncateInto(left, kWorldMaxX), TruncateInto(bottom, kWorldMaxY), TruncateInto(right, kWorldMaxX),
           TruncateInto(top, kWorldMaxY));
  // Cutting at the world's edges or truncating can close a side, so this comes last.
  KeepPositive(&r.xMin, &r.xMax, kWorldMaxX);
  KeepPositive(&r.yMin, &r.yMax, kWorldMaxY);
  return r;
}

WPoint GuessGeoWorld(WRect object, i32 W, i32 H, GeoPixel p) {
  WPoint w;
  w.x = Saturate(object.xMin + ((double)object.xMax - object.xMin) * p.h / std::max(1, W));
  w.y = Saturate(object.yMax - ((double)object.yMax - object.yMin) * p.v / std::max(1, H));
  PinWPointToWorld(&w.x, &w.y);
  return w;
}

i32 GeoPointByDistance(const GeoPixel p[2], WPoint w1, double distance, WPoint* out) {
  // The pixel offset is split into its vertical and horizontal parts without sign; the signs
  // return after the conversion. Offsets of 3 across and 4 down make 5 pixels, so a distance of 10
  // gives k 2 and ground parts of 6 and 8.
  const double a = std::fabs((double)p[1].v - p[0].v), b = std::fabs((double)p[1].h - p[0].h);
  const double pixels = std::sqrt(a * a + b * b);
  if (!(pixels > 0)) return -1;
  const double k = distance / pixels;  // ground distance per base pixel
  i64 dx = DistanceToWorldDX(b * k, w1.x, w1.y);
  i64 dy = DistanceToWorldDY(a * k);
  if (p[1].h < p[0].h) dx = -dx;
  if (p[1].v > p[0].v) dy = -dy;  // below: south
  i32 x = Saturate((double)(w1.x + dx)), y = Saturate((double)(w1.y + dy));
  PinWPointToWorld(&x, &y);
  SetWPoint(out, x, y);
  return 0;
}

Rect FitGeoOverview(Rect item, i32 W, i32 H) {
  // The smaller ratio lets both sides fit: a 400 x 200 picture in a 100 x 100 item gets 0.25 and
  // becomes 100 x 50.
  const double f =
      std::min((double)(item.right - item.left) / std::max(1, W), (double)(item.bottom - item.top) / std::max(1, H));
  Rect r = item;
  r.right = (i16)(item.left + std::max(1, (i32)(W * f)));
  r.bottom = (i16)(item.top + std::max(1, (i32)(H * f)));
  return r;
}

float GeoStartZoom(i32 W, i32 H, i32 viewWidth, i32 viewHeight) {
  const float fw = (float)viewWidth / (float)std::max(1, W), fh = (float)viewHeight / (float)std::max(1, H);
  float zoom = std::max(fw, fh);
  if ((double)W * zoom > kGeoMaxZoomedSize || (double)H * zoom > kGeoMaxZoomedSize) zoom = std::min(fw, fh);
  return zoom;
}

Rect GeoOverviewFrame(Rect Q, i32 h, i32 v, i32 ZW, i32 ZH, Rect view) {
  const i32 viewWidth = view.right - view.left, viewHeight = view.bottom - view.top;
  const double QW = Q.right - Q.left, QH = Q.bottom - Q.top;
  const double zw = std::max(1, ZW), zh = std::max(1, ZH);
  // Scroll position and view size are scaled from zoomed pixels to the overview. With an overview
  // 100 wide from 0, ZW 1000, h 250 and a view 300 wide, left is 25 and right 55, and the frame
  // runs from 26 to 56.
  i32 left = GeoRound(QW * h / zw) + Q.left;
  i32 top = GeoRound(QH * v / zh) + Q.top;
  i32 right = std::min(left + GeoRound(QW * viewWidth / zw), Q.right - 1);
  i32 bottom = std::min(top + GeoRound(QH * viewHeight / zh), Q.bottom - 1);
  Rect r;
  r.left = (i16)(left + 1);
  r.top = (i16)(top + 1);
  r.right = (i16)(right + 1);
  r.bottom = (i16)(bottom + 1);
  return r;
}
