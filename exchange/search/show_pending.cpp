/*
 * Carries out what the show queue holds. ShowPendingObjects drops refs whose map or layer file is
 * gone, then chooses a target view from the focus point or, without one, from the extent of the
 * measured objects. It moves the view, turns on maps and layers, selects, writes the message and
 * empties the queue. The view must be settled before the selection changes, because only then is
 * it known whether the present image can be kept and drawn on at once.
 */
#include "exchange/search/esc_poll.h"
#include "exchange/search/show_pending.h"

#include <cstdlib>
#include <vector>

#include "exchange/search/show_on_map.h"
#include "render/draw_state.h"
#include "render/map_images.h"
#include "render/overlays.h"
#include "render/set_view.h"
#include "render/view.h"
#include "store/edits/object_find.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr i32 kShowScale = 4500;

int CompareRefTriples(const void* a, const void* b) { return CompareIDTriples((const i32*)a, (const i32*)b); }

bool RectInRect(WRect inner, WRect outer) {
  return inner.xMin >= outer.xMin && inner.xMax <= outer.xMax && inner.yMin >= outer.yMin && inner.yMax <= outer.yMax;
}
bool PointInRect(WPoint p, WRect r) { return p.x >= r.xMin && p.x <= r.xMax && p.y >= r.yMin && p.y <= r.yMax; }
i32 WRectWidth(WRect r) { return r.xMax - r.xMin; }
i32 WRectHeight(WRect r) { return r.yMax - r.yMin; }
bool FitsIn(WRect r, WRect view) { return WRectWidth(r) <= WRectWidth(view) && WRectHeight(r) <= WRectHeight(view); }
// The test is strict, so the extent of a single point, with equal minimum and maximum, still
// counts as measured.
bool IsEmptyExtent(WRect r) { return r.xMin > r.xMax || r.yMin > r.yMax; }

// The far edge is the near edge plus the full width, so an odd size is not cut: width 5 at c.x =
// 10 gives 8 to 13.
WRect CentredOn(WRect view, WPoint c) {
  WRect r;
  i32 w = WRectWidth(view), h = WRectHeight(view);
  SetWRect(&r, c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h);
  return r;
}

// A queued object whose map or layer file has gone since it was queued is dropped.
bool NamesLayerFile(const ObjectRef& r) {
  i32 mi = MapIDToIndex(r.mapID);
  return mi >= 0 && LayerIDToIndex(r.layerID) >= 0 && LayerIDToFileIndex(mi, r.layerID) >= 0;
}

// A sample, not a full check: the first ten neighbouring pairs, the last ten, and the first ref
// against the last. With 30 refs, the pairs from 10-11 to 18-19 are not compared. Disorder there
// costs only extra changes of file, as the extent does not depend on the order.
bool NeedsSort(const std::vector<ObjectRef>& refs) {
  size_t n = refs.size();
  if (n < 2) return false;
  auto outOfOrder = [&](size_t i, size_t j) { return CompareRefTriples(&refs[i], &refs[j]) > 0; };
  for (size_t i = 0; i + 1 < n && i < 10; ++i)
    if (outOfOrder(i, i + 1)) return true;
  for (size_t i = n >= 11 ? n - 11 : 0; i + 1 < n; ++i)
    if (outOfOrder(i, i + 1)) return true;
  return outOfOrder(0, n - 1);
}

// Each layer file is looked at once per run of its objects (the scale test is not cheap).
void TurnOnMapsAndLayers(const std::vector<ObjectRef>& refs) {
  i32 lastMap = 0, lastLayer = -1;
  for (const ObjectRef& r : refs) {
    if (r.mapID == lastMap && r.layerID == lastLayer) continue;
    lastMap = r.mapID;
    lastLayer = r.layerID;
    i32 mi = MapIDToIndex(r.mapID);
    if (mi >= 0 && !MapAt(mi)->inUse) {
      EditMapAt(mi)->inUse = 1;
      StoreInvalMapAndBoxes(kRedrawMapAndLegend);
    }
    i32 li = LayerIDToIndex(r.layerID);
    if (li >= 0 && !IsLayerShown(li)) {
      ShowLayerAlways(li);
      StoreInvalMapAndBoxes(kRedrawMapOnly);
    }
  }
}

