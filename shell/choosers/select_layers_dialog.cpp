#include "shell/choosers/select_layers_dialog.h"

#include "store/tables/layer_table.h"

// Until the chooser is built the user's own choices stand: a one-click
// raise is taken off, as the dialog would, and the search goes ahead.
i16 SelectLayersDialog() {
  for (i32 i = 0; i < LayerCount; ++i) {
    LayerRecord* layer = LayerAt(i);
    if (layer->searchFlag > 9) layer->searchFlag -= 10;
  }
  return 1;
}
