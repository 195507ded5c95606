/*
 * Deletes the selection, the listed objects of a layer, or a layer's whole files, after testing
 * whether that is allowed. Only the deletion of the selection can be undone: it keeps the old undo
 * list and selection, works inside a layer file batch and gives everything back when the batch
 * fails. The other commands record no undo entries. Refusals are collected with NoteRefusal, and
 * ClearRefusals drops those of an earlier command before a new one begins its tests.
 */
#include "store/edits/object_remove.h"

#include "store/edits/edit_refusals.h"
#include "store/edits/edit_rollback.h"
#include "store/records/object_delete.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "store/tables/summary_walks.h"
#include "store/tables/undo_list.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/text_lines.h"

namespace {

struct ObjectRemoveRec {
  i32 deleteCount;
};

ObjectRemoveRec gRemove = {0};

constexpr i32 kQuietDeletions = 10;  // above this, one repaint at the end

i32 DeleteOneRef(i32 mapID, i32 layerID, i32 position, void*) { return DeleteOneObject(mapID, layerID, position); }

struct ListedDeletion {
  i32 mapID, layerID;
  const char* idList;
};

i32 DeleteIfListed(const SummaryRecord& rec, i32, void* data) {
  const ListedDeletion* d = (const ListedDeletion*)data;
  if (IsSummaryRecordDeleted(rec)) return 0;
  char text[kObjectIDTextSize];
  if (FindExactLine(d->idList, ObjectIDToText(rec.id, text)))
    MarkObjectDeleted(d->mapID, d->layerID, rec.position, 1, 0, 1);
  return 0;
}

// Returns 0 in every case, a refusal included, so the walk goes on to the remaining layer files.
i32 DeleteListedInFile(LayerFileRecord file, void* data) {
  ListedDeletion* d = (ListedDeletion*)data;
  if (file.layerID != d->layerID || (d->mapID != -1 && file.mapID != d->mapID)) return 0;
  // The partner commands that list objects check rights and locks
  // themselves; only a map whose files may not be written is kept here.
  i32 mapIndex = MapIDToIndex(file.mapID);
  if (mapIndex < 0) return 0;
  i16 refusal = IsIndexedMap(mapIndex) ? kRefusedIndexedMap : IsMapLocked(mapIndex) ? kRefusedMapLocked : kRefusedNone;
  if (refusal) {
    NoteRefusal(refusal);
    return 0;
  }
  // Names this file's own map, because d->mapID may be -1 for every map and MarkObjectDeleted
  // needs a real one.
  ListedDeletion here = {file.mapID, file.layerID, d->idList};
  i32 a, b;
  ForEachSummaryRecordSafe(file.mapID, file.layerID, &DeleteIfListed, &here, &a, &b);
  return 0;
}

}  // namespace

const i32& DeleteCount = gRemove.deleteCount;

// A refused object counts as success, so the walk goes on with the rest of the selection. Only a
// real failure is returned, and that makes DeleteSelectedObjects2 take the whole step back.
i32 DeleteOneObject(i32 mapID, i32 layerID, i32 position) {
  i16 refusal = DeleteRefusal(mapID, layerID);
  if (refusal) {
    NoteRefusal(refusal);
    return noErr;
  }
  // The deletion takes the object off the lists only once it succeeded.
  i32 err = MarkObjectDeleted(mapID, layerID, position, 1, 0, DeleteCount <= kQuietDeletions);
  if (err) return err;
  return AppendUndoEntry(mapID, layerID, position, 0, 0, "DeleteOneObject()");
}

