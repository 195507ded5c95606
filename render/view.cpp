#include "render/view.h"

#include "geometry/distance_units.h"
#include "geometry/float_to_int.h"
#include "render/view_shell.h"
#include "toolbox/drawing/draw_shapes.h"

namespace {

struct ViewStateRec {
  WRect current;
  WRect previous;
  WPoint focus;
  i32 fixedScale;
};

ViewStateRec gView = {
    {0, 0, kWorldMaxX, kWorldMaxY}, {0, 0, kWorldMaxX, kWorldMaxY}, {kWorldOriginX, kWorldOriginY}, kNoFixedScale};

}  // namespace

const WRect& CurrentView = gView.current;
const WRect& PreviousView = gView.previous;
const WPoint& FocusPoint = gView.focus;
const i32& FixedScale = gView.fixedScale;

void SetCurrentView(WRect view) { gView.current = view; }
void SetPreviousView(WRect view) { gView.previous = view; }
void SetFocusPoint(WPoint point) { gView.focus = point; }
void SetFixedScale(i32 scale) { gView.fixedScale = scale; }

namespace {

// The screen's dots per inch stay the same for the life of the process,
// while the scale is asked for on every layer file of every drawing: one
// screen device context is enough.
i32 ScreenDPIOnce() {
  static const i32 dpi = GetScreenDPI();
  return dpi;
}

}  // namespace

double WorldUnitsPerPixel(void) {
  i32 dpi = ScreenDPIOnce();
  if (dpi <= 0) dpi = 96;  // a screen that reports none is taken as the common one
  return 1000000.0 / (kMilesPerDegreeLat * dpi * kInchesPerMile);
}

i32 GetMapScale(void) {
  if (FixedScale != kNoFixedScale) return FixedScale;
  i64 h = (i64)CurrentView.yMax - CurrentView.yMin;
  if (h < 0) return kEmptyViewScale;
  Rect map = ShellMapRect();
  // A map rectangle without height (the shell hides or minimises the
  // window) would divide by zero: the scale saturates instead.
  return NearestI32((double)h / (WorldUnitsPerPixel() * (double)(map.bottom - map.top)));
}

i32 PixelsToWorldUnits(i16 n) { return TruncToI32(WorldUnitsPerPixel() * (double)GetMapScale() * n); }

i32 ScaleForPixelHeight(i32 pixels, WRect r) {
  return TruncToI32((double)((i64)r.yMax - r.yMin) / (WorldUnitsPerPixel() * pixels));
}

i32 ScaleForRect(WRect r, Rect screen) { return ScaleForPixelHeight(screen.bottom - screen.top, r); }
