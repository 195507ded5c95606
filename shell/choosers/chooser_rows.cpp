/*
 * Runs the one-layer list dialog and finds the layer or map that the selected objects share.
 * ChooseLayerFromCopy passes a pointer to its local state to the dialog, and the row callbacks
 * fetch it back from the dialog window to read names out of the sorted copy. The copy therefore
 * has to live until the dialog has ended and the chosen ID has been read.
 */
#include "shell/choosers/chooser_rows.h"

#include <cstdio>

#include "resources/resource.h"
#include "store/tables/layer_table.h"
#include "store/tables/object_lists.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/glue/event_record.h"

namespace {

constexpr i16 kChooserFont = 3;
constexpr i16 kChooserFontSize = 9;

// any is kept apart from value, because a value of -1 stands for differing IDs once an object has
// been seen.
struct Common {
  bool layer;
  bool any;
  i32 value;
};

// Layers 4, 4, 7 leave value at 4 twice and then set it to -1; the 1 returned there says that
// nothing more can be learned.
i32 NoteCommon(i32 mapID, i32 layerID, i32, void* data) {
  Common* c = (Common*)data;
  i32 v = c->layer ? layerID : mapID;
  if (!c->any) {
    c->any = true;
    c->value = v;
  } else if (c->value != v) {
    c->value = -1;
    return 1;
  }
  return 0;
}

i32 SelectionCommon(bool layer) {
  Common c = {layer, false, -1};
  ForEachSelectedObject(NoteCommon, &c, 0);
  return c.any ? c.value : -1;
}

// Select Layer and Move to Layer run this one chooser, so their items agree.
static_assert(kPickLayerSelect == kMoveToLayerMove && kPickLayerCancel == kMoveToLayerCancel &&
                  kPickLayerList == kMoveToLayerList,
              "the one-layer choosers share their items");

// One opening of a one-layer chooser; it travels on the dialog window.
struct LayerChooserState {
  Handle copy;  // the sorted copy of the layer table whose first rows are listed
  i32 rows;
};
constexpr i16 kNameLeft = 4;

const LayerChooserState* StateOf(HWND dialog) {
  return static_cast<const LayerChooserState*>(GetListDialogData(dialog));
}

// Covers a missing state as well as a row out of range; such a row has an empty name and is not
// drawn.
bool IsListedRow(const LayerChooserState* state, i32 row) { return state && row >= 0 && row < state->rows; }

// The name points into the handle's block, so it holds only while that block is neither moved nor
// disposed.
const char* LayerRowName(const LayerChooserState* state, i32 row) {
  return IsListedRow(state, row) ? ((const LayerRecord*)*state->copy)[row].name : "";
}

// The buffer behind text must hold 256 characters; longer names are cut.
void LayerRowText(HWND dialog, i32 row, char* text) {
  std::snprintf(text, 256, "%s", LayerRowName(StateOf(dialog), row));
}

void DrawLayerRow(HWND dialog, const Rect* row, i32 rowNumber) {
  const LayerChooserState* state = StateOf(dialog);
  if (IsListedRow(state, rowNumber)) DrawChooserRow(row, -1, kNameLeft, LayerRowName(state, rowNumber));
}

// Nonzero ends the dialog. A single click in the list gives 0, so it only selects.
i32 LayerRowHit(HWND, VListRec*, i16 item, i32*, i32 doubleClick) {
  return item == kPickLayerSelect || item == kPickLayerCancel || (item == kPickLayerList && doubleClick);
}

}  // namespace

i32 ChooseLayerFromCopy(i16 templateNumber, Handle copy, i32 count) {
  // The state lives on the stack, which works because it is used only until ListDialog returns.
  LayerChooserState state = {copy, count};
  // Starts at -1 so that a dialog that reports no item counts as no choice.
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = templateNumber;
  listDialog.listItem = kPickLayerList;
  listDialog.rowCount = count;
  listDialog.rowText = LayerRowText;
  listDialog.drawRow = DrawLayerRow;
  listDialog.hit = LayerRowHit;
  listDialog.keepOK = 0;
  listDialog.outItem = &out;
  listDialog.data = &state;
  i32 row = ListDialog(listDialog);
  // Only a chosen row counts: an ending item alone chooses nothing.
  i32 chosen =
      out > 0 && out != kPickLayerCancel && row >= 0 && row < count ? ((const LayerRecord*)*copy)[row].layerID : -1;
  // Disposed only after the layer ID has been read through it; the caller must not use the handle
  // again.
  DisposeHandle(copy);
  return chosen;
}

void DrawChooserRow(const Rect* row, i16 checkLeft, i16 left, const char* name) {
  QDTextFont(kChooserFont);
  QDTextSize(kChooserFontSize);
  i16 base = (i16)(row->bottom - 5);
  if (checkLeft >= 0) {
    QDMoveTo(checkLeft, base);
    QDDrawChar((char)kCheckMark);
  }
  QDMoveTo(left, base);
  QDDrawString(name);
  // Sets font 0 and size 12, not whatever the port had before.
  QDTextFont(0);
  QDTextSize(12);
}

i16 ItemLeftInList(HWND dialog, i16 item, i16 listItem) {
  HWND shown = GetDlgItem(dialog, item), list = GetDlgItem(dialog, listItem);
  // Without either window, 4 serves as the left edge.
  if (!shown || !list) return 4;
  RECT r;
  GetWindowRect(shown, &r);
  POINT p = {r.left, r.top};
  ScreenToClient(list, &p);
  // With the list's client area at screen x 100, an item at 120 gives 20, and one at 90 gives 0
  // instead of -10.
  return (i16)(p.x < 0 ? 0 : p.x);
}

i32 SelectionCommonLayer() { return SelectionCommon(true); }
i32 SelectionCommonMap() { return SelectionCommon(false); }
