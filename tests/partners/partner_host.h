// The host side of tests with the real OSKE_32 and the test partner program
// in other processes. Everything this process loads comes from one folder
// with a blank in its name, which holds the library and the partner
// program, so both sides share the library's one shared block. The fixture
// is a host window with a menu bar like the program's, registered as the
// main window, over a temporary program folder with a FRIENDS folder.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "partner_program.h"
#include "partners/incoming_queue.h"
#include "partners/library_binding.h"
#include "partners/message_text.h"
#include "partners/sharing_menu.h"
#include "store/tables/current_user.h"
#include "support/temp_folder.h"
#include "toolbox/files/volumes.h"
#include "toolbox/glue/shell_hooks.h"

inline std::string ExeFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.rfind('\\') + 1);
}

// Where the build puts the library and the partner program.
inline std::string MessagingBuild() { return ExeFolder() + "messaging\\"; }

inline std::string LibraryFolder() {
  static std::string folder = [] {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string root = std::string(temp) + "vpartners" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(root.c_str(), nullptr);
    std::string programs = root + "Partner Programs\\";
    CreateDirectoryA(programs.c_str(), nullptr);
    CopyFileA((MessagingBuild() + "oske_partner.exe").c_str(), (programs + "oske_partner.exe").c_str(), FALSE);
    return programs;
  }();
  return folder;
}

inline std::string PartnerExe() { return LibraryFolder() + "oske_partner.exe"; }

inline std::unique_ptr<PartnerProgram> StartPartner() {
  auto partner = std::make_unique<PartnerProgram>();
  if (!partner->Start(PartnerExe(), "\"" + PartnerExe() + "\"", LibraryFolder().c_str())) return nullptr;
  return partner;
}

// The library's wake-ups the host window received.
inline int gHostWakeups = 0;

inline LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kIACWakeupMessage) {
    ++gHostWakeups;
    return HandleIACMessage(wParam, lParam);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class PartnerHostTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    std::string windowsCopy = LibraryFolder() + "OSKE_32.DLL";
    if (GetFileAttributesA(windowsCopy.c_str()) == INVALID_FILE_ATTRIBUTES)
      CopyFileA((MessagingBuild() + "OSKE_32.dll").c_str(), windowsCopy.c_str(), FALSE);
    SetIACLibraryFolders(LibraryFolder().c_str(), MessagingBuild().c_str());
    SetProgramFolder(GetPathVolume(Folder().c_str()), Dir());
    CreateDirectoryA(In("FRIENDS").c_str(), nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PartnersHost";
    RegisterClassA(&windowClass);
    HMENU bar = CreateMenu();
    for (const char* title : {"&File", "&Edit", "&View", "&List", "&Objects"})
      AppendMenuA(bar, MF_POPUP, (UINT_PTR)CreatePopupMenu(), title);
    sharing_ = CreatePopupMenu();
    AppendMenuA(sharing_, MF_STRING, 601, "About &Sharing...");
    AppendMenuA(sharing_, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(bar, MF_POPUP, (UINT_PTR)sharing_, "&Sharing");
    window_ = CreateWindowA("PartnersHost", "VELDRAN test host", WS_OVERLAPPEDWINDOW, 0, 0, 500, 300, nullptr, bar,
                            windowClass.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    SetMainWindow(window_);
    ClearCommandKeys();
    SetReplyXTRA("");
  }
  void TearDown() override {
    EndIAC();
    ClearCommandKeys();
    SetIACLibraryFolders(nullptr, nullptr);
    SetMainWindow(nullptr);
    DestroyWindow(window_);
    TempFolderTest::TearDown();
  }
  // Lets the wake-ups arrive, then drains as the timer would.
  void Settle(DWORD ms = 300) {
    PumpMessagesFor(ms);
    ProcessIACQueue();
  }
  std::string Send(PartnerProgram& partner, const std::string& fields) {
    std::string result = partner.Call("sendkv VLD1 " + fields);
    Settle();
    return result;
  }

  HWND window_ = nullptr;
  HMENU sharing_ = nullptr;
};
