/*
 * Takes back the last edit and, as it does so, turns the recorded state round, so that a further
 * Undo applies the edit again. Undo reads the kind from the settings block and then works either
 * through the entries of the undo list or on the single undo record, which is used for edits of
 * one object. What does not fit in either (whole names, a vertex's attributes, a ring's corner, a
 * series of attribute changes) is kept in gUndo, which the editing code has to fill through the
 * Note... functions and UpdateUndoAttributeList. For the kinds that count as one step, a copy of
 * the earlier state is held while the changes run inside a layer file batch, and a failure gives
 * that state back.
 */
#include "store/edits/undo.h"

#include <cstdio>
#include <cstring>

#include "resources/message_numbers.h"
#include "store/edits/edit_rollback.h"
#include "store/edits/object_create.h"
#include "store/records/object_delete.h"
#include "store/records/object_file.h"
#include "store/records/object_vertex_edit.h"
#include "store/records/summary_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// The vertex fields serve both directions of a vertex insertion or deletion. The corner fields
// mean something only while cornerRing is 1.
struct UndoStateRec {
  UndoSettingsNames settingsFullNames;
  i32 vertexIndex;
  AttributeRecord vertexAttributes;
  i32 cornerRing;
  i32 cornerLast;
  WPoint cornerPoint;
  Handle attributeList;
};

UndoStateRec gUndo = {{}, 0, {}, 0, 0, {0, 0}, nullptr};
EditBefore* gUndoBefore = nullptr;  // while an Undo that is one step runs

// Counts entries, not bytes. At this size UpdateUndoAttributeList adds no further vertex and still
// returns noErr.
constexpr i32 kMaxUndoAttributes = 32000;

// Makes the layer file's object file the one CurrentObjFile() returns, so it has to succeed before
// that call is used.
i32 SelectObj(i32 mapID, i32 layerID) {
  i32 mi, fi;
  return AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
}

// A layer ID that is not in the layer table counts as not locked.
bool IsLayerLockedForUndo(i32 layerID) {
  i32 li = LayerIDToIndex(layerID);
  if (li < 0) return false;
  return IsLockClosed(LayerAt(li)->lockState) != 0;
}

// Kinds that keep one object in the undo record rather than in UndoList.
bool UsesUndoRecord(i16 kind) { return kind >= kUndoReshape && kind <= kUndoSegmentAttributes; }

// An object that is selected already is a success and is not added a second time.
i32 SelectAgain(const ObjectRef& r) {
  return IsObjectSelected(r.mapID, r.layerID, r.position) || AddSelectedObject(r.mapID, r.layerID, r.position)
             ? noErr
             : kFailed;
}

