/*
 * Looks after the reference view shown in its box and draws the current view's frame over it. The
 * view in use lives in gSettings.ReferenceView, while gRef.chosen remembers the one the user
 * picked, so AutoSelectReferenceView can leave it for another view and come back later.
 * DrawReferenceView paints box, thumbnail and frame; DrawRefViewFrame can also run alone, and its
 * clock and dash phase advance only with screen draws. The forget and rename functions change
 * gRef.chosen and not the settings.
 */
#include "shell/views/reference_view.h"

#include <cstdio>
#include <cstring>

#include "geometry/proximity.h"
#include "render/boxes/box_frame.h"
#include "render/draw_state.h"
#include "render/record_equality.h"
#include "render/rect_marker.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "shell/boxes/box_geometry.h"
#include "shell/views/view_files.h"
#include "shell/views/view_thumbnail.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/program_time.h"

namespace {

constexpr i16 kBoxInset = 3;
constexpr u32 kFrameTicks = 3;
constexpr i64 kWorldSizeBound = 360000000LL + 180000000LL;

// The view the user chose and the moving frame's dash clock.
struct ReferenceViewRec {
  ViewRecord chosen;
  i16 phase;
  u32 lastFrameTime;
  bool frameClockSet;
};

ReferenceViewRec gRef = {{}, 0, 0, false};

bool HasArea(const WRect& r) { return r.xMax > r.xMin && r.yMax > r.yMin; }

bool HasReferenceView() {
  return gSettings.ReferenceView.bitmapMarker != kNoViewScale && HasArea(gSettings.ReferenceView.rect);
}

ViewRecord ReferenceRecord() { return ViewFromSettings(gSettings.ReferenceView); }

struct BestView {
  WRect current;
  bool found;
  i64 bound;
  ViewRecord best;
};

i32 TakeSmallestHolding(const ViewRecord* view, void* context) {
  BestView* b = static_cast<BestView*>(context);
  if (!WRectInWRect(b->current, view->rect)) return 0;
  b->found = true;
  // Size is width plus height, in 64 bits so that the sum cannot overflow. Of two views of equal
  // size the first one stays, because the test below is strict.
  i64 size = (i64)view->rect.xMax - view->rect.xMin + ((i64)view->rect.yMax - view->rect.yMin);
  if (size < b->bound) {
    b->bound = size;
    b->best = *view;
  }
  return 0;
}

bool HoldsCurrentView(WRect r, i32 slack) {
  OutsetWRect(&r, slack, slack);
  return WRectInWRect(CurrentView, r) != 0;
}

}  // namespace

const ViewRecord& ChosenReferenceView = gRef.chosen;

Rect GetRefViewInnerRect(Rect mapRect, i32 offscreen) {
  Rect r = GetRefViewRect(mapRect);
  // On screen the corner moves to 0, 0, so a box 100 wide gives 3 to 97 after the inset.
  if (!offscreen) QDOffsetRect(&r, (i16)-r.left, (i16)-r.top);
  QDInsetRect(&r, kBoxInset, kBoxInset);
  return r;
}

void DrawReferenceView(Rect mapRect, i32 drawFrame, i32 offscreen) {
  if (!gSettings.RefViewShown || IsDrawingHeld()) return;
  Rect box = BoxDrawingRect(GetRefViewRect(mapRect), offscreen);
  DrawBoxFrame(box, offscreen);
  Rect inner = GetRefViewInnerRect(mapRect, offscreen);
  if (HasReferenceView()) DrawViewThumbnail(ReferenceRecord(), inner);
  if (drawFrame) DrawRefViewFrame(mapRect, offscreen);
}

