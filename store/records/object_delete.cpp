/*
 * Deletes objects by writing the complement of their position into their summary record, leaving
 * the object's own bytes in place. MarkObjectDeleted does that for one object, corrects the
 * layer's count and bounds and takes the object off the lists; ToggleAliasesDeleted then follows
 * with its aliases. The owner's summary record must be rewritten before the toggle, which reads it
 * to choose between deleting and reviving. Between the two, gDeletedAliases remembers which
 * aliases went with which owner.
 */
#include "store/records/object_delete.h"

#include <cstring>
#include <vector>

#include "geometry/proximity.h"
#include "resources/message_numbers.h"
#include "store/records/object_file.h"
#include "store/records/summary_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

// The aliases deleted together with an object, so that restoring the
// object brings back those and no others.
struct DeletedAlias {
  i32 mapID, layerID, ownerPosition, aliasPosition;
};
std::vector<DeletedAlias> gDeletedAliases;

i32 WriteSummaryPosition(i32 mapID, i32 layerID, i32 offset, SummaryRecord rec, i32 position) {
  i32 mi, fi;
  i32 err = AllocateSpaceForFile(mapID, layerID, kSumFileType, 1024, &mi, &fi);
  if (err) return err;
  rec.position = position;
  return FSSetSummaryRecord(CurrentSumFile(), offset, rec);
}

struct AliasToggle {
  i32 mapID, layerID, owner;
  bool deleting;
};

i32 DeleteLiveAlias(BufferedFile*, i32 position, const SummaryRecord& rec, const ObjectID&, i32 recordNumber,
                    void* data) {
  AliasToggle* t = (AliasToggle*)data;
  // Already deleted on its own: not noted, so restoring the owner leaves it deleted.
  if (position < 0) return 0;
  RemoveFromObjectLists(t->mapID, t->layerID, position);
  // The record number times the record size is the byte offset. Position 500 is stored as -501.
  i32 err = WriteSummaryPosition(t->mapID, t->layerID, recordNumber * kSummaryRecordSize, rec, ~position);
  if (!err) gDeletedAliases.push_back({t->mapID, t->layerID, t->owner, position});
  return err;
}

// The position of a deleted alias is the complement, so ~position is the real one: -501 gives 500.
// Only an alias noted for this very owner comes back, and its note is dropped with it.
i32 ReviveDeletedAlias(BufferedFile*, i32 position, const SummaryRecord& rec, const ObjectID&, i32 recordNumber,
                       void* data) {
  AliasToggle* t = (AliasToggle*)data;
  if (position >= 0) return 0;
  for (size_t i = 0; i < gDeletedAliases.size(); ++i) {
    const DeletedAlias& d = gDeletedAliases[i];
    if (d.mapID != t->mapID || d.layerID != t->layerID || d.ownerPosition != t->owner || d.aliasPosition != ~position)
      continue;
    gDeletedAliases.erase(gDeletedAliases.begin() + (ptrdiff_t)i);
    return WriteSummaryPosition(t->mapID, t->layerID, recordNumber * kSummaryRecordSize, rec, ~position);
  }
  return 0;
}

// Runs after the deletion, so a failed read just means no warning. The place can still be read
// then, since the object's bytes stay.
void WarnIfPlaceGone(i32 mapID, i32 layerID, i32 position) {
  char layerName[64];
  if (strcmp(LayerIDToName(layerID, layerName), GetMessageString(kMsgPlacesLayer, nullptr)) != 0) return;
  i32 mi, fi, place = 0;
  if (AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi)) return;
  if (FSGetObjectPlace(CurrentObjFile(), position, &place) == noErr && place != 0)
    CautionAlert(GetMessageString(kMsgPlacesObjectGone, nullptr));
}

}  // namespace

void RemoveFromObjectLists(i32 mapID, i32 layerID, i32 position) {
  if (IsObjectSelected(mapID, layerID, position)) RemoveSelectedObject(mapID, layerID, position, 1);
  if (FindCollectedObject(mapID, layerID, position) != -1) UncollectObject(mapID, layerID, position);
  if (IsObjectIntersected(mapID, layerID, position)) RemoveIntersectedObject(mapID, layerID, position);
}

i32 ToggleAliasesDeleted(i32 mapID, i32 layerID, i32 position) {
  FoundSummaryRecord own;
  i32 err = FindSummaryRecord(mapID, layerID, position, &own, 0);
  if (err) return err;
  AliasToggle t = {mapID, layerID, position, IsSummaryRecordDeleted(own.rec) != 0};
  return ForEachAlias(mapID, layerID, position, t.deleting ? &DeleteLiveAlias : &ReviveDeletedAlias, &t, 1);
}

i32 MarkObjectDeleted(i32 mapID, i32 layerID, i32 position, i32 withAliases, i32 listsOnly, i32 invalidate) {
  FoundSummaryRecord found;
  i32 err = FindSummaryRecord(mapID, layerID, position, &found, 1);
  if (err) return err;
  const i32 offset = found.offset, mapIndex = found.mapIndex, fileIndex = found.fileIndex;
  const SummaryRecord rec = found.rec;
  // In a locked map nothing changes, yet the caller gets noErr.
  if (IsMapLocked(mapIndex)) return noErr;
  // A second deletion must not take the object off the layer file's count again.
  i32 wasDeleted = IsSummaryRecordDeleted(rec);
  // Written before the recount, which must no longer find the object live.
  err = WriteSummaryPosition(mapID, layerID, offset, rec, ~position);
  if (err) return err;
  if (listsOnly || wasDeleted) {
    RemoveFromObjectLists(mapID, layerID, position);
    return noErr;
  }

  LayerFileRecord* lf = EditLayerFileAt(mapIndex, fileIndex);
  const WRect oldBounds = lf->bounds;
  const i32 oldCount = lf->objectCount;
  if (lf->objectCount > 0) lf->objectCount -= 1;
  // A rect that reaches into the outermost unit fails the test against inner: with bounds from
  // 100, inner starts at 101 and an object at 100 asks for a recount. The others leave the bounds
  // as they are, and only the lowered count is written.
  WRect inner = lf->bounds;
  InsetWRect(&inner, 1, 1);
  // An object on the edge: only a recount knows the bounds without it.
  // An alias or an unplaced object (ZeroWRect) never counted in the bounds.
  bool onEdge = !EqualWRects(rec.rect, ZeroWRect) && !WRectInWRect(rec.rect, inner);
  err = onEdge ? RecountLayerFile(mapID, layerID) : WriteLayerFileImage(*lf);
  if (err) {
    // The .LYR kept its old figures: the object stays as it was.
    lf = EditLayerFileAt(mapIndex, fileIndex);
    lf->bounds = oldBounds;
    lf->objectCount = oldCount;
    WriteSummaryPosition(mapID, layerID, offset, rec, position);
    return err;
  }
  // Done only now that the figures are written, so a failed deletion leaves selection and
  // collection alone.
  RemoveFromObjectLists(mapID, layerID, position);
  if (invalidate) InvalidateObjectArea(mapID, layerID, position);
  if (withAliases) {
    err = ToggleAliasesDeleted(mapID, layerID, position);
    if (err) return err;
  }
  WarnIfPlaceGone(mapID, layerID, position);
  return noErr;
}