// Exchanges the entry's figures with those in the object's record: the object gets the old value
// and the entry the present one, which is what makes the next Undo a redo. The entry is the
// caller's copy, and Undo writes it back to the list.
i32 SwapGraphics(i16 kind, UndoEntry* e) {
  const ObjectRef r = e->ref;
  i32 err = SelectObj(r.mapID, r.layerID);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  u8 type;
  ObjectGraphics g;
  err = FSGetObjectType(f, r.position, &type);
  if (!err) err = FSGetObjectGraphics(f, r.position, &g);
  if (err) return err;
  i32 kept;
  switch (kind) {
    // The colour number and the separate word saved with it by the colour edit go back together,
    // as a custom colour changes the word and not the number.
    case kUndoColour: {
      i32 word;
      err = FSGetObjectNoLongerStateCounty(f, r.position, &word);
      if (!err) err = FSSetObjectNoLongerStateCounty(f, r.position, e->before2);
      if (err) return err;
      e->before2 = word;
      kept = g.v[kGraphicsColor];
      g.v[kGraphicsColor] = (i16)e->before1;
      e->before1 = kept;
      break;
    }
    case kUndoGraphics2:
    case kUndoFill:
    case kUndoSymbol: {
      int slot = kind == kUndoGraphics2 ? kGraphicsSize : kind == kUndoFill ? kGraphicsFill : kGraphicsSymbol;
      kept = g.v[slot];
      g.v[slot] = (i16)e->before1;
      e->before1 = kept;
      break;
    }
    // Two figures share before1, the style in the high 16 bits and the size in the low ones. Style
    // 3 with size 2 is kept as 3 * 65536 + 2 = 196610; the shift gives back 3 and the mask 2.
    case kUndoLineStyle:
      kept = g.v[kGraphicsLineStyle] * 65536 + g.v[kGraphicsSize];
      g.v[kGraphicsLineStyle] = (i16)(e->before1 >> 16);
      g.v[kGraphicsSize] = (i16)(e->before1 & 0xFFFF);
      e->before1 = kept;
      break;
    // Needs no stored value, because the change is its own reverse: polyline and polygon simply
    // alternate. Another object type is passed over as a success, without being selected.
    case kUndoLineToPolygon:
      if (type != kObjectPolyline && type != kObjectPolygon) return noErr;
      err = FSSetObjectType(f, r.position, type == kObjectPolyline ? kObjectPolygon : kObjectPolyline);
      if (err) return err;
      e->before1 = 0;
      break;
  }
  if (kind != kUndoLineToPolygon) {
    ObjectAttributes graphics;
    graphics.graphics = &g;
    err = WriteObjectAttributes(r.mapID, r.layerID, r.position, graphics);
    if (err) return err;
  }
  InvalidateObjectArea(r.mapID, r.layerID, r.position);
  return SelectAgain(r);
}

// Kinds 7 and 8: the copy goes, the original comes back, the entry swaps.
i32 SwapMove(i16 kind, UndoEntry* e) {
  // The entry's ref is where the object is now; before1 and before2 say where it was. An object
  // moved from layer 5, position 100 to layer 8, position 300 has the ref (8, 300) with 5 and 100.
  // Afterwards the ref is (5, 100) with 8 and 300, so the next Undo moves it to layer 8 again by
  // reviving the copy.
  ObjectRef now = e->ref, old = e->ref;
  if (kind == kUndoMoveToLayer)
    old.layerID = e->before1;
  else
    old.mapID = e->before1;
  old.position = e->before2;
  // The collected list is renumbered ahead of both record changes, so a failure of either one has
  // to turn the numbers back before returning.
  RenumberCollectedObject(now.mapID, now.layerID, now.position, old.mapID, old.layerID, old.position);
  i32 err = MarkObjectDeleted(now.mapID, now.layerID, now.position, 1, 0, 1);
  if (!err) err = ToggleObjectDeleted(old.mapID, old.layerID, old.position, 1);
  if (err) {
    RenumberCollectedObject(old.mapID, old.layerID, old.position, now.mapID, now.layerID, now.position);
    return err;
  }
  // Tells the state kept for a rollback that the object has changed its place, as MoveObject does
  // for the edit itself.
  NoteEditRenumbered(gUndoBefore, now, old);
  e->ref = old;
  e->before1 = kind == kUndoMoveToLayer ? now.layerID : now.mapID;
  e->before2 = now.position;
  return noErr;
}

