// The program's main window photographed with its Sharing menu open and a
// partner's submenu in it. Only the Xvfb run (startup_screenshot.sh, with
// Wine's X11 driver) gives the test a file to write; under the null driver
// there is no screen to photograph and it is skipped.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "partners/friend_list.h"
#include "partners/sharing_menu.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/window_classes.h"
#include "shell/window_position.h"
#include "main_window_on_screen.h"
#include "support/piped_program.h"
#include "support/window_picture.h"

namespace {

struct OpenMenuShot {
  WindowPicture picture;
  bool taken = false;
} gShot;

// Runs inside the menu's own loop once the menu has been drawn.
void CALLBACK PhotographAndClose(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  gShot.picture = TakeWindowPicture(nullptr);
  gShot.taken = true;
  EndMenu();
}
// Down to the partner and right into its submenu, as the keyboard does.
void CALLBACK OpenPartnerSubmenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  for (WPARAM key : {VK_DOWN, VK_RIGHT}) {
    PostMessageA(MainWindow, WM_KEYDOWN, key, 1);
    PostMessageA(MainWindow, WM_KEYUP, key, 0xC0000001);
  }
}
// Should the menu never open, or never close, the test still ends.
void CALLBACK CloseAnyMenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  EndMenu();
}

TEST(SharingMenuScreenshot, TheOpenSharingMenuListsThePartner) {
  const char* path = getenv("VELDRAN_SCREENSHOT");
  if (!path || !*path) GTEST_SKIP() << "runs on Xvfb through startup_screenshot.sh";
  MainWindowOnScreen window("vshot");
  ASSERT_TRUE(window.made());

  i32 first = 0;
  ASSERT_EQ(
      BuildSharingSubmenu("Test Partner", "Show Route/R\rClear Route\rAbout Test Partner...\r", &first, "PART", "PRTC"),
      0);
  HMENU sharing = GetSharingMenu();
  ASSERT_NE(sharing, nullptr);
  char title[64] = "";
  GetMenuStringA(sharing, GetMenuItemCount(sharing) - 1, title, sizeof title, MF_BYPOSITION);
  EXPECT_STREQ(title, "&Test Partner");
  DrawMenuBar(MainWindow);
  UpdateWindow(MainWindow);
  PumpMessagesFor(1500);

  RECT item;
  ASSERT_TRUE(GetMenuItemRect(MainWindow, GetMenu(MainWindow), kSharingMenuPosition, &item));
  WindowPicture closed = TakeWindowPicture(nullptr);
  gShot = OpenMenuShot();
  SetTimer(nullptr, 0, 1000, OpenPartnerSubmenu);
  SetTimer(nullptr, 0, 2500, PhotographAndClose);
  SetTimer(nullptr, 0, 10000, CloseAnyMenu);
  // Alt+S, as the user opens it; returns when the menu closes.
  SendMessageA(MainWindow, WM_SYSCOMMAND, SC_KEYMENU, 's');
  ASSERT_TRUE(gShot.taken) << "the menu loop never ran";
  EXPECT_TRUE(SaveBitmapFile(gShot.picture, path)) << path;

  // The menu drops below its title: that area changed from the closed
  // window's picture.
  RECT below = {item.left + 2, item.bottom + 4, item.left + 100, item.bottom + 50};
  EXPECT_GT(CountChangedPixels(closed, gShot.picture, below), 200) << "the Sharing menu did not open";
}

}  // namespace
