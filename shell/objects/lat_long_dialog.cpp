#include "shell/objects/lat_long_dialog.h"

#include <windows.h>

#include "render/set_view.h"
#include "render/view.h"
#include "shell/objects/lat_long_fields.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr i16 kMsgGoToLatLong = 16;
constexpr i16 kMsgBeyondTheWorld = 691;

struct LatLongState {
  const char* title;
  WPoint point;
  i32 changed;
};

LatLongState gLatLong;

i16 LatLongInit(HWND dialog, void*) {
  InitPopups(kLatLongDialog, dialog);
  CenterWindowOnScreen(dialog);
  SetWindowTextA(dialog, gLatLong.title);
  ShowLatLongFields(dialog, kLatLongLatDecimalDegrees, kLatLongFormatDegrees);
  PutLatLongValue(dialog, kLatLongLatDecimalDegrees, gLatLong.point);
  return 0;
}

i16 LatLongHit(HWND dialog, i32 itemWord, i32, void*) {
  i16 item = (i16)LOWORD(itemWord);
  WORD code = HIWORD(itemWord);
  // Focus moving between the fields changes nothing.
  if (code == EN_SETFOCUS || code == EN_KILLFOCUS) return 0;
  if (item == kLatLongCancel) return kLatLongCancel;
  if (item == kLatLongOK && gLatLong.changed) {
    WPoint typed;
    if (!ReadLatLongValue(dialog, kLatLongLatDecimalDegrees, &typed)) {
      StopAlert(GetMessageString(kMsgBeyondTheWorld, nullptr));
      SetUseAlertBox(1);
      return 0;
    }
    gLatLong.point = typed;
    return kLatLongOK;
  }
  LatLongGroupClick(dialog, item, kLatLongLatDecimalDegrees, kLatLongFormatDegrees, &gLatLong.point, &gLatLong.changed);
  return item == kLatLongOK ? kLatLongOK : 0;
}

}  // namespace

i16 LatLongDialog(const char* title, WPoint* point) {
  gLatLong.title = title;
  gLatLong.point = *point;
  gLatLong.changed = 0;
  i16 result = RunModalDialog(kLatLongDialog, GetActiveWindow(), nullptr, LatLongInit, LatLongHit);
  if (result == 1) *point = gLatLong.point;
  return result;
}

i32 GoToLatLongDialog() {
  const i16 format = gSettings.LatLongFormat;
  SetPopupTable(LatLongPopups, 2);
  WPoint point = FocusPoint;
  i16 result = LatLongDialog(GetMessageString(kMsgGoToLatLong, nullptr), &point);
  EditSettings().LatLongFormat = format;
  if (result == 1) {
    SetFocusPoint(point);
    CenterViewOnFocus();
  }
  return result == -1 ? -1 : 0;
}
