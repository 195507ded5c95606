/*
 * Turns one mouse press into a click, a rubber band or a drag of the selection. TrackArrowTool
 * polls the mouse until it moves past a small threshold or is released: movement from a selected
 * object goes to DragStretch, a large enough band to SelectByArea, and the rest to ClickObjects.
 * The searches for clicks and bands both go through SelectObjectsInShape. ClickObjects compares
 * each hit with the remembered last click, so that record must be updated only after the
 * comparison. A double click is reported back to TrackArrowTool, which opens the settings dialog.
 */
#include "shell/tools/arrow_tool.h"

#include <cstdlib>

#include "geometry/great_circle.h"
#include "geometry/world_coords.h"
#include "render/hit_test/hit_test_context.h"
#include "render/hit_test/select_in_shape.h"
#include "render/map_images.h"
#include "render/overlays.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "resources/resource.h"
#include "shell/bars/bar_windows.h"
#include "shell/message_bar.h"
#include "shell/tools/band_feedback.h"
#include "shell/tools/object_drag.h"
#include "exchange/search/show_on_map.h"
#include "shell/tools/object_message.h"
#include "shell/tools/stretch_handle.h"
#include "shell/tools/tool_dialogs.h"
#include "store/records/object_types.h"
#include "store/tables/layer_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "toolbox/glue/mouse_tracking.h"
#include "toolbox/text/program_time.h"

namespace {

struct ArrowToolRec {
  LastClickRec lastClick;
};

ArrowToolRec gArrow = {{0, {-1, -1, -1}}};

void NoteLastClick(u32 time, ObjectRef ref) { gArrow.lastClick = LastClickRec{time, ref}; }

}  // namespace

// A read-only view of the private record, so other files can read the last click but must call
// ClearLastClick to change it.
const LastClickRec& LastClick = gArrow.lastClick;

// The ref of -1s is what rules out a double click, since no hit object equals it; a time of 0
// alone could still be within the double-click time of a small tick count.
void ClearLastClick() { gArrow.lastClick = LastClickRec{0, {-1, -1, -1}}; }

// Dividing by the cosine of the latitude keeps the allowance equally wide on the ground: if 4
// pixels are 400 units, x is 400 at the equator and 800 at 60 degrees. Near a pole the cosine
// approaches zero, so x is held at INT32_MAX instead of overflowing the cast.
ClickSlops ClickSlopsAt(i32 worldY) {
  ClickSlops s;
  s.y = PixelsToWorldUnits(4);
  double cosLat = CosLatitude(worldY);
  double x = cosLat > 1e-9 ? s.y / cosLat : 2147483647.0;
  s.x = x >= 2147483647.0 ? INT32_MAX : (i32)x;
  s.tolerance = (float)WorldDYToDistance(s.y);
  return s;
}

