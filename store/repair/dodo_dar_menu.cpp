#include "store/repair/dodo_dar_menu.h"

#include <windows.h>

#include "store/compaction/compact_maps.h"
#include "store/repair/layer_dumps.h"
#include "store/repair/recover_deleted.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

constexpr i16 kDodoDarMenuNumber = 900;
HMENU gDodoDarMenu = nullptr;
DodoDarCommands gCommands = {};

}  // namespace

void InstallDodoDarCommands(const DodoDarCommands* commands) { gCommands = commands ? *commands : DodoDarCommands{}; }

void InstallDodoDarMenu() {
  if (!gDodoDarMenu) {
    HMENU loaded = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kDodoDarMenuNumber));
    if (!loaded) return;
    // The resource holds the pop-up; the bar takes it under its own title.
    gDodoDarMenu = GetSubMenu(loaded, 0);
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
  for (int i = bar ? GetMenuItemCount(bar) - 1 : -1; i >= 0; --i)
    if (GetSubMenu(bar, i) == gDodoDarMenu) RemoveMenu(bar, (UINT)i, MF_BYPOSITION);
  DestroyMenu(gDodoDarMenu);
  gDodoDarMenu = nullptr;
}

i32 IsDodoDarMenuInstalled() { return gDodoDarMenu != nullptr; }

i32 DoDodoDarCommand(i16 command) {
  switch (command) {
    case 901: return RecoverDeletedObjects();
    case 903: return LayerFilesToText();
    case 904: return ObjFileToNewLayer();
    case 906: return AddSM2FilesToMap();
    case 908:
      if (gCommands.exportBNA) gCommands.exportBNA();
      return 0;
    case 909:
      if (gCommands.connectTwoPolylines) gCommands.connectTwoPolylines();
      return 0;
    default: return 0;
  }
}
