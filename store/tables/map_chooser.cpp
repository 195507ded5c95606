// "Edit Which Map?": the list of the maps that meet the view, from which
// the user picks the map that receives new objects.
#include <cstdio>

#include "resources/resource.h"
#include "store/tables/map_table.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/drawing/port_fonts.h"

namespace {

// One opening of the chooser; it travels on the dialog window, so the map
// table's marks stay the caller's.
struct MapChoice {
  i32 chosen;  // the chosen map's index; -1 until Select or a double click
};

// The index of the row-th map whose mark is non-zero, or -1.
i32 MarkedMap(i32 row) {
  for (i32 i = 0; row >= 0 && i < MapCount; ++i)
    if (MapAt(i)->mark != 0 && row-- == 0) return i;
  return -1;
}

void MapRowText(HWND, i32 row, char* text) {
  i32 index = MarkedMap(row);
  snprintf(text, 256, "%s", index >= 0 ? MapAt(index)->name : "");
}

void DrawMapRow(HWND, const Rect* row, i32 rowNumber) {
  i32 index = MarkedMap(rowNumber);
  if (index < 0) return;
  QDTextFont(3);
  QDTextSize(9);
  QDMoveTo((i16)(row->left + 4), (i16)(row->bottom - 5));
  QDDrawString(MapAt(index)->name);
  QDTextFont(0);
  QDTextSize(12);
}

i32 MapRowHit(HWND dialog, VListRec*, i16 item, i32* resultRow, i32 doubleClick) {
  if (item == kEditWhichMapSelect || (item == kEditWhichMapList && doubleClick)) {
    static_cast<MapChoice*>(GetListDialogData(dialog))->chosen = MarkedMap(*resultRow);
    return 1;
  }
  return item == kEditWhichMapCancel;
}

}  // namespace

i32 ChooseMapDialog(i32 rowCount) {
  MapChoice choice = {-1};
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kEditWhichMapDialog;
  listDialog.listItem = kEditWhichMapList;
  listDialog.rowCount = rowCount;
  listDialog.rowText = MapRowText;
  listDialog.drawRow = DrawMapRow;
  listDialog.hit = MapRowHit;
  listDialog.keepOK = 0;
  listDialog.outItem = &out;
  listDialog.data = &choice;
  ListDialog(listDialog);
  return choice.chosen;
}
