#include "store/edits/selection_edits.h"

#include <cstring>
#include <map>
#include <unordered_set>

#include "resources/message_numbers.h"
#include "store/edits/edit_hooks.h"
#include "store/edits/edit_rollback.h"
#include "store/edits/edit_refusals.h"
#include "store/edits/object_create.h"
#include "store/edits/object_find.h"
#include "store/edits/object_snapshot.h"
#include "store/records/object_copy.h"
#include "store/records/object_delete.h"
#include "store/records/object_file.h"
#include "store/records/summary_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "store/tables/store_test_seams.h"
#include "store/tables/summary_walks.h"
#include "store/tables/undo_list.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// The live IDs of the layer files a move command copies into, read once per
// command: during the command such a file only grows by the copies, so each
// check reads just the records added since the last one instead of the whole
// file again. A hit is confirmed by the full search, which alone decides.
// Outside a command's walk every check takes the full search.
struct TargetIDs {
  i32 scanned = 0;
  std::unordered_set<u64> ids;
};

struct SelectionEditsRec {
  i16 command = 0;
  i16 value = 0;
  COLORREF customColour = 0;
  i32 moveIDClash = 0;
  i32 graphicsOverrideHit = 0;
  i16 editPollCounter = 0;  // runs across edits
  bool targetWalk = false;
  std::map<u64, TargetIDs> targetIDs;
  bool cancelled = false;
  EditBefore* before = nullptr;  // while a walk runs: what a failure gives back
};

SelectionEditsRec gEdits;

i16 UndoKindOf(i16 command) {
  switch (command) {
    case kEditColour: return kUndoColour;
    case kEditGraphics2: return kUndoGraphics2;
    case kEditLineStyle: return kUndoLineStyle;
    case kEditFill: return kUndoFill;
    case kEditSymbol: return kUndoSymbol;
    case kEditLinePolygon: return kUndoLineToPolygon;
    case kEditMoveToLayer: return kUndoMoveToLayer;
    case kEditMoveToMap: return kUndoMoveToMap;
    default: return kUndoNothing;
  }
}

i32 SelectObj(i32 mapID, i32 layerID) {
  i32 mi, fi;
  return AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
}

// Copies the object to the target layer file and deletes the old one; the
// lists follow. Any failure leaves both layer files and the lists as they were.
i32 MoveObject(i32 mapID, i32 layerID, i32 position, i32 toMapID, i32 toLayerID, i32* newPosition) {
  i32 err = SelectObj(mapID, layerID);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  u8 type;
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize], text[kObjectTextBufferSize] = "";
  i32 count = 0, space = 0;
  err = FSGetObjectType(f, position, &type);
  if (!err) err = FSGetObjectName(f, position, prefix, name, nullptr);
  if (!err && (type == kObjectPolyline || type == kObjectPolygon)) {
    i32 first;
    err = FSGetObjectNumSegs(f, position, &count, &first);
    if (!err) err = FSGetObjectSegSpace(f, position, first, &space);
  }
  if (!err && type == kObjectText) err = FSGetObjectText(f, position, text, nullptr);
  if (err) return err;
  LayerFileFigures before = {-1, -1, {}, 0};
  bool hadFile = SaveLayerFileFigures(toMapID, toLayerID, &before) == noErr;
  i32 moved = -1;
  ObjectCopy c;
  c.from = ObjectRef{mapID, layerID, position};
  c.toMapID = toMapID;
  c.toLayerID = toLayerID;
  c.nameCapacity = (i16)(strlen(prefix) + strlen(name));
  c.textCapacity = (i16)strlen(text);
  c.vertexCount = count;
  c.vertexBytes = space;
  c.warn = 1;
  err = FSCopyObjectAndAliases(c, &moved);
  if (err) return err;
  if (!hadFile) {
    SaveLayerFileFigures(toMapID, toLayerID, &before);
    before.count -= 1;
  }
  RenumberSelectedObject(mapID, layerID, position, toMapID, toLayerID, moved);
  RenumberCollectedObject(mapID, layerID, position, toMapID, toLayerID, moved);
  err = MarkObjectDeleted(mapID, layerID, position, 0, 0, 1);
  if (err) {
    RenumberSelectedObject(toMapID, toLayerID, moved, mapID, layerID, position);
    RenumberCollectedObject(toMapID, toLayerID, moved, mapID, layerID, position);
    DiscardNewObject(toMapID, toLayerID, moved, before);
    return err;
  }
  *newPosition = moved;
  NoteEditRenumbered(gEdits.before, ObjectRef{mapID, layerID, position}, ObjectRef{toMapID, toLayerID, moved});
  return noErr;
}

