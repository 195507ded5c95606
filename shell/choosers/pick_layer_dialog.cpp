#include "shell/choosers/pick_layer_dialog.h"

#include <cstdio>

#include "shell/choosers/chooser_rows.h"
#include "store/tables/layer_table.h"
#include "toolbox/dialogs/list_dialog.h"

namespace {

constexpr i16 kPickLayerDialog = 4001;
constexpr i16 kSelectItem = 1;
constexpr i16 kCancelItem = 3;
constexpr i16 kLayerListItem = 4;
constexpr i16 kNameLeft = 4;

Handle gCopy = nullptr;
i32 gShown = 0;

const LayerRecord* CopyRow(i32 row) { return (const LayerRecord*)*gCopy + row; }

void LayerRowText(HWND, i32 row, char* text) {
  std::snprintf(text, 256, "%s", row >= 0 && row < gShown ? CopyRow(row)->name : "");
}

void DrawLayerRow(HWND, const Rect* row, i32 rowNumber) {
  if (rowNumber >= 0 && rowNumber < gShown) DrawChooserRow(row, -1, kNameLeft, CopyRow(rowNumber)->name);
}

i32 LayerHit(HWND, VListRec*, i16 item, i32*, i32 doubleClick) {
  return item == kSelectItem || item == kCancelItem || (item == kLayerListItem && doubleClick);
}

}  // namespace

i32 PickLayerDialog(i32* layerID) {
  gCopy = SortLayersByShownPlusName(&gShown);
  if (!gCopy) return -1;
  i16 out = -1;
  i32 row = ListDialog(kPickLayerDialog, kLayerListItem, gShown, nullptr, LayerRowText, nullptr, DrawLayerRow, LayerHit,
                       0, &out);
  i32 result = -1;
  if (out > 0 && out != kCancelItem && row >= 0 && row < gShown) {
    *layerID = CopyRow(row)->layerID;
    result = 0;
  }
  DisposeHandle(gCopy);
  gCopy = nullptr;
  gShown = 0;
  return result;
}
