/*
 * Finds the layer to leave out, has the shared chooser offer the sorted unlocked layers and, when
 * asked, moves the selected objects to the chosen one.
 */
#include "shell/choosers/move_to_layer_dialog.h"

#include "resources/resource.h"
#include "shell/choosers/chooser_rows.h"
#include "shell/message_bar.h"
#include "store/edits/selection_edits.h"
#include "store/tables/layer_table.h"
#include "store/tables/object_lists.h"

namespace {


}  // namespace

i32 MoveToLayerDialog(i32 layerID, bool apply) {
  if (layerID == -1 && CountSelectedObjects() == 0) return -1;
  // A selection spread over several layers has no common layer, so excluded becomes -1.
  i32 excluded = layerID != -1 ? layerID : SelectionCommonLayer();
  i32 unlocked = 0;
  Handle copy = SortLayersByUnlockedPlusName(&unlocked, excluded);
  if (!copy) return -1;
  // The chooser disposes the copy, so it is not touched afterwards.
  i32 chosen = ChooseLayerFromCopy(kMoveToLayerDialog, copy, unlocked);
  if (chosen != -1 && apply) {
    SetMessageText("");
    ModifySelectedObjects(kEditMoveToLayer, (i16)chosen);
  }
  return chosen;
}

void MoveObjectsToLayer() { MoveToLayerDialog(-1, true); }