u64 IDKey(const ObjectID& id) { return ((u64)id.word0 << 32) | id.word1; }

void StartTargetWalk(bool on) {
  gEdits.targetWalk = on;
  gEdits.targetIDs.clear();
}

i32 ReadNewTargetIDs(i32 mapID, i32 layerID, TargetIDs* t) {
  i32 mi = MapIDToIndex(mapID);
  if (mi < 0 || LayerIDToFileIndex(mi, layerID) < 0) return noErr;
  i32 fi;
  i32 err = AllocateSpaceForFile(mapID, layerID, kSumFileType, 1024, &mi, &fi);
  if (err) return err;
  BufferedFile* sum = CurrentSumFile();
  i32 records = sum->fileLength / kSummaryRecordSize;
  for (; t->scanned < records; ++t->scanned) {
    SummaryRecord rec;
    err = FSGetSummaryRecord(sum, t->scanned * kSummaryRecordSize, &rec);
    if (err) return err;
    if (!IsSummaryRecordDeleted(rec)) t->ids.insert(IDKey(rec.id));
  }
  return noErr;
}

// As FindObjectByID in one layer file of one map; map filters 0 (every map)
// and 1 (the universal maps) take the full search.
i32 FindTargetID(const ObjectID& id, i32 toMapID, i32 toLayerID, i32* found) {
  char idText[kObjectIDTextSize];
  *found = 0;
  if (gEdits.targetWalk && toMapID != 0 && toMapID != 1) {
    u64 key = ((u64)(u32)toMapID << 32) | (u32)toLayerID;
    TargetIDs& t = gEdits.targetIDs[key];
    if (ReadNewTargetIDs(toMapID, toLayerID, &t))
      gEdits.targetIDs.erase(key);
    else if (!t.ids.count(IDKey(id)))
      return noErr;
  }
  return FindObjectByID(ObjectIDToText(id, idText), toMapID, toLayerID, nullptr, found);
}

i32 ModifyOneRef(i32 mapID, i32 layerID, i32 position, void*) { return ModifyOneObject(mapID, layerID, position); }

// Every tenth object looks for Esc, so that a long edit can be stopped.
bool EditCancelPolled() {
  if (++gEdits.editPollCounter < 10) return false;
  gEdits.editPollCounter = 0;
  gEdits.cancelled = CheckCancelKeys() != 0;
  return gEdits.cancelled;
}

// The object as the edit finds it; an alias has no graphics of its own.
struct EditedObject {
  BufferedFile* file = nullptr;
  u8 type = 0;
  ObjectGraphics g;
  bool editable = false;
};

i32 ReadEditedObject(i32 mapID, i32 layerID, i32 position, EditedObject* o) {
  i32 err = SelectObj(mapID, layerID);
  if (err) return err;
  o->file = CurrentObjFile();
  i32 version;
  err = FSGetObjectVersionFlags(o->file, position, &version);
  if (!err) err = FSGetObjectType(o->file, position, &o->type);
  if (!err && o->type != kObjectAlias) err = FSGetObjectGraphics(o->file, position, &o->g);
  if (err) return err;
  if (o->type == kObjectAlias) memset(&o->g, 0, sizeof o->g);
  o->editable = (version & kObjectVersionEditable) != 0;
  return noErr;
}

// An object moved into a layer file that holds its ID already would make
// two objects of one ID there.
i32 FindIDClash(BufferedFile* f, i32 position, i32 toMapID, i32 toLayerID, bool* clash) {
  *clash = false;
  ObjectID id;
  i32 err = FSGetObjectID(f, position, &id);
  if (err) return err;
  i32 found = 0;
  err = FindTargetID(id, toMapID, toLayerID, &found);
  if (err) return err;
  *clash = found != 0;
  return noErr;
}

// What one edit did: the figures its undo entry restores, the object as it
// now is, and the graphics still to be written.
struct ObjectChange {
  i32 before1 = 0, before2 = 0;
  ObjectRef changed;
  ObjectGraphics now;
  bool writeGraphics = false;
  bool nothing = false;  // no change, no undo entry
};