// Kinds 10 and 11: the rect and the reshaped vertex (or a vector's colour word).
i32 UndoReshape() {
  // The copy collects the object's present state while rec still supplies the recorded one. It
  // replaces the record only at the end, so an error on the way leaves the record as it was.
  UndoRecord copy = gSettings.Undo;
  const UndoRecord& rec = gSettings.Undo;
  const ObjectRef r = rec.ref;
  i32 err = SelectObj(r.mapID, r.layerID);
  if (!err) err = FSGetObjectWorldRect(CurrentObjFile(), r.position, &copy.rect);
  if (err) return err;
  if (!EqualWRects(copy.rect, rec.rect)) {
    err = ChangeObjectWRect(r.mapID, r.layerID, r.position, &rec.rect, 0, 0);
    if (err) return err;
  }
  if (rec.type == kObjectPolyline || rec.type == kObjectPolygon) {
    // Selected again, so that the vertex work does not depend on which file ChangeObjectWRect left
    // current.
    err = SelectObj(r.mapID, r.layerID);
    if (err) return err;
    BufferedFile* f = CurrentObjFile();
    // For this code the vertexCursor field carries the object's word and not a place in the file,
    // so it is exchanged as a value and no vertex is read.
    if (strcmp(rec.cfcc, "V00") == 0) {
      err = FSGetObjectNoLongerStateCounty(f, r.position, &copy.vertexCursor);
      if (!err) err = FSSetObjectNoLongerStateCounty(f, r.position, rec.vertexCursor);
    } else {
      // The vertex checks follow the walk of this record, not one left
      // from another file that had the same file number.
      i32 count, cursor;
      err = FSGetObjectNumSegs(f, r.position, &count, &cursor);
      if (err) return err;
      cursor = rec.vertexCursor;
      u8 flag;
      i32 y, x;
      // Reading moves the cursor on, so a local one is passed and rec.vertexCursor still points at
      // the vertex for the write. The flag read here is written back unchanged, and y comes before
      // x in both calls.
      err = FSGetObjectSeg(f, &cursor, &flag, &y, &x);
      if (!err) {
        copy.x = x;
        copy.y = y;
        err = FSSetObjectSeg(f, rec.vertexCursor, flag, rec.y, rec.x);
      }
      // A second cursor other than -1 names another vertex that shares the point. It gets the same
      // coordinates but keeps its own flag, and its old point is not recorded separately.
      if (!err && rec.secondCursor != -1) {
        cursor = rec.secondCursor;
        err = FSGetObjectSeg(f, &cursor, &flag, &y, &x);
        if (!err) err = FSSetObjectSeg(f, rec.secondCursor, flag, rec.y, rec.x);
      }
    }
    if (err) return err;
    InvalidateObjectArea(r.mapID, r.layerID, r.position);
  }
  EditSettings().Undo = copy;
  return SelectAgain(r);
}

// 1 when cut is whole cut to a field of size bytes.
bool IsCutFrom(const char* cut, const char* whole, size_t size) {
  // A cut shorter than size - 1 was not shortened and must match entirely; one that fills the
  // field only has to match as far as it goes. With a size of 8, "Lake" matches only "Lake", while
  // "Lake Su" also matches "Lake Superior".
  size_t n = strlen(cut);
  if (n < size - 1) return strcmp(cut, whole) == 0;
  return strncmp(cut, whole, n) == 0;
}

