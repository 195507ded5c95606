/*
 * Shows one map scale in three fields, one for each scale display mode, and turns an edit in any
 * of them into new texts for the other two. Formatting and parsing follow ScaleDisplayMode in the
 * settings, so WriteFields and ReadScale switch it briefly and put the user's mode back from
 * gSetScale. SetScaleDialog has to store that mode before the dialog runs. The map's own scale
 * changes only on OK.
 */
#include "shell/objects/set_scale_dialog.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "geometry/distance_units.h"
#include "geometry/paper_scale.h"
#include "render/scale_text.h"
#include "render/set_view.h"
#include "render/view.h"
#include "shell/shell_state.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"

namespace {

constexpr i32 kKeptTextSize = 20;  // at most 19 characters of each field are compared
constexpr i16 kPaperInches = 7, kPaperCentimetres = 8;
// The field of each scale display mode.
const i16 kScaleItems[3] = {kSetScaleRatio, kSetScalePaper, kSetScaleAcross};

struct SetScaleState {
  char kept[3][kKeptTextSize];
  i16 userMode;
};

SetScaleState gSetScale;

// The field's text as the dialog compares it.
void ReadField(HWND dialog, i16 item, char* out) {
  // Read in full, then cut to the kept size, so both sides of a later comparison are cut alike.
  char text[256] = "";
  GetWindowTextA(GetDlgItem(dialog, item), text, sizeof text);
  snprintf(out, kKeptTextSize, "%s", text);
}

void KeepTexts(HWND dialog) {
  for (int m = 0; m < 3; ++m) ReadField(dialog, kScaleItems[m], gSetScale.kept[m]);
}

// Each field but the one given shows the scale in its own mode; the
// display mode is switched only while a value is converted.
void WriteFields(HWND dialog, i32 scale, int except) {
  for (int m = 0; m < 3; ++m) {
    // An except of -1 matches no field, so all three are written, as when the dialog opens.
    if (m == except) continue;
    EditSettings().ScaleDisplayMode = (i16)m;
    char text[64];
    FormatScaleValue(scale, text, 1);
    SetDialogItemCString(dialog, kScaleItems[m], text);
  }
  EditSettings().ScaleDisplayMode = gSetScale.userMode;
}

i32 ReadScale(HWND dialog, int mode) {
  EditSettings().ScaleDisplayMode = (i16)mode;
  i32 scale = ScaleValueToScale(GetItemFloat(dialog, kScaleItems[mode]), 1);
  EditSettings().ScaleDisplayMode = gSetScale.userMode;
  return scale;
}

}  // namespace

i16 SetScaleInit(HWND dialog, void*) {
  i32 scale = GetMapScale();
  i16 unit = gSettings.DistanceUnit;
  char text[64];
  bool metric = unit == kUnitMetres || unit == kUnitKilometres;
  SetDialogItemCString(dialog, kSetScalePaperLabel,
                       FormatPaperUnitEquals(text, metric ? kPaperCentimetres : kPaperInches));
  for (i16 item : {(i16)kSetScalePaperUnit, (i16)kSetScaleAcrossUnit}) {
    text[0] = 0;
    AppendUnitName(text, unit);
    SetDialogItemCString(dialog, item, text);
  }
  WriteFields(dialog, scale, -1);
  i16 mode = gSetScale.userMode;
  // A stored mode outside 0 to 2 selects the ratio field instead of indexing past the table.
  SelIText(dialog, kScaleItems[mode >= 0 && mode <= 2 ? mode : 0], 0, 32767);
  // Taken after the fields are filled, so the next comparison is against what they show.
  KeepTexts(dialog);
  return 0;
}

i16 SetScaleClick(HWND dialog, i32 itemWord, i32, void*) {
  i16 item = (i16)LOWORD(itemWord);
  if (item == kSetScaleOK) {
    // The ratio field is enough here, because each accepted edit of the other two has rewritten
    // it.
    SetMapScale(ReadScale(dialog, 0));
    return kSetScaleOK;
  }
  if (item == kSetScaleCancel) return kSetScaleCancel;
  for (int m = 0; m < 3; ++m) {
    if (item != kScaleItems[m]) continue;
    char now[kKeptTextSize];
    ReadField(dialog, item, now);
    // A notification that leaves the text as kept converts nothing, and neither does a text that
    // fails validation. The edited field is excluded from the rewrite, so the user's typing is not
    // reformatted.
    if (strcmp(now, gSetScale.kept[m]) != 0 && ValidateNumberItem(dialog, item, m != 0))
      WriteFields(dialog, ReadScale(dialog, m), m);
    KeepTexts(dialog);
  }
  return 0;
}

i32 SetScaleDialog() {
  gSetScale.userMode = gSettings.ScaleDisplayMode;
  i16 result = RunModalDialog(kSetScaleDialog, MainWindow, nullptr, SetScaleInit, SetScaleClick);
  EditSettings().ScaleDisplayMode = gSetScale.userMode;
  // OK and Cancel both give 0.
  return result == -1 ? -1 : 0;
}