void DrawRefViewFrame(Rect mapRect, i32 offscreen) {
  if (!gSettings.RefViewShown || !HasReferenceView()) return;
  if (!offscreen) {
    u32 now = TickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFFE to 1 is 3
    // ticks. The flag lets the first draw through whatever the clock says.
    if (gRef.frameClockSet && now - gRef.lastFrameTime < kFrameTicks) return;
    gRef.lastFrameTime = now;
    gRef.frameClockSet = true;
  }
  Rect inner = GetRefViewInnerRect(mapRect, offscreen);
  Rect f = WorldToScreenRectInRect(gSettings.ReferenceView.rect, CurrentView, inner);
  // An edge that falls one pixel past the thumbnail's border is pulled back onto it; edges farther
  // out stay where they are.
  if (f.left == inner.left - 1) f.left++;
  if (f.top == inner.top - 1) f.top++;
  if (f.right == inner.right) f.right--;
  if (f.bottom == inner.bottom) f.bottom--;
  i16 before = 0, after = 0;
  GetRefViewFrameThickness(offscreen, IsPrinting, GetOutputDPI(), &before, &after);
  DrawFrameMarker(f, gRef.phase + 1, inner, before, after);
  // Offscreen draws leave the phase alone, so they do not make the pattern on screen jump.
  if (!offscreen) gRef.phase = (i16)((gRef.phase + 1) % 8);
}

void AutoSelectReferenceView() {
  if (!gSettings.RefViewShown || gSettings.AllowAnyReferenceView) return;
  i32 pixel = PixelsToWorldUnits(1);
  ViewRecord reference = ReferenceRecord();
  // The chosen view is tried before the present reference view, so it returns as soon as it holds
  // the current view again, even if the present one still does.
  if (!EqualViews(reference, ChosenReferenceView, 1) && ChosenReferenceView.bitmapMarker != kNoViewScale &&
      HasArea(ChosenReferenceView.rect) && HoldsCurrentView(ChosenReferenceView.rect, pixel)) {
    ViewToSettings(ChosenReferenceView, &EditSettings().ReferenceView);
    reference = ChosenReferenceView;
  }
  if (reference.bitmapMarker != kNoViewScale && HoldsCurrentView(reference.rect, pixel)) return;
  // Unlike the tests above, this search gives no slack: a view has to hold the current view by
  // itself.
  BestView search = {CurrentView, false, kWorldSizeBound, {}};
  i32 status = ForEachView(TakeSmallestHolding, &search, 1, 0);
  // The found flag alone is not enough: a holding view of size 540000000 or more sets it but does
  // not fill best. When nothing fits, the old reference view stays.
  if (status == 0 && search.found && search.bound < kWorldSizeBound)
    ViewToSettings(search.best, &EditSettings().ReferenceView);
}

void ChooseReferenceView(const ViewRecord& view) {
  ViewToSettings(view, &EditSettings().ReferenceView);
  gRef.chosen = view;
}

void ForgetChosenReferenceView() { gRef.chosen = ViewRecord{}; }

void ForgetChosenReferenceViewFile(const ViewRecord& deleted) {
  // Changing the marker is enough to stop AutoSelectReferenceView from going back to this view.
  if (EqualViews(gRef.chosen, deleted, 0)) gRef.chosen.bitmapMarker = kNoViewScale;
}

void RenameChosenReferenceView(const ViewRecord& disk, const ViewRecord& renamed) {
  if (!EqualViews(gRef.chosen, disk, 0)) return;
  memcpy(gRef.chosen.viewName, renamed.viewName, sizeof renamed.viewName);
  memcpy(gRef.chosen.mapName, renamed.mapName, sizeof renamed.mapName);
}

void RenameChosenReferenceViewMap(const char* oldName, const char* newName) {
  ViewRecord& chosen = gRef.chosen;
  if (CompareCollated(chosen.mapName, oldName, -1, 0) != 0) return;
  memset(chosen.mapName, 0, sizeof chosen.mapName);
  // A longer name is cut to fit, and the bytes behind a shorter one are zero from the memset.
  snprintf(chosen.mapName, sizeof chosen.mapName, "%s", newName);
}

// Printing overrides the other two cases. The integer division rounds down: 600 dpi gives 9, 300
// dpi gives 4.
void GetRefViewFrameThickness(i32 offscreen, i32 printing, i32 dpi, i16* before, i16* after) {
  *before = offscreen ? 1 : 0;
  *after = offscreen ? 2 : 1;
  // dpi x 0.015 exactly, without the float falling short of a whole number.
  if (printing) *before = *after = (i16)(dpi * 15 / 1000);
}

i16 GetRefViewFramePhase() { return gRef.phase; }
void ResetRefViewFrameClock() {
  // With the flag off, the next screen draw does not wait for the ticks to pass.
  gRef.frameClockSet = false;
  gRef.phase = 0;
}
