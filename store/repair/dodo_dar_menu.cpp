/*
 * Adds the DodoDar pop-up to the main window's menu bar and takes it away again; the one static
 * handle keeps the pop-up between the calls and tells whether it is loaded.
 */
#include "store/repair/dodo_dar_menu.h"

#include <windows.h>

#include "resources/resource.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

HMENU gDodoDarMenu = nullptr;

}  // namespace

void InstallDodoDarMenu() {
  if (!gDodoDarMenu) {
    HMENU loaded = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenuDodoDar));
    if (!loaded) return;
    // The resource holds the pop-up; the bar takes it under its own title.
    gDodoDarMenu = GetSubMenu(loaded, 0);
    // DestroyMenu destroys attached pop-ups too, so this one is detached first.
    RemoveMenu(loaded, 0, MF_BYPOSITION);
    DestroyMenu(loaded);
  }
  HWND main = GetMainWindow();
  HMENU bar = main ? GetMenu(main) : nullptr;
  if (!bar) return;
  AppendMenuA(bar, MF_POPUP | MF_STRING, (UINT_PTR)gDodoDarMenu, "DodoDar");
  DrawMenuBar(main);
}

void RemoveDodoDarMenu() {
  if (!gDodoDarMenu) return;
  HWND main = GetMainWindow();
  HMENU bar = main ? GetMenu(main) : nullptr;
  // Runs backwards so that a removal does not shift items still to be checked.
  for (int i = bar ? GetMenuItemCount(bar) - 1 : -1; i >= 0; --i)
    if (GetSubMenu(bar, i) == gDodoDarMenu) RemoveMenu(bar, (UINT)i, MF_BYPOSITION);
  DestroyMenu(gDodoDarMenu);
  gDodoDarMenu = nullptr;
}

i32 IsDodoDarMenuInstalled() { return gDodoDarMenu != nullptr; }
