/*
 * Asks for one position in a modal dialog and, for the go-to command, moves the focus point and
 * the view there. A working copy of the point travels as the dialog's data: the init handler shows
 * it, the hit handler updates it, and the caller's point is written only after OK. The chosen
 * format lives in the global settings while the dialog runs.
 */
#include "shell/objects/lat_long_dialog.h"

#include <windows.h>

#include "render/set_view.h"
#include "render/view.h"
#include "resources/message_numbers.h"
#include "shell/objects/lat_long_fields.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

// One run's state, carried as the dialog's data.
struct LatLongState {
  const char* title;
  WPoint point;
  i32 changed;
};

i16 LatLongInit(HWND dialog, void* data) {
  LatLongState& run = *static_cast<LatLongState*>(data);
  InitPopups(kLatLongDialog, dialog);
  CenterWindowOnScreen(dialog);
  SetWindowTextA(dialog, run.title);
  ShowLatLongFields(dialog, kLatLongLatDecimalDegrees, kLatLongFormatDegrees);
  PutLatLongValue(dialog, kLatLongLatDecimalDegrees, run.point);
  return 0;
}

i16 LatLongHit(HWND dialog, i32 itemWord, i32, void* data) {
  LatLongState& run = *static_cast<LatLongState*>(data);
  i16 item = (i16)LOWORD(itemWord);
  WORD code = HIWORD(itemWord);
  // Focus moving between the fields changes nothing.
  if (code == EN_SETFOCUS || code == EN_KILLFOCUS) return 0;
  if (item == kLatLongCancel) return kLatLongCancel;
  // A changed position is read here first, so that one out of range raises the alert and keeps the
  // dialog open. An untouched one is not read back, because the fields show rounded values.
  if (item == kLatLongOK && run.changed) {
    WPoint typed;
    if (!ReadLatLongValue(dialog, kLatLongLatDecimalDegrees, &typed)) {
      StopAlert(GetMessageString(kMsgBeyondTheWorld, nullptr));
      SetUseAlertBox(1);
      return 0;
    }
    run.point = typed;
    return kLatLongOK;
  }
  LatLongGroupClick(dialog, item, kLatLongLatDecimalDegrees, kLatLongFormatDegrees, &run.point, &run.changed);
  return item == kLatLongOK ? kLatLongOK : 0;
}

}  // namespace

i16 LatLongDialog(const char* title, WPoint* point) {
  LatLongState run = {title, *point, 0};
  i16 result = RunModalDialog(kLatLongDialog, GetActiveWindow(), &run, LatLongInit, LatLongHit);
  if (result == 1) *point = run.point;
  return result;
}

i32 GoToLatLongDialog() {
  const i16 format = gSettings.LatLongFormat;
  SetPopupTable(EditPopupTables().latLong);
  WPoint point = FocusPoint;
  i16 result = LatLongDialog(GetMessageString(kMsgGoToLatLong, nullptr), &point);
  // Put back after Cancel and failure too, since a click on a format button writes the setting at
  // once.
  EditSettings().LatLongFormat = format;
  if (result == 1) {
    SetFocusPoint(point);
    CenterViewOnFocus();
  }
  return result == -1 ? -1 : 0;
}
