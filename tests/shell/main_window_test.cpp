/*
 * Runs a real main window with its children and checks what messages, size changes and saves leave
 * behind: the layout, the view, the position in an INI file, the partner message queue and the
 * greeting dialog. The fixture makes the window before a test and destroys it afterwards, with the
 * position file pointed at a temporary INI that tests also read directly. Window, view, settings
 * and queue are globals, so the timer test puts back the setting and the queue it changed, while
 * the fixture resets the shell state and the INI path.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "partners/friend_list.h"
#include "partners/incoming_queue.h"
#include "toolbox/memory/memory.h"

#include <string>

#include "partners/incoming_queue.h"
#include "render/set_view.h"
#include "render/view.h"
#include "shell/program_hooks.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/splash.h"
#include "shell/startup.h"
#include "shell/window_classes.h"
#include "shell/window_position.h"
#include "store/tables/settings_block.h"
#include "support/alert_script.h"
#include "toolbox/files/write_faults.h"

namespace {

// The main window and its children, made as start-up makes them, without
// the rest of start-up.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellState();
    ResetMainWindowState();
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    ini_ = std::string(temp) + "vwin" + std::to_string(GetCurrentProcessId()) + ".ini";
    // The name repeats when a process id does, so a file left from an earlier run could bring an
    // old position into this one.
    DeleteFileA(ini_.c_str());
    SetWindowPositionFile(ini_.c_str());
    SetProgramInstance(GetModuleHandleA(nullptr));
    RegisterWindowClasses(ProgramInstance);
    ASSERT_EQ(CreateMainWindows(ProgramInstance, SW_SHOWNORMAL), 1);
    ShowWindow(MainWindow, SW_SHOWNORMAL);
    InstallProgramHooks();  // the view fits to this window's map rectangle
  }
  void TearDown() override {
    // TearDown also runs when the ASSERT in SetUp failed, and then there may be no window to
    // destroy.
    if (MainWindow) DestroyWindow(MainWindow);
    MSG quit;
    // A WM_QUIT left in the thread's queue would end the next message loop, such as that of a
    // dialog in a later test.
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    ResetShellState();
    SetWindowPositionFile(nullptr);
    DeleteFileA(ini_.c_str());
  }
  void SetClientSize(int w, int h) {
    // AdjustWindowRect moves left and top below zero to make room for frame and menu, so the outer
    // size is the difference of the edges, not right and bottom.
    RECT r = {0, 0, w, h};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, TRUE);
    SetWindowPos(MainWindow, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
  }
  static RECT ChildRect(i32 id) {
    RECT r;
    GetWindowRect(ChildWindows[id], &r);
    // A RECT is two POINTs in a row, so a count of 2 turns both corners from screen into client
    // coordinates.
    MapWindowPoints(nullptr, MainWindow, (POINT*)&r, 2);
    return r;
  }
  std::string ini_;
};

TEST_F(MainWindowTest, BarsAndPaletteFrameTheMapArea) {
  SetClientSize(400, 100);
  LayoutChildWindows();
  RECT client;
  GetClientRect(MainWindow, &client);
  // The size is read back because the window may not have taken the 400 x 100 asked for. At 100
  // high the two bars of 20 leave 60.
  int w = client.right, h = client.bottom;
  RECT info = ChildRect(kInfoBarId), message = ChildRect(kMessageBarId), palette = ChildRect(kToolPaletteId);
  EXPECT_EQ(info.top, 0);
  EXPECT_EQ(info.bottom, 20);
  EXPECT_EQ(info.right, w);
  EXPECT_EQ(message.top, h - 20);
  EXPECT_EQ(palette.right - palette.left, 40);
  EXPECT_EQ(palette.bottom - palette.top, h - 40) << "a 100-pixel client leaves 60 of palette";
  Rect map = GetMapRect();
  EXPECT_EQ(map.left, 40);
  EXPECT_EQ(map.top, 20);
  EXPECT_EQ(map.bottom, h - 20);
  EXPECT_FALSE(IsWindowVisible(ChildWindows[kLegendBoxId])) << "boxes not shown stay hidden";
}

TEST_F(MainWindowTest, ResizingKeepsTheScaleAndTheNorthWestCorner) {
  SetClientSize(640, 480);
  // SetWindowPos sends no WM_SIZE when the size stays the same, so one is sent by hand.
  SendMessageA(MainWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480));
  WRect view = {250000000, 120000000, 260000000, 126000000};
  SetViewWRect(view, 1, 1, 1);
  // The view is read back, since fitting it to the window may change the rectangle asked for.
  WRect before = CurrentView;
  i32 scale = GetMapScale();
  SetClientSize(1000, 800);  // the system sends WM_SIZE
  EXPECT_EQ(CurrentView.xMin, before.xMin);
  EXPECT_EQ(CurrentView.yMax, before.yMax);
  EXPECT_GT(CurrentView.xMax, before.xMax);
  // The tolerance is one percent plus 1: a scale of 50000 may be off by 501.
  EXPECT_NEAR(GetMapScale(), scale, scale / 100 + 1);
  // A squeezed window grows back to at least 200 pixels each way.
  SetClientSize(300, 50);
  RECT outer;
  GetWindowRect(MainWindow, &outer);
  EXPECT_GE(outer.bottom - outer.top, 200);
}

TEST_F(MainWindowTest, WindowPositionSurvivesARun) {
  MoveWindow(MainWindow, 30, 40, 700, 500, TRUE);
  // A first argument of 0 saves the position and 1 loads it.
  LoadSaveWindowPosition(0, 0);
  char value[100] = "";
  GetPrivateProfileStringA("window", "position", "", value, sizeof value, ini_.c_str());
  // The four numbers are edges, not a size: 30 + 700 gives 730 and 40 + 500 gives 540.
  EXPECT_STREQ(value, "30, 40, 730, 540");
  MoveWindow(MainWindow, 200, 200, 300, 300, TRUE);
  LoadSaveWindowPosition(1, SW_SHOWNORMAL);
  RECT r;
  GetWindowRect(MainWindow, &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.bottom, 540);
  // A garbled value gives the maximised layout.
  WritePrivateProfileStringA("window", "position", "30, forty", ini_.c_str());
  // Restoring the window first means that only the load can have maximised it.
  ShowWindow(MainWindow, SW_SHOWNORMAL);
  LoadSaveWindowPosition(1, SW_SHOWNORMAL);
  EXPECT_TRUE(IsZoomed(MainWindow));
}

TEST_F(MainWindowTest, AWindowPositionThatCannotBeWrittenIsReportedNamingTheFile) {
  MoveWindow(MainWindow, 30, 40, 700, 500, TRUE);
  LoadSaveWindowPosition(0, 0);
  // The second position differs from the saved one, so the old value found at the end shows that
  // the failed save left it alone.
  MoveWindow(MainWindow, 50, 60, 700, 500, TRUE);
  AlertScript alerts;
  FailNthFileChange(1);
  LoadSaveWindowPosition(0, 0);
  FailNthFileChange(0);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  const std::string& text = alerts.boxes[0].text;
  EXPECT_NE(text.find("WriteProfileText() returned -1 in LoadSaveWindowPosition()."), std::string::npos) << text;
  EXPECT_NE(text.find("File:\r\n" + ini_ + "\r\nThe disk is full."), std::string::npos) << text;
  char value[100] = "";
  GetPrivateProfileStringA("window", "position", "", value, sizeof value, ini_.c_str());
  EXPECT_STREQ(value, "30, 40, 730, 540");
}

TEST_F(MainWindowTest, UserMessageFromOutsideDoesNotQuit) {
  SendMessageA(MainWindow, WM_USER, 0, 0);
  EXPECT_TRUE(IsWindow(MainWindow));
  EXPECT_EQ(IsQuitting(), 0);
}

Handle MessageHandle(const char* text) {
  Handle h = MyNewHandle((i32)strlen(text) + 1);
  // A Handle points to the pointer to its block, hence the *h; the copy includes the closing zero.
  memcpy(*h, text, strlen(text) + 1);
  return h;
}

TEST_F(MainWindowTest, TimerDrainsPartnersOnlyWhileNoDialogIsOpen) {
  AlertScript alerts;  // the drained message may be answered with a box
  ASSERT_EQ(CreateFriendList(), 0);
  EditSettings().InBackground = 1;  // another program is in front
  ASSERT_EQ(EnqueueIACMessage(MessageHandle("MSSG\x0bZZZZ\x0b")), 0);
  EnableWindow(MainWindow, FALSE);  // as a modal dialog or alert leaves it
  // The timer message is sent directly, so the test handles one tick without waiting.
  SendMessageA(MainWindow, WM_TIMER, kMainTimerId, 0);
  EXPECT_EQ(CountIACMessages(), 1) << "a dialog is open";
  EnableWindow(MainWindow, TRUE);
  SendMessageA(MainWindow, WM_TIMER, kMainTimerId, 0);
  EXPECT_EQ(CountIACMessages(), 0);
  EditSettings().InBackground = 0;
  ClearIACQueue();
  DisposeFriendList();
}

TEST_F(MainWindowTest, GreetingIgnoresEscapeAndClosesWithOK) {
  AlertScript script;
  bool openAfterEscape = false;
  // The steps are laid down before GreetDialog runs, because that call returns only once the
  // dialog has closed.
  script.Dialog(kGreetScriptNumber)
      .Key(VK_ESCAPE)
      .Call([&](HWND dialog) { openAfterEscape = IsWindowVisible(dialog) != 0; })
      .Click(IDOK);
  EXPECT_EQ(GreetDialog(), 0);
  EXPECT_TRUE(openAfterEscape);
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_TRUE(script.dialogs[0].ended);
  EXPECT_EQ(script.dialogs[0].endCode, IDOK);
}

}  // namespace
