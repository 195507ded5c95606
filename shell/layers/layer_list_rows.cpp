// The rows of the layer list: group rows with their triangle, layer rows
// with padlock, name, show mode and graphics columns.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "render/boxes/legend.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "render/column_text.h"
#include "shell/layers/layer_groups.h"
#include "shell/layers/layer_index.h"
#include "shell/layers/layer_list_dialog.h"
#include "store/records/object_types.h"
#include "store/tables/layer_lists.h"
#include "store/tables/thematic_layers.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/resource_strings.h"
#include "store/tables/layer_lock.h"

namespace {

// The pen call takes the colour by address, so the value is passed through this function's own
// copy.
void SetColour(u32 rgb) { QDRGBForeColor(&rgb); }

// A small check mark drawn with lines, so that it never depends on a font.
void DrawCheck(i16 left, i16 right, const Rect* row) {
  // The mark is 8 wide and starts 4 left of the column's middle: in a column from 100 to 120 it
  // starts at 106, goes 3 right and 3 down to 109, then 5 right and 7 up to 114.
  i16 x = (i16)((left + right) / 2 - 4), y = (i16)(row->top + row->bottom) / 2;
  QDMoveTo(x, y);
  QDLineTo((i16)(x + 3), (i16)(y + 3));
  QDLineTo((i16)(x + 8), (i16)(y - 4));
}

// Right-pointing (collapsed) or down-pointing filled (expanded) triangle.
void DrawListTriangle(i16 left, const Rect* row, i32 down) {
  // Five strokes, each shorter than the last, fill the triangle. Pointing down, they are level
  // lines of width 8, 6, 4, 2 and 0, one below the other; pointing right, they are upright lines
  // of those heights, moving right from left + 2.
  i16 cy = (i16)((row->top + row->bottom) / 2);
  for (i16 i = 0; i < 5; ++i) {
    if (down) {
      QDMoveTo((i16)(left + i), (i16)(cy - 2 + i));
      QDLineTo((i16)(left + 8 - i), (i16)(cy - 2 + i));
    } else {
      QDMoveTo((i16)(left + 2 + i), (i16)(cy - 4 + i));
      QDLineTo((i16)(left + 2 + i), (i16)(cy + 4 - i));
    }
  }
}

// The fill of the body and the right leg of the shackle both follow the closed state, while the
// colour tells a partner's lock (grey) from others (black). Black is set again at the end because
// the name and check mark drawn next set no colour of their own.
void DrawPadlock(i16 left, const Rect* row, i32 lockState) {
  bool closed = IsLockClosed(lockState);
  SetColour(!IsPartnerLock(lockState) ? RGB(0, 0, 0) : RGB(128, 128, 128));
  i16 cy = (i16)((row->top + row->bottom) / 2);
  Rect body = {(i16)(cy - 1), (i16)(left + 1), (i16)(cy + 5), (i16)(left + 9)};
  if (closed)
    QDPaintRect(&body);
  else
    QDFrameRect(&body);
  // The shackle: closed over the body, open to one side.
  i16 sl = (i16)(left + 2), sr = (i16)(left + 7);
  QDMoveTo(sl, (i16)(cy - 1));
  QDLineTo(sl, (i16)(cy - 5));
  QDLineTo(sr, (i16)(cy - 5));
  // The body's top is at cy - 1, so a closed shackle reaches it and an open one stops 2 short.
  QDLineTo(sr, closed ? (i16)(cy - 1) : (i16)(cy - 3));
  SetColour(RGB(0, 0, 0));
}

// Colour number 17 means the layer carries its own red, green and blue values; other numbers go
// through ColorNumToIndex into the shared colour table.
u32 LayerSampleColour(const LayerRecord& layer) {
  i16 number = layer.defaultGraphics.v[kGraphicsColor];
  u32 rgb = number == 17 ? RGB(layer.colour[0], layer.colour[1], layer.colour[2]) : ColorTable[ColorNumToIndex(number)];
  if (rgb == RGB(255, 255, 255)) rgb = RGB(64, 64, 64);  // white would vanish on the row
  return rgb;
}

// Fills at most one of the two graphics columns. A thematic layer gets a word and nothing else;
// commonGraphics above 0 draws a sample in the default column, 0 puts a check mark in the
// individual column, and a negative value leaves both empty.
void DrawGraphicsColumns(HWND dialog, const Rect* row, const LayerRecord& layer) {
  i16 c26 = LayerListColumn(dialog, kLayerListDefaultColumn), c27 = LayerListColumn(dialog, kLayerListIndividualColumn),
      c28 = LayerListColumn(dialog, kLayerListGraphicsEnd);
  i32 partner = -1;
  if (IsLayerThematic(layer.layerID, &partner)) {
    QDMoveTo((i16)(c26 + 2), (i16)(row->bottom - 5));
    QDDrawString(GetMessageString(kMsgThematic, nullptr));
    return;
  }
  if (layer.commonGraphics > 0) {
    SetColour(LayerSampleColour(layer));
    i16 symbol = layer.defaultGraphics.v[kGraphicsSymbol];
    Rect sample = {(i16)(row->top + 3), (i16)(c26 + 4), (i16)(row->bottom - 3), (i16)(c27 - 4)};
    if (symbol == 33) {
      DrawSamplePolyline(sample, &layer.defaultGraphics, 0);
    } else if (symbol == 34) {
      DrawSamplePolygon(sample, &layer.defaultGraphics, 0);
    } else {
      // A 6 by 6 square in the middle of the column: boundaries at 200 and 230 put it from 212 to
      // 218.
      Rect dot = {(i16)(row->top + 6), (i16)((c26 + c27) / 2 - 3), (i16)(row->top + 12), (i16)((c26 + c27) / 2 + 3)};
      QDPaintRect(&dot);
    }
    SetColour(RGB(0, 0, 0));
  } else if (layer.commonGraphics == 0) {
    DrawCheck(c27, c28, row);
  }
}

}  // namespace

