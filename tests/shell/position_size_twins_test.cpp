// The Position/Size dialogs' hemisphere pop-ups: enabled in the editable
// dialogs, disabled in their view-only twins, which only show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "resources/resource.h"
#include "shell/objects/object_edit.h"
#include "shell/objects/position_size_dialog.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"
#include "support/piped_program.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_popups.h"

namespace {

TEST(PositionSizeTwins, HemispherePopupsAreDisabledOnlyInTheViewOnlyTwins) {
  ObjectEdit edit;
  const i16 format = gSettings.LatLongFormat;
  SetPopupTable(EditPopupTables().objectSettings);
  // The rectangle case has four pop-ups, two for either corner, and its own Cancel item, so both
  // are kept per case.
  struct Case {
    u8 type;
    i16 dialog;
    i16 cancel;
    std::vector<i16> popups;
  } cases[] = {
      {kObjectPoint, kPointPositionDialog, kPositionSizeCancel, {kLatLongLatHemisphere, kLatLongLongHemisphere}},
      {kObjectPicture, kShapePositionDialog, kPositionSizeCancel, {kLatLongLatHemisphere, kLatLongLongHemisphere}},
      {kObjectCircle, kCirclePositionDialog, kPositionSizeCancel, {kLatLongLatHemisphere, kLatLongLongHemisphere}},
      {kObjectRect,
       kRectPositionDialog,
       kRectPositionCancel,
       {kRectTopLeftLatHemisphere, kRectTopLeftLongHemisphere, kRectBottomRightLatHemisphere,
        kRectBottomRightLongHemisphere}},
  };
  for (const Case& c : cases) {
    for (i32 editable = 0; editable <= 1; ++editable) {
      // The record is rebuilt for each run, so nothing an earlier dialog left in it carries over.
      memset(&edit, 0, sizeof edit);
      edit.ref.position = -1;
      edit.editable = editable;
      edit.type = c.type;
      SetWRect(&edit.rect, 100000000, 100000000, 100001000, 100001000);
      edit.centre = ObjectCentre(c.type, edit.rect);
      std::vector<i32> enabled;
      AlertScript script;
      // A view-only twin's template number is one above that of its editable dialog.
      script.Dialog(editable ? c.dialog : (i16)(c.dialog + 1))
          .Call([&](HWND dialog) {
            for (i16 item : c.popups) enabled.push_back(IsDialogItemEnabled(dialog, item) ? 1 : 0);
          })
          .Click(c.cancel);
      EXPECT_EQ(PositionSizeDialog(&edit), 0);
      // The expected list repeats editable once per pop-up, so the view-only rectangle wants four
      // zeros. If the step did not run, the list would be empty and the sizes would differ.
      EXPECT_EQ(enabled, std::vector<i32>(c.popups.size(), editable))
          << "dialog " << c.dialog << " editable " << editable;
    }
  }
  EditSettings().LatLongFormat = format;
}

// The view-only rectangle twin left on a private Xvfb screen for
// georef_screenshot.sh to photograph.
TEST(PositionSizeTwins, ViewOnlyRectangleOnScreen) {
  const char* seconds = getenv("VELDRAN_GEOREF_ON_SCREEN");
  // An unset or empty variable skips the test before any setting is changed, so an ordinary run
  // shows no window.
  if (!seconds || !*seconds) GTEST_SKIP() << "runs on Xvfb through georef_screenshot.sh";
  ObjectEdit edit;
  const i16 unit = gSettings.DistanceUnit;
  EditSettings().DistanceUnit = 5;  // miles
  SetPopupTable(EditPopupTables().objectSettings);
  memset(&edit, 0, sizeof edit);
  edit.ref.position = -1;
  // editable stays 0 from the memset, and that opens the view-only twin.
  edit.type = kObjectRect;
  // In degrees this is 80 W to 77.5 W and 40 N to 41 N.
  SetWRect(&edit.rect, 100000000, 130000000, 102500000, 131000000);
  edit.centre = ObjectCentre(kObjectRect, edit.rect);
  AlertScript script;
  // Pumping messages lets the window paint while it waits. The variable is in seconds and the wait
  // in milliseconds, so "5" gives 5000; text that is not a number gives 0 and the dialog closes at
  // once.
  script.Dialog(kRectPositionViewDialog)
      .Call([&](HWND) { PumpMessagesFor(1000u * (DWORD)atoi(seconds)); })
      .Click(kRectPositionCancel);
  EXPECT_EQ(PositionSizeDialog(&edit), 0);
  EditSettings().DistanceUnit = unit;
}

}  // namespace
