/*
 * Tracks a drag on the selection and turns it into one undoable edit. DragStretch sends a single
 * object grabbed by a handle to Reshape and otherwise goes to MoveSelection, which ends in
 * MoveSelectionBy. The per-object callbacks get their input from gDrag, so its vertex or move part
 * must be filled before the selection is walked. Changes to the layer files sit between
 * BeginLayerFileBatch and EndLayerFileBatchOrUndo, and the undo kind is set only after the batch
 * has succeeded.
 */
#include "shell/tools/object_drag.h"

#include <cstdlib>
#include <cstring>

#include "geometry/float_to_int.h"
#include "render/draw_map.h"
#include "render/draw_state.h"
#include "render/hit_test/edit_permission.h"
#include "render/object_draw.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "shell/bars/bar_windows.h"
#include "shell/tools/band_feedback.h"
#include "shell/tools/stretch_handle.h"
#include "render/view_shell.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/records/vertex_file.h"
#include "store/tables/bounds_change.h"
#include "store/edits/edit_rollback.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/object_lists.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "store/tables/undo_list.h"
#include "toolbox/glue/mouse_tracking.h"
#include "toolbox/memory/tech_error.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kDragCaller = "DragStretch()";

// The state of one move. MoveSelectionBy sets it up with filled at 0, and MoveSelectedObject
// raises filled by one for each object moved, up to capacity.
struct MoveState {
  i32 dx, dy;
  i32 filled;    // entries written into the pre-sized undo list
  i32 capacity;  // entries it holds
};

// What a drag in progress carries between its tracking and the callbacks
// that draw and move each selected object.
struct ObjectDragRec {
  VertexDragRec vertex;
  MoveState move;
};

ObjectDragRec gDrag = {};

i32 SelectObjFile(i32 mapID, i32 layerID) {
  i32 mi, fi;
  return AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
}

// The world point the grabbed vertex takes for the mouse: its own point
// until the mouse leaves the press point.
WPoint DraggedVertexPoint() {
  // A screen point converted back to the world is rounded to a pixel, so converting the press
  // point would shift a vertex that was only clicked.
  if (QDEqualPt(gDrag.vertex.mouse, gDrag.vertex.press)) return ReshapeState.vertexPoint;
  return ScreenToWorldPoint(gDrag.vertex.mouse);
}

// Writes the dragged shape into the object's own data, so that the drawing that follows reads it
// from there. A vector changes only its magnitude; another object gets the new point in one
// segment, or in two when second.cursor is not -1.
i32 WriteDraggedVertex(BufferedFile* f, i32 position) {
  const ReshapeStateRec& st = ReshapeState;
  if (IsVectorReshape()) {
    i32 magnitude = QDEqualPt(gDrag.vertex.mouse, gDrag.vertex.press)
                        ? st.magnitude
                        : DraggedMagnitude(st.magnitude, gDrag.vertex.base, gDrag.vertex.vertex, gDrag.vertex.mouse);
    return FSSetObjectNoLongerStateCounty(f, position, magnitude);
  }
  WPoint p = DraggedVertexPoint();
  // The segment call takes y before x, unlike most of the calls here.
  i32 err = FSSetObjectSeg(f, st.first.cursor, st.first.flag, p.y, p.x);
  if (!err && st.second.cursor != -1) err = FSSetObjectSeg(f, st.second.cursor, st.second.flag, p.y, p.x);
  return err;
}

// Draws one selected object as an outline and skips those on locked layers. During a vertex drag
// each call writes the vertex first, the erasing call too, so an image can be erased only while
// gDrag.vertex.mouse still holds the point it was drawn for.
i32 DrawDraggedObject(i32 mapID, i32 layerID, i32 position, void*) {
  if (!CanEditLayer(mapID, layerID, 0)) return 0;
  if (PrepareLayerDrawGlobals(mapID, layerID, nullptr, 1) < 0) return -1;
  i32 err = SelectObjFile(mapID, layerID);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  ObjectRef r = {mapID, layerID, position};
  if (gDrag.vertex.active && EqualObjectRefs(r, ReshapeState.ref)) {
    err = WriteDraggedVertex(f, position);
    if (err) return err;
  }
  ObjectDrawMode mode;
  mode.outline = 1;
  mode.noAbort = 1;
  return DrawObject(f, position, CurrentView, ShellMapRect(), mode);
}

