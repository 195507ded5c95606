// The tool options dialogs, answered by script: OK stores the choice,
// Cancel keeps it, and tools without options open nothing.
#include <gtest/gtest.h>

#include "resources/resource.h"
#include "shell/tools/tool_options.h"
#include "shell/tools/tool_palette.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"

namespace {

TEST(ToolOptions, OKStoresTheChoiceAndCancelKeepsIt) {
  struct Case {
    i16 tool, dialog;
    // A pointer to member lets one loop body read and write a different setting for each tool.
    u8 SettingsBlock::*setting;
  } cases[] = {
      {ToolArrow, kArrowToolDialog, &SettingsBlock::arrowFromCorner},
      {ToolZoomIn, kZoomToolDialog, &SettingsBlock::zoomFromCorner},
      {ToolRectangle, kRectangleToolDialog, &SettingsBlock::rectFromCorner},
      {ToolCircle, kCircleToolDialog, &SettingsBlock::circleFromCorner},
  };
  for (const Case& c : cases) {
    // Starting from corner gives Cancel something to lose: if it stored the choice of center, the
    // setting would drop to 0.
    EditSettings().*c.setting = 1;
    {
      AlertScript script;
      script.Dialog(c.dialog).Click(kToolOptionFromCenter).Click(kToolOptionCancel);
      EXPECT_EQ(ToolOptionDialog(c.tool), 3) << c.dialog;
      EXPECT_EQ(gSettings.*c.setting, 1) << c.dialog;
    }
    {
      // A fresh script in its own scope starts its dialog list empty, so the size of 1 counts this
      // step alone.
      AlertScript script;
      script.Dialog(c.dialog).Click(kToolOptionFromCenter).Click(kToolOptionOK);
      EXPECT_EQ(ToolOptionDialog(c.tool), 1) << c.dialog;
      ASSERT_EQ(script.dialogs.size(), 1u);
      EXPECT_EQ(script.dialogs[0].templateNumber, c.dialog);
      EXPECT_EQ(gSettings.*c.setting, 0) << c.dialog;
    }
    {
      // This step relies on the 0 stored by the one before it; without that, a dialog that ignored
      // its corner button would pass.
      AlertScript script;
      script.Dialog(c.dialog).Click(kToolOptionFromCorner).Click(kToolOptionOK);
      ToolOptionDialog(c.tool);
      EXPECT_EQ(gSettings.*c.setting, 1) << c.dialog;
    }
  }
  AlertScript script;
  // The return value tells the outcomes apart: 0 when no dialog opens, 1 for OK and 3 for Cancel.
  EXPECT_EQ(ToolOptionDialog(ToolSlide), 0);
  EXPECT_TRUE(script.dialogs.empty());
}

}  // namespace
