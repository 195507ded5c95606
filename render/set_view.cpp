#include "render/set_view.h"

#include <windows.h>

#include "render/geometry/float_to_int.h"
#include "render/geometry/proximity.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "render/world_screen.h"

namespace {

// Moves both sides of one axis outward by half of (wanted - current).
void GrowAxis(int32_t* lo, int32_t* hi, int64_t wanted) {
    int64_t grow = (wanted - ((int64_t)*hi - *lo)) / 2;
    *lo = SaturateI32((int64_t)*lo - grow);
    *hi = SaturateI32((int64_t)*hi + grow);
}

}  // namespace

void SetViewWRect(WRect r, int16_t clampScale, int16_t fitAspect, int16_t keepHeight) {
    int32_t oldScale = GetMapScale();
    FixedScale = kNoFixedScale;

    Rect map = ShellMapRect();
    double wpp = WorldUnitsPerPixel();
    int64_t height = (int64_t)r.yMax - r.yMin;
    double cosMid = CosMidLatitude(r);
    // The largest scale limits both sides: a rect narrower than 1:500
    // allows is widened about its centre before anything else.
    int32_t sx = NearestI32(cosMid * (double)((int64_t)r.xMax - r.xMin) / (wpp * (map.right - map.left)));
    if (sx < kLargestScale) {
        int64_t wanted = NearestI32(wpp * (map.right - map.left) / cosMid * kLargestScale);
        GrowAxis(&r.xMin, &r.xMax, wanted);
    }
    int32_t sy = NearestI32((double)height / (wpp * (map.bottom - map.top)));
    if (sy < kLargestScale) {
        int64_t wanted = TruncToI32(wpp * (map.bottom - map.top) * kLargestScale);
        GrowAxis(&r.yMin, &r.yMax, wanted);
    }

    PreviousView = CurrentView;
    if (fitAspect) FitWRectToMapAspect(&r, keepHeight);
    CurrentView = r;

    if (clampScale) {
        if (GetMapScale() < kLargestScale) SetMapScaleAtCenter(kLargestScale);
        if (GetMapScale() >= kTooSmallScale) SetMapScaleAtCenter(kSmallestScale);
    }
    if (!WPtInWRect(FocusPoint.x, FocusPoint.y, CurrentView)) {
        FocusPoint = WRectCenter(CurrentView.xMin, CurrentView.yMin, CurrentView.xMax, CurrentView.yMax);
    }
    ShellAutoSelectReferenceView();
    // 16 spares the time-stamp box; 20 spares the legend as well.
    ShellInvalMapAndBoxes(ShellLegendChangesWithScale(oldScale, GetMapScale()) ? 16 : 20);
    HWND refView = ShellRefViewWindow();
    if (refView) InvalidateRect(refView, 0, TRUE);
    ShellLayoutChildWindows();
}

int32_t SetMapScale(int32_t n) {
    if (n <= kLargestScale) n = kLargestScale;
    if (n >= kSmallestScale) n = kSmallestScale;
    int32_t hw = (int32_t)(((int64_t)CurrentView.xMax - CurrentView.xMin) / 2);
    int32_t hh = (int32_t)(((int64_t)CurrentView.yMax - CurrentView.yMin) / 2);
    double ratio = (double)n / (double)GetMapScale();
    int64_t hw2 = NearestI32(hw * ratio);
    int64_t hh2 = NearestI32(hh * ratio);
    WRect view;
    SetWRect(&view, SaturateI32(FocusPoint.x - hw2), SaturateI32(FocusPoint.y - hh2),
             SaturateI32(FocusPoint.x + hw2), SaturateI32(FocusPoint.y + hh2));
    SetViewWRect(view, 0, 1, 1);
    FixedScale = n;
    return n;
}

void SetMapScaleAtCenter(int32_t n) {
    WPoint kept = FocusPoint;
    FocusPoint = WRectCenter(CurrentView.xMin, CurrentView.yMin, CurrentView.xMax, CurrentView.yMax);
    SetMapScale(n);
    FocusPoint = kept;
}

void CenterViewOnFocus(void) {
    WPoint centre = WRectCenter(CurrentView.xMin, CurrentView.yMin, CurrentView.xMax, CurrentView.yMax);
    WRect view = CurrentView;
    OffsetWRect(&view, FocusPoint.x - centre.x, FocusPoint.y - centre.y);
    SetViewWRect(view, 0, 1, 1);
}

void ZoomToWRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    WRect r;
    SetWRect(&r, x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1);
    SetViewWRect(r, 1, 1, 0);
    SetViewWRect(GrowWRectByFraction(CurrentView, 20), 1, 1, 0);
}