std::vector<ObjectRef> LiveQueuedObjects(i32 count) {
  std::vector<ObjectRef> refs;
  i32 lastMap = 0, lastLayer = -1;
  bool lastLive = false;
  for (i32 i = 0; i < count; ++i) {
    ObjectRef r = ((const ObjectRef*)*PendingShowList.objects)[i];
    if (r.mapID != lastMap || r.layerID != lastLayer) lastLive = NamesLayerFile(r);
    lastMap = r.mapID;
    lastLayer = r.layerID;
    if (lastLive) refs.push_back(r);
  }
  return refs;
}

// The extent of the queued objects until Esc: whole rectangles for a fit or
// where they fit in the view, their representative points otherwise; empty
// when nothing was measured.
i32 MeasureShownObjects(std::vector<ObjectRef>* refs, i16 zoom, WRect* extent) {
  if (NeedsSort(*refs)) qsort(refs->data(), refs->size(), kObjectRefSize, &CompareRefTriples);
  *extent = EmptyWRect;
  bool missing = false;
  u32 polls = 0;
  for (const ObjectRef& queued : *refs) {
    // Esc keeps the extent gathered so far and still counts as success.
    if (EscPolled(&polls)) break;
    // A copy, so that following an alias changes only what is measured; the alias itself is what
    // gets selected.
    ObjectRef r = queued;
    if (ResolveAliasesOnShow && ResolveAlias(&r, 0) != 0) {
      missing = true;
      continue;
    }
    WRect rect;
    WPoint p = {0, 0};
    i32 status = GetShowPoint(r.mapID, r.layerID, r.position, &p, &rect, 0);
    if (status != 0) return status;
    // Outside a fit, an object larger than the view adds only its point, so its size alone does
    // not force a zoom out.
    if (zoom == kZoomFit || FitsIn(rect, CurrentView))
      *extent = UnionWRect(*extent, rect);
    else
      ExtendWRect(p.y, p.x, extent);
  }
  if (missing) {
    char text[kResourceStringSize];
    StopAlert(GetMessageString(kAliasOriginalMissingMessage, text));
  }
  return 0;
}

// The view that shows the measured extent; false when nothing was measured
// (every target missing, or Esc at once) and the view stays.
bool TargetForExtent(WRect extent, i16 zoom, WRect* target) {
  if (IsEmptyExtent(extent)) return false;
  WPoint centre = WRectCenter(extent.xMin, extent.yMin, extent.xMax, extent.yMax);
  // With a view of 1000 by 800, an extent of 600 by 400 partly outside it keeps the scale and is
  // centred; one of 1500 by 400 becomes the target itself, unless kZoomCentre holds the scale.
  if (zoom == kZoomShow || zoom == kZoomCentre) {
    if (RectInRect(extent, CurrentView))
      *target = CurrentView;
    else if (FitsIn(extent, CurrentView) || zoom == kZoomCentre)
      *target = CentredOn(CurrentView, centre);
    else
      *target = extent;
  } else {
    *target = extent;
  }
  // A fit to an extent without width or height would be no view at all.
  if (WRectWidth(*target) == 0 || WRectHeight(*target) == 0) {
    // The scale comes first, because CentredOn takes its size from CurrentView.
    SetMapScale(kShowScale);
    *target = CentredOn(CurrentView, centre);
  }
  return true;
}

// The view that shows the focus point; a fit without width or height turns
// into the fixed scale.
i32 TargetForFocus(const ObjectRef& first, i16* zoom, WPoint* focus, WRect* target) {
  // zoom and focus are both input and output: a fit moves the focus to the first object's middle
  // and may turn zoom into kZoom4500, which the later steps then act on.
  if (*zoom == kZoomFit) {
    WRect rect;
    i32 status = GetShowPoint(first.mapID, first.layerID, first.position, focus, &rect, 1);
    if (status != 0) return status;
    if (WRectWidth(rect) == 0 || WRectHeight(rect) == 0)
      *zoom = kZoom4500;
    else
      *target = rect;
  }
  if (*zoom == kZoom4500) SetMapScale(kShowScale);
  // A focus already in view gives back CurrentView, which the caller takes as no move.
  if ((*zoom == kZoomShow || *zoom == kZoomCentre) && PointInRect(*focus, CurrentView))
    *target = CurrentView;
  else if (*zoom != kZoomFit)
    *target = CentredOn(CurrentView, *focus);
  return 0;
}