i32 DeleteSelectedObjects2() {
  const char* me = "DeleteSelectedObjects2()";
  ClearRefusals();
  EditBefore before;
  // Comes before EmptyUndoList, or there would be no old undo list left to give back.
  if (KeepEditBefore(&before, me)) return kFailed;
  if (EmptyUndoList(me)) {
    DisposeEditBefore(&before);
    return kFailed;
  }
  EditSettings().UndoKind = kUndoDeletion;
  // The walk runs over the kept copy, because each deletion takes its object off the live
  // selection.
  Handle copy = before.selection;
  gRemove.deleteCount = CountSelectedObjects();
  SetWatchCursor();
  // The deletion is one step: when one object's files refuse, the objects
  // already deleted come back and every layer file keeps its count.
  BeginLayerFileBatch();
  i32 status = copy ? ForEachObjectRef(copy, &DeleteOneRef, nullptr) : noErr;
  status = EndLayerFileBatchOrUndo(status);
  if (status) GiveBackEdit(before, me);
  DisposeEditBefore(&before);
  // Also repaints after a failure, since objects already removed from the screen have come back.
  if (DeleteCount > kQuietDeletions || status) StoreInvalMapAndBoxes(kRedrawMapOnly);
  // Deleted objects have left the selection by now, so the count is that of the refused ones.
  if (EditRefused && !status) AlertRefusal(1, CountSelectedObjects() == 1);
  StoreSetMessageText("");
  return status;
}

i32 DeleteObjectsOnLayer(i32 mapID, i32 layerID, const char* idList) {
  StoreSetMessageText("");
  if (!idList) {
    StopAlert("Programmer error in DeleteObjectsOnLayer.");
    return kFailed;
  }
  ClearRefusals();
  ListedDeletion d = {mapID, layerID, idList};
  ForEachLayerFile(&DeleteListedInFile, &d, 2, 0, 0);
  return noErr;
}

namespace {

// A partner's or a user's deletion answers to the layer's lock and the
// user's rights; the program's own emptying of a temporary layer only to
// whether the map's files may be written.
i16 TemporaryLayerRefusal(i32 mapID, i32) {
  i32 mapIndex = MapIDToIndex(mapID);
  if (mapIndex < 0) return kRefusedLayerLocked;
  return IsIndexedMap(mapIndex) ? kRefusedIndexedMap : IsMapLocked(mapIndex) ? kRefusedMapLocked : kRefusedNone;
}

// Shared by both layer commands, which differ in the test they pass as refusalOf. An unknown layer
// or map fails before the refusals are cleared.
i32 DeleteLayerFiles(i32 mapID, i32 layerID, i32 removeLayer, i16 (*refusalOf)(i32 mapID, i32 layerID)) {
  StoreSetMessageText("");
  i32 layerIndex = LayerIDToIndex(layerID);
  i32 mapIndex = mapID == -1 ? -1 : MapIDToIndex(mapID);
  if (layerIndex < 0 || (mapID != -1 && mapIndex < 0)) return kFailed;
  ClearRefusals();
  // Runs to its end before DeleteLayer is called: with three maps and a refusal on the third, the
  // files of the first two are still whole.
  for (i32 m = 0; m < MapCount; ++m) {
    if ((mapIndex != -1 && m != mapIndex) || LayerIDToFileIndex(m, layerID) < 0) continue;
    i16 refusal = refusalOf(MapAt(m)->mapID, layerID);
    if (refusal) {
      NoteRefusal(refusal);
      return kFailed;
    }
  }
  i32 err = DeleteLayer(LayerList, layerIndex, mapIndex, 1);
  if (err) return kFailed;
  if (removeLayer) {
    i32 objects = 0, files = 0;
    CountLayerObjects(layerID, 0, &objects, &files);  // every map
    // Objects on other maps keep the layer: if another map still holds 5 of them, only the
    // requested map's files have gone.
    if (objects == 0) {
      err = DeleteLayer(LayerList, LayerIDToIndex(layerID), -1, 0);
      if (err) return kFailed;
      RebuildLayerIDCache();
    }
  }
  return noErr;
}

}  // namespace

i32 DeleteLayerFromMap(i32 mapID, i32 layerID, i32 removeLayer) {
  return DeleteLayerFiles(mapID, layerID, removeLayer, &DeleteRefusal);
}

i32 DeleteTemporaryObjects(i32 mapID, i32 layerID) {
  i32 layerIndex = LayerIDToIndex(layerID);
  // Tested first, because the refusal test passed below ignores the layer's lock and the user's
  // rights.
  if (layerIndex < 0 || !LayerAt(layerIndex)->temporary) return kFailed;
  return DeleteLayerFiles(mapID, layerID, 0, &TemporaryLayerRefusal);
}
