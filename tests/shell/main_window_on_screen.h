// The main window made as start-up makes it and shown on the screen at
// (40, 30), 760 x 520, for the tests the Xvfb runs photograph; its window
// position goes to a temporary INI file. Destroyed again at the end.
#pragma once
#include <windows.h>

#include <string>

#include "shell/program_hooks.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/window_classes.h"
#include "shell/window_position.h"

class MainWindowOnScreen {
 public:
  explicit MainWindowOnScreen(const char* tag) {
    ResetShellState();
    ResetMainWindowState();
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    ini_ = std::string(temp) + tag + std::to_string(GetCurrentProcessId()) + ".ini";
    SetWindowPositionFile(ini_.c_str());
    SetProgramInstance(GetModuleHandleA(nullptr));
    RegisterWindowClasses(ProgramInstance);
    made_ = CreateMainWindows(ProgramInstance, SW_SHOWNORMAL) == 1;
    if (!made_) return;
    InstallProgramHooks();
    SetWindowPos(MainWindow, HWND_TOP, 40, 30, 760, 520, SWP_SHOWWINDOW);
    SetForegroundWindow(MainWindow);
  }
  ~MainWindowOnScreen() {
    if (MainWindow) DestroyWindow(MainWindow);
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    ResetShellState();
    SetWindowPositionFile(nullptr);
    DeleteFileA(ini_.c_str());
  }
  bool made() const { return made_; }

 private:
  std::string ini_;
  bool made_ = false;
};
