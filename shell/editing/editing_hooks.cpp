#include "shell/editing/editing_hooks.h"

#include "exchange/export/export_driver.h"
#include "shell/choosers/pick_layer_dialog.h"
#include "shell/editing/connect_polylines.h"
#include "store/repair/dodo_dar_menu.h"
#include "store/repair/recover_deleted.h"

namespace {

void RunExportBNA() { ExportBNA(); }

}  // namespace

void InstallEditingHooks() {
  InstallPickLayerProc(PickLayerDialog);
  DodoDarCommands commands = {RunExportBNA, ConnectTwoPolylines};
  InstallDodoDarCommands(&commands);
}
