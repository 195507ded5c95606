// The command table against the resources: every item of the main window's
// menus and every accelerator finds its row, every row's numbers are in the
// resources, a row's key is the accelerator's, and a number no row holds is
// reported instead of dropped.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "shell/commands/command_table.h"
#include "shell/commands/menu_command.h"
#include "support/alert_script.h"

namespace {

// The menus whose commands the main window handles. The Layer List's
// GRAPHICS and MOVES menus are its own dialog's.
struct MenuResource {
  // Used only in failure messages; the menu itself is loaded by id, which is a resource name or a
  // number made into one.
  const char* name;
  LPCSTR id;
};
const MenuResource kMainWindowMenus[] = {
    {"the menu bar", "VELDRAN"},
    {"the position pop-up", MAKEINTRESOURCEA(kMenuPointPopup)},
    {"the scale pop-up", MAKEINTRESOURCEA(kMenuScalePopup)},
    {"the reference pop-up", MAKEINTRESOURCEA(kMenuReferencePopup)},
    {"the marked point pop-up", MAKEINTRESOURCEA(kMenuMarkedPointPopup)},
    {"the message pop-up", MAKEINTRESOURCEA(kMenuMessagePopup)},
    {"the repair menu", MAKEINTRESOURCEA(kMenuDodoDar)},
};

struct MenuItem {
  // The name of the top menu, passed down unchanged through its submenus, so a failure says where
  // to look.
  std::string menu;
  i32 command;
};

// Walks a menu and its submenus to the bottom and appends the items that carry a command.
void CollectItems(HMENU menu, const std::string& name, std::vector<MenuItem>* items) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    HMENU sub = GetSubMenu(menu, i);
    if (sub) {
      CollectItems(sub, name, items);
      // An item that opens a submenu runs no command itself, and GetMenuItemID would give -1 for
      // it.
      continue;
    }
    UINT id = GetMenuItemID(menu, i);
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    // Asks for the type alone, which is what tells a separator from a command.
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(menu, (UINT)i, TRUE, &info);
    if (!(info.fType & MFT_SEPARATOR) && id != 0 && id != (UINT)-1) items->push_back({name, (i32)id});
  }
}

std::vector<MenuItem> MenuItems() {
  std::vector<MenuItem> items;
  for (const MenuResource& m : kMainWindowMenus) {
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), m.id);
    EXPECT_NE(menu, nullptr) << m.name;
    // A menu that fails to load is reported above and skipped, so the others are still checked.
    if (!menu) continue;
    CollectItems(menu, m.name, &items);
    // A loaded menu that belongs to no window must be destroyed by hand; its submenus go with it.
    DestroyMenu(menu);
  }
  return items;
}

std::vector<ACCEL> Accelerators() {
  HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), "VELDRAN");
  EXPECT_NE(table, nullptr);
  if (!table) return {};
  // Called without a buffer, the function gives the number of entries, which sizes the vector for
  // the second call.
  std::vector<ACCEL> entries(CopyAcceleratorTableA(table, nullptr, 0));
  CopyAcceleratorTableA(table, entries.data(), (int)entries.size());
  DestroyAcceleratorTable(table);
  return entries;
}

// FNOINVERT affects just the menu's highlighting, not which key is meant, so it is masked out:
// 0x0B, a virtual key with Ctrl and FNOINVERT, becomes 0x09.
u8 KeyFlags(const ACCEL& a) { return (u8)(a.fVirt & ~FNOINVERT); }

TEST(CommandTable, EveryMenuItemOfTheMainWindowHasARow) {
  std::vector<MenuItem> items = MenuItems();
  // Guards against passing with few or no items, since the loop below would then prove little.
  ASSERT_GT(items.size(), 100u);
  for (const MenuItem& item : items) {
    // Some menu numbers stand for another command, so the number is remapped before its row is
    // looked up.
    i32 command = RemapMenuCommand(item.command, nullptr);
    EXPECT_NE(FindCommandRow(command), nullptr) << item.menu << ": item " << item.command;
  }
}

TEST(CommandTable, EveryAcceleratorHasARowThatNamesAKey) {
  std::vector<ACCEL> keys = Accelerators();
  ASSERT_FALSE(keys.empty());
  for (const ACCEL& a : keys) {
    const CommandRow* row = FindCommandRow(a.cmd);
    // An ASSERT, since the next line reads through the pointer.
    ASSERT_NE(row, nullptr) << "key " << a.key << " runs " << a.cmd;
    EXPECT_NE(row->key, 0) << "the row of " << a.cmd << " names no key";
  }
}

TEST(CommandTable, EveryRowsNumbersAndKeyAreInTheResources) {
  std::set<i32> numbers;
  // The numbers go in as the resources hold them, without remapping. Being a set, it folds a
  // command found in several menus into one entry, so count(n) is 1 whenever n occurs at all.
  for (const MenuItem& item : MenuItems()) numbers.insert(item.command);
  std::vector<ACCEL> keys = Accelerators();
  for (const ACCEL& a : keys) numbers.insert(a.cmd);
  i32 count = 0;
  const CommandRow* rows = CommandRows(&count);
  ASSERT_GT(count, 0);
  for (i32 i = 0; i < count; ++i) {
    const CommandRow& row = rows[i];
    ASSERT_LE(row.first, row.last);
    EXPECT_NE(row.handle, nullptr) << row.first;
    // Every number of a range is looked up, not just its ends. Rows flagged as added at run time
    // or as having no item are exempt.
    if (!(row.flags & (kCommandAddedAtRun | kCommandWithoutItem)))
      for (i32 n = row.first; n <= row.last; ++n) EXPECT_EQ(numbers.count(n), 1u) << n << " is in no menu or key";
    if (row.key == 0) continue;
    if (row.flags & kCommandWindowKey) {
      // Compares the key alone, whatever the modifiers, so the window's own key may not be an
      // accelerator even together with Ctrl or Shift.
      for (const ACCEL& a : keys) EXPECT_NE(a.key, row.key) << "the window's own key of " << row.first << " is an accelerator too";
      continue;
    }
    bool found = false;
    // Command, key and modifiers must all agree in one entry. The key of a range belongs to its
    // first number.
    for (const ACCEL& a : keys) found = found || (a.cmd == row.first && a.key == row.key && KeyFlags(a) == row.keyFlags);
    EXPECT_TRUE(found) << "the key of " << row.first << " is not in the accelerator table";
  }
}

// Compares each pair of rows once. Both ends belong to a range, so 10 to 19 and 20 to 25 pass,
// while 10 to 19 and 19 to 25 fail because both hold 19.
TEST(CommandTable, NoNumberHasTwoRows) {
  i32 count = 0;
  const CommandRow* rows = CommandRows(&count);
  for (i32 i = 0; i < count; ++i)
    for (i32 j = i + 1; j < count; ++j)
      EXPECT_TRUE(rows[i].last < rows[j].first || rows[j].last < rows[i].first) << rows[i].first << " " << rows[j].first;
}

TEST(CommandTable, ACommandWithoutARowIsReported) {
  AlertScript script;
  const i32 kNoSuchCommand = 777;  // between the Help menu's and the repair menu's hundreds
  // Secures the premise: if a row is ever given this number, the test stops here and another must
  // be chosen.
  ASSERT_EQ(FindCommandRow(kNoSuchCommand), nullptr);
  HandleMenuCommand(nullptr, WM_COMMAND, (WPARAM)kNoSuchCommand, 0);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("HandleMenuCommand()"), std::string::npos) << script.boxes[0].text;
}

}  // namespace
