/*
 * Adjusts a rubber band in place while it is dragged and reports its corner and size. The
 * callbacks build on each other: KeepAspectFeedback hands over to RectBandFeedback when Ctrl is
 * held, both end in ArrowBandFeedback, and that passes round bands to CircleBandFeedback. The
 * aspect rect and the reshaping flag are shared state that must be set before the drag that relies
 * on them.
 */
#include "shell/tools/band_feedback.h"

#include <cmath>
#include <cstdlib>

#include "geometry/float_to_int.h"
#include "geometry/great_circle.h"
#include "render/world_screen.h"
#include "shell/bars/bar_windows.h"
#include "shell/message_bar.h"
#include "shell/tools/distance_texts.h"
#include "shell/tools/tool_palette.h"
#include "store/tables/settings_block.h"
#include "toolbox/glue/mouse_tracking.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct BandTrackingRec {
  i32 reshaping;
  Rect keepAspect;
};

BandTrackingRec gBand = {0, {0, 0, 0, 0}};

}  // namespace

const i32& ReshapingBand = gBand.reshaping;
const Rect& KeepAspectRect = gBand.keepAspect;

void SetReshapingBand(i32 on) { gBand.reshaping = on; }
void KeepAspectOf(Rect r) { gBand.keepAspect = r; }

namespace {

// Zero counts as positive, so a band with no width or height yet still grows right or down.
i32 SignOf(i32 v) { return v < 0 ? -1 : 1; }

void ShowMovingCorner(const Rect* band) {
  Point corner = {band->bottom, band->right};
  DrawInfoPoint(&corner);
}

}  // namespace

void ArrowBandFeedback(Rect* band, i32 centred) {
  bool oval = (!gSettings.arrowFromCorner) != (TrackInputCmdDown() != 0);
  // The tool and reshaping tests matter because rectangle drawing and handle drags also end here,
  // and their bands must not be made round.
  if (gSettings.CurrentTool == ToolArrow && !ReshapingBand && oval) {
    CircleBandFeedback(band, centred);
    return;
  }
  ShowMovingCorner(band);
  ShowBandSizeMessage(*band, centred);
}

// The sign of the shorter side is kept: a width of -30 with a height of 50 becomes -50, so the
// band stays on the mouse's side of the anchor.
void MakeRectSquare(Rect* band) {
  i32 w = band->right - band->left, h = band->bottom - band->top;
  if (std::abs(w) < std::abs(h))
    band->right = ClampCoordinate(band->left + SignOf(w) * std::abs(h));
  else
    band->bottom = ClampCoordinate(band->top + SignOf(h) * std::abs(w));
}

void RectBandFeedback(Rect* band, i32 centred) {
  if (TrackInputShiftDown()) MakeRectSquare(band);
  ArrowBandFeedback(band, centred);
}

void KeepAspectFeedback(Rect* band, i32 centred) {
  if (TrackInputCmdDown()) {
    RectBandFeedback(band, centred);
    return;
  }
  // The band only grows to fit the aspect. For an object of 200 by 100, a band of 60 by 50 widens
  // to 100 by 50, and one of 120 by 50 deepens to 120 by 60. An object rect without width or
  // height leaves the band as it is.
  i64 aw = KeepAspectRect.right - KeepAspectRect.left, ah = KeepAspectRect.bottom - KeepAspectRect.top;
  i32 w = band->right - band->left, h = band->bottom - band->top;
  i64 bw = std::abs(w), bh = std::abs(h);
  if (aw > 0 && ah > 0) {
    // bw / bh > aw / ah, without dividing by a band of no height.
    if (bw * ah > bh * aw)
      band->bottom = ClampCoordinate(band->top + SignOf(h) * TruncToI32((double)bw * ah / aw));
    else
      band->right = ClampCoordinate(band->left + SignOf(w) * TruncToI32((double)bh * aw / ah));
  }
  ArrowBandFeedback(band, centred);
}

double MakeGroundSquareBand(Rect* band, i32 centred) {
  WPoint a = ScreenToWorldPoint(Point{band->top, band->left});
  WPoint m = ScreenToWorldPoint(Point{band->bottom, band->right});
  i64 dx = std::llabs((i64)m.x - a.x), dy = std::llabs((i64)m.y - a.y);
  // East-west distance depends on latitude, so a centred band uses its centre's and a cornered one
  // the middle between its corners. The sum is 64-bit because two i32 values could overflow.
  i32 latY = centred ? a.y : (i32)(((i64)a.y + m.y) / 2);
  double width = WorldDXToDistance(dx, a.x, latY);
  double height = WorldDYToDistance(dy);
  if (width < height) {
    i32 sx = m.x < a.x ? -1 : 1;
    m.x = SaturateI32(a.x + (i64)sx * DistanceToWorldDX(height, a.x, latY));
  } else if (height < width) {
    i32 sy = m.y < a.y ? -1 : 1;
    m.y = SaturateI32(a.y + (i64)sy * DistanceToWorldDY(width));
  }
  Point corner = WorldToScreenPoint(m.x, m.y);
  band->right = corner.h;
  band->bottom = corner.v;
  double side = WorldDYToDistance(std::llabs((i64)m.y - a.y));
  // A centred band runs from centre to edge, so its side is already the radius; otherwise the side
  // is the diameter.
  return centred ? side : side / 2;
}

void CircleBandFeedback(Rect* band, i32 centred) {
  // Called before the band is made round, so the info bar shows the mouse's own corner.
  ShowMovingCorner(band);
  double radius = MakeGroundSquareBand(band, centred);
  char label[256], text[512];
  FormatNamedDistance(text, GetMessageString(kMsgRadius, label), radius);
  SetMessageText(text);
}