// Uses the same lock test as MoveSelectedObject, so the count is enough for one undo entry per
// object moved.
i32 CountEditable(i32 mapID, i32 layerID, i32, void* data) {
  if (CanEditLayer(mapID, layerID, 0)) ++*static_cast<i32*>(data);
  return 0;
}

struct OffsetRange {
  i64 dxLo, dxHi, dyLo, dyHi;
};

// Cuts the range down to the offsets that keep this object in the world too, so after the walk it
// suits all the objects read. An object with xMin 100 allows dx no lower than -100. One whose file
// or rect cannot be read leaves the range alone.
i32 NarrowOffsetRange(i32 mapID, i32 layerID, i32 position, void* data) {
  if (!CanEditLayer(mapID, layerID, 0)) return 0;
  if (SelectObjFile(mapID, layerID)) return 0;
  WRect r;
  if (FSGetObjectWorldRect(CurrentObjFile(), position, &r)) return 0;
  auto* range = static_cast<OffsetRange*>(data);
  // Widening comes before the negation, because the lowest 32-bit value has no positive
  // counterpart.
  if (-(i64)r.xMin > range->dxLo) range->dxLo = -(i64)r.xMin;
  if ((i64)kWorldMaxX - r.xMax < range->dxHi) range->dxHi = (i64)kWorldMaxX - r.xMax;
  if (-(i64)r.yMin > range->dyLo) range->dyLo = -(i64)r.yMin;
  if ((i64)kWorldMaxY - r.yMax < range->dyHi) range->dyHi = (i64)kWorldMaxY - r.yMax;
  return 0;
}

i64 Clamp64(i64 v, i64 lo, i64 hi) { return v < lo ? lo : (v > hi ? hi : v); }

i32 MoveOneSelected(i32 mapID, i32 layerID, i32 position, void*) {
  return MoveSelectedObject(mapID, layerID, position);
}

Point WorldPointOnScreen(WPoint p) { return WorldToScreenPoint(p.x, p.y); }

// Gives the screen point that stays fixed while a corner is dragged. Corner 0 is anchored at xMin,
// yMin, which is the bottom left on the screen because world y grows upwards.
Point AnchorOpposite(const ReshapeStateRec& st) {
  const WRect& r = st.oldRect;
  switch (st.corner) {
    case 0: return WorldToScreenPoint(r.xMin, r.yMin);
    case 1: return WorldToScreenPoint(r.xMax, r.yMin);
    case 2: return WorldToScreenPoint(r.xMax, r.yMax);
    default: return WorldToScreenPoint(r.xMin, r.yMax);
  }
}

// The image on the screen belongs to gDrag.vertex.mouse throughout: it is erased, the mouse is
// changed, and it is drawn anew. The last call erases while active is still 1, and so leaves the
// vertex written for the final mouse point, which ReshapeTracked then measures.
void TrackVertexDrag(Point pt) {
  gDrag.vertex.active = 1;
  gDrag.vertex.press = gDrag.vertex.mouse = pt;
  gDrag.vertex.vertex = WorldPointOnScreen(ReshapeState.vertexPoint);
  gDrag.vertex.base = WorldPointOnScreen(ReshapeState.base);
  DrawSelectionDragImage(0, 0);
  while (TrackInputButton()) {
    Point m;
    TrackInputGetMouse(&m);
    if (QDEqualPt(m, gDrag.vertex.mouse)) continue;
    DrawSelectionDragImage(0, 0);  // the image last drawn, erased
    gDrag.vertex.mouse = m;
    DrawSelectionDragImage(0, 0);
    DrawInfoPoint(&m);
  }
  DrawSelectionDragImage(0, 0);
  gDrag.vertex.active = 0;
}

