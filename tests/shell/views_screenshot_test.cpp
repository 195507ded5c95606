// The Reference View box over the sample map and the Go to View dialog,
// shown on a private Xvfb screen by views_screenshot.sh, which photographs
// each when the test says it is ready. Under the null driver it is skipped.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "render/map_images.h"
#include "render/set_view.h"
#include "resources/resource.h"
#include "shell/program_hooks.h"
#include "shell/boxes/box_commands.h"
#include "shell/config_file.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/views/reference_view.h"
#include "shell/views/save_view_dialog.h"
#include "shell/views/view_files.h"
#include "shell/views/views_dialog.h"
#include "shell/window_classes.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/settings_block.h"
#include "store/tables/views_folder.h"
#include "support/alert_script.h"
#include "support/shot_handshake.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/volumes.h"

namespace {

// Both environment variables must be set and non-empty. If either is not, the test skips before it
// sets up handles, changes folders or opens a window.
TEST(ViewsScreenshot, ReferenceViewOverTheSampleMapAndGoToView) {
  const char* sample = getenv("VELDRAN_VIEWS_SAMPLE");
  const char* shots = getenv("VELDRAN_VIEWS_SHOTS");
  if (!sample || !*sample || !shots || !*shots) GTEST_SKIP() << "runs on Xvfb through views_screenshot.sh";
  std::string root = sample, folder = shots;
  // Handles and the directory table are set up first, because the program folder is kept as a
  // volume and a directory reference rather than as a path.
  ASSERT_EQ(InitWindowsHandles(), 0);
  ASSERT_EQ(InitDirectoryTable(), 0);
  DirRef program = kNoDirRef;
  ASSERT_EQ(GetIDFromDirectory(&program, root.c_str(), 1), 1);
  SetProgramFolder(GetPathVolume(root.c_str()), program);
  SetSingleUser();
  // "VIEWS" is joined to root with no separator, so the sample path has to end in a backslash.
  CreateDirectoryA((root + "VIEWS").c_str(), nullptr);
  // The sample's own entry view is saved again below, with its thumbnail.
  DeleteFileA((root + "VIEWS\\Contiguous_States.VEW").c_str());
  EditCurrentUser().viewsFolder = ProgramViewsFolder();
  SetSettingsDefaults(&EditSettings());
  ResetSettingsRunState(&EditSettings(), 2, 0);
  EditSettings().InBackground = 0;
  ASSERT_EQ(InitLayers(), 1);
  ASSERT_EQ(InitMaps(), 1);

  ResetShellState();
  ResetMainWindowState();
  SetProgramInstance(GetModuleHandleA(nullptr));
  // The classes are registered before CreateMainWindows, since Windows creates a window only from
  // a class it already knows.
  RegisterWindowClasses(ProgramInstance);
  ASSERT_EQ(CreateMainWindows(ProgramInstance, SW_SHOWNORMAL), 1);
  InstallProgramHooks();
  SetWindowPos(MainWindow, HWND_TOP, 20, 20, 900, 660, SWP_SHOWWINDOW);
  SetForegroundWindow(MainWindow);
  LayoutChildWindows();
  SetMapDrawingEnabled(1);

  // The contiguous states, drawn, saved as a view with its thumbnail.
  SetViewWRect(WRect{52000000, 114000000, 113000000, 140000000}, 1, 1, 0);
  InvalidateRect(MainWindow, nullptr, TRUE);
  // The map gets up to 60,000 ms. The loop also ends on the deadline, so the assertion after it
  // tells a timeout from a finished drawing.
  DWORD end = GetTickCount() + 60000;
  while (!MapImages.mainCurrent && GetTickCount() < end) PumpFor(100);
  ASSERT_TRUE(MapImages.mainCurrent) << "the map never finished drawing";
  {
    // The inner block ends this script before the next AlertScript is made. The failure message
    // reads boxes[0] only when the assertion fails, which is just when the list has an entry.
    AlertScript script;
    script.Dialog(kSaveViewDialog).Type(kSaveViewName, "Contiguous States").Click(kSaveViewOK);
    ASSERT_EQ(SaveViewDialog(), 0);
    ASSERT_TRUE(script.boxes.empty()) << script.boxes[0].text;
  }
  ViewRecord saved = {};
  // The view was saved as "Contiguous States" and is read back with an underscore in place of the
  // space.
  ASSERT_EQ(ReadViewFile(ProgramVolume(), ProgramViewsFolder(), "Contiguous_States.VEW", 0, &saved), 0);
  ChooseReferenceView(saved);
  ViewToSettings(saved, &EditSettings().EntryView);  // its row carries the entry-view marker
  SetUseEntireMapViews(1);
  EditSettings().RefViewShown = 1;
  UpdateBoxMenus();
  // Kansas and its neighbours: the frame marks them in the thumbnail.
  SetViewWRect(WRect{74000000, 125000000, 87000000, 132000000}, 1, 1, 0);
  // The new rectangle runs from (74, 125) to (87, 132) million, inside the saved view's (52, 114)
  // to (113, 140), so its frame falls within the thumbnail.
  InvalidateRect(MainWindow, nullptr, TRUE);
  end = GetTickCount() + 60000;
  while (!MapImages.mainCurrent && GetTickCount() < end) PumpFor(100);
  PumpFor(1500);
  Photograph(folder, "reference-view");

  AlertScript script;
  // The steps are queued before the dialog opens. The Call step takes the picture while the dialog
  // is still up, and the Cancel click then closes it.
  script.Dialog(kGoToViewDialog)
      .Select(kViewsList, 1)
      .Call([&](HWND) {
        PumpFor(800);
        Photograph(folder, "go-to-view");
      })
      .Click(kViewsCancel);
  EXPECT_EQ(GoToViewDialog(0), 3);
  script.Dialog(kSaveViewDialog)
      .Type(kSaveViewName, "Kansas and neighbours")
      .Call([&](HWND) {
        PumpFor(500);
        Photograph(folder, "save-view");
      })
      .Click(kSaveViewCancel);
  // Cancel gives 0 here, as OK did above, so this result does not show whether a view was saved.
  EXPECT_EQ(SaveViewDialog(), 0);
  script.Dialog(kEditViewsDialog)
      .Select(kViewsList, 0)
      .Call([&](HWND) {
        PumpFor(500);
        Photograph(folder, "edit-views");
      })
      .Click(kViewsCancel);
  EXPECT_EQ(EditViewsDialog(), 0);
  // Drawing is switched off while the main window still exists, and the shell state is reset only
  // after the window is gone.
  SetMapDrawingEnabled(0);
  SetUseEntireMapViews(0);
  DestroyWindow(MainWindow);
  ResetShellState();
}

}  // namespace
