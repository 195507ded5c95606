#include "shell/program_hooks.h"

#include "exchange/isearch_object.h"
#include "exchange/search/collection_dialog.h"
#include "exchange/search/external_search.h"
#include "exchange/search/search_install.h"
#include "exchange/search/show_on_map.h"
#include "exchange/import/import_store.h"
#include "partners/commands/import_commands.h"
#include "partners/commands/layer_control.h"
#include "partners/commands/map_commands.h"
#include "partners/commands/show_command.h"
#include "partners/incoming_queue.h"
#include "partners/training_mode.h"
#include "render/boxes/box_paint.h"
#include "render/hit_test/distance_selection.h"
#include "render/hit_test/hit_test_object.h"
#include "render/invalidation.h"
#include "render/partner_draw_codes.h"
#include "render/store_redraw_hooks.h"
#include "render/text_metrics.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "shell/bars/message_object.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/boxes/box_windows.h"
#include "shell/commands/idle_step.h"
#include "shell/compaction_hooks.h"
#include "shell/config_file.h"
#include "shell/editing/editing_hooks.h"
#include "shell/layers/layer_groups.h"
#include "shell/main_window.h"
#include "shell/maps/map_list_dialog.h"
#include "shell/message_bar.h"
#include "shell/objects/position_size_dialog.h"
#include "shell/painting/map_painting.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/tools/distance_texts.h"
#include "shell/tools/object_message.h"
#include "shell/tools/tool_options.h"
#include "shell/tools/tool_palette.h"
#include "shell/views/reference_view.h"
#include "shell/views/view_files.h"
#include "shell/window_classes.h"
#include "store/compaction/compact_maps.h"
#include "store/edits/edit_hooks.h"
#include "store/records/object_bounds.h"
#include "store/repair/dodo_dar_menu.h"
#include "store/repair/recover_deleted.h"
#include "store/tables/bounds_change.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/files/locate_file.h"
#include "toolbox/glue/hook_records.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"

namespace {

void StoreMessageText(const char* text) { SetMessageText(text); }
void ViewMapRect(Rect* r) { *r = GetMapRect(); }
HWND RefViewWindow() { return ChildWindows[kRefViewBoxId]; }
HWND LegendWindow() { return ChildWindows[kLegendBoxId]; }
void LegendRectFor(Rect* mapRect, Rect* legend) { *legend = GetLegendRect(*mapRect); }
i16 LegendChangesBetween(i32 a, i32 b) { return LegendChangesWithScale(a, b) ? 1 : 0; }
WRect ViewRect() { return CurrentView; }
void InvalidateWholeMapWindow() { InvalidateMapWindow(); }

// The toolbox's calls up: the main window, the message bar, the Open
// dialog that finds a missing file and whether another program is in front
// live in the settings and the shell. The alert flag stays the toolbox's
// own: a box shown is no change of the user's settings, so the settings
// file keeps the value it was saved with.
void InstallToolboxHooks() {
  SetMainWindow(MainWindow);
  InstallMessageBarSink(SetMessageText);
  InstallLocateFileChooser(LocateFileWithOpenDialog);
  InstallAlertFlag(nullptr);
  SetInBackgroundSource(&gSettings.InBackground);
}

// The store's calls up: the view it edits in, the redraws and box menus its
// changes need, the message bar, the friends folder and the first
// in-background state of a settings load.
void InstallShellStoreHooks() {
  EditStoreHooks().getMapScale = GetMapScale;
  EditStoreHooks().getCurrentView = ViewRect;
  EditStoreHooks().invalMapAndBoxes = InvalMapAndBoxes;
  EditStoreHooks().invalidateMapWindow = InvalidateWholeMapWindow;
  EditStoreHooks().updateBoxMenus = UpdateBoxMenus;
  EditStoreHooks().toggleBoxFlag = ToggleBoxFlag;
  EditStoreHooks().setMessageText = StoreMessageText;
  EditStoreHooks().addFriends = CallAddFriends;
  EditStoreHooks().initialBackgroundState = InitialBackgroundState;
}

// What an object edit asks of the view (a new text's box at its size on the
// map) and tells the menus and the message bar.
void InstallShellEditHooks() {
  EditEditHooks().computeTextWRect = ComputeTextWRect;
  EditEditHooks().refreshGraphicsMenus = MarkGraphicsRecheck;
  EditEditHooks().forgetMenuObject = ForgetCheckedObject;
  EditEditHooks().showObjectMessage = SetMessageObject;  // the moved object's line follows it
  EditEditHooks().firstSelectedColour = FirstSelectedColour;  // Color > Other... opens at it
}

// The view's calls up into the window: its rectangles, the boxes, the
// distance texts and the reference view.
void InstallShellRenderHooks() {
  ViewShellHooks view = {};
  view.getMapRect = ViewMapRect;
  view.invalMapAndBoxes = InvalMapAndBoxes;
  view.getRefViewWindow = RefViewWindow;
  view.layoutChildWindows = LayoutChildWindows;
  view.getLegendRect = LegendRectFor;
  view.getLegendWindow = LegendWindow;
  view.legendChangesWithScale = LegendChangesBetween;
  view.getTimeStampWindow = GetTimeStampWindow;
  InstallDistanceTexts(&view);
  view.autoSelectReferenceView = AutoSelectReferenceView;
  InstallViewShellHooks(&view);
  InstallReferenceViewDrawer(DrawReferenceView);
}

// The shell's dialogs that other shell parts open without including them,
// and the object type the context help of the Position/Size dialogs reads.
void InstallShellDialogHooks() {
  InstallMapRenameInViews(RenameMapInViews);
  InstallObjectDialogTypeSource(&PositionDialogObjectType);
  InstallToolOptionDialog(OpenToolOptions);
}

// Search's dialogs and its settings from the configuration file.
void InstallShellSearchHooks() { InstallSearchHooks(&gConfig.useVisibleSCSubset); }

// The partner commands' redraw after a poll, their settings from the
// configuration file and the rights an import a partner sent runs under.
void InstallShellPartnerHooks() {
  InstallPartnerPolls(InvalidateWholeMapWindow);
  ShowSettings show = {&gConfig.tdoCutoff, &gConfig.drawTDOFromMemory, &gConfig.writeLst2ToFile};
  InstallShowSettings(&show);
  InstallMapMessageTiming(&gConfig.timeMapMessages);
  InstallPartnerImportRights();
}

#define INSTALLER(f) {#f, f}
const HookInstaller kInstallers[] = {
    INSTALLER(InstallToolboxHooks),         INSTALLER(InstallShellStoreHooks),  INSTALLER(InstallGroupHooks),
    INSTALLER(InstallLayerControlHooks),    INSTALLER(InstallTrainingModeHook), INSTALLER(InstallISearchObjectReset),
    INSTALLER(InstallStoreRedrawHooks),     INSTALLER(InstallShellEditHooks),   INSTALLER(InstallShellRenderHooks),
    INSTALLER(InstallShellDialogHooks),     INSTALLER(InstallShellCompactionHooks),
    INSTALLER(InstallObjectMessage),        INSTALLER(InstallShellSearchHooks), INSTALLER(InstallShellPartnerHooks),
    INSTALLER(InstallEditingHooks),
};
#undef INSTALLER

}  // namespace

void InstallProgramHooks() {
  for (const HookInstaller& installer : kInstallers) installer.install();
}

void RemoveProgramHooks() { ResetHookRecords(); }

const HookInstaller* ProgramHookInstallers(i32* count) {
  *count = (i32)(sizeof kInstallers / sizeof kInstallers[0]);
  return kInstallers;
}