i32 ChangeColour(BufferedFile* f, i32 position, i16 value, const ObjectGraphics& g, ObjectChange* c) {
  c->before1 = g.v[kGraphicsColor];
  i32 err = FSGetObjectNoLongerStateCounty(f, position, &c->before2);
  if (!err && value == kCustomColourValue) err = FSSetObjectRGB(f, position, gEdits.customColour);
  if (!err && value != kCustomColourValue) {
    err = FSClearObjectRGBInUse(f, position);
    c->now.v[kGraphicsColor] = value;
    c->writeGraphics = true;
  }
  return err;
}

// The one graphics field a command sets outright; -1 for the commands
// that do more.
i32 GraphicsFieldOf(i16 command) {
  switch (command) {
    case kEditGraphics2: return kGraphicsSize;
    case kEditFill: return kGraphicsFill;
    case kEditSymbol: return kGraphicsSymbol;
    default: return -1;
  }
}

// One object's edit: where the object is, the command with its value, and
// where a move takes it.
struct EditStep {
  i32 mapID = 0;
  i32 layerID = 0;
  i32 position = 0;
  i16 command = 0;
  i16 value = 0;
  i32 toMapID = 0;
  i32 toLayerID = 0;
};

i32 MoveToTarget(const EditStep& step, ObjectChange* c) {
  const i32 mapID = step.mapID, layerID = step.layerID, position = step.position;
  const i32 toMapID = step.toMapID, toLayerID = step.toLayerID;
  const i16 command = step.command;
  if (toMapID == mapID && toLayerID == layerID) {
    c->nothing = true;
    return noErr;
  }
  if (command == kEditMoveToMap) {
    if (i16 refusal = MoveTargetRefusal(toMapID)) {
      NoteRefusal(refusal);
      c->nothing = true;
      return noErr;
    }
  }
  i32 moved = -1;
  i32 err = MoveObject(mapID, layerID, position, toMapID, toLayerID, &moved);
  if (err) return err;
  c->before1 = command == kEditMoveToLayer ? layerID : mapID;
  c->before2 = position;
  MakeObjectRef(&c->changed, toMapID, toLayerID, moved);
  return noErr;
}

i32 ApplyEdit(const EditStep& step, const EditedObject& o, ObjectChange* c) {
  const i32 position = step.position;
  const i16 command = step.command, value = step.value;
  i32 field = GraphicsFieldOf(command);
  if (field >= 0) {
    c->before1 = o.g.v[field];
    c->now.v[field] = value;
    c->writeGraphics = true;
    return noErr;
  }
  switch (command) {
    case kEditColour: return ChangeColour(o.file, position, value, o.g, c);
    case kEditLineStyle:
      c->before1 = o.g.v[kGraphicsLineStyle] * 65536 + o.g.v[kGraphicsSize];
      LineStyleToPen(value, &c->now.v[kGraphicsLineStyle], &c->now.v[kGraphicsSize]);
      c->writeGraphics = true;
      return noErr;
    case kEditLinePolygon:
      if (value != kLineToPolygonValue || (o.type != kObjectPolyline && o.type != kObjectPolygon)) {
        c->nothing = true;
        return noErr;
      }
      return FSSetObjectType(o.file, position, o.type == kObjectPolyline ? kObjectPolygon : kObjectPolyline);
    case kEditMoveToLayer:
    case kEditMoveToMap: return MoveToTarget(step, c);
    default: c->nothing = true; return noErr;
  }
}

}  // namespace

const i16& EditCommand = gEdits.command;
const i16& EditValue = gEdits.value;
const COLORREF& CustomColour = gEdits.customColour;
const i32& MoveIDClash = gEdits.moveIDClash;
const i32& GraphicsOverrideHit = gEdits.graphicsOverrideHit;

void SetEditCommand(i16 command, i16 value) {
  gEdits.command = command;
  gEdits.value = value;
}

