#include "shell/choosers/pick_layer_dialog.h"

#include "shell/choosers/chooser_rows.h"
#include "store/tables/layer_table.h"

namespace {

constexpr i16 kPickLayerDialog = 4001;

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
