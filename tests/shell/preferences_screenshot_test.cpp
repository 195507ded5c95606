// Shows the Preferences dialog on each of its six pages for
// preferences_screenshot.sh, which photographs the screen whenever a page
// says it is ready. Skipped unless the script runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "render/picture_fixtures.h"
#include "shell/commands/menu_command.h"
#include "shell/preferences/preferences_dialog.h"
#include "shell/window_classes.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"
#include "support/map_tree.h"
#include "support/shot_handshake.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

class PreferencesScreenshot : public MapTreeTest {};

TEST_F(PreferencesScreenshot, EveryPageOnScreen) {
  const char* shots = getenv("VELDRAN_PREFS_SHOTS");
  if (!shots || !*shots) GTEST_SKIP() << "runs on Xvfb through preferences_screenshot.sh";
  const std::string folder = shots;
  WriteLayerList({{"Roads"}, {"Parks"}, {"Water"}, {"Railways"}});
  LoadTree();
  RegisterWindowClasses(GetModuleHandleA(nullptr));
  SetMainWindow(nullptr);
  WriteFile("legend.bmp", SolidBmpBytes(40, 30, RGB(0, 128, 128)));
  gSettings.LegendShown = 1;
  gSettings.GridShown = 1;
  gSettings.ScaleBarShown = 1;
  gSettings.TimeStampShown = 1;
  gSettings.DateLineKind = 1;
  gSettings.TimeLineKind = 2;
  PreferencesPage = 9;
  AlertScript script;
  DialogAnswers& steps = script.Dialog(100);
  for (i16 page = 9; page <= 14; ++page) {
    steps.Click(page).Call([folder, page](HWND) {
      PumpFor(600);
      Photograph(folder, "preferences-" + std::to_string(page));
    });
  }
  steps.Click(3);
  PreferencesDialog();
}

}  // namespace
