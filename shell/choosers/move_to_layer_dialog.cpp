#include "shell/choosers/move_to_layer_dialog.h"

#include <cstdio>

#include "shell/choosers/chooser_rows.h"
#include "shell/message_bar.h"
#include "store/edits/object_edit.h"
#include "store/tables/layer_table.h"
#include "store/tables/object_lists.h"
#include "toolbox/dialogs/list_dialog.h"

namespace {

constexpr i16 kMoveToLayerDialog = 4002;
constexpr i16 kMoveItem = 1;
constexpr i16 kCancelItem = 3;
constexpr i16 kLayerListItem = 4;
constexpr i16 kNameLeft = 4;

Handle gCopy = nullptr;
i32 gUnlocked = 0;

const LayerRecord* CopyRow(i32 row) { return (const LayerRecord*)*gCopy + row; }

void LayerRowText(HWND, i32 row, char* text) {
  std::snprintf(text, 256, "%s", row >= 0 && row < gUnlocked ? CopyRow(row)->name : "");
}

void DrawLayerRow(HWND, const Rect* row, i32 rowNumber) {
  if (rowNumber >= 0 && rowNumber < gUnlocked) DrawChooserRow(row, -1, kNameLeft, CopyRow(rowNumber)->name);
}

i32 LayerHit(HWND, VListRec*, i16 item, i32*, i32 doubleClick) {
  return item == kMoveItem || item == kCancelItem || (item == kLayerListItem && doubleClick);
}

}  // namespace

i32 MoveToLayerDialog(i32 layerID, bool apply) {
  if (layerID == -1 && CountSelectedObjects() == 0) return -1;
  i32 excluded = layerID != -1 ? layerID : SelectionCommonLayer();
  gCopy = SortLayersByUnlockedPlusName(&gUnlocked, excluded);
  if (!gCopy) return -1;
  i16 out = -1;
  i32 row = ListDialog(kMoveToLayerDialog, kLayerListItem, gUnlocked, nullptr, LayerRowText, nullptr, DrawLayerRow,
                       LayerHit, 0, &out);
  i32 chosen = -1;
  if (out > 0 && out != kCancelItem && row >= 0 && row < gUnlocked) chosen = CopyRow(row)->layerID;
  DisposeHandle(gCopy);
  gCopy = nullptr;
  gUnlocked = 0;
  if (chosen != -1 && apply) {
    SetMessageText("");
    ModifySelectedObjects(kEditMoveToLayer, (i16)chosen);
  }
  return chosen;
}

void MoveObjectsToLayer() { MoveToLayerDialog(-1, true); }
