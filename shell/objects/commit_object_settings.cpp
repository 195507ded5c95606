/*
 * Turns the working copy of an object's settings into stored data. CommitObjectSettings settles
 * the name, the target layer and the move, and refuses bad input before either write path starts;
 * then CreateEditedObject makes a new object or RewriteEditedObject changes an existing one. An
 * existing object keeps its record while name and text fit there and its map and layer stay the
 * same; otherwise it is copied and the old record deleted. The opening values kept inside
 * ObjectEdit serve as the yardstick for what changed and as the content of the undo record. The
 * caller's ref and the undo record are set only after a successful write, and selecting or showing
 * the object comes last.
 */
#include "shell/objects/commit_object_settings.h"

#include <cstdio>
#include <cstring>

#include "exchange/search/show_on_map.h"
#include "geometry/proximity.h"
#include "render/invalidation.h"
#include "render/object_refs.h"
#include "render/text_metrics.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "resources/message_numbers.h"
#include "shell/objects/directional_prefix.h"
#include "shell/objects/object_edit.h"
#include "store/edits/object_create.h"
#include "store/edits/object_find.h"
#include "store/edits/object_snapshot.h"
#include "store/edits/undo.h"
#include "store/records/object_colour.h"
#include "store/records/object_copy.h"
#include "store/records/object_delete.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr i16 kShowSelectMode = 8, kShowZoomMode = 5;
constexpr i32 kShowThisObject = 3;

i32 Len(const char* s) { return (i32)strlen(s); }

bool SameGraphics(const ObjectGraphics& a, const ObjectGraphics& b) { return memcmp(&a, &b, sizeof a) == 0; }

bool Unchanged(const ObjectEdit& e, const ObjectEditOpening& o) {
  return EqualObjectRefs(e.ref, o.ref) && strcmp(e.owner, o.owner) == 0 && strcmp(e.location, o.location) == 0 &&
         strcmp(e.fullName, o.fullName) == 0 && SameGraphics(e.graphics, o.graphics) && EqualWRects(e.rect, o.rect) &&
         e.centre.x == o.centre.x && e.centre.y == o.centre.y && strcmp(e.text, o.text) == 0 &&
         strcmp(e.cfcc, o.cfcc) == 0 && e.place == o.place && e.colourWord == o.colourWord;
}

// The offset clamped so that the whole rect stays inside the world.
i32 ClampOffset(i32 offset, i32 low, i32 high, i32 worldMax) {
  // The sum is made in 64 bits so that a large offset cannot overflow. With low 10 and offset -30
  // the offset becomes -10, which puts the low edge exactly on 0.
  if ((i64)low + offset < 0) offset = -low;
  if ((i64)high + offset > worldMax) offset = worldMax - high;
  return offset;
}

// A text keeps its height and horizontal centre and takes the width of the
// new text at that height. An empty text or a flat rect keeps its width.
void FitTextRect(ObjectEdit& e) {
  WRect computed = e.rect;
  // The computed rect serves only for its proportions. With a height of 100 and a computed 300 by
  // 50 the width is 600, so a rect centred on 1100 runs from 800 to 1400.
  ComputeTextWRect(e.text, e.graphics, &computed);
  i32 cw = computed.xMax - computed.xMin, ch = computed.yMax - computed.yMin;
  i32 height = e.rect.yMax - e.rect.yMin;
  if (e.text[0] == 0 || ch <= 0 || cw <= 0 || height <= 0) return;
  i32 width = (i32)((float)height * ((float)cw / (float)ch));
  // The middle of the sum: halving each edge first loses a unit when both are odd.
  i32 centre = (i32)(((i64)e.rect.xMin + e.rect.xMax) / 2);
  e.rect.xMin = centre - width / 2;
  e.rect.xMax = centre + width / 2;
  // An edge beyond the world is cut off rather than the rect shifted, so a text near the border
  // ends up narrower and no longer centred on its old middle.
  if (e.rect.xMin < 0) e.rect.xMin = 0;
  if (e.rect.xMax > kWorldMaxX) e.rect.xMax = kWorldMaxX;
}