Rect TrackCornerDrag(const ReshapeStateRec& st) {
  Point anchor = AnchorOpposite(st);
  Rect band;
  if (st.type == kObjectCircle) {
    RubberBand look;
    look.feedback = CircleBandFeedback;
    look.dotted = 1;
    look.oval = 1;
    return TrackRubberBand(anchor, look);
  }
  // Texts and pictures must hand over their old rect before tracking starts, as their band runs
  // with KeepAspectFeedback. The reshaping flag is on only while the band is tracked.
  if (st.type == kObjectText || st.type == kObjectPicture) KeepAspectOf(WorldToScreenRect(st.oldRect));
  SetReshapingBand(1);
  RubberBand look;
  look.feedback = st.type == kObjectRect ? RectBandFeedback : KeepAspectFeedback;
  look.dotted = 1;
  band = TrackRubberBand(anchor, look);
  SetReshapingBand(0);
  return band;
}

// Stores the shape from before the drag, taken from the reshape state and not from the object,
// which has changed by now. The meaning of vertexCursor depends on the object: the old magnitude
// for a vector, the first segment's cursor otherwise.
void RecordReshapeUndo(const ReshapeStateRec& st) {
  UndoRecord& rec = EditSettings().Undo;
  std::memset(&rec, 0, sizeof rec);
  rec.ref = rec.previousRef = st.ref;
  rec.type = st.type;
  rec.rect = st.oldRect;
  std::memcpy(rec.cfcc, st.cfcc, sizeof rec.cfcc);
  rec.vertexCursor = IsVectorReshape() ? st.magnitude : st.first.cursor;
  rec.secondCursor = st.second.cursor;
  rec.x = st.vertexPoint.x;
  rec.y = st.vertexPoint.y;
  EditSettings().UndoKind = kUndoReshape;
}

// The reshape of the one selected object by its handle: 0 with changed
// set when the object took a new shape, or the failure (reported).
i32 ReshapeTracked(Point pt, bool* changed) {
  const ReshapeStateRec& st = ReshapeState;
  const ObjectRef r = st.ref;
  // On a locked layer the drag is still tracked until the release, and its result is then dropped.
  i32 editable = CanEditLayer(r.mapID, r.layerID, 0);
  Point release = pt;
  Rect band = {0, 0, 0, 0};
  bool vertexDrag = st.type == kObjectPolyline || st.type == kObjectPolygon;
  if (vertexDrag) {
    TrackVertexDrag(pt);
    release = gDrag.vertex.mouse;
  } else {
    band = TrackCornerDrag(st);
    TrackInputGetMouse(&release);
  }
  if (!editable || QDEqualPt(release, pt)) return noErr;
  // The drag has already written the vertex, so the bounds are computed from the object's data. An
  // inner vertex can move without changing them, and then a redraw is enough; otherwise the new
  // rect must be stored as well.
  if (vertexDrag) {
    WRect now;
    i32 err = ComputeObjectWRect(r.mapID, r.layerID, r.position, &now);
    if (err) return err;
    if (EqualWRects(now, st.oldRect)) {
      InvalidateObjectArea(r.mapID, r.layerID, r.position);
    } else {
      err = ChangeObjectWRect(r.mapID, r.layerID, r.position, &now, 0, 0);
      if (err) return err;
    }
  } else {
    // Here nothing has been written yet. An unchanged rect returns with changed still false, so no
    // undo is recorded for it.
    WRect now = ScreenToWorldRect(Point{band.top, band.left}, Point{band.bottom, band.right});
    if (EqualWRects(now, st.oldRect)) return noErr;
    i32 err = ReshapeObjectTo(r, now);
    if (err) return err;
  }
  *changed = true;
  return noErr;
}

