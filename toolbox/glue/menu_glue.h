// Menu items addressed in the Toolbox manner: by 1-based position, checked
// with the check-mark character; every menu is reached through the main
// window's menu bar.
#pragma once
#include <windows.h>
#include <cstdint>

#include "toolbox/memory/status.h"

// The main window's menu bar; the menu number is not used.
HMENU GetMHandle(i16 menuNumber);
// Enables, or greys, the item with that command number.
void SetMenuItemEnabled(HMENU menu, i16 command, i32 enable);
// 18 when the item at the position is checked, else 0 (also stored in *mark).
i16 GetItemMark(HMENU menu, i16 position, i16* mark);
// Checks the item when the low byte of the mark is non-zero, else unchecks it.
void CheckItem(HMENU menu, i16 position, i32 mark);
// The number of items.
i16 CountMItems(HMENU menu);
// 1 when the item at the position is checked.
i32 IsItemChecked(HMENU menu, i16 position);
// Checks an unchecked item and unchecks a checked one.
void ToggleItemCheck(HMENU menu, i16 position);
// The position of the first checked item, 0 when none.
i16 FindCheckedItem(HMENU menu);
// Unchecks the checked items one by one until none is checked.
void UncheckMarkedItems(HMENU menu);
// Unchecks every item of the menu and returns the item count.
i16 UncheckAllItems(HMENU menu);
