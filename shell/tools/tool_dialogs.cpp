/*
 * Routes the map tools' two dialogs through a pair of function pointers, which start out as the
 * shell's own.
 */
#include "shell/tools/tool_dialogs.h"

#include "shell/choosers/select_layers_dialog.h"
#include "shell/objects/object_settings_dialog.h"

namespace {
const ToolDialogs kShellDialogs = {ObjectSettingsDialog, SelectLayersDialog};
ToolDialogs gDialogs = kShellDialogs;
}  // namespace

void InstallToolDialogs(const ToolDialogs* dialogs) {
  // Starting again from the shell's pair means a member left null drops an earlier replacement
  // instead of keeping it.
  gDialogs = kShellDialogs;
  if (dialogs && dialogs->objectSettings) gDialogs.objectSettings = dialogs->objectSettings;
  if (dialogs && dialogs->selectLayers) gDialogs.selectLayers = dialogs->selectLayers;
}

i16 RunObjectSettingsDialog(ObjectRef* ref, bool isNew, i16 newType, Rect screenRect, Handle screenPoints) {
  return gDialogs.objectSettings(ref, isNew, newType, screenRect, screenPoints, false);
}

i16 RunSelectLayersDialog() { return gDialogs.selectLayers(); }
