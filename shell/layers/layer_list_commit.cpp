#include "shell/layers/layer_list_commit.h"

#include <cstdio>
#include <cstring>

#include "shell/layers/layer_groups.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_create.h"
#include "store/tables/map_table.h"
#include "store/tables/record_table.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

// The layer the list took out, whose files stayed: its record goes back
// after the nearest layer that preceded it when the dialog opened (first
// when none is left), and the groups it began or ended take it back.
i32 PutLayerBack(Handle copy, i32 i, Handle groupCopy, i32 groupCount) {
  const LayerRecord* records = reinterpret_cast<LayerRecord*>(*copy);
  i32 at = 0;
  for (i32 j = i - 1; j >= 0; --j) {
    i32 now = LayerIDToIndex(records[j].layerID);
    if (now < 0) continue;
    at = now + 1;
    break;
  }
  if (InsertLayerRecord(at, records[i]) != 0) {
    ReportTechError("PutLayerBack()", "MySetHandleSize()", memFullErr);
    return -1;
  }
  RebuildLayerIDCache();
  if (groupCopy) PutLayerBackIntoGroups(at, reinterpret_cast<const GroupRecord*>(*groupCopy), groupCount);
  SortGroups();
  return 0;
}

}  // namespace

i32 CommitLayerList(Handle copy, i32 count, Handle groupCopy, i32 groupCount, i32* filesChanged) {
  i32 result = 0;
  for (i32 i = 0; i < count; ++i) {
    const LayerRecord before = reinterpret_cast<LayerRecord*>(*copy)[i];
    i32 now = LayerIDToIndex(before.layerID);
    i32 files = 0, objects = 0;
    CountLayerObjects(before.layerID, 0, &objects, &files);
    if (now < 0) {
      if (files > 0) *filesChanged = 1;
      i32 status = DeleteLayer(copy, i, -1, 1);
      if (status == 0) continue;
      // Files the deletion could not take keep the layer listed and drawn.
      i32 left = 0;
      CountLayerObjects(before.layerID, 0, &objects, &left);
      if (left > 0) PutLayerBack(copy, i, groupCopy, groupCount);
      if (result == 0) result = status;
      continue;
    }
    char newName[32];
    snprintf(newName, sizeof newName, "%s", LayerAt(now)->name);
    if (CompareCollated(before.name, newName, -1, 0) == 0) continue;
    if (files == 0) continue;
    *filesChanged = 1;
    i32 status = RenameLayerFilesOrUndo(before.layerID, before.name, newName);
    if (status != 0) {
      // The record follows its files: the layer keeps the name they kept.
      snprintf(EditLayerAt(now)->name, sizeof LayerAt(now)->name, "%s", before.name);
      RenameLayerInGroups(newName, before.name);
      if (result == 0) result = status;
    }
  }
  return result;
}
