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

// One opening of the chooser; it travels on the dialog window.
struct SelectLayersState {
  Handle copy;  // the sorted copy of the layer table; its first shown rows are listed
  i32 shown;
};

SelectLayersState* StateOf(HWND dialog) { return static_cast<SelectLayersState*>(GetListDialogData(dialog)); }

LayerRecord* CopyRow(const SelectLayersState& state, i32 row) { return (LayerRecord*)*state.copy + row; }

void DrawLayerRow(HWND dialog, const Rect* row, i32 rowNumber) {
  const SelectLayersState* state = StateOf(dialog);
  if (!state || rowNumber < 0 || rowNumber >= state->shown) return;
  const LayerRecord* layer = CopyRow(*state, rowNumber);
  i16 checkLeft = layer->workingFlag ? ItemLeftInList(dialog, kSelectLayersCheckColumn, kSelectLayersList) : (i16)-1;
  DrawChooserRow(row, checkLeft, ItemLeftInList(dialog, kSelectLayersNameColumn, kSelectLayersList), layer->name);
}

i32 CountTicked(const SelectLayersState& state) {
  i32 n = 0;
  for (i32 i = 0; i < state.shown; ++i) n += CopyRow(state, i)->workingFlag != 0;
  return n;
}

void SetAllTicks(const SelectLayersState& state, i32 flag) {
  for (i32 i = 0; i < state.shown; ++i) CopyRow(state, i)->workingFlag = flag;
}

// No row stays selected; "all layers" shows whether every row is ticked,
// and Select needs at least one.
void SyncItems(HWND dialog, VListRec* list) {
  const SelectLayersState& state = *StateOf(dialog);
  VLSetSelect(-1, list);
  i32 ticked = CountTicked(state);
  SetItemValue(dialog, kSelectLayersAll, state.shown > 0 && ticked == state.shown ? 1 : 0);
  EnableDialogItem(dialog, kSelectLayersSelect, ticked > 0);
}

void InitLayerList(HWND dialog, VListRec* list) { SyncItems(dialog, list); }

i32 LayerHit(HWND dialog, VListRec* list, i16 item, i32* resultRow, i32) {
  if (item == kSelectLayersSelect || item == kSelectLayersCancel) return 1;
  const SelectLayersState& state = *StateOf(dialog);
  if (item == kSelectLayersList && *resultRow >= 0 && *resultRow < state.shown) {
    LayerRecord* layer = CopyRow(state, *resultRow);
    layer->workingFlag = layer->workingFlag ? 0 : 1;
    *resultRow = -1;
  } else if (item == kSelectLayersAll) {
    // The box has already flipped: it was ticked when it is clear now.
    SetAllTicks(state, GetItemValue(dialog, kSelectLayersAll) ? 1 : 0);
  }
  SyncItems(dialog, list);
  VLUpdate(list);
  return 0;
}

// The ticks go back to the table whatever ended the dialog.
i16 CopyTicksBack(const SelectLayersState& state, i16 ended) {
  for (i32 i = 0; i < state.shown; ++i) {
    i32 index = LayerIDToIndex(CopyRow(state, i)->layerID);
    if (index < 0) {
      ReportTechError(kSelectLayersCaller, "LayerIDToIndex()", -1);
      return kSelectLayersCancel;
    }
    EditLayerAt(index)->workingFlag = CopyRow(state, i)->workingFlag;
  }
  return ended;
}

}  // namespace

i16 SelectLayersDialog() {
  for (i32 i = 0; i < LayerCount; ++i) {
    LayerRecord* layer = EditLayerAt(i);
    if (layer->workingFlag >= kOneClickRaise) layer->workingFlag -= kOneClickRaise;
  }
  SelectLayersState state = {nullptr, 0};
  state.copy = SortLayersByShownPlusName(&state.shown);
  if (!state.copy) return kSelectLayersCancel;
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kSelectLayersDialog;
  listDialog.listItem = kSelectLayersList;
  listDialog.rowCount = state.shown;
  listDialog.init = InitLayerList;
  listDialog.drawRow = DrawLayerRow;
  listDialog.hit = LayerHit;
  listDialog.keepOK = 1;
  listDialog.outItem = &out;
  listDialog.data = &state;
  ListDialog(listDialog);
  i16 ended = CopyTicksBack(state, out == kSelectLayersSelect ? kSelectLayersSelect : kSelectLayersCancel);
  DisposeHandle(state.copy);
  return ended;
}