// Kind 14 in place: the recorded settings go back and the current ones are kept.
i32 UndoSettingsInPlace() {
  // Reads all present settings into the copy before anything is written, then writes the recorded
  // ones in a single call. The copy becomes the undo record only after that write has succeeded.
  UndoRecord copy = gSettings.Undo;
  const UndoRecord& rec = gSettings.Undo;
  const ObjectRef r = rec.ref;
  i32 err = SelectObj(r.mapID, r.layerID);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  u32 time;
  u8 cfcc[4];
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize], text[kObjectTextBufferSize] = "";
  err = FSGetObjectKeys(f, r.position, copy.key1, copy.key2, copy.key3, &time);
  if (!err) err = FSGetObjectWorldRect(f, r.position, &copy.rect);
  if (!err) err = FSGetObjectCFCC(f, r.position, cfcc);
  if (!err) err = FSGetObjectPlace(f, r.position, &copy.place);
  if (!err) err = FSGetObjectNoLongerStateCounty(f, r.position, &copy.colourWord);
  if (!err) err = FSGetObjectName(f, r.position, prefix, name, nullptr);
  if (!err && rec.type != kObjectAlias) err = FSGetObjectGraphics(f, r.position, &copy.graphics);
  if (!err && rec.type == kObjectText) err = FSGetObjectText(f, r.position, text, nullptr);
  if (err) return err;
  memcpy(copy.cfcc, cfcc, 3);
  copy.cfcc[3] = 0;
  snprintf(copy.prefix, sizeof copy.prefix, "%s", prefix);
  snprintf(copy.name, sizeof copy.name, "%s", name);
  snprintf(copy.text, sizeof copy.text, "%s", text);
  // The shift is recorded in the direction last applied. If the settings moved the object by 40,
  // this Undo moves it by -40 and records -40, so the next one moves it by 40 again.
  copy.dx = -rec.dx;
  copy.dy = -rec.dy;
  u8 oldCFCC[4] = {(u8)rec.cfcc[0], (u8)rec.cfcc[1], (u8)rec.cfcc[2], 0};
  // Only these types have the recorded rect handed to the write; for the others rect is null and
  // the shift alone describes the move.
  bool ownRect = rec.type == kObjectRect || rec.type == kObjectCircle || rec.type == kObjectText ||
                 rec.type == kObjectPicture;
  // The record holds the names cut; the whole ones are kept beside it.
  UndoSettingsNames& full = gUndo.settingsFullNames;
  // The kept names are used only if the record's names could have been cut from them. Otherwise
  // they belong to some other edit, and the record's own, possibly shortened, names are written.
  bool whole = IsCutFrom(rec.prefix, full.prefix, sizeof rec.prefix) && IsCutFrom(rec.name, full.name, sizeof rec.name);
  // The copy has to outlive the write, because the attributes point into it while the kept names
  // already hold the present ones for the next Undo. It also restores them when the write fails.
  const UndoSettingsNames old = full;
  snprintf(full.prefix, sizeof full.prefix, "%s", prefix);
  snprintf(full.name, sizeof full.name, "%s", name);
  ObjectAttributes before;
  before.prefix = whole ? old.prefix : rec.prefix;
  before.name = whole ? old.name : rec.name;
  before.key1 = rec.key1;
  before.key3 = rec.key3;
  before.graphics = &rec.graphics;
  before.cfcc = oldCFCC;
  before.place = &rec.place;
  before.colourWord = &rec.colourWord;
  before.rect = ownRect ? &rec.rect : nullptr;
  before.dx = -rec.dx;
  before.dy = -rec.dy;
  before.text = rec.type == kObjectText ? rec.text : nullptr;
  err = WriteObjectAttributes(r.mapID, r.layerID, r.position, before);
  if (err) {
    full = old;
    return err;
  }
  EditSettings().Undo = copy;
  InvalidateObjectArea(r.mapID, r.layerID, r.position);
  return SelectAgain(r);
}

// Kind 14 after a re-creation: the new record goes and the old one comes back.
i32 UndoSettingsRecreated() {
  // Both records exist in the files, one live and one marked deleted, so the Undo only changes
  // which of them is live and swaps the two refs. The aliases are included only when the map or
  // layer differs: a re-creation within the same layer file passes 0.
  UndoRecord& rec = EditSettings().Undo;
  const ObjectRef now = rec.ref, old = rec.previousRef;
  i32 aliases = !(now.mapID == old.mapID && now.layerID == old.layerID);
  RenumberCollectedObject(now.mapID, now.layerID, now.position, old.mapID, old.layerID, old.position);
  i32 err = MarkObjectDeleted(now.mapID, now.layerID, now.position, aliases, 0, 1);
  if (!err) err = ToggleObjectDeleted(old.mapID, old.layerID, old.position, aliases);
  if (err) {
    RenumberCollectedObject(old.mapID, old.layerID, old.position, now.mapID, now.layerID, now.position);
    return err;
  }
  rec.ref = old;
  rec.previousRef = now;
  return noErr;
}

