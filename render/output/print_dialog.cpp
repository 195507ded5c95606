/*
 * Ties the width, height, scale and unit items of the Print dialog together, so that a change in
 * one updates what depends on it. Sizes pass through output pixels: an item's number is read in
 * the current paper unit, turned into pixels, and from there into a scale or a page count. The
 * unit, map rect and options live in PrintState and change through its setters. Initialisation has
 * to come first, since the proportions rest on the map rect it notes; only OK fixes the requested
 * size for the job.
 */
#include "render/output/print_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/distance_units.h"
#include "render/output/print_layout.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "resources/message_numbers.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/text/resource_strings.h"

namespace {

double DotsPerUnit() { return DotsPerPaperUnitOf(PrintState.paperUnit, GetOutputDPI()); }
i32 MapWidth() { return PrintState.mapRect.right - PrintState.mapRect.left; }
i32 MapHeight() { return PrintState.mapRect.bottom - PrintState.mapRect.top; }

i32 ItemPixels(HWND dialog, i16 item) {
  return PaperSizeToPixels(GetItemFloat(dialog, item), PrintState.paperUnit, GetOutputDPI());
}

void SetUnitRadio(HWND dialog, char unit) {
  SetPrintPaperUnit(unit);
  SetItemValue(dialog, kPrintInchesItem, unit == kPaperInches);
  SetItemValue(dialog, kPrintCentimetresItem, unit == kPaperCentimetres);
}

void ShowScaleFromSize(HWND dialog) {
  Rect size;
  QDSetRect(&size, 0, 0, ClampCoordinate(ItemPixels(dialog, kPrintWidthItem)),
            ClampCoordinate(ItemPixels(dialog, kPrintHeightItem)));
  // With no height there is no scale to work out, so the item keeps its last number.
  if (size.bottom <= 0) return;
  SetItemLong(dialog, kPrintScaleItem, ScaleForRect(CurrentView, size));
}

void CountPagesOfItems(HWND dialog) {
  CountJobPages(ItemPixels(dialog, kPrintWidthItem), ItemPixels(dialog, kPrintHeightItem));
  ShowPrintPageInfo(dialog, kPrintPageCountItem);
}

}  // namespace

void ShowPrintPageInfo(HWND dialog, i16 item) {
  char text[128];
  if (item == kPrintPageSizeItem) {
    FormatPrintPageSize(PrintState, GetOutputDPI(), text);
  } else {
    char pages[kResourceStringSize + 1];
    std::snprintf(text, sizeof text, "%ld%s", (long)(PrintState.count < 0 ? 0 : PrintState.count),
                  GetMessageString(kPagesMessage, pages));
  }
  SetItemText(dialog, item, text);
}

i16 PrintDialogInit(HWND dialog, void*) {
  // The order matters: the sizes below need the map rect and the paper unit already in PrintState,
  // and the page count reads the two size items back.
  NotePrintMapRect(ShellMapRect());
  SetUnitRadio(dialog, IsMetricUnit(gSettings.DistanceUnit) ? kPaperCentimetres : kPaperInches);
  SetItemFloat(dialog, kPrintWidthItem, (float)(MapWidth() / DotsPerUnit()), 2);
  SetItemFloat(dialog, kPrintHeightItem, (float)(MapHeight() / DotsPerUnit()), 2);
  SetItemLong(dialog, kPrintScaleItem, GetMapScale());
  ShowPrintPageInfo(dialog, kPrintPageSizeItem);
  CountPagesOfItems(dialog);
  SetItemValue(dialog, kPrintAllBlackItem, (i16)(PrintState.allBlack != 0));
  SetItemValue(dialog, kPrintSelectedOnlyItem, (i16)(PrintState.selectedOnly != 0));
  SelIText(dialog, kPrintWidthItem, 0, 32767);
  return 0;
}

i16 PrintDialogHit(HWND dialog, i32 itemWord, i32, void*) {
  i16 item = (i16)(itemWord & 0xFFFF);
  // The high word is the notification code and the low word the item, as in WM_COMMAND.
  WORD code = (WORD)((u32)itemWord >> 16);
  // An empty map rect counts as 1 by 1, so the ratios below never divide by zero. For an 800 by
  // 600 map, a typed width of 4 gives a height of 4 * 600 / 800 = 3.00.
  double mapW = MapWidth() > 0 ? MapWidth() : 1, mapH = MapHeight() > 0 ? MapHeight() : 1;
  switch (item) {
    case kPrintWidthItem:
    case kPrintHeightItem:
      if (code != EN_CHANGE) return 0;
      ValidateNumberItem(dialog, item, 1);
      if (item == kPrintWidthItem)
        SetItemFloat(dialog, kPrintHeightItem, (float)(GetItemFloat(dialog, kPrintWidthItem) * mapH / mapW), 2);
      else
        SetItemFloat(dialog, kPrintWidthItem, (float)(GetItemFloat(dialog, kPrintHeightItem) * mapW / mapH), 2);
      ShowScaleFromSize(dialog);
      break;
    case kPrintInchesItem:
    case kPrintCentimetresItem:
      // The numbers in the size items stay and are read in the new unit: 10 inches becomes 10 cm,
      // and the scale and page count follow.
      SetUnitRadio(dialog, item == kPrintInchesItem ? kPaperInches : kPaperCentimetres);
      ShowPrintPageInfo(dialog, kPrintPageSizeItem);
      ShowScaleFromSize(dialog);
      break;
    case kPrintScaleItem: {
      if (code != EN_CHANGE) return 0;
      ValidateNumberItem(dialog, item, 0);
      char text[64];
      i32 scale = atol(GetItemText(dialog, kPrintScaleItem, text, sizeof text));
      // Empty text or text without a number gives 0 here; the sizes then keep their values.
      if (scale <= 0) return 0;
      double height = ScaleForPixelHeight(scale, CurrentView) / DotsPerUnit();
      SetItemFloat(dialog, kPrintHeightItem, (float)height, 2);
      SetItemFloat(dialog, kPrintWidthItem, (float)(height * mapW / mapH), 2);
      break;
    }
    case kPrintAllBlackItem:
      ToggleItemValue(dialog, item);
      // The options go into the print state at once, so Cancel does not take them back.
      SetPrintAllBlack(GetItemValue(dialog, item));
      return 0;
    case kPrintSelectedOnlyItem:
      ToggleItemValue(dialog, item);
      SetPrintSelectedOnly(GetItemValue(dialog, item));
      return 0;
    case kPrintOkItem:
      RequestPrintSize(ItemPixels(dialog, kPrintWidthItem), ItemPixels(dialog, kPrintHeightItem));
      return kPrintOkItem;
    case kPrintCancelItem: return kPrintCancelItem;
    default: return 0;
  }
  CountPagesOfItems(dialog);
  return 0;
}