// Both left edges are taken on the screen and subtracted, so the dialog's position cancels out: a
// list at 300 and a boundary at 420 give 120. A missing window gives 0.
i16 LayerListColumn(HWND dialog, i16 item) {
  // Screen rectangles: the answer must not depend on the port being drawn into.
  RECT list, column;
  HWND listWindow = GetDlgItem(dialog, kLayerListList), columnWindow = GetDlgItem(dialog, item);
  if (!listWindow || !columnWindow || !GetWindowRect(listWindow, &list) || !GetWindowRect(columnWindow, &column))
    return 0;
  return (i16)(column.left - list.left);
}

// rowNumber counts rows of the layer index, not table entries: the index entry says whether the
// row is a group or a layer, and its own index then picks the record in the dialog's tables. A row
// outside the index, or a dialog without tables, draws nothing.
void DrawLayerListRow(HWND dialog, const Rect* row, i32 rowNumber) {
  const LayerTables* tables = LayerListTables(dialog);
  if (!tables || rowNumber < 0 || rowNumber >= LayerIndexCount) return;
  const LayerIndexEntry e = *LayerIndexAt(rowNumber);
  QDTextFont(3);
  QDTextSize(9);
  i16 c18 = LayerListColumn(dialog, kLayerListLockColumn), c20 = LayerListColumn(dialog, kLayerListNameColumn),
      c21 = LayerListColumn(dialog, kLayerListNamesColumn);
  // Five boundaries enclose the four show mode columns: column k runs from entry k to entry k + 1.
  static const i16 kShowColumns[5] = {kLayerListNamesColumn, kLayerListShowColumn, kLayerListRangeColumn,
                                      kLayerListHideColumn, kLayerListHideEnd};
  char name[64];
  if (e.isGroup) {
    const GroupRecord* g = TablesGroupAt(*tables, e.index);
    // An open group still counts as expanded only if GroupLayerRangeIn answers above 0; otherwise
    // its triangle points right and the columns get none.
    bool expanded = !g->collapsed && GroupLayerRangeIn(*tables, e.index, nullptr, nullptr, -1, nullptr) > 0;
    DrawListTriangle((i16)(c18 + 2), row, expanded);
    snprintf(name, sizeof name, "%s", g->name);
    QDTextFace(1);
    FitTextToColumn(dialog, kLayerListNameColumn, kLayerListNamesColumn, name);
    QDMoveTo((i16)(c20 + 2), (i16)(row->bottom - 5));
    QDDrawString(name);
    QDTextFace(0);
    if (expanded) {
      Rect small = *row;
      for (i16 k = 0; k < 4; ++k) {
        i16 l = LayerListColumn(dialog, kShowColumns[k]), r = LayerListColumn(dialog, kShowColumns[k + 1]);
        DrawListTriangle((i16)((l + r) / 2 - 4), &small, 1);
      }
      // Walks from one boundary to the next by adding 1, so the graphics boundary items must keep
      // consecutive numbers.
      for (i16 k = kLayerListDefaultColumn; k < kLayerListGraphicsEnd; ++k) {
        i16 l = LayerListColumn(dialog, k), r = LayerListColumn(dialog, (i16)(k + 1));
        DrawListTriangle((i16)((l + r) / 2 - 4), &small, 1);
      }
    }
  } else {
    const LayerRecord layer = *TablesLayerAt(*tables, e.index);
    DrawPadlock((i16)(c18 + 2), row, layer.lockState);
    i16 nameLeft = e.inGroup ? LayerListColumn(dialog, kLayerListGroupedNameColumn) : c20;
    // With Shift and Ctrl both down at the moment the row is drawn, the layer's ID is shown before
    // its name.
    if ((GetKeyState(VK_SHIFT) < 0) && (GetKeyState(VK_CONTROL) < 0))
      snprintf(name, sizeof name, "(%ld) %s", (long)layer.layerID, layer.name);
    else
      snprintf(name, sizeof name, "%s", layer.name);
    if (layer.temporary) QDTextFace(2);
    FitTextToColumn(dialog, e.inGroup ? kLayerListGroupedNameColumn : kLayerListNameColumn, kLayerListNamesColumn,
                    name);
    QDMoveTo((i16)(nameLeft + 2), (i16)(row->bottom - 5));
    QDDrawString(name);
    QDTextFace(0);
    // Modes above 3 are shown as 3. The columns run the other way from the modes: mode 3 gives k =
    // 0, the first column, and mode 0 gives k = 3, the last.
    i32 mode = layer.showMode > 3 ? 3 : layer.showMode;
    i16 k = (i16)(3 - mode);  // mode 3 in the first column
    DrawCheck(LayerListColumn(dialog, kShowColumns[k]), LayerListColumn(dialog, kShowColumns[k + 1]), row);
    DrawGraphicsColumns(dialog, row, layer);
  }
  // Column lines, and the line under the row: dotted inside a group.
  for (i16 item : {kLayerListNameColumn, kLayerListNamesColumn, kLayerListShowColumn, kLayerListRangeColumn,
                   kLayerListHideColumn, kLayerListHideEnd, kLayerListIndividualColumn, kLayerListGraphicsEnd}) {
    // The lock, grouped name and default graphics boundaries are left out, so no line is drawn
    // there.
    i16 x = LayerListColumn(dialog, item);
    QDMoveTo(x, row->top);
    QDLineTo(x, (i16)(row->bottom - 1));
  }
  // Dotted only when the next row is a layer inside a group and this row is a group or a grouped
  // layer. For a group with two layers, the lines under the group and its first layer are dotted;
  // the one under the second is solid, as it is under the last row of the list.
  bool dotted = rowNumber + 1 < LayerIndexCount && !LayerIndexAt(rowNumber + 1)->isGroup &&
                LayerIndexAt(rowNumber + 1)->inGroup && (e.isGroup || e.inGroup);
  if (dotted) {
    for (i16 x = row->left; x < row->right; x += 2) {
      QDMoveTo(x, (i16)(row->bottom - 1));
      QDLineTo((i16)(x + 1), (i16)(row->bottom - 1));
    }
  } else {
    QDMoveTo(row->left, (i16)(row->bottom - 1));
    QDLineTo(row->right, (i16)(row->bottom - 1));
  }
  (void)c21;
  // Puts font 0 at size 12 back in the port after the list's own font 3 at size 9.
  QDTextFont(0);
  QDTextSize(12);
}