// Saves the opening values, not the edited ones, as what undo returns to; only ref and the offsets
// describe the state after the commit. It runs after the write has succeeded, so a failed commit
// leaves the previous undo record in place.
void FillUndoRecord(const ObjectEdit& e, const ObjectRef& now, i32 dx, i32 dy, bool isNew) {
  const ObjectEditOpening& o = e.opening;
  SettingsUndoRecord rec;
  memset(&rec, 0, sizeof rec);
  rec.ref = now;
  rec.previousRef = o.ref;
  rec.type = e.type;
  snprintf(rec.key1, sizeof rec.key1, "%s", o.owner);
  snprintf(rec.key3, sizeof rec.key3, "%s", o.location);
  rec.rect = o.rect;
  rec.dx = dx;
  rec.dy = dy;
  snprintf(rec.cfcc, sizeof rec.cfcc, "%s", o.cfcc);
  rec.colourWord = (i32)o.colourWord;
  rec.place = o.place;
  snprintf(rec.prefix, sizeof rec.prefix, "%s", o.prefix);
  snprintf(rec.name, sizeof rec.name, "%s", o.name);
  rec.graphics = o.graphics;
  if (e.type == kObjectText) snprintf(rec.text, sizeof rec.text, "%s", o.text);
  rec.secondCursor = -1;
  EditSettings().Undo = rec;
  // The copies in the record are cut to the size of its fields; here the opening prefix and name
  // are handed over whole.
  NoteUndoSettingsFullNames(o.prefix, o.name);
  EditSettings().UndoKind = isNew ? kUndoNewObject : kUndoObjectSettings;
}

// The new object becomes its layer's pattern for the next one.
void TakeLayerDefaults(const ObjectEdit& e) {
  i32 li = LayerIDToIndex(e.ref.layerID);
  if (li < 0) return;
  if (!IsLayerGraphicsOverride(e.ref.layerID)) {
    LayerRecord* layer = EditLayerAt(li);
    layer->defaultGraphics = e.graphics;
    if ((e.colourWord & kColourWordHasColour) && (e.colourWord & kColourWordInUse)) {
      // This must follow the copy of the graphics above, which would overwrite it. The picked
      // colour itself goes into the layer's own three bytes, and only when both colour bits are
      // set.
      layer->defaultGraphics.v[kGraphicsColor] = 17;
      layer->colour[0] = GetRValue(e.pickerColour);
      layer->colour[1] = GetGValue(e.pickerColour);
      layer->colour[2] = GetBValue(e.pickerColour);
    }
    InvalidateLegend();
  }
  // Reached for a layer with a graphics override too: the override protects the defaults, not the
  // layer's visibility setting.
  ShowLayerAlways(li);
}

// The name the object is committed with and the move of its centre.
struct NameAndMove {
  const char* prefix = "";  // the directional prefix split from the full name
  const char* name = "";
  i32 dx = 0;  // world units, kept inside the world
  i32 dy = 0;
};