// Vertices are reached by walking from the first one, each read moving the cursor on. Index 2
// takes three reads, and the last leaves its result in out. An index outside 0 to count - 1 fails
// before any vertex is read.
i32 ReadVertex(const ObjectRef& r, i32 index, AttributeRecord* out) {
  i32 err = SelectObj(r.mapID, r.layerID);
  if (err) return err;
  i32 count, cursor;
  err = FSGetObjectNumSegs(CurrentObjFile(), r.position, &count, &cursor);
  if (err) return err;
  if (index < 0 || index >= count) return kFailed;
  for (i32 i = 0; i <= index && !err; ++i) err = FSGetObjectSegA(CurrentObjFile(), &cursor, out);
  return err;
}

// A ring's corner with the vertex after it: the ring's two ends take the
// corner back when the vertex is back, or the vertex's point when it went.
i32 SetCornerEnds(const ObjectRef& r, i32 withVertex) {
  // Has to run after the vertex was inserted or deleted, because the index of the ring's last
  // vertex depends on it. For a ring that ran from 4 to 9, UndoVertexIndex is 5 and UndoCornerLast
  // is 9. With the vertex back, 4 and 9 get the old corner; with it gone, 4 and 8 get the removed
  // vertex's point.
  if (!UndoCornerRing) return noErr;
  i32 first = UndoVertexIndex - 1;
  i32 last = withVertex ? UndoCornerLast : UndoCornerLast - 1;
  WPoint p = withVertex ? UndoCornerPoint : WPoint{UndoVertexAttributes.x, UndoVertexAttributes.y};
  i32 err = SetObjectSegPoint(r, first, p.x, p.y);
  if (!err) err = SetObjectSegPoint(r, last, p.x, p.y);
  return err;
}

}  // namespace

// These references give other code a read-only view; changes are made here through gUndo.
const UndoSettingsNames& UndoSettingsFullNames = gUndo.settingsFullNames;
const i32& UndoVertexIndex = gUndo.vertexIndex;
const AttributeRecord& UndoVertexAttributes = gUndo.vertexAttributes;
const i32& UndoCornerRing = gUndo.cornerRing;
const i32& UndoCornerLast = gUndo.cornerLast;
const WPoint& UndoCornerPoint = gUndo.cornerPoint;
const Handle& UndoAttributeList = gUndo.attributeList;

// Clearing cornerRing keeps SetCornerEnds from applying the corner of an earlier edit. The
// attributes are not needed yet: they are filled when the Undo deletes the vertex.
void NoteUndoVertexInserted(i32 index) {
  gUndo.vertexIndex = index;
  gUndo.cornerRing = 0;
}

void NoteUndoVertexDeleted(i32 index, const AttributeRecord& removed) {
  gUndo.vertexIndex = index;
  gUndo.vertexAttributes = removed;
  gUndo.cornerRing = 0;
}

// Here last is the index of the ring's last vertex as counted before the deletion, which is how
// SetCornerEnds reads it.
void NoteUndoRingCornerDeleted(i32 index, const AttributeRecord& removed, i32 last, WPoint corner) {
  gUndo.vertexIndex = index;
  gUndo.vertexAttributes = removed;
  gUndo.cornerRing = 1;
  gUndo.cornerLast = last;
  gUndo.cornerPoint = corner;
}

// Goes with the shortened names in the undo record: UndoSettingsInPlace compares the two and uses
// these only when they match.
void NoteUndoSettingsFullNames(const char* prefix, const char* name) {
  UndoSettingsNames& full = gUndo.settingsFullNames;
  snprintf(full.prefix, sizeof full.prefix, "%s", prefix);
  snprintf(full.name, sizeof full.name, "%s", name);
}

