/*
 * Hands the shell's layer-choosing dialog to lower code as a callback.
 */
#include "shell/editing/editing_hooks.h"

#include "shell/choosers/pick_layer_dialog.h"
#include "store/repair/recover_deleted.h"

void InstallEditingHooks() { InstallPickLayerProc(PickLayerDialog); }
