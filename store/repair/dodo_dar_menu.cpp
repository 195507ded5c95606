#include "store/repair/dodo_dar_menu.h"

#include <windows.h>

#include "resources/resource.h"
#include "store/compaction/compact_maps.h"
#include "store/repair/layer_dumps.h"
#include "store/repair/recover_deleted.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

HMENU gDodoDarMenu = nullptr;
DodoDarCommands gCommands = {};

}  // namespace

void InstallDodoDarCommands(const DodoDarCommands* commands) { gCommands = commands ? *commands : DodoDarCommands{}; }
DodoDarCommands InstalledDodoDarCommands() { return gCommands; }

void InstallDodoDarMenu() {
  if (!gDodoDarMenu) {
    HMENU loaded = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenuDodoDar));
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
    case kCmdRecoverDeletedObjects: return RecoverDeletedObjects();
    case kCmdLayerObjFileToText: return LayerFilesToText();
    case kCmdLayerObjFileToNewLayer: return ObjFileToNewLayer();
    case kCmdAddSm2FilesToMap: return AddSM2FilesToMap();
    case kCmdExportBna:
      if (gCommands.exportBNA) gCommands.exportBNA();
      return 0;
    case kCmdConnectTwoPolylines:
      if (gCommands.connectTwoPolylines) gCommands.connectTwoPolylines();
      return 0;
    default: return 0;
  }
}
