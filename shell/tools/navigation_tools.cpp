/*
 * Turns mouse input into a new view. A slide drags the map's outline and converts the shifted rect
 * to world units; a zoom sets a view from a band or about a point and then lets CheckZoomScale
 * undo a change too small to count. ViewBefore must be taken before SetViewWRect, since it holds
 * the scale to compare with and the views to restore.
 */
#include "shell/tools/navigation_tools.h"

#include <cstdlib>

#include "geometry/float_to_int.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "resources/resource.h"
#include "shell/tools/distance_texts.h"
#include "render/view_shell.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/glue/mouse_tracking.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"

namespace {

struct ViewBefore {
  i32 scale;
  WRect view;
  WRect previous;
};

ViewBefore RememberView() { return ViewBefore{GetMapScale(), CurrentView, PreviousView}; }

bool OverlapsWorld(WRect r) { return r.xMin < kWorldMaxX && r.xMax > 0 && r.yMin < kWorldMaxY && r.yMax > 0; }

// A zoom that moved the scale by 2 or less is taken back with a beep;
// when that leaves the view as it was, nothing is redrawn either.
void CheckZoomScale(const ViewBefore& before) {
  i32 now = GetMapScale();
  if (std::llabs((long long)now - before.scale) > 2) {
    SetPreviousView(before.view);
    return;
  }
  SysBeep(1);
  SetViewWRect(before.view, 1, 1, 1);
  if (EqualWRects(CurrentView, before.view)) {
    Rect map = ShellMapRect();
    if (GetMainWindow()) ValidWindowRect(&map, GetMainWindow());
    SetPreviousView(before.previous);
  }
}

// Grows one side of the band to `wanted`, half on each side, keeping the
// band's own direction.
void GrowSpan(i16* low, i16* high, i32 wanted) {
  // For low 10, high 30 and wanted 50 the growth is 30, giving -5 and 45. A band drawn backwards,
  // from 30 to 10, has sign -1 and becomes 45 and -5.
  i32 span = *high - *low;
  i32 sign = span < 0 ? -1 : 1;
  i32 grow = wanted - std::abs(span);
  if (grow <= 0) return;
  *low = ClampCoordinate(*low - sign * (grow / 2));
  *high = ClampCoordinate(*high + sign * (grow - grow / 2));
}

}  // namespace

Rect TrackSlide(Point pt, u32) {
  Rect map = ShellMapRect();
  HRGN region = QDRectRgn(QDNewRgn(), &map);
  SetResourceCursor(kCursorClosedHand);
  i16 dh = 0, dv = 0;
  DragGrayRgn(region, pt, GrayDrag{}, &dh, &dv);
  QDDisposeRgn(region);
  SetResourceCursor(kCursorOpenHand);
  Rect moved = map;
  if (dh == 0 && dv == 0) return moved;
  // The view moves against the drag: pulling the map 40 pixels right selects a rect that starts 40
  // pixels further left.
  QDOffsetRect(&moved, (i16)-dh, (i16)-dv);
  if (map.right <= map.left || map.bottom <= map.top) return moved;
  WPoint a = ScreenToWorldPointInRect(Point{moved.top, moved.left}, map, CurrentView);
  WPoint b = ScreenToWorldPointInRect(Point{moved.bottom, moved.right}, map, CurrentView);
  WRect r;
  // World y grows upwards and screen y downwards, so the bottom corner b gives yMin and the top
  // corner a gives yMax.
  SetWRect(&r, a.x, b.y, b.x, a.y);
  if (OverlapsWorld(r))
    SetViewWRect(r, 0, 1, 1);
  else
    SysBeep(1);
  return moved;
}

void ZoomBandFeedback(Rect* band, i32 centred) {
  Rect map = ShellMapRect();
  i32 mapW = map.right - map.left, mapH = map.bottom - map.top;
  if (mapW > 0 && mapH > 0) {
    // A band of 100 by 20 on a map of 400 by 200 compares 20000 with 8000, so its height grows to
    // 100 * 200 / 400 = 50.
    i64 bw = std::abs(band->right - band->left), bh = std::abs(band->bottom - band->top);
    // bw / bh > mapW / mapH, without dividing by a band of no height.
    if (bw * mapH > bh * mapW)
      GrowSpan(&band->top, &band->bottom, TruncToI32((double)bw * mapH / mapW));
    else
      GrowSpan(&band->left, &band->right, TruncToI32((double)bh * mapW / mapH));
  }
  ShowBandSizeMessage(*band, centred);
}

Rect TrackZoomRect(Point pt, u32, i32 clickZoom) {
  ViewBefore before = RememberView();
  RubberBand look;
  look.feedback = ZoomBandFeedback;
  look.dotted = 1;
  look.centred = !gSettings.zoomFromCorner;
  look.ctrlTogglesCentring = 1;
  look.abortable = 1;
  Rect band = TrackRubberBand(pt, look);
  if (band.right - band.left > 2 && band.bottom - band.top > 2) {
    WRect r = ScreenToWorldRect(Point{band.top, band.left}, Point{band.bottom, band.right});
    // The sides are subtracted in 64 bits, as the difference of two 32-bit coordinates can
    // overflow.
    if ((i64)r.xMax - r.xMin > kViewSizeLimit || (i64)r.yMax - r.yMin > kViewSizeLimit) {
      SysBeep(1);
      return band;
    }
    SetViewWRect(r, 1, 1, 0);
    CheckZoomScale(before);
  } else if (clickZoom && band.right > 1) {
    ZoomAtPoint(Point{band.top, band.left}, (i16)-3);
  }
  return band;
}

void ZoomAtPoint(Point pt, i16 mode) {
  bool invert = mode < 0 && TrackInputCmdDown();
  i16 m = (i16)std::abs(mode);
  ViewBefore before = RememberView();
  i64 w = (i64)CurrentView.xMax - CurrentView.xMin;
  i64 h = (i64)CurrentView.yMax - CurrentView.yMin;
  WPoint p = ScreenToWorldPoint(pt);
  // w and h are the whole sides of the view but are laid off on both sides of the point. From a
  // width of 800, a quarter gives 200 each way and a view of 400, while the undivided width gives
  // 1600. Only the growing case needs the size limit.
  if ((m == 3) != invert) {
    w /= 4;
    h /= 4;
  } else if (w > kViewSizeLimit || h > kViewSizeLimit) {
    SysBeep(1);
    return;
  }
  WRect view;
  SetWRect(&view, SaturateI32(p.x - w), SaturateI32(p.y - h), SaturateI32(p.x + w), SaturateI32(p.y + h));
  SetViewWRect(view, 1, 1, 1);
  CheckZoomScale(before);
}