// The view is set twice because the margin is in pixels and its conversion needs the new view's
// scale. kZoomCentre stops after the first, as widening the rect would change the scale.
void MoveViewTo(WRect target, i16 zoom) {
  SetViewWRect(target, 1, 1, 0);
  if (zoom == kZoomCentre) return;
  i32 margin = PixelsToWorldUnits(kShowMarginPixels);
  OutsetWRect(&target, margin, margin);
  SetViewWRect(target, 1, 1, 0);
}

// While the view's new drawing is to come, the selection changes unseen.
void SelectShownObjects(const std::vector<ObjectRef>& refs, i16 select, bool imageCurrent) {
  // Both flags must be back at 0 on leaving, so the loop below breaks instead of returning; Esc or
  // a refused object leaves those already added selected.
  SetSuppressSelectionHighlight(!imageCurrent);
  SetSelectionTagsOff(SuppressSelectionHighlight);
  if (select == kSelectReplace) {
    RemoveAllSelectedObjects();
    BeginSelectingObjects();
    u32 polls = 0;
    for (const ObjectRef& r : refs)
      if (EscPolled(&polls) || !AddSelectedObject(r.mapID, r.layerID, r.position)) break;
    EndSelectingObjects();
  } else if (select == kSelectDrawOnce && !refs.empty()) {
    DrawSelectionTags(1, 0, 0, 0, 1);
    DrawOneObject(refs[0].mapID, refs[0].layerID, refs[0].position);
    DrawSelectionTags(1, 0, 0, 0, 0);
  }
  SetSuppressSelectionHighlight(0);
  SetSelectionTagsOff(0);
}

void WriteShownMessage(const std::vector<ObjectRef>& refs, i16 select) {
  if ((select == kSelectReplace || select == kSelectDrawOnce) && refs.size() == 1)
    ShowObjectMessage(refs[0].mapID, refs[0].layerID, refs[0].position);
  else
    StoreSetMessageText("");
}

void EmptyPendingShow() {
  MySetHandleSize(PendingShowList.objects, 0);
  InitCursor();
}

}  // namespace

i32 ShowPendingObjects() {
  i32 count = CountPendingObjects();
  if (count == 0 || gSettings.InBackground) return 0;
  SetWatchCursor();
  // Taken before the target functions, which may already change the scale.
  WRect oldView = CurrentView;
  std::vector<ObjectRef> refs = LiveQueuedObjects(count);
  i16 zoom = PendingShowList.zoomMode, select = PendingShowList.selectMode;
  WPoint focus = PendingShowList.focus;
  bool hasFocus = focus.y != -1;
  WRect target = CurrentView;
  bool haveTarget = true;
  i32 status = 0;
  if (!hasFocus) {
    WRect extent;
    status = MeasureShownObjects(&refs, zoom, &extent);
    if (status == 0) haveTarget = TargetForExtent(extent, zoom, &target);
  } else if (!refs.empty()) {
    status = TargetForFocus(refs[0], &zoom, &focus, &target);
  }
  if (status != 0) {
    ReportTechError("ShowPendingObjects()", "GetShowPoint()", status);
    // Emptied on failure too, or the next idle step would meet the same error again.
    EmptyPendingShow();
    return status;
  }
  bool viewStays = !haveTarget || zoom == kZoomNone || EqualWRects(target, CurrentView);
  if (!viewStays) MoveViewTo(target, zoom);
  // Comes after the move, so that a test depending on scale sees the new one, and before
  // GetMapImage, so that its answer can reflect layers just turned on.
  TurnOnMapsAndLayers(refs);
  OffscreenRec image;
  i32 current = 0;
  GetMapImage(&image, &current);
  bool imageCurrent = viewStays && current && !DrawingState.userStopped;
  SelectShownObjects(refs, select, imageCurrent);
  if (imageCurrent) {
    if (hasFocus) {
      BlinkFocusPoint(1);
      SetFocusPoint(focus);
      BlinkFocusPoint(1);
    }
    ValidateMapImage();
  } else {
    // No view change has asked for a redraw in these cases, so it is asked for here.
    if (zoom == kZoomNone || viewStays) StoreInvalMapAndBoxes(kRedrawMapOnly);
    SetPreviousView(oldView);
    if (hasFocus) SetFocusPoint(focus);
  }
  WriteShownMessage(refs, select);
  EmptyPendingShow();
  return 0;
}
