// A whole run of the program (VeldranMain) in a program folder of its own,
// with the partner library replaced by a recorder: the start-up tests and
// the screenshots of the running program share it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app_main.h"
#include "shell/batch_runs.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/window_position.h"
#include "support/alert_script.h"
#include "support/temp_folder.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/memory/memory.h"

// What the partner library was asked during a run.
struct PartnerRecord {
  i32 initResult = 0;
  std::vector<std::string> calls;
  bool closeAfterHola = true;
  i32 friendsFolders = 0;  // the map folders whose partner files were asked for
};
inline PartnerRecord* gPartners = nullptr;

inline i32 FakeInitIAC(const char* signature, HWND) {
  gPartners->calls.push_back(std::string("InitIAC ") + signature);
  return gPartners->initResult;
}
inline void FakeEndIAC() { gPartners->calls.push_back("EndIAC"); }
inline void FakeSendGreeting(const char* code) {
  gPartners->calls.push_back(code);
  // The interactive runs end as a user would: the close box, once the loop runs.
  if (std::string(code) == "HOLA" && gPartners->closeAfterHola) PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}
inline i32 FakeAddFriends(i16, i32) {
  gPartners->friendsFolders++;
  return 0;
}

// A program folder of its own for each run, its INI file inside it.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    static int serial = 0;
    folder_ =
        std::string(temp) + "vstart" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial) + "\\";
    RemoveTree(folder_);
    CreateDirectoryA(folder_.c_str(), nullptr);
    SetProgramFolderOverride(folder_.c_str());
    SetWindowPositionFile((folder_ + "VELDRAN.INI").c_str());
    gPartners = &partners_;
    PartnerCalls calls = {FakeInitIAC, FakeEndIAC, FakeSendGreeting, FakeAddFriends};
    InstallPartnerCalls(&calls);
    ClearStartupSteps();
    ResetShellState();
    ResetMainWindowState();
    WriteFile("VARODAVA.TXT", "SKIPSPLASHSCREEN YES\r");
  }
  void TearDown() override {
    InstallPartnerCalls(nullptr);
    SetProgramFolderOverride(nullptr);
    SetWindowPositionFile(nullptr);
    ResetShellState();
    // The run gave back the handle and folder tables; later tests need them.
    InitWindowsHandles();
    InitDirectoryTable();
    RemoveTree(folder_);
  }
  void WriteFile(const std::string& name, const std::string& text) {
    HANDLE h = CreateFileA((folder_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    ::WriteFile(h, text.data(), (DWORD)text.size(), &put, nullptr);
    CloseHandle(h);
  }
  std::string ReadFile(const std::string& name) {
    HANDLE h = CreateFileA((folder_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    char buf[1024];
    DWORD got = 0;
    ::ReadFile(h, buf, sizeof buf, &got, nullptr);
    CloseHandle(h);
    return std::string(buf, got);
  }
  bool Exists(const std::string& name) {
    return GetFileAttributesA((folder_ + name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  int Run(const char* commandLine) { return VeldranMain(GetModuleHandleA(nullptr), commandLine, SW_SHOWNORMAL); }
  std::string Calls() const {
    std::string all;
    for (const std::string& c : partners_.calls) all += (all.empty() ? "" : ",") + c;
    return all;
  }
  // Every box's text, joined.
  static std::string Boxes(const AlertScript& script) {
    std::string all;
    for (const ShownAlert& b : script.boxes) all += (all.empty() ? "" : "|") + b.text;
    return all;
  }

  std::string folder_;
  PartnerRecord partners_;
};
