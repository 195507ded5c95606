/*
 * Works with box positions stored as fractions of the map rectangle, so that a box keeps its
 * relative place when the map changes size. GetRefViewRect turns such a fraction into pixels, and
 * MoveBoxPosition turns a pixel drag back into one. LegendChangesWithScale stands apart: it
 * compares which layers are within their scale limits at two scales.
 */
#include "shell/boxes/box_geometry.h"

#include <cstdlib>

#include "render/boxes/box_frame.h"
#include "render/boxes/legend.h"
#include "render/world_screen.h"
#include "store/tables/layer_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/drawing_port.h"

namespace {

i32 ClampFractionPart(i64 part) { return part < 0 ? 0 : (part > kBoxFractionUnit ? kBoxFractionUnit : (i32)part); }

// A drag's share of a map side in 1/32000, none across a side of no length.
i64 DragFraction(i32 moved, i32 side) { return side > 0 ? (i64)moved * kBoxFractionUnit / side : 0; }

// Both limits are exclusive: a scale equal to lowScale or highScale is outside.
bool InsideScaleLimits(const LayerRecord& layer, i32 scale) {
  return layer.lowScale < scale && scale < layer.highScale;
}

}  // namespace

Rect GetRefViewRect(Rect mapRect) {
  Point centre = BoxCentre(&EditSettings().RefViewPosition, 0.8, 0.2, mapRect);
  i32 side = IsPrinting ? BoxInches(1.6) : 150;
  Rect square;
  QDSetRect(&square, ClampCoordinate(centre.h - side / 2), ClampCoordinate(centre.v - side / 2),
            ClampCoordinate(centre.h + side / 2), ClampCoordinate(centre.v + side / 2));
  const WRect& world = gSettings.ReferenceView.rect;
  // Without a world of some size there is no aspect to keep: the square stays.
  Rect fitted = square;
  if (world.xMax > world.xMin && world.yMax > world.yMin && square.right > square.left && square.bottom > square.top)
    fitted = FitRectToWorldAspect(world, square);
  // Halving drops an odd pixel: a fitted size of 150 by 101 gives halves of 75 and 50, so the
  // result is 150 by 100 around the centre.
  i32 halfWidth = (fitted.right - fitted.left) / 2, halfHeight = (fitted.bottom - fitted.top) / 2;
  Rect r;
  QDSetRect(&r, ClampCoordinate(centre.h - halfWidth), ClampCoordinate(centre.v - halfHeight),
            ClampCoordinate(centre.h + halfWidth), ClampCoordinate(centre.v + halfHeight));
  // The negative inset grows the rectangle on every side, so the frame lies outside the fitted
  // area.
  QDInsetRect(&r, -kBoxFrameGrowth, -kBoxFrameGrowth);
  return r;
}

Rect GetTimeStampRectForDrag(Rect mapRect) { return GetTimeStampRect(mapRect, 1); }

i32 MoveBoxPosition(Point* position, i32 dh, i32 dv, Rect mapRect) {
  if (std::abs(dh) <= 2 && std::abs(dv) <= 2) return 0;
  // A drag of 200 pixels over a map 800 wide adds 200 * 32000 / 800 = 8000; from 30000 that makes
  // 38000, clamped to 32000. The clamp also keeps the value within an i16.
  position->h = (i16)ClampFractionPart(DragFraction(dh, mapRect.right - mapRect.left) + position->h);
  position->v = (i16)ClampFractionPart(DragFraction(dv, mapRect.bottom - mapRect.top) + position->v);
  return 1;
}

bool LegendChangesWithScale(i32 a, i32 b) {
  if (!gSettings.LegendShown) return false;
  i16 mode = gSettings.LegendMode;
  // A mode outside the named range counts as changing; within it only kLegendFromLayers depends on
  // the scale.
  if (mode < kLegendFromPicture || mode > kLegendFromList) return true;
  if (mode != kLegendFromLayers) return false;
  for (i32 i = 0; i < LayerCount; ++i) {
    const LayerRecord& layer = *LayerAt(i);
    if ((layer.flags & kNotInLegendFlag) || layer.showMode != 1) continue;
    // With limits 1000 and 5000, scales 2000 and 6000 differ and end the search, while 2000 and
    // 3000 do not.
    if (InsideScaleLimits(layer, a) != InsideScaleLimits(layer, b)) return true;
  }
  return false;
}
