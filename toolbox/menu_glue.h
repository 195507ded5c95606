// Menu items addressed in the Toolbox manner: by 1-based position, checked
// with the check-mark character; every menu is reached through the main
// window's menu bar.
#pragma once
#include <windows.h>
#include <cstdint>

// The main window's menu bar; the menu number is not used.
HMENU GetMHandle(int16_t menuNumber);
// Enables, or greys, the item with that command number.
void SetMenuItemEnabled(HMENU menu, int16_t command, int32_t enable);
// 18 when the item at the position is checked, else 0 (also stored in *mark).
int16_t GetItemMark(HMENU menu, int16_t position, int16_t* mark);
// Checks the item when the low byte of the mark is non-zero, else unchecks it.
void CheckItem(HMENU menu, int16_t position, int32_t mark);
// The number of items.
int16_t CountMItems(HMENU menu);
// 1 when the item at the position is checked.
int32_t IsItemChecked(HMENU menu, int16_t position);
// Checks an unchecked item and unchecks a checked one.
void ToggleItemCheck(HMENU menu, int16_t position);
// The position of the first checked item, 0 when none.
int16_t FindCheckedItem(HMENU menu);
// Unchecks the checked items one by one until none is checked.
void UncheckMarkedItems(HMENU menu);
// Unchecks every item of the menu and returns the item count.
int16_t UncheckAllItems(HMENU menu);