i32 ModifyOneObject(i32 mapID, i32 layerID, i32 position) {
  const char* me = "ModifyOneObject()";
  if (EditCancelPolled()) return kFailed;
  i16 command = EditCommand, value = EditValue;
  i16 refusal = ChangeRefusal(mapID, layerID, command);
  if (refusal) {
    NoteRefusal(refusal);
    return noErr;
  }
  EditedObject o;
  i32 err = ReadEditedObject(mapID, layerID, position, &o);
  if (err) return err;
  if (!o.editable) {
    NoteRefusal(kRefusedNotEditable);
    return noErr;
  }
  bool move = command == kEditMoveToLayer || command == kEditMoveToMap;
  i32 toMapID = command == kEditMoveToMap ? value : mapID;
  i32 toLayerID = command == kEditMoveToLayer ? value : layerID;
  if (move && (toMapID != mapID || toLayerID != layerID)) {
    bool clash = false;
    err = FindIDClash(o.file, position, toMapID, toLayerID, &clash);
    if (err) return err;
    if (clash) {
      gEdits.moveIDClash = 1;
      return noErr;
    }
  }
  ObjectChange c;
  MakeObjectRef(&c.changed, mapID, layerID, position);
  c.now = o.g;
  EditStep step;
  step.mapID = mapID;
  step.layerID = layerID;
  step.position = position;
  step.command = command;
  step.value = value;
  step.toMapID = toMapID;
  step.toLayerID = toLayerID;
  err = ApplyEdit(step, o, &c);
  if (err || c.nothing) return err;
  if (c.writeGraphics) {
    ObjectAttributes graphics;
    graphics.graphics = &c.now;
    err = WriteObjectAttributes(mapID, layerID, position, graphics);
    if (err) return err;
    if (IsLayerGraphicsOverride(layerID)) gEdits.graphicsOverrideHit = 1;
  }
  InvalidateObjectArea(c.changed.mapID, c.changed.layerID, c.changed.position);
  return AppendUndoEntry(c.changed.mapID, c.changed.layerID, c.changed.position, c.before1, c.before2, me);
}

i32 ModifySelectedObjects(i16 command, i16 value) {
  if (gEditHooks.refreshGraphicsMenus) gEditHooks.refreshGraphicsMenus();
  SetEditCommand(command, value);
  ClearRefusals();
  gEdits.moveIDClash = 0;
  gEdits.graphicsOverrideHit = 0;
  if (command == kEditColour && value == kCustomColourValue) {
    COLORREF initial = gEditHooks.firstSelectedColour ? gEditHooks.firstSelectedColour() : 0, chosen = 0;
    i32 picked = gStoreTestSeams.pickCustomColour ? gStoreTestSeams.pickCustomColour(initial, &chosen)
                                                  : PickColor(initial, nullptr, &chosen);
    if (!picked) return noErr;
    gEdits.customColour = chosen;
  }
  SetWatchCursor();
  const char* me = "ModifySelectedObjects()";
  EditBefore before;
  if (KeepEditBefore(&before, me)) return kFailed;
  if (EmptyUndoList(me)) {
    DisposeEditBefore(&before);
    return kFailed;
  }
  EditSettings().UndoKind = UndoKindOf(command);
  // The walk goes over the selection as it was: the moves renumber it.
  Handle copy = before.selection;
  gEdits.before = &before;
  gEdits.cancelled = false;
  StartTargetWalk(true);
  // The edit is one step: when one object's files refuse, every object
  // already changed or moved comes back as it was, and so do the undo list
  // and the selection. A cancel keeps what is done, with its undo list.
  BeginLayerFileBatch();
  i32 status = copy ? ForEachObjectRef(copy, &ModifyOneRef, nullptr) : noErr;
  if (gEdits.cancelled) {
    i32 closed = EndLayerFileBatch();
    if (!status) status = closed;
  } else {
    status = EndLayerFileBatchOrUndo(status);
    if (status) GiveBackEdit(before, me);
  }
  StartTargetWalk(false);
  gEdits.before = nullptr;
  DisposeEditBefore(&before);
  if (status && !gEdits.cancelled) StoreInvalMapAndBoxes(kRedrawMapOnly);
  bool one = CountSelectedObjects() == 1;
  if (one && (command == kEditMoveToLayer || command == kEditMoveToMap) && gEditHooks.showObjectMessage) {
    const ObjectRef& r = *(const ObjectRef*)*SelectionList;
    gEditHooks.showObjectMessage(r.mapID, r.layerID, r.position);
  }
  if (EditRefused) AlertRefusal(0, one);
  if (MoveIDClash) StopAlert(GetMessageString(kMsgIDClash, nullptr));
  if (GraphicsOverrideHit) NoteAlert(GetMessageString(kMsgGraphicsOverride, nullptr));
  return status;
}
