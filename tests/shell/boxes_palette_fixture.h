// The main window with its bars, palette and boxes, made as start-up makes
// them, fresh settings, and a scripted mouse for the tracking loops.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "shell/program_hooks.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/tools/tool_palette.h"
#include "shell/window_classes.h"
#include "store/tables/settings_block.h"
#include "toolbox/glue/mouse_tracking.h"

// A track: the mouse at each poll while the button is down, then released
// at the last point.
class ScriptedMouse {
 public:
  // The loops get this object's address as their user pointer, so it must stay in place until
  // tracking ends. The input is global: one script at a time.
  explicit ScriptedMouse(std::vector<Point> points) : points_(std::move(points)) {
    TrackInput input = {&Button, &GetMouse, &No, &No, &No, this};
    SetTrackInput(&input);
  }
  ~ScriptedMouse() { SetTrackInput(nullptr); }

 private:
  // Each poll moves on one point, until the last is reached and the button reads as released. With
  // three points the polls answer 1, 1, 0, and GetMouse still gives the third point after that.
  static i32 Button(void* user) {
    auto* self = (ScriptedMouse*)user;
    if (self->next_ + 1 >= self->points_.size()) return 0;
    ++self->next_;
    return 1;
  }
  static void GetMouse(Point* pt, void* user) {
    auto* self = (ScriptedMouse*)user;
    *pt = self->points_.empty() ? Point{0, 0} : self->points_[self->next_];
  }
  static i32 No(void*) { return 0; }
  std::vector<Point> points_;
  size_t next_ = 0;
};

class ShellWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellState();
    ResetMainWindowState();
    ResetToolPalette();
    SetSettingsDefaults(&EditSettings());
    EditSettings().InBackground = 0;
    SetProgramInstance(GetModuleHandleA(nullptr));
    RegisterWindowClasses(ProgramInstance);
    ASSERT_EQ(CreateMainWindows(ProgramInstance, SW_SHOWNORMAL), 1);
    RECT r = {0, 0, 840, 560};
    // The size is enlarged by frame and menu, so the client area itself is 840 by 560.
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
    SetWindowPos(MainWindow, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(MainWindow, SW_SHOWNORMAL);
    InstallProgramHooks();
    LayoutChildWindows();
  }
  void TearDown() override {
    if (MainWindow) DestroyWindow(MainWindow);
    MSG quit;
    // A WM_QUIT left in the thread's queue would end the next test's message loop.
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    ResetShellState();
    ResetToolPalette();
    SetSettingsDefaults(&EditSettings());
  }
  static RECT ChildRect(i32 id) {
    RECT r;
    GetWindowRect(ChildWindows[id], &r);
    // A RECT is mapped as two points, from screen to main window coordinates.
    MapWindowPoints(nullptr, MainWindow, (POINT*)&r, 2);
    return r;
  }
};
