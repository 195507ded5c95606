#include "render/view.h"

#include "render/geometry/distance_units.h"
#include "render/geometry/float_to_int.h"
#include "render/view_shell.h"
#include "toolbox/draw_shapes.h"

WRect CurrentView = {0, 0, kWorldMaxX, kWorldMaxY};
WRect PreviousView = {0, 0, kWorldMaxX, kWorldMaxY};
WPoint FocusPoint = {kWorldOriginX, kWorldOriginY};
int32_t FixedScale = kNoFixedScale;

double WorldUnitsPerPixel(void) {
    int32_t dpi = GetScreenDPI();
    if (dpi <= 0) dpi = 96;  // a screen that reports none is taken as the common one
    return 1000000.0 / (kMilesPerDegreeLat * dpi * kInchesPerMile);
}

int32_t GetMapScale(void) {
    if (FixedScale != kNoFixedScale) return FixedScale;
    int64_t h = (int64_t)CurrentView.yMax - CurrentView.yMin;
    if (h < 0) return kEmptyViewScale;
    Rect map = ShellMapRect();
    // A map rectangle without height (the shell hides or minimises the
    // window) would divide by zero: the scale saturates instead.
    return NearestI32((double)h / (WorldUnitsPerPixel() * (double)(map.bottom - map.top)));
}

int32_t PixelsToWorldUnits(int16_t n) {
    return TruncToI32(WorldUnitsPerPixel() * (double)GetMapScale() * n);
}

int32_t ScaleForPixelHeight(int32_t pixels, WRect r) {
    return TruncToI32((double)((int64_t)r.yMax - r.yMin) / (WorldUnitsPerPixel() * pixels));
}

int32_t ScaleForRect(WRect r, Rect screen) {
    return ScaleForPixelHeight(screen.bottom - screen.top, r);
}
