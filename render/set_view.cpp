/*
 * Each change of view here goes through SetViewWRect, which widens the rect, fits it, stores it,
 * then corrects scale and focus point and asks for the redraw. The scale setters build a rect
 * around the focus point and pass it there, and SetViewWRect calls them in turn when the result is
 * out of limits. That loop ends after one round, since SetMapScale passes clampScale 0. A larger
 * scale is a smaller denominator throughout.
 */
#include "render/set_view.h"

#include <windows.h>

#include "geometry/float_to_int.h"
#include "geometry/proximity.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "render/world_screen.h"
#include "store/tables/redraw_flags.h"

namespace {

// Moves both sides of one axis outward by half of (wanted - current).
void GrowAxis(i32* lo, i32* hi, i64 wanted) {
  // 100..200 with 300 wanted grows by 100 a side to 0..300. An edge that meets the 32-bit limit
  // stops there, leaving the axis shorter than wanted.
  i64 grow = (wanted - ((i64)*hi - *lo)) / 2;
  *lo = SaturateI32((i64)*lo - grow);
  *hi = SaturateI32((i64)*hi + grow);
}

}  // namespace

void SetViewWRect(WRect r, i16 clampScale, i16 fitAspect, i16 keepHeight) {
  i32 oldScale = GetMapScale();
  SetFixedScale(kNoFixedScale);

  Rect map = ShellMapRect();
  double wpp = WorldUnitsPerPixel();
  i64 height = (i64)r.yMax - r.yMin;
  double cosMid = CosMidLatitude(r);
  // The largest scale limits both sides: a rect narrower than 1:500
  // allows is widened about its centre before anything else.
  i32 sx = NearestI32(cosMid * (double)((i64)r.xMax - r.xMin) / (wpp * (map.right - map.left)));
  if (sx < kLargestScale) {
    i64 wanted = NearestI32(wpp * (map.right - map.left) / cosMid * kLargestScale);
    GrowAxis(&r.xMin, &r.xMax, wanted);
  }
  i32 sy = NearestI32((double)height / (wpp * (map.bottom - map.top)));
  if (sy < kLargestScale) {
    i64 wanted = TruncToI32(wpp * (map.bottom - map.top) * kLargestScale);
    GrowAxis(&r.yMin, &r.yMax, wanted);
  }

  SetPreviousView(CurrentView);
  if (fitAspect) FitWRectToMapAspect(&r, keepHeight);
  SetCurrentView(r);

  // Tested on the stored view, as fitting may have changed the scale.
  if (clampScale) {
    if (GetMapScale() < kLargestScale) SetMapScaleAtCenter(kLargestScale);
    if (GetMapScale() >= kTooSmallScale) SetMapScaleAtCenter(kSmallestScale);
  }
  // Comes after the correction, because SetMapScaleAtCenter puts the old focus point back without
  // testing it.
  if (!WPtInWRect(FocusPoint.x, FocusPoint.y, CurrentView)) {
    SetFocusPoint(WRectCenter(CurrentView.xMin, CurrentView.yMin, CurrentView.xMax, CurrentView.yMax));
  }
  ShellAutoSelectReferenceView();
  // The time stamp stays; so does the legend unless the scale changes it.
  ShellInvalMapAndBoxes(ShellLegendChangesWithScale(oldScale, GetMapScale())
                            ? kRedrawSparesTimeStamp
                            : kRedrawSparesTimeStamp | kRedrawSparesLegend);
  HWND refView = ShellRefViewWindow();
  // InvalidateRect on a null window would redraw every window.
  if (refView) InvalidateRect(refView, 0, TRUE);
  ShellLayoutChildWindows();
}

i32 SetMapScale(i32 n) {
  if (n <= kLargestScale) n = kLargestScale;
  if (n >= kSmallestScale) n = kSmallestScale;
  i32 hw = (i32)(((i64)CurrentView.xMax - CurrentView.xMin) / 2);
  i32 hh = (i32)(((i64)CurrentView.yMax - CurrentView.yMin) / 2);
  // Going from 1:24000 to 1:12000 gives 0.5, so half the extent on each side of the focus point.
  double ratio = (double)n / (double)GetMapScale();
  i64 hw2 = NearestI32(hw * ratio);
  i64 hh2 = NearestI32(hh * ratio);
  WRect view;
  SetWRect(&view, SaturateI32(FocusPoint.x - hw2), SaturateI32(FocusPoint.y - hh2), SaturateI32(FocusPoint.x + hw2),
           SaturateI32(FocusPoint.y + hh2));
  SetViewWRect(view, 0, 1, 1);
  // SetViewWRect clears the fixed scale, so it is set only now.
  SetFixedScale(n);
  return n;
}

void SetMapScaleAtCenter(i32 n) {
  WPoint kept = FocusPoint;
  SetFocusPoint(WRectCenter(CurrentView.xMin, CurrentView.yMin, CurrentView.xMax, CurrentView.yMax));
  SetMapScale(n);
  SetFocusPoint(kept);
}

void CenterViewOnFocus(void) {
  WPoint centre = WRectCenter(CurrentView.xMin, CurrentView.yMin, CurrentView.xMax, CurrentView.yMax);
  WRect view = CurrentView;
  OffsetWRect(&view, FocusPoint.x - centre.x, FocusPoint.y - centre.y);
  SetViewWRect(view, 0, 1, 1);
}

void ZoomToWRect(i32 x1, i32 y1, i32 x2, i32 y2) {
  WRect r;
  SetWRect(&r, x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1);
  SetViewWRect(r, 1, 1, 0);
  // Grows the fitted view, not r: one 2000 units wide gets 100 more on each side.
  SetViewWRect(GrowWRectByFraction(CurrentView, 20), 1, 1, 0);
}
