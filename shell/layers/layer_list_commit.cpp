#include "shell/layers/layer_list_commit.h"

#include <cstdio>
#include <cstring>

#include "shell/layers/layer_groups.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_create.h"
#include "store/tables/map_table.h"
#include "toolbox/text/collation.h"

i32 CommitLayerList(Handle copy, i32 count, i32* filesChanged) {
  i32 result = 0;
  for (i32 i = 0; i < count; ++i) {
    const LayerRecord before = reinterpret_cast<LayerRecord*>(*copy)[i];
    i32 now = LayerIDToIndex(before.layerID);
    i32 files = 0, objects = 0;
    CountLayerObjects(before.layerID, 0, &objects, &files);
    if (now < 0) {
      if (files > 0) *filesChanged = 1;
      i32 status = DeleteLayer(copy, i, -1, 1);
      if (status != 0 && result == 0) result = status;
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
      snprintf(LayerAt(now)->name, sizeof LayerAt(now)->name, "%s", before.name);
      RenameLayerInGroups(newName, before.name);
      if (result == 0) result = status;
    }
  }
  return result;
}
