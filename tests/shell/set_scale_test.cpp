// Set Scale driven by scripted steps: a typed ratio rewrites the other two
// fields, OK sets the scale, and the user's display mode is kept.
#include <gtest/gtest.h>

#include <string>

#include "render/view.h"
#include "resources/resource.h"
#include "shell/objects/set_scale_dialog.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"

namespace {

TEST(SetScale, ATypedRatioRewritesTheOtherFieldsAndOkSetsIt) {
  const WRect savedView = CurrentView;
  // This view is 1,000,000 units wide and 500,000 high, and setting it here keeps the starting
  // scale independent of the view an earlier test left.
  SetCurrentView(WRect{100000000, 50000000, 101000000, 50500000});
  EditSettings().ScaleDisplayMode = 1;
  EditSettings().DistanceUnit = 5;  // miles
  std::string paperBefore, paperAfter;
  AlertScript script;
  // The paper field is read on both sides of the typing and before OK, so a difference can only
  // come from the typed ratio rewriting it, not from the scale being stored.
  script.Dialog(kSetScaleDialog)
      .Call([&](HWND d) {
        char t[64];
        GetDlgItemTextA(d, kSetScalePaper, t, sizeof t);
        paperBefore = t;
      })
      .Type(kSetScaleRatio, "63360")
      .Call([&](HWND d) {
        char t[64];
        GetDlgItemTextA(d, kSetScalePaper, t, sizeof t);
        paperAfter = t;
      })
      .Click(kSetScaleOK);
  EXPECT_EQ(SetScaleDialog(), 0);
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(script.dialogs[0].shownTexts.at(kSetScalePaperLabel), "1 in =");
  EXPECT_NE(paperAfter, paperBefore);
  EXPECT_EQ(paperAfter.substr(0, 1), "1") << "63,360 inches are one mile: " << paperAfter;
  // The scale read back may miss the typed ratio by up to 64, about 0.1 percent of 63360.
  EXPECT_NEAR(GetMapScale(), 63360, 64);
  EXPECT_EQ(gSettings.ScaleDisplayMode, 1);
  SetCurrentView(savedView);
}

TEST(SetScale, CancelChangesNothing) {
  const WRect savedView = CurrentView;
  SetCurrentView(WRect{100000000, 50000000, 101000000, 50500000});
  // Read after the view is set, so the comparison below is against this view's own scale.
  i32 before = GetMapScale();
  AlertScript script;
  // The dialog returns 0 for Cancel just as it does for OK, so only the unchanged scale shows that
  // the typed 5000 was dropped.
  script.Dialog(kSetScaleDialog).Type(kSetScaleRatio, "5000").Click(kSetScaleCancel);
  EXPECT_EQ(SetScaleDialog(), 0);
  EXPECT_EQ(GetMapScale(), before);
  SetCurrentView(savedView);
}

}  // namespace
