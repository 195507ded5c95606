#include "shell/georef/distance_dialog.h"

#include <windows.h>

#include "geometry/great_circle.h"
#include "render/display_settings.h"
#include "shell/georef/geo_reference_state.h"
#include "shell/objects/lat_long_dialog.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

enum : i16 {
  kMsgPoint2Title = 59,
  kByDistance = kSpecifyPoint2Distance,
  kByLatLong = kSpecifyPoint2LatLong,
};

i16 DistanceInit(HWND dialog, void*) {
  CenterWindowOnScreen(dialog);
  InitPopups(kSpecifyDistanceDialog, dialog);
  SetPopupValue(dialog, kSpecifyDistanceUnit, gSettings.DistanceUnit);
  const double distance =
      gGeo.set[1] ? GreatCircleDistance(gGeo.world[0].x, gGeo.world[0].y, gGeo.world[1].x, gGeo.world[1].y) : 10.0;
  // Feet, yards and metres in whole units.
  SetItemFloat(dialog, kSpecifyDistanceDistance, (float)distance, gSettings.DistanceUnit <= 3 ? 0 : 2);
  SelIText(dialog, kSpecifyDistanceDistance, 0, 32767);
  return 0;
}

i16 ConfirmDistance(HWND dialog) {
  WPoint point2;
  if (GeoPointByDistance(gGeo.position, gGeo.world[0], GetItemFloat(dialog, kSpecifyDistanceDistance), &point2) != 0) {
    // Two points on one pixel give no direction to measure along.
    StopAlert(GetMessageString(kMsgGeoSamePlace, nullptr));
    SetUseAlertBox(1);
    return 3;
  }
  gGeo.world[1] = point2;
  return 1;
}

i16 DistanceHit(HWND dialog, i32 itemWord, i32, void*) {
  const i16 item = (i16)LOWORD(itemWord);
  const WORD code = HIWORD(itemWord);
  switch (item) {
    case kSpecifyDistanceOK: return ConfirmDistance(dialog);
    case kSpecifyDistanceCancel: return kSpecifyDistanceCancel;
    case kSpecifyDistanceDistance:
      if (code == EN_CHANGE) ValidateNumberItem(dialog, kSpecifyDistanceDistance, 1);
      return 0;
    case kSpecifyDistanceUnit: {
      i32 unit = 0;
      if (code == CBN_SELCHANGE && ReadPopup(dialog, kSpecifyDistanceUnit, &unit) > 0) SetDistanceUnit((i16)unit);
      return 0;
    }
    default: return 0;
  }
}

i16 ChoiceInit(HWND dialog, void*) {
  CenterWindowOnScreen(dialog);
  return 0;
}

i16 ChoiceHit(HWND, i32 itemWord, i32, void*) {
  const i16 item = (i16)LOWORD(itemWord);
  return item == kByDistance || item == kByLatLong ? item : 0;
}

}  // namespace

i32 SpecifyDistanceDialog() {
  return RunModalDialog(kSpecifyDistanceDialog, GetActiveWindow(), nullptr, DistanceInit, DistanceHit) == 1;
}

i32 AskGeoPoint2() {
  const i16 choice = RunModalDialog(kSpecifyPoint2Dialog, GetActiveWindow(), nullptr, ChoiceInit, ChoiceHit);
  if (choice == kByDistance) return SpecifyDistanceDialog();
  if (choice == kByLatLong) return LatLongDialog(GetMessageString(kMsgPoint2Title, nullptr), &gGeo.world[1]) == 1;
  return 0;
}
