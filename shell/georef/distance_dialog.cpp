/*
 * Gives point 2 its world coordinates, either from a distance typed in or from a latitude and
 * longitude. AskGeoPoint2 runs the choice first and then the dialog it names; both write into the
 * caller's GeoState. The distance way needs point 1's world and both pixel positions to be in
 * place, as they supply the origin and the direction.
 */
#include "shell/georef/distance_dialog.h"

#include <windows.h>

#include "geometry/great_circle.h"
#include "render/display_settings.h"
#include "resources/message_numbers.h"
#include "shell/georef/geo_reference_state.h"
#include "shell/objects/lat_long_dialog.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

// The choice dialog's item numbers serve as its results too.
enum : i16 {
  kByDistance = kSpecifyPoint2Distance,
  kByLatLong = kSpecifyPoint2LatLong,
};

i16 DistanceInit(HWND dialog, void* data) {
  const GeoState& geo = *static_cast<const GeoState*>(data);
  CenterWindowOnScreen(dialog);
  InitPopups(kSpecifyDistanceDialog, dialog);
  SetPopupValue(dialog, kSpecifyDistanceUnit, gSettings.DistanceUnit);
  // Starts from the present distance when point 2 already has coordinates, else from 10.
  const double distance =
      geo.set[1] ? GreatCircleDistance(geo.world[0].x, geo.world[0].y, geo.world[1].x, geo.world[1].y) : 10.0;
  // Feet, yards and metres in whole units.
  SetItemFloat(dialog, kSpecifyDistanceDistance, (float)distance, gSettings.DistanceUnit <= 3 ? 0 : 2);
  // Selects the whole number, so typing replaces it.
  SelIText(dialog, kSpecifyDistanceDistance, 0, 32767);
  return 0;
}

// Works into a local point, so point 2 keeps its old world when no direction can be found. Only
// the result 1 counts as success for SpecifyDistanceDialog; the 3 comes out as 0.
i16 ConfirmDistance(HWND dialog) {
  GeoState& geo = *static_cast<GeoState*>(GetDialogData(dialog));
  WPoint point2;
  if (GeoPointByDistance(geo.position, geo.world[0], GetItemFloat(dialog, kSpecifyDistanceDistance), &point2) != 0) {
    // Two points on one pixel give no direction to measure along.
    StopAlert(GetMessageString(kMsgGeoSamePlace, nullptr));
    SetUseAlertBox(1);
    return 3;
  }
  geo.world[1] = point2;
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
      // The unit takes effect at once as a program setting, and Cancel here does not take it back;
      // GeoReferencePicture restores the earlier unit when its own dialog ends.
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

i32 SpecifyDistanceDialog(GeoState& geo) {
  return RunModalDialog(kSpecifyDistanceDialog, GetActiveWindow(), &geo, DistanceInit, DistanceHit) == 1;
}

// Any result other than the two choices gives 0 and leaves point 2 as it was.
i32 AskGeoPoint2(GeoState& geo) {
  const i16 choice = RunModalDialog(kSpecifyPoint2Dialog, GetActiveWindow(), nullptr, ChoiceInit, ChoiceHit);
  if (choice == kByDistance) return SpecifyDistanceDialog(geo);
  if (choice == kByLatLong) return LatLongDialog(GetMessageString(kMsgPoint2Title, nullptr), &geo.world[1]) == 1;
  return 0;
}