// A live object is handed on to MarkObjectDeleted; a deleted one is revived here by giving its
// summary record the plain position again and adding it to the layer file's count and bounds. Both
// the summary record and the layer file figures are put back if the .LYR cannot be written.
i32 ToggleObjectDeleted(i32 mapID, i32 layerID, i32 position, i32 withAliases) {
  FoundSummaryRecord found;
  i32 err = FindSummaryRecord(mapID, layerID, position, &found, 0);
  if (err) return err;
  const i32 offset = found.offset, mi = found.mapIndex, fi = found.fileIndex;
  SummaryRecord rec = found.rec;
  if (!IsSummaryRecordDeleted(rec)) return MarkObjectDeleted(mapID, layerID, position, withAliases, 0, 1);
  LayerFileRecord* lf = EditLayerFileAt(mi, fi);
  const WRect oldBounds = lf->bounds;
  const i32 oldCount = lf->objectCount;
  rec.position = position;
  err = FSSetSummaryRecord(CurrentSumFile(), offset, rec);
  if (err) return err;
  lf->objectCount += 1;
  // An all-zero rect is left out, since joining it would stretch the layer file's bounds to the
  // origin.
  if (!EqualWRects(rec.rect, ZeroWRect)) lf->bounds = UnionWRect(lf->bounds, rec.rect);
  err = WriteLayerFileImage(*lf);
  if (err) {
    // The layer file record is looked up again instead of using the pointer from before the write.
    lf = EditLayerFileAt(mi, fi);
    lf->bounds = oldBounds;
    lf->objectCount = oldCount;
    i32 m2, f2;
    if (AllocateSpaceForFile(mapID, layerID, kSumFileType, 1024, &m2, &f2) == noErr) {
      // A deleted record holds the complement of its position: 100 becomes -101. The first error
      // is returned whatever becomes of this write.
      rec.position = ~position;
      FSSetSummaryRecord(CurrentSumFile(), offset, rec);
    }
    return err;
  }
  InvalidateObjectArea(mapID, layerID, position);
  ObjectRef r;
  if (SelectAgain(*MakeObjectRef(&r, mapID, layerID, position))) return kFailed;
  return withAliases ? ToggleAliasesDeleted(mapID, layerID, position) : noErr;
}

// The kinds whose Undo is one step: a layer file that refuses leaves every
// file, the undo list, the undo record and the tables as they were, so the
// user can undo again.
static bool IsUndoneWhole(i16 kind) {
  // Deletion to vertex move (1-11), a new object and polyline <-> polygon.
  return (kind >= kUndoDeletion && kind <= kUndoVertexMoved) || kind == kUndoNewObject || kind == kUndoLineToPolygon;
}