void Reshape(Point pt) {
  // The reshape is one step: the vertex the drag wrote goes back too when
  // a layer file refuses the new rect.
  BeginLayerFileBatch();
  bool changed = false;
  i32 err = ReshapeTracked(pt, &changed);
  // Ending the batch can itself fail, so its result and not the earlier one decides whether undo
  // is recorded.
  err = EndLayerFileBatchOrUndo(err);
  const ObjectRef& r = ReshapeState.ref;
  if (err)
    InvalidateObjectArea(r.mapID, r.layerID, r.position);
  else if (changed)
    RecordReshapeUndo(ReshapeState);
}

struct SelectedRef {
  ObjectRef ref;
};

// Has room for one ref only; DragStretch calls it when exactly one object is selected.
i32 TakeRef(i32 mapID, i32 layerID, i32 position, void* data) {
  static_cast<SelectedRef*>(data)->ref = ObjectRef{mapID, layerID, position};
  return 1;
}

// A vector is a polyline whose class code begins with V00. A failed read counts as no vector, and
// the object is then moved like any other.
i32 IsVectorObject(ObjectRef r) {
  if (SelectObjFile(r.mapID, r.layerID)) return 0;
  u8 type, code[4];
  if (FSGetObjectType(CurrentObjFile(), r.position, &type) || type != kObjectPolyline) return 0;
  if (FSGetObjectCFCC(CurrentObjFile(), r.position, code)) return 0;
  return code[0] == 'V' && code[1] == '0' && code[2] == '0';
}

// While the button is down only a shifted image is drawn and no object changes. The release
// converts the last mouse point to the world, takes the offset from the press at (x, y), and
// clamps it once for the whole selection. A release at the press point moves nothing.
void MoveSelection(Point pt, i32 x, i32 y) {
  Point last = pt;
  DrawSelectionDragImage(0, 0);
  while (TrackInputButton()) {
    Point m;
    TrackInputGetMouse(&m);
    if (QDEqualPt(m, last)) continue;
    // The vertical offset counts upwards: a mouse going from v 100 to v 80 gives 20. Erasing must
    // use the same offset as the drawing did, so last changes only between the two calls.
    DrawSelectionDragImage((i16)(last.h - pt.h), (i16)(pt.v - last.v));
    last = m;
    DrawSelectionDragImage((i16)(last.h - pt.h), (i16)(pt.v - last.v));
    DrawInfoPoint(&m);
  }
  DrawSelectionDragImage((i16)(last.h - pt.h), (i16)(pt.v - last.v));
  DrawInfoPoint(nullptr);
  if (QDEqualPt(last, pt)) return;
  WPoint w = ScreenToWorldPoint(last);
  i32 dx = SaturateI32((i64)w.x - x), dy = SaturateI32((i64)w.y - y);
  ClampMoveToWorld(&dx, &dy);
  MoveSelectionBy(dx, dy);
}

}  // namespace

const VertexDragRec& VertexDrag = gDrag.vertex;

i32 DraggedMagnitude(i32 magnitude, Point base, Point tip, Point mouse) {
  i32 dh = tip.h - base.h, dv = tip.v - base.v;
  if (dh == 0 && dv == 0) return magnitude;
  // With the base at h 10, v 10, the tip at h 50, v 30 and the mouse at h 70, the horizontal span
  // 40 is the longer one, the ratio is 60 / 40 = 1.5, and a magnitude of 200 becomes 300. A mouse
  // behind the base gives a negative magnitude.
  double ratio = std::abs(dh) > std::abs(dv) ? (double)(mouse.h - base.h) / dh : (double)(mouse.v - base.v) / dv;
  return TruncToI32(magnitude * ratio);
}

i32 DrawSelectionDragImage(i16 dh, i16 dv) {
  Rect map = ShellMapRect();
  SetDrawTransform(map, CurrentView, dh, dv);
  DrawFlags flags = {};
  flags.f[kDrawDirect] = 1;
  SetDrawOptions(0, flags);
  // The outline mode outlives this call, so it must be switched off again whatever status the walk
  // returns.
  SetDragOutlineMode(1);
  i32 status = ForEachSelectedObject(DrawDraggedObject, nullptr, 0);
  SetDragOutlineMode(0);
  return status;
}

