/*
 * Keeps one copy of the shown flag and legend mode while mode 2 or 3 stands in the settings block.
 * The keep must run before a partner mode is written, because it stores nothing once the mode is
 * above 1. A restore empties the slot, so a second one fails until the next keep.
 */
#include "store/tables/user_legend.h"

#include "store/tables/settings_block.h"

namespace {

constexpr i16 kLastUserLegendMode = 1;
constexpr i16 kPartnerPictureMode = 2;
constexpr i16 kPartnerRowsMode = 3;

struct KeptLegend {
  bool kept = false;
  i32 shown = 0;
  i16 mode = 0;
};
KeptLegend gKept;

}  // namespace

void KeepUserLegendSetting() {
  if (gSettings.LegendMode > kLastUserLegendMode) return;
  gKept.kept = true;
  gKept.shown = gSettings.LegendShown;
  gKept.mode = gSettings.LegendMode;
}

i32 RestoreUserLegendSetting() {
  if (!gKept.kept) return kFailed;
  EditSettings().LegendShown = gKept.shown;
  EditSettings().LegendMode = gKept.mode;
  gKept.kept = false;
  return 0;
}

void GetUserLegendSetting(i32* shown, i16* mode) {
  bool partnerLegend = gSettings.LegendMode == kPartnerPictureMode || gSettings.LegendMode == kPartnerRowsMode;
  if (!partnerLegend) {
    *shown = gSettings.LegendShown;
    *mode = gSettings.LegendMode;
  } else if (gKept.kept) {
    *shown = gKept.shown;
    *mode = gKept.mode;
  } else {
    *shown = 0;
    *mode = 0;
  }
}

void ForgetUserLegendSetting() { gKept = KeptLegend(); }