// The order matters: locks are checked before anything changes, the earlier state is kept before
// the selection is cleared, and every file change falls between the opening and closing of the
// batch. With nothing to undo it just clears the selection and succeeds.
i32 Undo() {
  CloseBufferedFiles();
  i16 kind = gSettings.UndoKind;
  if (kind == kUndoNothing) {
    RemoveAllSelectedObjects();
    return noErr;
  }
  bool locked = false;
  if (UsesUndoRecord(kind)) {
    locked = IsLayerLockedForUndo(gSettings.Undo.ref.layerID);
  } else {
    // One entry on a locked layer refuses the whole Undo, so the edit is not taken back for some
    // objects only.
    for (i32 i = 0; i < CountUndoEntries() && !locked; ++i) locked = IsLayerLockedForUndo(UndoEntryAt(i)->ref.layerID);
  }
  if (locked) {
    StopAlert(GetMessageString(kMsgUndoLocked, nullptr));
    return kFailed;
  }
  bool whole = IsUndoneWhole(kind);
  EditBefore before;
  if (whole && KeepEditBefore(&before, "Undo()")) return kFailed;
  if (whole) gUndoBefore = &before;
  RemoveAllSelectedObjects();
  i32 err = noErr;
  // A reference into the settings block, so the selection at the end sees the ref as the chosen
  // case left it.
  UndoRecord& rec = EditSettings().Undo;
  BeginLayerFileBatch();
  switch (kind) {
    case kUndoDeletion:
      for (i32 i = 0; i < CountUndoEntries() && !err; ++i) {
        UndoEntry e = *UndoEntryAt(i);
        err = ToggleObjectDeleted(e.ref.mapID, e.ref.layerID, e.ref.position, 1);
      }
      break;
    case kUndoColour:
    case kUndoGraphics2:
    case kUndoLineStyle:
    case kUndoFill:
    case kUndoSymbol:
    case kUndoLineToPolygon:
      for (i32 i = 0; i < CountUndoEntries() && !err; ++i) {
        // The work is done on a copy, and the entry's address is fetched again for writing it
        // back, so no pointer into the list is held across the file calls.
        UndoEntry e = *UndoEntryAt(i);
        err = SwapGraphics(kind, &e);
        *UndoEntryAt(i) = e;
      }
      break;
    case kUndoMoveToLayer:
    case kUndoMoveToMap:
      for (i32 i = 0; i < CountUndoEntries() && !err; ++i) {
        UndoEntry e = *UndoEntryAt(i);
        err = SwapMove(kind, &e);
        *UndoEntryAt(i) = e;
      }
      break;
    case kUndoDragMove:
      for (i32 i = 0; i < CountUndoEntries() && !err; ++i) {
        UndoEntry* e = UndoEntryAt(i);
        // The entry holds the shift last applied. A drag by (30, -10) becomes (-30, 10), which is
        // both what moves the object now and what the next Undo will negate.
        e->before1 = -e->before1;
        e->before2 = -e->before2;
        UndoEntry now = *e;
        err = ChangeObjectWRect(now.ref.mapID, now.ref.layerID, now.ref.position, nullptr, now.before1, now.before2);
        if (!err) err = SelectAgain(now.ref);
      }
      break;
    case kUndoReshape:
    case kUndoVertexMoved: err = UndoReshape(); break;
    case kUndoVertexInserted: {
      ObjectRef r = rec.ref;
      // The deletion stores the removed vertex in gUndo, and SetCornerEnds then takes its point
      // from there, so the two calls cannot change places. The ref and the kind are updated only
      // when both succeed.
      err = DeleteObjectSeg(&r, UndoVertexIndex, &gUndo.vertexAttributes);
      if (!err) err = SetCornerEnds(r, 0);
      if (!err) {
        rec.ref = r;
        EditSettings().UndoKind = kUndoVertexDeleted;
      }
      break;
    }
    case kUndoVertexDeleted: {
      ObjectRef r = rec.ref;
      // The mirror of the case above: the vertex goes back in first, then the ring's ends take the
      // old corner, and the kind turns to an insertion.
      err = InsertObjectSeg(&r, UndoVertexIndex, UndoVertexAttributes.x, UndoVertexAttributes.y, &UndoVertexAttributes);
      if (!err) err = SetCornerEnds(r, 1);
      if (!err) {
        rec.ref = r;
        EditSettings().UndoKind = kUndoVertexInserted;
      }
      break;
    }
    case kUndoObjectSettings:
      // Equal refs mean the settings were changed within the same record; different ones mean that
      // a new record took the old one's place.
      err = EqualObjectRefs(rec.ref, rec.previousRef) ? UndoSettingsInPlace() : UndoSettingsRecreated();
      break;
    case kUndoNewObject:
      err = MarkObjectDeleted(rec.ref.mapID, rec.ref.layerID, rec.ref.position, 1, 0, 1);
      if (err) break;
      // From here on the edit counts as a deletion of this one object, so the next Undo finds it
      // in the list and revives it through ToggleObjectDeleted.
      if (EmptyUndoList("Undo()") ||
          AppendUndoEntry(rec.ref.mapID, rec.ref.layerID, rec.ref.position, 0, 0, "Undo()")) {
        err = kFailed;
        break;
      }
      EditSettings().UndoKind = kUndoDeletion;
      break;
    case kUndoSegmentAttributes: err = RestoreUndoAttributeList(); break;
    default: break;
  }
  if (whole) {
    err = EndLayerFileBatchOrUndo(err);
    if (err) {
      // The selection comes back through SelectAgain, so that its tags are
      // drawn again where the Undo took them away.
      Handle selection = before.selection;
      // Clearing the field leaves the handle to this block, which disposes of it after selecting
      // its objects again.
      before.selection = nullptr;
      GiveBackEdit(before, "Undo()");
      i32 selected = selection ? GetHandleSize(selection) / kObjectRefSize : 0;
      for (i32 i = 0; i < selected; ++i) SelectAgain(reinterpret_cast<const ObjectRef*>(*selection)[i]);
      if (selection) DisposeHandle(selection);
    }
    // Must not outlive this call, as it points to a local variable.
    gUndoBefore = nullptr;
    DisposeEditBefore(&before);
  } else {
    i32 closed = EndLayerFileBatch();
    if (!err) err = closed;
  }
  if (err) return err;
  // Read afresh, because a case may have changed the kind, for example from a vertex insertion to
  // a deletion.
  i16 after = gSettings.UndoKind;
  if (after >= kUndoReshape && after <= kUndoVertexDeleted) return SelectAgain(rec.ref);
  if (after == kUndoSegmentAttributes) return SelectAgain(rec.ref);
  return noErr;
}

