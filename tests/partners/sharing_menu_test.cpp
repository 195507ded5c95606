/*
 * Checks how partner submenus appear in the Sharing menu, how their entry lines turn into items
 * and command keys, and how a key or a chosen id leads back to a partner. The fixture makes a real
 * window with a menu bar; AddPartner fills a friend record and Build hands it to
 * BuildSharingSubmenu. The record then holds the first id of its block, from which the tests look
 * up entries. The friend list, the command keys and the main window outlive a test, so they are
 * set up and cleared around each one.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_library.h"
#include "partners/friend_list.h"
#include "partners/sharing_menu.h"
#include "resources/resource.h"
#include "support/alert_script.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

// A main window of the test's own with the program's six menus.
class SharingMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PartnersMenuTest";
    // The class is never unregistered, so from the second test in a process this call fails and
    // the first registration serves; the result is therefore not checked.
    RegisterClassA(&windowClass);
    HMENU bar = CreateMenu();
    for (const char* title : {"&File", "&Edit", "&View", "&List", "&Objects"}) {
      AppendMenuA(bar, MF_POPUP, (UINT_PTR)CreatePopupMenu(), title);
    }
    sharing_ = CreatePopupMenu();
    // These two fixed items take positions 0 and 1, so partner submenus begin at position 2, which
    // Titles and the GetSubMenu calls rely on.
    AppendMenuA(sharing_, MF_STRING, 601, "About &Sharing...");
    AppendMenuA(sharing_, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(bar, MF_POPUP, (UINT_PTR)sharing_, "&Sharing");
    window_ = CreateWindowA("PartnersMenuTest", "Partners", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, bar,
                            windowClass.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    SetMainWindow(window_);
    ASSERT_EQ(CreateFriendList(), 0);
    ClearCommandKeys();
  }
  void TearDown() override {
    DisposeFriendList();
    ClearCommandKeys();
    SetMainWindow(nullptr);
    // Destroying the window also destroys the menu bar attached to it, with its popups.
    DestroyWindow(window_);
  }
  // Adds a partner and builds its submenu; its index.
  i32 AddPartner(const char* sign, const char* psig, const char* name, const char* lines) {
    EXPECT_EQ(AddFriend(), 0);
    i32 index = CountFriends() - 1;
    FriendRecord* f = GetFriend(index);
    strcpy(f->SIGN, sign);
    strcpy(f->PSIG, psig);
    strcpy(f->NAME, name);
    EXPECT_EQ(Build(index, lines), 0);
    return index;
  }
  i32 Build(i32 index, const char* lines) {
    FriendRecord* f = GetFriend(index);
    // The id goes in by address: the first build stores the start of the block there, and a
    // rebuild is expected to leave it unchanged.
    return BuildSharingSubmenu(f->NAME, lines, &f->firstCommandID, f->SIGN, f->PSIG);
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (int i = 2; i < GetMenuItemCount(sharing_); i++) {
      char text[64] = "";
      GetMenuStringA(sharing_, i, text, sizeof text, MF_BYPOSITION);
      titles.push_back(text);
    }
    return titles;
  }
  // Searches the whole menu bar, submenus included, by command id. An id that is not there leaves
  // the buffer empty, so "" also means that no such entry exists.
  std::string EntryText(i32 id) {
    char text[128] = "";
    GetMenuStringA(GetMenu(window_), id, text, sizeof text, MF_BYCOMMAND);
    return text;
  }

  HWND window_ = nullptr;
  HMENU sharing_ = nullptr;
};

TEST_F(SharingMenu, SubmenusAreSortedAndKeepTheirBlocks) {
  i32 zeta = AddPartner("ZETA", "ZETC", "Zeta", "Z1");
  i32 alpha = AddPartner("ALFA", "ALFC", "Alpha", "A1\rA2");
  i32 mid = AddPartner("MIDL", "MIDC", "Mid", "M1");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"&Alpha", "&Mid", "&Zeta"}));
  // Blocks are 100 ids apart and follow the order of adding, not the sorted order: Alpha is added
  // second and gets 10100 although it is shown first.
  EXPECT_EQ(GetFriend(zeta)->firstCommandID, kCmdPartnerItemFirst);
  EXPECT_EQ(GetFriend(alpha)->firstCommandID, 10100);
  EXPECT_EQ(GetFriend(mid)->firstCommandID, 10200);
  EXPECT_EQ(EntryText(10101), "A2");

  // A new menu from a known partner replaces its entries in place.
  ASSERT_EQ(Build(alpha, "New 1\r\nNew 2\r\nNew 3/N"), 0);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"&Alpha", "&Mid", "&Zeta"}));
  EXPECT_EQ(GetFriend(alpha)->firstCommandID, 10100);
  EXPECT_EQ(EntryText(10100), "New 1");
  EXPECT_EQ(EntryText(10102), "New 3");
  ASSERT_EQ(CountCommandKeys(), 1);
  ASSERT_EQ(Build(alpha, "Only"), 0);
  EXPECT_EQ(CountCommandKeys(), 0) << "the old keys went with the old entries";
  EXPECT_EQ(EntryText(10101), "");
}

TEST_F(SharingMenu, PartnersOfOneNameEachKeepTheirOwnSubmenu) {
  // Both share SIGN and name, so only PSIG and the block of ids tell them apart when the first is
  // rebuilt.
  i32 first = AddPartner("SAME", "ONE1", "Viewer", "First entry");
  i32 second = AddPartner("SAME", "TWO2", "Viewer", "Second entry");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"&Viewer", "&Viewer"}));
  ASSERT_EQ(Build(first, "First again"), 0);
  EXPECT_EQ(EntryText(GetFriend(first)->firstCommandID), "First again");
  EXPECT_EQ(EntryText(GetFriend(second)->firstCommandID), "Second entry");
}

TEST_F(SharingMenu, EntryLinesBecomeTextsSeparatorsAndKeys) {
  // Each line uses up an id, separators too, so Plain is first + 5. A slash at the very start is
  // text and gives no key, which leaves two keys, M and B.
  i32 p = AddPartner("PART", "PRTC", "Partner", "Show Map/M\r\nA/B\r\n/B\r\n(line\r\n-\r\nPlain");
  i32 first = GetFriend(p)->firstCommandID;
  EXPECT_EQ(EntryText(first), "Show Map");
  EXPECT_EQ(EntryText(first + 1), "A");
  EXPECT_EQ(EntryText(first + 2), "/B");
  HMENU sub = GetSubMenu(sharing_, 2);
  EXPECT_EQ(GetMenuState(sub, 3, MF_BYPOSITION) & MF_SEPARATOR, (UINT)MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(sub, 4, MF_BYPOSITION) & MF_SEPARATOR, (UINT)MF_SEPARATOR);
  EXPECT_EQ(EntryText(first + 5), "Plain");
  ASSERT_EQ(CountCommandKeys(), 2);
  EXPECT_EQ(GetCommandKey(0)->key, 'M');
  EXPECT_EQ(GetCommandKey(1)->key, 'B');
}

TEST_F(SharingMenu, SubmenusAndTheMenuHaveTheirLimits) {
  std::string lines;
  for (int i = 0; i < 120; i++) lines += "Entry " + std::to_string(i) + "/K\r";
  i32 p = AddPartner("MANY", "MANY", "Many", lines.c_str());
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(sharing_, 2)), 100) << "a block holds 100 ids";
  EXPECT_EQ(EntryText(GetFriend(p)->firstCommandID + 99), "Entry 99");
  EXPECT_EQ(CountCommandKeys(), kMaxCommandKeys);

  AlertScript script;
  while (GetMenuItemCount(sharing_) <= kMaxSharingItems) AppendMenuA(sharing_, MF_STRING, 700, "~filler");
  // The filler has taken the menu past kMaxSharingItems. With the keys emptied here, a count of 0
  // at the end shows that the refused build added none.
  ClearCommandKeys();
  // AddPartner is not used here because it expects the build to succeed.
  ASSERT_EQ(AddFriend(), 0);
  FriendRecord* late = GetFriend(CountFriends() - 1);
  strcpy(late->SIGN, "LATE");
  strcpy(late->PSIG, "LATE");
  strcpy(late->NAME, "Late");
  EXPECT_EQ(BuildSharingSubmenu("Late", "L/L", &late->firstCommandID, "LATE", "LATE"), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "VELDRAN: too many sharing sub-menus");
  EXPECT_EQ(late->firstCommandID, 0);
  EXPECT_EQ(CountCommandKeys(), 0);
}

TEST_F(SharingMenu, CommandKeysPreferRunningPartnersThenTheFirstName) {
  FakeLibrary library;
  i32 zulu = AddPartner("ZULU", "ZULC", "Zulu", "Z/K");
  // The lower-case name and key matter: by character code "beta" would sort after "Zulu", and the
  // k must still answer to K.
  i32 beta = AddPartner("BETA", "BETC", "beta", "B/k");
  i32 alfa = AddPartner("ALFA", "ALFC", "Alfa", "A/K");
  AddCommandKey('K', 19999, "GONE", "GONE");  // no partner of its own: never chosen
  struct Case {
    std::vector<std::string> running;
    i32 key;
    i32 expected;
  } cases[] = {
      {{}, 'K', GetFriend(alfa)->firstCommandID},
      {{"ZULU"}, 'K', GetFriend(zulu)->firstCommandID},
      {{"ZULU", "BETA"}, 'K', GetFriend(beta)->firstCommandID},  // case ignored in names: beta before Zulu
      {{}, 'Q', -1},
  };
  for (const Case& c : cases) {
    library.running = std::set<std::string>(c.running.begin(), c.running.end());
    EXPECT_EQ(CommandForKey(c.key), c.expected);
  }
  EXPECT_EQ(CommandForKey('k'), CommandForKey('K'));
  // The last case left no partner running, so K falls to Alfa, the first name.
  EXPECT_EQ(EntryText(CommandForKey('K')), "A");
}

TEST_F(SharingMenu, AChoiceSendsTheEntryToItsRunningPartner) {
  FakeLibrary library;
  // Both partners run, so the target must come from the id and not from who is running.
  library.running = {"ALFA", "BETA"};
  AddPartner("ALFA", "ALFC", "Alfa", "x");
  i32 beta = AddPartner("BETA", "BETC", "Beta", "One\rTwo\rThree\rFour");
  ASSERT_EQ(GetFriend(beta)->firstCommandID, 10100);
  // Text left from an earlier reply must not travel with the choice: XTRA is expected empty below.
  SetReplyXTRA("left over");
  // 10102 - 10100 is offset 2, sent as ITEM 3 because items count from 1.
  EXPECT_EQ(DoFriendMenuItem(10102), 0);
  ASSERT_EQ(library.sent.size(), 1u);
  EXPECT_EQ(library.sent[0].target, "BETA");
  EXPECT_EQ(Shown(library.sent[0].text), "MSSG|MHIT|SIGN|VLD1|PSIG|DRAN|XTRA||YRPS|BETC|ITEM|3|TEXT|Three");

  AlertScript script;
  // The two partners' blocks start at 10000 and 10100, so 10500 belongs to neither.
  EXPECT_EQ(DoFriendMenuItem(10500), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Technical Error: Shared menu owner not found.");
}

}  // namespace
