// The real Object Settings dialog of a state of the sample map, left on a
// private Xvfb screen for object_settings_screenshot.sh to photograph.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "resources/resource.h"
#include "shell/objects/object_settings_dialog.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/window_classes.h"
#include "shell/window_position.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/summary_walks.h"
#include "support/map_tree.h"
#include "toolbox/dialogs/answer_seam.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

// Copies the built sample map into the test's own folder, opens the settings of a live object on
// its States layer and holds the dialog on screen for the seconds given in an environment
// variable. The dialog call returns only once the dialog is closed, so a timer set beforehand ends
// it: CloseDialog posts a Cancel click, and the test expects the result of Cancel. Without the
// variable or the sample map the test is skipped.
void CopyFolder(const std::string& from, const std::string& to) {
  // A folder that exists already is fine: the call fails and the copy goes on into it.
  CreateDirectoryA(to.c_str(), nullptr);
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((from + "*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = fd.cFileName;
    // Following these two entries would make the recursion run without end.
    if (name == "." || name == "..") continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      CopyFolder(from + name + "\\", to + name + "\\");
    else
      CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

// Cuts two parts off the program's path: C:\out\tests\a.exe gives C:\out\sample\.
std::string SampleFolder() {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string path = exe;
  path = path.substr(0, path.rfind('\\'));
  path = path.substr(0, path.rfind('\\'));
  return path + "\\sample\\";
}

// Leaves data untouched for a negative position, so the caller's -1 still means that nothing was
// found.
i32 FirstLive(const SummaryRecord& rec, i32, void* data) {
  if (rec.position < 0) return 0;
  *(i32*)data = rec.position;
  return 1;
}

// The timer would repeat, so it is killed first. The click is posted, not sent, so this callback
// returns before the dialog handles it.
void CALLBACK CloseDialog(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  HWND dialog = FindWindowA(nullptr, "Object Settings");
  if (dialog) PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kObjectSettingsCancel, BN_CLICKED),
                             (LPARAM)GetDlgItem(dialog, kObjectSettingsCancel));
}

class ObjectSettingsScreen : public MapTreeTest {};

TEST_F(ObjectSettingsScreen, DialogOfAStateOnScreen) {
  const char* seconds = getenv("VELDRAN_OBJECT_SETTINGS_ON_SCREEN");
  if (!seconds || !*seconds) GTEST_SKIP() << "runs on Xvfb through object_settings_screenshot.sh";
  std::string sample = SampleFolder();
  if (GetFileAttributesA((sample + "USA\\NAME.MAP").c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "the build has not written the sample map";
  CopyFolder(sample, root_);
  LoadTree();
  ResetShellState();
  ResetMainWindowState();
  std::string ini = root_ + "VELDRAN.INI";
  SetWindowPositionFile(ini.c_str());
  SetProgramInstance(GetModuleHandleA(nullptr));
  RegisterWindowClasses(ProgramInstance);
  // The main window draws the dialog's colour, line and fill samples.
  ASSERT_EQ(CreateMainWindows(ProgramInstance, SW_SHOWNORMAL), 1);
  SetWindowPos(MainWindow, HWND_TOP, 20, 20, 900, 640, SWP_SHOWWINDOW);
  SetMainWindow(MainWindow);
  ASSERT_EQ(CreateObjectLists(), 0);
  EditSettings().EditPermission = 1;
  i32 states = LayerNameToID("States");
  ASSERT_NE(states, -1);
  i32 map = MapAt(MapNameToIndex("United States"))->mapID;
  // A lock stored in the sample would otherwise bring up the view-only dialog.
  for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = kLockOwnUnlocked;
  i32 position = -1;
  ForEachSummaryRecordAll(map, states, FirstLive, &position, nullptr, nullptr);
  ASSERT_GE(position, 0);
  ObjectRef ref = {map, states, position};
  AnswerSeam person = {};
  AnswerSeam previous = InstallAnswerSeam(&person);
  // "15" gives 15000 milliseconds.
  SetTimer(nullptr, 0, 1000 * (UINT)atoi(seconds), CloseDialog);
  Rect none = {0, 0, 0, 0};
  EXPECT_EQ(ObjectSettingsDialog(&ref, false, 0, none, 0, false), 3);
  InstallAnswerSeam(&previous);
  DisposeObjectLists();
  SetMainWindow(nullptr);
  DestroyWindow(MainWindow);
  MSG quit;
  // Takes out a WM_QUIT left by closing the window, which would end the next message loop of this
  // process.
  while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  ResetShellState();
  SetWindowPositionFile(nullptr);
}

}  // namespace