namespace {

constexpr i16 kArrowDragPixels = 2;
constexpr i32 kAreaBandPixels = 10;
constexpr i32 kClickOnlySearch = 10;

struct OneSelected {
  ObjectRef ref;
};

i32 TakeSelected(i32 mapID, i32 layerID, i32 position, void* data) {
  static_cast<OneSelected*>(data)->ref = ObjectRef{mapID, layerID, position};
  return 1;
}

// Returns a ref of -1s when nothing is selected; ClickObjects calls it only when the count is
// exactly 1.
ObjectRef FirstSelectedObject() {
  OneSelected one = {{-1, -1, -1}};
  ForEachSelectedObject(TakeSelected, &one, 0);
  return one.ref;
}

// A plain click looks at every layer, for this click only.
void RaiseClickSearch() {
  // Adding 10 keeps the old flag recoverable: 2 becomes 12 here and LowerClickSearch makes it 2
  // again. The pair restores the flags only if they were all below 10 beforehand, so each raise
  // needs its lower straight after the search.
  for (i32 i = 0; i < LayerCount; ++i)
    if (EditLayerAt(i)->workingFlag < kClickOnlySearch) EditLayerAt(i)->workingFlag += kClickOnlySearch;
}

void LowerClickSearch() {
  for (i32 i = 0; i < LayerCount; ++i)
    if (EditLayerAt(i)->workingFlag >= kClickOnlySearch) EditLayerAt(i)->workingFlag -= kClickOnlySearch;
}

// The shape is a rect of no size, so the slops alone decide how near an object must be. The Ctrl
// click passes null for the three hit pointers because it wants everything under the point, not
// one best hit.
i32 SelectAtPoint(WPoint w, const ClickSlops& s, i32* mapID, i32* layerID, i32* position, i16 selectedOnly) {
  ShapeSearch click;
  click.shape = WRect{w.x, w.y, w.x, w.y};
  click.kind = kObjectPoint;
  click.hitMapID = mapID;
  click.hitLayerID = layerID;
  click.hitPosition = position;
  click.editableOnly = selectedOnly;
  click.mode = kHitSelectMode;
  click.operation = kHitWithin;
  click.slopX = s.x;
  click.slopY = s.y;
  click.tolerance = s.tolerance;
  click.allMaps = 1;
  return SelectObjectsInShape(click);
}

void SelectByArea(Rect band, i32 shift, i32 oval) {
  if (RunSelectLayersDialog() == kSelectLayersCancel) return;
  if (!shift) RemoveAllSelectedObjects();
  // Counted after the removal above, so bulk selecting is used only when starting from an empty
  // selection. With Shift and objects already selected, the new ones are added without the Begin
  // and End pair.
  bool bulk = CountSelectedObjects() == 0;
  if (bulk) BeginSelectingObjects();
  ShapeSearch area;
  area.shape = ScreenToWorldRect(Point{band.top, band.left}, Point{band.bottom, band.right});
  area.kind = oval ? kObjectCircle : kObjectRect;
  area.skipPrePass = 1;
  area.mode = kHitSelectMode;
  area.operation = kHitWithin;
  area.allMaps = 1;
  SelectObjectsInShape(area);
  if (bulk) EndSelectingObjects();
  ShowSelectionCount();
  ValidateMapImage();
}

// A click: Ctrl selects everything under it on the chosen layers, else the
// best hit toggles, replaces or adds to the selection. 1 for a double click.
i32 ClickObjects(WPoint w, const ClickSlops& s, u32 time, i32 shift, i32 ctrl, ObjectRef* hitRef) {
  // The dialog comes before any removal, so cancelling returns -1 with the selection untouched.
  if (ctrl) {
    if (RunSelectLayersDialog() == kSelectLayersCancel) return -1;
    if (!shift) RemoveAllSelectedObjects();
    SelectAtPoint(w, s, nullptr, nullptr, nullptr, 0);
    if (CountSelectedObjects() == 1) {
      ObjectRef one = FirstSelectedObject();
      ShowObjectMessage(one.mapID, one.layerID, one.position);
    } else {
      ShowSelectionCount();
    }
    return 0;
  }
  RaiseClickSearch();
  ObjectRef r = {-1, -1, -1};
  i32 hit = SelectAtPoint(w, s, &r.mapID, &r.layerID, &r.position, 0);
  LowerClickSearch();
  ForgetVectorHit();
  if (hit) RememberVectorUnderClick(w.x, w.y, r);
  if (!hit) {
    if (!shift) {
      RemoveAllSelectedObjects();
      SetMessageText("");
    }
    return 0;
  }
  i32 doubleClick = 0;
  if (!IsObjectSelected(r.mapID, r.layerID, r.position)) {
    if (!shift) RemoveAllSelectedObjects();
    AddSelectedObject(r.mapID, r.layerID, r.position);
    ShowObjectMessage(r.mapID, r.layerID, r.position);
  } else if (shift) {
    RemoveSelectedObject(r.mapID, r.layerID, r.position, 1);
    SetMessageText("");
  } else {
    ShowObjectMessage(r.mapID, r.layerID, r.position);
    // Only a click on an object that is already selected gets here, so the first click of a pair
    // selects and the second opens. The unsigned subtraction stays right when the tick count
    // wraps.
    if (time - LastClick.time < GetDblTime() && EqualObjectRefs(r, LastClick.ref)) {
      doubleClick = 1;
      // A double click within a larger selection narrows it to the clicked object before its
      // settings open.
      if (CountSelectedObjects() > 1) {
        RemoveAllSelectedObjects();
        AddSelectedObject(r.mapID, r.layerID, r.position);
      }
    }
  }
  NoteLastClick(time, r);
  *hitRef = r;
  return doubleClick;
}

}  // namespace

Rect TrackArrowTool(Point pt, u32 time) {
  // Shift counts as it was at the press, while Ctrl is read again once a band has been tracked,
  // because it can change the band's shape during the drag.
  i32 shift = TrackInputShiftDown();
  i32 ctrl = TrackInputCmdDown();
  DrawFocusPoint(0);
  SetFocusPoint(ScreenToWorldPoint(pt));
  DrawFocusPoint(0);
  DrawInfoPoint(nullptr);
  WPoint w = FocusPoint;
  ClickSlops s = ClickSlopsAt(w.y);
  Rect band = {pt.v, pt.h, pt.v, pt.h};
  while (TrackInputButton()) {
    Point m;
    TrackInputGetMouse(&m);
    if (std::abs(m.h - pt.h) <= kArrowDragPixels && std::abs(m.v - pt.v) <= kArrowDragPixels) continue;
    i32 mapID, layerID, position;
    // The test uses the press point, not the present mouse position, so what lay under the press
    // decides between moving and banding.
    if (CountSelectedObjects() > 0 && SelectAtPoint(w, s, &mapID, &layerID, &position, 1)) {
      DragStretch(pt, w.x, w.y);
      return band;
    }
    i32 byRect = gSettings.arrowFromCorner;
    RubberBand look;
    look.feedback = ArrowBandFeedback;
    look.dotted = 1;
    look.centred = !byRect;
    look.ctrlTogglesCentring = 1;
    look.oval = !byRect;
    look.ctrlTogglesShape = 1;
    band = TrackRubberBand(pt, look);
    ctrl = TrackInputCmdDown();
    DrawInfoPoint(nullptr);
    // Width plus height is compared: a band of 6 by 3 gives 9 and falls through to a click at the
    // press point, while 6 by 4 gives 10 and selects by area.
    if ((band.right - band.left) + (band.bottom - band.top) >= kAreaBandPixels) {
      // Ctrl flips the shape chosen in the settings, by the same rule ArrowBandFeedback uses, so
      // the area searched matches the band shown.
      SelectByArea(band, shift, (!byRect) != (ctrl != 0));
      return band;
    }
    break;
  }
  ObjectRef hit = {-1, -1, -1};
  i32 doubleClick = ClickObjects(w, s, time, shift, ctrl, &hit);
  if (doubleClick < 0) return band;
  ValidateMapImage();
  if (doubleClick) RunObjectSettingsDialog(&hit, false, 0, Rect{0, 0, 0, 0}, nullptr);
  return band;
}
