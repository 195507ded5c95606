/*
 * Picks one layer from the sorted list of shown layers and writes its ID to the caller's variable
 * only on success.
 */
#include "shell/choosers/pick_layer_dialog.h"

#include "resources/resource.h"
#include "shell/choosers/chooser_rows.h"
#include "store/tables/layer_table.h"

namespace {


}  // namespace

i32 PickLayerDialog(i32* layerID) {
  i32 shown = 0;
  Handle copy = SortLayersByShownPlusName(&shown);
  if (!copy) return -1;
  i32 chosen = ChooseLayerFromCopy(kPickLayerDialog, copy, shown);
  if (chosen == -1) return -1;
  *layerID = chosen;
  return 0;
}