// Takes each type's position from a different source: a point collapses to its centre, a rect or
// circle uses its rect as edited, and the others are moved by the offset. On failure neither the
// layer's defaults nor the last-edited layer and map are touched.
i32 CreateEditedObject(ObjectEdit& e, const NameAndMove& commit, Handle screenPoints, ObjectRef* target) {
  const char* prefix = commit.prefix;
  const char* name = commit.name;
  const i32 dx = commit.dx, dy = commit.dy;
  if (e.type == kObjectPoint) {
    e.rect.xMin = e.rect.xMax = e.centre.x;
    e.rect.yMin = e.rect.yMax = e.centre.y;
  } else if (e.type != kObjectRect && e.type != kObjectCircle) {
    // The moved rect stays in the working copy, which is why CommitObjectSettings does not add the
    // offset again for a new object.
    OffsetWRect(&e.rect, dx, dy);
  }
  Handle points = 0;
  if (e.type == kObjectPolyline || e.type == kObjectPolygon) {
    // The world points are a separate handle owned by this function; it is disposed of after
    // CreateObject whether that succeeded or not. Without points a polyline or polygon is refused
    // before anything is created.
    points = screenPoints ? ScreenToWorldPoints(screenPoints, dx, dy) : 0;
    if (!points) return kFailed;
  }
  ObjectParams p = {};
  p.mapID = e.ref.mapID;
  p.layerID = e.ref.layerID;
  p.type = e.type;
  p.prefix = prefix;
  p.name = name;
  p.key1 = e.owner;
  p.key3 = e.location;
  NewObjectID(&p.id);
  p.graphics = e.graphics;
  p.digitizationScale = GetMapScale();
  u8 cfcc[4] = {(u8)e.cfcc[0], (u8)e.cfcc[1], (u8)e.cfcc[2], 0};
  p.cfcc = cfcc;
  p.place = e.place;
  p.colourWord = (i32)e.colourWord;
  p.rect = e.rect;
  char text[kObjectTextBufferSize];
  // A picture has no text of its own, so its file name travels in the text field. The buffer is
  // local and must outlive the CreateObject call, because the parameters only point to it.
  snprintf(text, sizeof text, "%s", e.type == kObjectPicture ? e.pictureFile : e.text);
  if (e.type == kObjectText || e.type == kObjectPicture) p.text = text;
  p.points = points;
  i32 position = -1;
  p.outPosition = &position;
  i32 err = CreateObject(p);
  if (points) DisposeHandle(points);
  if (err) return err;
  MakeObjectRef(target, e.ref.mapID, e.ref.layerID, position);
  EditSettings().LastEditLayerID = e.ref.layerID;
  EditSettings().EditMapID = e.ref.mapID;
  TakeLayerDefaults(e);
  return noErr;
}

// An existing object rewritten, or copied first when it needs a new record.
// A failure after the copy takes the copy out again: never two live
// objects with one ID.
i32 RewriteEditedObjectInBatch(ObjectEdit& e, const ObjectEditOpening& o, const NameAndMove& commit, bool copy,
                               ObjectRef* target) {
  const char* prefix = commit.prefix;
  const char* name = commit.name;
  const i32 dx = commit.dx, dy = commit.dy;
  const ObjectRef old = o.ref;
  *target = old;
  LayerFileFigures before = {-1, -1, {}, 0};
  if (copy) {
    // The figures must be taken before the copy adds its record, since DiscardNewObject needs them
    // to take that record out again.
    bool hadFile = SaveLayerFileFigures(e.ref.mapID, e.ref.layerID, &before) == noErr;
    i32 moved = -1;
    ObjectCopy c;
    c.from = old;
    c.toMapID = e.ref.mapID;
    c.toLayerID = e.ref.layerID;
    c.nameCapacity = (i16)(Len(prefix) + Len(name));
    c.textCapacity = e.type == kObjectText ? (i16)Len(e.text) : 0;
    c.vertexCount = e.vertexCount;
    c.vertexBytes = e.vertexSpace;
    i32 err = FSCopyObjectAndAliases(c, &moved);
    if (err) return err;
    if (!hadFile) {
      SaveLayerFileFigures(e.ref.mapID, e.ref.layerID, &before);
      // When no figures could be saved beforehand they are read after the copy, which they then
      // include; a count of 1 becomes 0.
      before.count -= 1;
    }
    MakeObjectRef(target, e.ref.mapID, e.ref.layerID, moved);
  }
  bool ownRect = e.type == kObjectRect || e.type == kObjectCircle || e.type == kObjectText || e.type == kObjectPicture;
  bool rectChanged = !EqualWRects(e.rect, o.rect);
  u8 cfcc[4] = {(u8)e.cfcc[0], (u8)e.cfcc[1], (u8)e.cfcc[2], 0};
  i32 colourWord = (i32)e.colourWord;
  char text[kObjectTextBufferSize];
  snprintf(text, sizeof text, "%s", e.text);
  ObjectAttributes edited;
  edited.prefix = prefix;
  edited.name = name;
  edited.key1 = e.owner;
  edited.key3 = e.location;
  edited.graphics = &e.graphics;
  edited.cfcc = cfcc;
  edited.place = &e.place;
  edited.colourWord = &colourWord;
  // Only these four types hand over a rect, and only a changed one; for the others the move is
  // given by dx and dy alone.
  edited.rect = ownRect && rectChanged ? &e.rect : nullptr;
  edited.dx = dx;
  edited.dy = dy;
  edited.text = e.type == kObjectText ? text : nullptr;
  i32 err = WriteObjectAttributes(target->mapID, target->layerID, target->position, edited);
  if (err) {
    // Only a copy has a record to discard. A failed rewrite in place is left to the batch, which
    // RewriteEditedObject ends with this error.
    if (copy) DiscardNewObject(target->mapID, target->layerID, target->position, before);
    return err;
  }
  if (IsObjectSelected(old.mapID, old.layerID, old.position))
    RemoveSelectedObject(old.mapID, old.layerID, old.position, 1);
  if (copy) {
    // References to the old record are moved to the copy before the old one is deleted. If the
    // deletion fails they are moved back first, and only then is the copy discarded, so that they
    // do not point at a record that is gone.
    RenumberCollectedObject(old.mapID, old.layerID, old.position, target->mapID, target->layerID, target->position);
    err = MarkObjectDeleted(old.mapID, old.layerID, old.position, 0, 0, 1);
    if (err) {
      RenumberCollectedObject(target->mapID, target->layerID, target->position, old.mapID, old.layerID, old.position);
      DiscardNewObject(target->mapID, target->layerID, target->position, before);
      return err;
    }
  }
  return noErr;
}