void ClampMoveToWorld(i32* dx, i32* dy) {
  // Starting from the full 32-bit range lets the offset pass unchanged when no object narrows it.
  // With one object at xMin 500, a dx of -800 is held to -500.
  OffsetRange range = {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX};
  ForEachSelectedObject(NarrowOffsetRange, &range, 0);
  *dx = (i32)Clamp64(*dx, range.dxLo, range.dxHi);
  *dy = (i32)Clamp64(*dy, range.dyLo, range.dyHi);
}

i32 MoveSelectedObject(i32 mapID, i32 layerID, i32 position) {
  if (!CanEditLayer(mapID, layerID, 0)) return 0;
  // Tested before the object changes, so that no object moves without an entry to undo it.
  if (gDrag.move.filled >= gDrag.move.capacity) {
    ReportTechError("MoveSelectedObject()", "MySetHandleSize()", 0);
    return -1;
  }
  i32 err = ChangeObjectWRect(mapID, layerID, position, nullptr, gDrag.move.dx, gDrag.move.dy);
  if (err) return err;
  // The entry is taken only after the change succeeded, so filled counts just the objects that
  // moved. It keeps the offset, not the old rect.
  UndoEntry* e = UndoEntryAt(gDrag.move.filled++);
  e->ref = ObjectRef{mapID, layerID, position};
  e->before1 = gDrag.move.dx;
  e->before2 = gDrag.move.dy;
  return 0;
}

void DragStretch(Point pt, i32 x, i32 y) {
  ResetReshapeState();
  SelectedRef one = {{-1, -1, -1}};
  if (CountSelectedObjects() == 1) {
    ForEachSelectedObject(TakeRef, &one, 0);
    if (FindStretchHandle(x, y, one.ref)) {
      Reshape(pt);
      return;
    }
    // A vector object changes only through its tips.
    if (IsVectorObject(one.ref)) return;
  }
  MoveSelection(pt, x, y);
}

i32 MoveSelectionBy(i32 dx, i32 dy) {
  i32 editable = 0;
  ForEachSelectedObject(CountEditable, &editable, 0);
  if (editable == 0 || (dx == 0 && dy == 0)) return noErr;  // nothing moves: the earlier undo stays
  EditBefore before;
  // The steps below empty the undo list, so the earlier edit is kept first. Each failure from here
  // on must give it back, and each way out must dispose of the record.
  if (KeepEditBefore(&before, kDragCaller)) return kFailed;
  // The list holds every entry before the first object moves.
  i32 err = EmptyUndoList(kDragCaller);
  if (!err) err = SetUndoEntryCount(editable, kDragCaller);
  if (err) {
    GiveBackEdit(before, kDragCaller);
    DisposeEditBefore(&before);
    return err;
  }
  gDrag.move = MoveState{dx, dy, 0, editable};
  // The move is one step: when one object's files refuse, the objects
  // already moved go back, and the earlier undo stays.
  BeginLayerFileBatch();
  err = ForEachSelectedObject(MoveOneSelected, nullptr, 1);
  err = EndLayerFileBatchOrUndo(err);
  if (err) {
    GiveBackEdit(before, kDragCaller);
    StoreInvalMapAndBoxes(kRedrawMapOnly);
  } else {
    // Fewer entries than the list was made for: a shrink does not fail.
    SetUndoEntryCount(gDrag.move.filled, kDragCaller);
    EditSettings().UndoKind = kUndoDragMove;
  }
  DisposeEditBefore(&before);
  return err;
}

// ReshapeTracked calls this while Reshape's batch is already open, so the batch calls nest there
// and each begin needs its own end.
i32 ReshapeObjectTo(const ObjectRef& r, const WRect& rect) {
  BeginLayerFileBatch();
  i32 err = ChangeObjectWRect(r.mapID, r.layerID, r.position, &rect, 0, 0);
  return EndLayerFileBatchOrUndo(err);
}
