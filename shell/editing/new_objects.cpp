/*
 * Prepares the parameters of a new scratch object and, once it exists, makes it the sole
 * selection. A caller runs InitNewObjectParams, fills in the remaining fields, creates the object
 * and then passes its position to SelectNewObject.
 */
#include "shell/editing/new_objects.h"

#include <cstring>

#include "render/view.h"
#include "shell/painting/map_painting.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"

namespace {

const u8 kScratchClass[4] = {'X', '0', '0', 0};

}  // namespace

void InitNewObjectParams(ObjectParams* p, i32 mapID, i32 layerID) {
  // Zeroing comes first, so a field that neither this function nor the caller sets reaches the
  // creation as 0 or null.
  std::memset(p, 0, sizeof *p);
  p->mapID = mapID;
  p->layerID = layerID;
  p->prefix = "";
  p->name = "";
  p->key1 = CurrentUser.header.code;
  i32 index = MapIDToIndex(mapID);
  p->key3 = index >= 0 ? MapAt(index)->code : nullptr;
  NewObjectID(&p->id);
  p->digitizationScale = GetMapScale();
  p->cfcc = kScratchClass;
}

void SelectNewObject(i32 mapID, i32 layerID, i32 position) {
  i32 layer = LayerIDToIndex(layerID);
  if (layer >= 0) ShowLayerAlways(layer);
  MakeObjectRef(&EditSettings().Undo.ref, mapID, layerID, position);
  EditSettings().Undo.previousRef = gSettings.Undo.ref;
  EditSettings().UndoKind = kUndoNewObject;
  RemoveAllSelectedObjects();
  AddSelectedObject(mapID, layerID, position);
  InvalMapAndBoxes(kRedrawMapAndLegend);
}