// The rewrite is one batch: the copy and the old record's deletion reach
// the disk together or not at all, even when the program is stopped
// between them (the next start takes back a batch it finds half-done).
i32 RewriteEditedObject(ObjectEdit& e, const ObjectEditOpening& o, const NameAndMove& commit, bool copy,
                        ObjectRef* target) {
  // The work sits in a function of its own so that its many early returns all pass through the one
  // call that ends the batch.
  BeginLayerFileBatch();
  i32 err = RewriteEditedObjectInBatch(e, o, commit, copy, target);
  return EndLayerFileBatchOrUndo(err);
}

// 1 when another live object with this object's ID is on the target map
// and layer (after the alert); -1 when the search failed; 0 free.
i32 FindSettingsIDClash(const ObjectEdit& e, const ObjectEditOpening& o) {
  // Reads the ID from the object's stored record, so its file has to be made current first. Call
  // this only when the map or layer changes: on its own layer the object would find itself.
  i32 mi, fi;
  ObjectID id;
  i32 err = AllocateSpaceForFile(o.ref.mapID, o.ref.layerID, kObjFileType, 1024, &mi, &fi);
  if (!err) err = FSGetObjectID(CurrentObjFile(), o.ref.position, &id);
  if (err) return -1;
  char idText[kObjectIDTextSize];
  ObjectIDToText(id, idText);
  i32 found = 0;
  if (FindObjectByID(idText, e.ref.mapID, e.ref.layerID, nullptr, &found) != noErr) return -1;
  if (!found) return 0;
  StopAlert(GetMessageString(kMsgSameID, nullptr));
  return 1;
}

void SelectOrShow(const ObjectRef& r, const WRect& rect, i16* result) {
  // An object in view is selected where it is; one outside is brought up by a show request. The
  // write is already done here, so a failed selection changes the result to -1 but takes nothing
  // back.
  if (WRectsOverlap(rect, CurrentView)) {
    if (AddSelectedObject(r.mapID, r.layerID, r.position) != 1) {
      *result = -1;
      return;
    }
    ShowObjectMessage(r.mapID, r.layerID, r.position);
  } else {
    ShowRequest show;
    show.operation = kShowThisObject;
    show.object = r;
    show.selectMode = kShowSelectMode;
    show.zoomMode = kShowZoomMode;
    ShowOnMap(show);
  }
}

}  // namespace

