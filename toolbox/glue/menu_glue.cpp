/*
 * Translates 1-based item positions into the zero-based ones that the Win32 menu calls take, so
 * position 1 is item 0. Toggling, searching and unchecking are built on IsItemChecked, CheckItem
 * and CountMItems, and no state is kept outside the menu. SetMenuItemEnabled alone addresses an
 * item by command number.
 */
#include "toolbox/glue/menu_glue.h"

#include "toolbox/glue/event_record.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"

HMENU GetMHandle(i16 /*menuNumber*/) {
  HWND main = GetMainWindow();
  return main ? GetMenu(main) : nullptr;
}

void SetMenuItemEnabled(HMENU menu, i16 command, i32 enable) {
  // Going through u16 stops sign extension: command -1 becomes 0xFFFF, not 0xFFFFFFFF.
  EnableMenuItem(menu, static_cast<UINT>(static_cast<u16>(command)), MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

i32 IsItemChecked(HMENU menu, i16 position) {
  if (position < 1) return 0;
  UINT state = GetMenuState(menu, static_cast<UINT>(position - 1), MF_BYPOSITION);
  // A missing item yields -1, whose set bits would otherwise read as checked.
  return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

i16 GetItemMark(HMENU menu, i16 position, i16* mark) {
  i16 value = IsItemChecked(menu, position) ? kCheckMark : 0;
  if (mark) *mark = value;
  return value;
}

void CheckItem(HMENU menu, i16 position, i32 mark) {
  if (position < 1) return;
  CheckMenuItem(menu, static_cast<UINT>(position - 1), MF_BYPOSITION | ((mark & 0xFF) ? MF_CHECKED : MF_UNCHECKED));
}

i16 CountMItems(HMENU menu) {
  int n = GetMenuItemCount(menu);
  // GetMenuItemCount gives -1 on failure; as 0 it keeps the position loops from running.
  return static_cast<i16>(n < 0 ? 0 : n);
}

void ToggleItemCheck(HMENU menu, i16 position) {
  CheckItem(menu, position, IsItemChecked(menu, position) ? 0 : kCheckMark);
}

i16 FindCheckedItem(HMENU menu) {
  i16 n = CountMItems(menu);
  for (i16 i = 1; i <= n; ++i) {
    if (IsItemChecked(menu, i)) return i;
  }
  return 0;
}

void UncheckMarkedItems(HMENU menu) {
  for (i16 i = FindCheckedItem(menu); i != 0; i = FindCheckedItem(menu)) {
    CheckItem(menu, i, 0);
    if (IsItemChecked(menu, i)) break;  // an item that will not uncheck ends the walk
  }
}

i16 UncheckAllItems(HMENU menu) {
  i16 n = CountMItems(menu);
  for (i16 i = 1; i <= n; ++i) CheckItem(menu, i, 0);
  return n;
}
