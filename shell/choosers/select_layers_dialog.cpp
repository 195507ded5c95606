#include "shell/choosers/select_layers_dialog.h"

#include "resources/resource.h"
#include "shell/choosers/chooser_rows.h"
#include "store/tables/layer_table.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/memory/tech_error.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kSelectLayersCaller = "SelectLayersDialog()";
constexpr i32 kOneClickRaise = 10;

// The dialog's sorted copy of the layer table; its first gShown rows are listed.
Handle gCopy = nullptr;
i32 gShown = 0;

LayerRecord* CopyRow(i32 row) { return (LayerRecord*)*gCopy + row; }

void DrawLayerRow(HWND dialog, const Rect* row, i32 rowNumber) {
  if (rowNumber < 0 || rowNumber >= gShown) return;
  const LayerRecord* layer = CopyRow(rowNumber);
  i16 checkLeft = layer->workingFlag ? ItemLeftInList(dialog, kSelectLayersCheckColumn, kSelectLayersList) : (i16)-1;
  DrawChooserRow(row, checkLeft, ItemLeftInList(dialog, kSelectLayersNameColumn, kSelectLayersList), layer->name);
}

i32 CountTicked() {
  i32 n = 0;
  for (i32 i = 0; i < gShown; ++i) n += CopyRow(i)->workingFlag != 0;
  return n;
}

void SetAllTicks(i32 flag) {
  for (i32 i = 0; i < gShown; ++i) CopyRow(i)->workingFlag = flag;
}

// No row stays selected; "all layers" shows whether every row is ticked,
// and Select needs at least one.
void SyncItems(HWND dialog, VListRec* list) {
  VLSetSelect(-1, list);
  i32 ticked = CountTicked();
  SetItemValue(dialog, kSelectLayersAll, gShown > 0 && ticked == gShown ? 1 : 0);
  EnableDialogItem(dialog, kSelectLayersSelect, ticked > 0);
}

void InitLayerList(HWND dialog, VListRec* list) { SyncItems(dialog, list); }

i32 LayerHit(HWND dialog, VListRec* list, i16 item, i32* resultRow, i32) {
  if (item == kSelectLayersSelect || item == kSelectLayersCancel) return 1;
  if (item == kSelectLayersList && *resultRow >= 0 && *resultRow < gShown) {
    LayerRecord* layer = CopyRow(*resultRow);
    layer->workingFlag = layer->workingFlag ? 0 : 1;
    *resultRow = -1;
  } else if (item == kSelectLayersAll) {
    // The box has already flipped: it was ticked when it is clear now.
    SetAllTicks(GetItemValue(dialog, kSelectLayersAll) ? 1 : 0);
  }
  SyncItems(dialog, list);
  VLUpdate(list);
  return 0;
}

// The ticks go back to the table whatever ended the dialog.
i16 CopyTicksBack(i16 ended) {
  for (i32 i = 0; i < gShown; ++i) {
    i32 index = LayerIDToIndex(CopyRow(i)->layerID);
    if (index < 0) {
      ReportTechError(kSelectLayersCaller, "LayerIDToIndex()", -1);
      return kSelectLayersCancel;
    }
    LayerAt(index)->workingFlag = CopyRow(i)->workingFlag;
  }
  return ended;
}

}  // namespace

i16 SelectLayersDialog() {
  for (i32 i = 0; i < LayerCount; ++i) {
    LayerRecord* layer = LayerAt(i);
    if (layer->workingFlag >= kOneClickRaise) layer->workingFlag -= kOneClickRaise;
  }
  gCopy = SortLayersByShownPlusName(&gShown);
  if (!gCopy) return kSelectLayersCancel;
  i16 out = -1;
  ListDialog(kSelectLayersDialog, kSelectLayersList, gShown, InitLayerList, nullptr, nullptr, DrawLayerRow, LayerHit, 1,
             &out);
  i16 ended = CopyTicksBack(out == kSelectLayersSelect ? kSelectLayersSelect : kSelectLayersCancel);
  DisposeHandle(gCopy);
  gCopy = nullptr;
  gShown = 0;
  return ended;
}