i16 CommitObjectSettings(ObjectEdit* edit, ObjectRef* ref, bool isNew, Handle screenPoints) {
  ObjectEdit& e = *edit;
  const ObjectEditOpening& o = e.opening;
  if (!isNew && Unchanged(e, o)) return 1;
  bool copy = false;
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  // SplitDirectionalPrefix reads the previous prefix from this buffer, so it must be filled first.
  // If the full name is unchanged, both opening parts are committed as they are.
  snprintf(prefix, sizeof prefix, "%s", o.prefix);
  snprintf(name, sizeof name, "%s", o.name);
  if (isNew || strcmp(e.fullName, o.fullName) != 0) {
    if (strcmp(o.fullName, GetMessageString(kMsgUntitled, nullptr)) == 0) copy = true;
    if (strlen(e.fullName) >= kObjectNameBufferSize + 1) {
      StopAlert(GetMessageString(kMsgObjectNameTooLong, nullptr));
      return -1;
    }
    SplitDirectionalPrefix(e.fullName, prefix, name);
    // The record holds 127 characters of prefix and name: more is refused, never cut.
    if (Len(prefix) + Len(name) > kMaxNameCapacity || (!prefix[0] && Len(e.fullName) > kMaxNameCapacity)) {
      StopAlert(GetMessageString(kMsgObjectNameTooLong, nullptr));
      return -1;
    }
    // The record has room for the opening length plus its spare characters. With 8 characters and
    // 2 spare, a name of 10 is written in place and one of 11 needs a copy.
    if (Len(prefix) + Len(name) > Len(o.prefix) + Len(o.name) + o.spareName) copy = true;
  }
  if (!isNew && (e.ref.mapID != o.ref.mapID || e.ref.layerID != o.ref.layerID)) {
    copy = true;
    if (FindSettingsIDClash(e, o) != 0) return -1;
  }
  if (e.type == kObjectText && Len(e.text) > Len(o.text) + o.spareText) copy = true;
  // The fit has to come before the rects are compared or clamped below. A text whose wording and
  // graphics are unchanged keeps the rect it was given.
  if (e.type == kObjectText && (strcmp(e.text, o.text) != 0 || !SameGraphics(e.graphics, o.graphics))) FitTextRect(e);
  // An existing object is moved from where its record has it, so the clamp works on the opening
  // rect; a new one has only the edited rect.
  WRect moved = isNew ? e.rect : o.rect;
  i32 dx = ClampOffset(e.centre.x - o.centre.x, moved.xMin, moved.xMax, kWorldMaxX);
  i32 dy = ClampOffset(e.centre.y - o.centre.y, moved.yMin, moved.yMax, kWorldMaxY);

  NameAndMove commit;
  commit.prefix = prefix;
  commit.name = name;
  commit.dx = dx;
  commit.dy = dy;
  ObjectRef target;
  i32 err =
      isNew ? CreateEditedObject(e, commit, screenPoints, &target) : RewriteEditedObject(e, o, commit, copy, &target);
  // A status below -32768 does not fit the return type and becomes -1; a plain cast would turn
  // -65536 into 0.
  if (err) return (i16)(err < -32768 ? -1 : err);
  *ref = target;
  e.ref = target;
  FillUndoRecord(e, target, dx, dy, isNew);
  i16 result = 1;
  WRect rect = e.rect;
  if (!isNew && e.type != kObjectRect && e.type != kObjectCircle && e.type != kObjectText && e.type != kObjectPicture)
    OffsetWRect(&rect, dx, dy);
  SelectOrShow(target, rect, &result);
  if (!isNew) InvalidateObject(target.mapID, target.layerID, target.position);
  return result;
}
