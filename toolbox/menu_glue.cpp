/*
 * Wraps the Win32 menu calls so that items are counted from 1. IsItemChecked and CheckItem turn a
 * position into the zero-based index Windows expects, and the functions that toggle, find and
 * uncheck items build on them and on CountMItems. SetMenuItemEnabled goes by command number
 * instead.
 */
#include "toolbox/menu_glue.h"

#include "toolbox/event_record.h"
#include "toolbox/shell_hooks.h"
#include "toolbox/system_glue.h"

HMENU GetMHandle(int16_t /*menuNumber*/) {
  HWND main = GetMainWindow();
  return main ? GetMenu(main) : nullptr;
}

void SetMenuItemEnabled(HMENU menu, int16_t command, int32_t enable) {
  // Casting through uint16_t keeps a negative command from being sign-extended: -1 is passed as
  // 65535.
  EnableMenuItem(menu, static_cast<UINT>(static_cast<uint16_t>(command)),
                 MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

int32_t IsItemChecked(HMENU menu, int16_t position) {
  if (position < 1) return 0;
  UINT state = GetMenuState(menu, static_cast<UINT>(position - 1), MF_BYPOSITION);
  // GetMenuState gives -1 for an item that does not exist; its MF_CHECKED bit is set too, so that
  // value is ruled out first.
  return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

int16_t GetItemMark(HMENU menu, int16_t position, int16_t* mark) {
  int16_t value = IsItemChecked(menu, position) ? kCheckMark : 0;
  if (mark) *mark = value;
  return value;
}

void CheckItem(HMENU menu, int16_t position, int32_t mark) {
  if (position < 1) return;
  CheckMenuItem(menu, static_cast<UINT>(position - 1),
                MF_BYPOSITION | ((mark & 0xFF) ? MF_CHECKED : MF_UNCHECKED));
}

int16_t CountMItems(HMENU menu) {
  int n = GetMenuItemCount(menu);
  // A failed count of -1 becomes 0, so loops over the items do not run.
  return static_cast<int16_t>(n < 0 ? 0 : n);
}

void ToggleItemCheck(HMENU menu, int16_t position) {
  CheckItem(menu, position, IsItemChecked(menu, position) ? 0 : kCheckMark);
}

int16_t FindCheckedItem(HMENU menu) {
  int16_t n = CountMItems(menu);
  for (int16_t i = 1; i <= n; ++i) {
    if (IsItemChecked(menu, i)) return i;
  }
  return 0;
}

void UncheckMarkedItems(HMENU menu) {
  for (int16_t i = FindCheckedItem(menu); i != 0; i = FindCheckedItem(menu)) {
    CheckItem(menu, i, 0);
    if (IsItemChecked(menu, i)) break;  // an item that will not uncheck ends the walk
  }
}

int16_t UncheckAllItems(HMENU menu) {
  int16_t n = CountMItems(menu);
  for (int16_t i = 1; i <= n; ++i) CheckItem(menu, i, 0);
  return n;
}
