/*
 * Checks the glue that gives Win32 events, menus and windows a second set of calls and records.
 * Pure conversions run through small tables of inputs and expected results. The rest works on real
 * windows, menus and the message queue of the test thread. Key state, queued messages, the main
 * window and the current port outlive a test, so the tests that change them clear them before they
 * end.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/glue/event_record.h"
#include "toolbox/glue/menu_glue.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/glue/window_glue.h"

namespace {
// The system class STATIC needs no registration. The default style lacks WS_VISIBLE, so the window
// starts hidden, and the caller has to destroy it.
HWND MakeWindow(DWORD style = WS_OVERLAPPEDWINDOW) {
  return CreateWindowA("STATIC", "title", style, 100, 100, 200, 150, nullptr, nullptr, nullptr, nullptr);
}

// Changes the key table of the calling thread only. All 256 entries are read first so that the
// other keys keep their state, and the high bit 0x80 is what marks a key as down.
void SetCtrl(bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

EventRecord Event(UINT message, WPARAM wParam) {
  EventRecord e = {};
  e.message = message;
  e.wParam = wParam;
  return e;
}

// Takes messages off without dispatching them, whichever window of this thread they belong to.
// Stray input would otherwise be counted by a later poll.
void DrainQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}
}  // namespace

TEST(EventGlue, RecordTakesWhereFromTheSecondParameter) {
  EventRecord e;
  // MAKELPARAM keeps -5 as the low word 0xFFFB, so reading -5 back shows that the word is
  // sign-extended. A plain unsigned read would give 65531.
  MakeEventRecord(&e, nullptr, WM_LBUTTONDOWN, 1, MAKELPARAM(-5, 300));
  EXPECT_EQ(e.whereX, -5);
  EXPECT_EQ(e.whereY, 300);
  Point where = GetEventWhere(e);
  EXPECT_EQ(where.h, -5);
  EXPECT_EQ(where.v, 300);
  // the record reads as a queued message
  const MSG* msg = reinterpret_cast<const MSG*>(&e);
  EXPECT_EQ(msg->message, UINT(WM_LBUTTONDOWN));
  EXPECT_EQ(msg->pt.y, 300);
}

TEST(EventGlue, TicksAreMillisecondsTimesSixHundredths) {
  // Ticks are ms * 60 / 1000, rounded down: 17 ms gives 1.02, so 1, and 16 ms gives 0.96, so 0.
  // The last row multiplies to 240,000,000,000 before the division, which no longer fits 32 bits.
  struct {
    DWORD ms;
    uint32_t ticks;
  } cases[] = {{1000, 60}, {50, 3}, {17, 1}, {16, 0}, {4000000000u, 240000000u}};
  for (auto& c : cases) {
    EventRecord e = {};
    e.time = c.ms;
    EXPECT_EQ(GetEventWhen(e), c.ticks) << c.ms;
  }
}

TEST(EventGlue, KeyEventsMatchEitherCodeOrAZeroCode) {
  // In the fourth row 'c' matches neither code, yet the zero in c1 accepts any character. The last
  // two rows differ only in the message: a key going down counts, the same key coming up does not.
  struct {
    UINT message;
    WPARAM key;
    int32_t c1, c2, expected;
  } cases[] = {
      {WM_CHAR, 'a', 'a', 'b', 1}, {WM_CHAR, 'b', 'a', 'b', 1}, {WM_CHAR, 'c', 'a', 'b', 0},
      {WM_CHAR, 'c', 0, 'b', 1},   {WM_KEYDOWN, 13, 13, 3, 1},  {WM_KEYUP, 13, 13, 3, 0},
  };
  for (auto& c : cases) {
    EventRecord e = Event(c.message, c.key);
    EXPECT_EQ(IsKeyEvent(&e, c.c1, c.c2), c.expected) << c.key;
  }
}

TEST(EventGlue, CommandKeysAreControlCharactersOrKeysWithCtrl) {
  EventRecord ctrlA = Event(WM_CHAR, 1);  // Ctrl+A arrives as character 1
  EXPECT_EQ(IsCmdKeyEvent(&ctrlA, 'a', 'A'), 1);
  EXPECT_EQ(IsCmdKeyEvent(&ctrlA, 'b', 'B'), 0);
  EventRecord plainA = Event(WM_CHAR, 'a');
  EXPECT_EQ(IsCmdKeyEvent(&plainA, 'a', 'A'), 0);
  SetCtrl(true);
  EventRecord keyA = Event(WM_KEYDOWN, 'A');
  // With Ctrl down a WM_KEYDOWN is accepted although 'A' is neither 'x' nor 'y'; the codes decide
  // only for WM_CHAR.
  EXPECT_EQ(IsCmdKeyEvent(&keyA, 'x', 'y'), 1);
  EventRecord ctrlAlone = Event(WM_KEYDOWN, VK_CONTROL);
  // Pressing Ctrl itself must not count as a command, even with two zero codes.
  EXPECT_EQ(IsCmdKeyEvent(&ctrlAlone, 0, 0), 0);
  EXPECT_EQ(CmdKeyDown(), 1);
  SetCtrl(false);
  // The same record now gives 0, because the answer depends on the key state at the time of the
  // call and not on anything kept in the record.
  EXPECT_EQ(IsCmdKeyEvent(&keyA, 'x', 'y'), 0);
  EXPECT_EQ(ControlKeyDown(), 0);
}

TEST(EventGlue, PollClickOrEnterTakesOneClickOrOneKey) {
  HWND w = MakeWindow();
  DrainQueue();
  // An empty queue returns 0 at once; the poll does not wait for input.
  EXPECT_EQ(PollClickOrEnter(), 0);
  PostMessageA(w, WM_KEYDOWN, 'A', 0);
  PostMessageA(w, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(PollClickOrEnter(), 0);  // the A is taken and lost
  EXPECT_EQ(PollClickOrEnter(), 1);
  PostMessageA(w, WM_KEYDOWN, 'B', 0);
  PostMessageA(w, WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(PollClickOrEnter(), 1);  // the click comes first
  MSG msg;
  // The 'B' must still be queued: a poll that finds a click leaves waiting keys alone. PM_NOREMOVE
  // looks without taking it.
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
  DrainQueue();
  DestroyWindow(w);
}

TEST(MenuGlue, ItemsAreAddressedByPositionAndCheckedByTheLowByte) {
  HMENU menu = CreatePopupMenu();
  // The identifiers 100 to 104 differ from the positions 1 to 5, so a call that mixed up the two
  // ways of addressing would fail here.
  for (int i = 0; i < 5; ++i) AppendMenuA(menu, MF_STRING, 100 + i, "item");
  EXPECT_EQ(CountMItems(menu), 5);
  CheckItem(menu, 2, kCheckMark);
  int16_t mark = -1;
  EXPECT_EQ(GetItemMark(menu, 2, &mark), kCheckMark);
  EXPECT_EQ(mark, kCheckMark);
  // 256 is 0x100 and its low byte is 0, so this clears the mark set above.
  CheckItem(menu, 2, 256);  // only the low byte counts
  EXPECT_EQ(IsItemChecked(menu, 2), 0);
  ToggleItemCheck(menu, 4);
  ToggleItemCheck(menu, 5);
  // Items 4 and 5 are both checked and the lowest position wins. Once 4 is toggled off, 5 is
  // found.
  EXPECT_EQ(FindCheckedItem(menu), 4);
  ToggleItemCheck(menu, 4);
  EXPECT_EQ(FindCheckedItem(menu), 5);
  CheckItem(menu, 1, 1);
  UncheckMarkedItems(menu);
  // Zero can stand for "none checked" because positions start at 1. Items 1 and 5 were both
  // checked before the call, so more than one mark is cleared.
  EXPECT_EQ(FindCheckedItem(menu), 0);
  for (int16_t i = 1; i <= 5; ++i) CheckItem(menu, i, kCheckMark);
  EXPECT_EQ(UncheckAllItems(menu), 5);
  EXPECT_EQ(FindCheckedItem(menu), 0);
  // Here the item is named by its command identifier 103, not by its position as in the calls
  // above.
  SetMenuItemEnabled(menu, 103, 0);
  EXPECT_TRUE(GetMenuState(menu, 103, MF_BYCOMMAND) & MF_GRAYED);
  SetMenuItemEnabled(menu, 103, 1);
  EXPECT_FALSE(GetMenuState(menu, 103, MF_BYCOMMAND) & MF_GRAYED);
  DestroyMenu(menu);
}

TEST(MenuGlue, MenusAreReachedThroughTheMainWindowsMenuBar) {
  HWND main = MakeWindow();
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, 1, "File");
  SetMenu(main, bar);
  SetMainWindow(main);
  // The bar holds a single item, yet 4 yields the bar itself: the number is not used as a position
  // in it.
  EXPECT_EQ(GetMHandle(4), bar);
  SetMainWindow(nullptr);
  EXPECT_EQ(GetMHandle(4), nullptr);
  // Destroying a window also destroys the menu set on it, so the bar needs no DestroyMenu.
  DestroyWindow(main);
}

TEST(WindowGlue, CentringKeepsTheWindowOnTheScreen) {
  RECT screen = {0, 0, 1024, 768};
  // Row one centres at x = 50 - 150 = -100, which is raised to 0. Row two wants 950 - 150 = 800
  // and 730 - 50 = 680, but is held at 1024 - 300 = 724 and 768 - 100 = 668. Row three fits as it
  // is: 400 - 50 = 350 and 350 - 25 = 325.
  struct {
    RECT window, over;
    LONG x, y;
  } cases[] = {
      {{0, 0, 300, 100}, {0, 200, 100, 300}, 0, 200},       // past the left edge
      {{0, 0, 300, 100}, {900, 700, 1000, 760}, 724, 668},  // past the right and bottom
      {{0, 0, 100, 50}, {300, 300, 500, 400}, 350, 325},    // plainly centred
  };
  for (auto& c : cases) {
    POINT p = CenterRectOver(&c.window, &c.over, &screen);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

TEST(WindowGlue, VersionClassesAndProgramName) {
  EXPECT_EQ(VersionClassFromVersion(0x23F00206), 4);
  EXPECT_EQ(VersionClassFromVersion(0xC0000004), 9);
  EXPECT_EQ(VersionClassFromVersion(0x80000003), 3);
  char name[64];
  // The name is what follows the last backslash, with the blanks around it removed.
  ProgramFileNameFromPath("C:\\Maps\\  VELDRAN.EXE  ", name, sizeof name);
  EXPECT_STREQ(name, "VELDRAN.EXE");
  // Without a backslash the result is empty, not the whole input.
  ProgramFileNameFromPath("VELDRAN.EXE", name, sizeof name);
  EXPECT_STREQ(name, "");
  GetProgramFileName(name, sizeof name);
  // Ties the test to the name of the built program; renaming the test target breaks this check and
  // the module path check below.
  EXPECT_STREQ(name, "toolbox_tests.exe");
  EXPECT_EQ(NewCallbackProc(&VersionClassFromVersion, 3), &VersionClassFromVersion);
}

// A program started from a server's folder names it as a user does, in
// whichever long form the system gives the module's path.
TEST(WindowGlue, AModulePathOnAServerIsNamedAsAUserNamesIt) {
  const struct {
    const char* given;
    const char* named;
  } cases[] = {{"\\\\?\\UNC\\srv\\apps\\VELDRAN.exe", "\\\\srv\\apps\\VELDRAN.exe"},
               {"UNC\\srv\\apps\\VELDRAN.exe", "\\\\srv\\apps\\VELDRAN.exe"},
               {"\\\\srv\\apps\\VELDRAN.exe", "\\\\srv\\apps\\VELDRAN.exe"},
               {"C:\\Maps\\VELDRAN.exe", "C:\\Maps\\VELDRAN.exe"}};
  for (const auto& c : cases) {
    // The path is rewritten in place, so the constant text is first copied to a writable buffer.
    char path[260];
    snprintf(path, sizeof path, "%s", c.given);
    NameModulePathAsUserDoes(path);
    EXPECT_STREQ(path, c.named) << c.given;
  }
  char path[MAX_PATH];
  ASSERT_EQ(GetProgramModulePath(path, sizeof path), 0);
  EXPECT_NE(strstr(path, "toolbox_tests.exe"), nullptr) << path;
  // Four bytes cannot hold the path. The call must then fail and leave an empty string, not a
  // cut-off path that could be mistaken for a real one.
  char small[4];
  EXPECT_EQ(GetProgramModulePath(small, sizeof small), -1);
  EXPECT_STREQ(small, "");
}

TEST(WindowGlue, PortRectsTitlesSizesAndPoints) {
  HWND w = MakeWindow();
  SizeWindow(w, 120, 80, 1);
  // The window has a frame and a title bar, yet its port rect is exactly 120 by 80: SizeWindow
  // sets the client area, not the outer size.
  Rect r = GetPortRect(w);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 120);
  EXPECT_EQ(r.bottom, 80);
  HDC screen = GetDC(nullptr);
  // A device context is accepted as well as a window, and the one for the screen measures the
  // whole display.
  Rect d = GetPortRect(screen);
  EXPECT_EQ(d.right, GetDeviceCaps(screen, HORZRES));
  EXPECT_EQ(d.bottom, GetDeviceCaps(screen, VERTRES));
  ReleaseDC(nullptr, screen);

  SetWTitle(w, "Map of the county");
  char title[300];
  GetWTitle(w, title, sizeof title);
  EXPECT_STREQ(title, "Map of the county");

  MoveWindowTo(w, 150, 160);
  RECT wr;
  GetWindowRect(w, &wr);
  // The move places the outer corner of the frame, unlike the sizing above, which goes by the
  // client area.
  EXPECT_EQ(wr.left, 150);
  EXPECT_EQ(wr.top, 160);

  // The two conversions below take no window and work on the current port, so it must be set
  // first. It is cleared again before the window is destroyed.
  QDSetPort(w);
  Point p = {10, 20};  // v 10, h 20
  QDLocalToGlobal(&p);
  POINT client = {0, 0};
  ClientToScreen(w, &client);
  EXPECT_EQ(p.h, 20 + client.x);
  EXPECT_EQ(p.v, 10 + client.y);
  QDGlobalToLocal(&p);
  EXPECT_EQ(p.h, 20);
  EXPECT_EQ(p.v, 10);
  QDSetPort(nullptr);

  // A hidden window gathers no update region, so it has to be shown first. ValidateRect then
  // removes what showing it added, and the checks start from nothing pending.
  ShowWindow(w, SW_SHOWNA);
  ValidateRect(w, nullptr);
  EXPECT_EQ(HasUpdateRegion(w), 0);
  Rect part = {0, 0, 10, 10};
  InvalWindowRect(&part, w);
  EXPECT_EQ(HasUpdateRegion(w), 1);
  ValidWindowRect(&part, w);
  EXPECT_EQ(HasUpdateRegion(w), 0);
  DestroyWindow(w);
}