// Has to be called before the vertex is changed, since it records what the file holds at that
// moment, and after the undo record's ref names the object. A nonzero newSeries drops the entries
// of the series before.
i32 UpdateUndoAttributeList(i32 vertexIndex, i32 newSeries) {
  Handle& list = gUndo.attributeList;
  if (!list) list = MyNewHandle(0);
  if (!list) {
    ReportTechError("UpdateUndoAttributeList()", "MyNewHandle()", memFullErr);
    return kFailed;
  }
  if (newSeries) MySetHandleSize(list, 0);
  UndoAttributeEntry e;
  i32 err = ReadVertex(gSettings.Undo.ref, vertexIndex, &e.attributes);
  if (err) return err;
  e.vertexIndex = vertexIndex;
  i32 n = GetHandleSize(list) / (i32)sizeof(UndoAttributeEntry);
  const UndoAttributeEntry* kept = (const UndoAttributeEntry*)*list;
  // The vertex's first record of the series stays: taking back the whole
  // series must bring back the values from before it, not the ones between.
  for (i32 i = 0; i < n; ++i)
    if (kept[i].vertexIndex == vertexIndex) return noErr;
  if (n >= kMaxUndoAttributes) return noErr;
  MySetHandleSize(list, (n + 1) * (i32)sizeof(UndoAttributeEntry));
  if (MemError() != 0) {
    ReportTechError("UpdateUndoAttributeList()", "MySetHandleSize()", 0);
    return kFailed;
  }
  ((UndoAttributeEntry*)*list)[n] = e;
  return noErr;
}

// Exchanges each recorded vertex's attributes with those in the file, so that running it again
// brings the changed ones back.
i32 RestoreUndoAttributeList() {
  Handle list = gUndo.attributeList;
  i32 n = list ? GetHandleSize(list) / (i32)sizeof(UndoAttributeEntry) : 0;
  for (i32 i = 0; i < n; ++i) {
    UndoAttributeEntry& e = ((UndoAttributeEntry*)*list)[i];
    AttributeRecord previous;
    ObjectRef r = gSettings.Undo.ref;
    i32 err = SetObjectSegAttributes(&r, e.vertexIndex, e.attributes, &previous);
    if (err) return err;
    // The call may alter the ref, so it is stored at once and the next vertex is looked up through
    // the new one.
    EditSettings().Undo.ref = r;
    e.attributes = previous;
  }
  return noErr;
}
