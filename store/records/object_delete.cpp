#include "store/records/object_delete.h"

#include "geometry/proximity.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/records/summary_file.h"

namespace {

i32 WriteSummaryPosition(i32 mapID, i32 layerID, i32 offset, SummaryRecord rec, i32 position) {
  i32 mi, fi;
  i32 err = AllocateSpaceForFile(mapID, layerID, kSumFileType, 1024, &mi, &fi);
  if (err) return err;
  rec.position = position;
  return FSSetSummaryRecord(CurrentSumFile(), offset, rec);
}

struct AliasToggle {
  i32 mapID, layerID;
};

i32 ToggleOneAlias(BufferedFile*, i32 position, const SummaryRecord& rec, const ObjectID&, i32 recordNumber,
                   void* data) {
  AliasToggle* t = (AliasToggle*)data;
  RemoveFromObjectLists(t->mapID, t->layerID, SummaryRecordPosition(rec));
  return WriteSummaryPosition(t->mapID, t->layerID, recordNumber * kSummaryRecordSize, rec, ~position);
}

}  // namespace

void RemoveFromObjectLists(i32 mapID, i32 layerID, i32 position) {
  if (IsObjectSelected(mapID, layerID, position)) RemoveSelectedObject(mapID, layerID, position, 1);
  if (FindCollectedObject(mapID, layerID, position) != -1) UncollectObject(mapID, layerID, position);
  if (IsObjectIntersected(mapID, layerID, position)) RemoveIntersectedObject(mapID, layerID, position);
}

i32 ToggleAliasesDeleted(i32 mapID, i32 layerID, i32 position) {
  AliasToggle t = {mapID, layerID};
  return ForEachAlias(mapID, layerID, position, &ToggleOneAlias, &t, 1);
}

i32 MarkObjectDeleted(i32 mapID, i32 layerID, i32 position, i32 withAliases, i32 listsOnly, i32 invalidate) {
  (void)invalidate;  // no screen to redraw until the view installs one
  i32 offset = 0, mapIndex = -1, fileIndex = -1;
  SummaryRecord rec;
  i32 err = FindSummaryRecord(mapID, layerID, position, &offset, &rec, &mapIndex, &fileIndex, 1);
  if (err) return err;
  if (IsMapLocked(mapIndex)) return noErr;
  // A second deletion must not take the object off the layer file's count again.
  i32 wasDeleted = IsSummaryRecordDeleted(rec);
  err = WriteSummaryPosition(mapID, layerID, offset, rec, ~position);
  if (err) return err;
  RemoveFromObjectLists(mapID, layerID, position);
  if (listsOnly || wasDeleted) return noErr;

  LayerFileRecord* lf = LayerFileAt(mapIndex, fileIndex);
  if (lf->objectCount > 0) lf->objectCount -= 1;
  WRect inner = lf->bounds;
  InsetWRect(&inner, 1, 1);
  if (!WRectInWRect(rec.rect, inner)) {
    // It lay on the edge: only a recount knows the bounds without it.
    err = RecountLayerFile(mapID, layerID);
  } else {
    err = WriteLayerFileImage(*lf);
  }
  if (err) return err;
  if (withAliases) return ToggleAliasesDeleted(mapID, layerID, position);
  return noErr;
}
