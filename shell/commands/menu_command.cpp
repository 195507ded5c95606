/*
 * Turns a command number into its action. HandleMenuCommand first maps a pop-up item to the main
 * command it stands for through MenuRemapTable, then finds that command's row with FindCommandRow
 * and calls the row's handler. Items that lead to Preferences leave a page number in a file-level
 * record, which other code reads through PreferencesPage and changes through SetPreferencesPage.
 * CancelPendingMenuHits stands apart from this path and works on the partners' records.
 */
#include "shell/commands/menu_command.h"

#include <cstdio>
#include <cstring>

#include "exchange/export/export_dialogs.h"
#include "exchange/import/import_dialogs.h"
#include "exchange/search/collection_dialog.h"
#include "exchange/search/criteria_dialog.h"
#include "exchange/search/external_search.h"
#include "partners/commands/delete_selected.h"
#include "partners/friend_list.h"
#include "partners/sharing_menu.h"
#include "render/draw_state.h"
#include "render/shell_drawing_calls.h"
#include "render/map_images.h"
#include "render/object_measure.h"
#include "render/output/map_dib.h"
#include "render/output/picture_save.h"
#include "render/output/print_job.h"
#include "render/overlays.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "resources/resource.h"
#include "shell/commands/command_table.h"
#include "shell/bars/copy_texts.h"
#include "shell/boxes/box_commands.h"
#include "shell/choosers/move_to_layer_dialog.h"
#include "shell/choosers/move_to_map_dialog.h"
#include "shell/commands/idle_step.h"
#include "shell/editing/polygon_commands.h"
#include "shell/editing/segment_settings_dialog.h"
#include "shell/editing/vertex_commands.h"
#include "shell/layers/layer_list_dialog.h"
#include "shell/maps/map_list_dialog.h"
#include "shell/message_bar.h"
#include "shell/painting/map_painting.h"
#include "shell/objects/insert_picture.h"
#include "shell/objects/lat_long_dialog.h"
#include "shell/objects/object_settings_dialog.h"
#include "shell/objects/set_scale_dialog.h"
#include "shell/preferences/preferences_dialog.h"
#include "shell/shell_state.h"
#include "shell/shutdown.h"
#include "shell/splash.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/tools/tool_palette.h"
#include "shell/tools/navigation_tools.h"
#include "shell/views/save_view_dialog.h"
#include "shell/views/views_dialog.h"
#include "store/edits/selection_edits.h"
#include "store/edits/object_remove.h"
#include "store/edits/undo.h"
#include "store/tables/settings_block.h"
#include "store/tables/shell_store_services.h"
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/resource_strings.h"

// Each row reads popup, item, group, command, page. RemapMenuCommand compares item alone and takes
// the first match, so an item number belongs in one row at most. The page matters only for rows
// that lead to kCmdPreferences: kCmdPointCoordinateFormat, for example, becomes kCmdPreferences
// with page 11.
const MenuRemapRow MenuRemapTable[kMenuRemapRows] = {
    {kMenuPointPopup, kCmdPointCoordinateFormat, 0, kCmdPreferences, 11},
    {kMenuPointPopup, kCmdPointCenterOnFocusPoint, 0, kCmdCenterOnFocusPoint, 0},
    {kMenuPointPopup, kCmdPointMarkFocusPoint, 0, kCmdMarkFocusPoint, 0},
    {kMenuPointPopup, kCmdPointGoToLatLong, 0, kCmdGoToLatLong, 0},
    {kMenuPointPopup, kCmdPointMarkVertex, 0, kCmdMarkVertex, 0},
    {kMenuPointPopup, kCmdPointMoveVertexToMarkedPoint, 0, kCmdMoveVertexToMarkedPoint, 0},
    {kMenuPointPopup, kCmdPointInsertVertexAtFocusPoint, 0, kCmdInsertVertexAtFocusPoint, 0},
    {kMenuPointPopup, kCmdPointDeleteVertex, 0, kCmdDeleteVertex, 0},
    {kMenuScalePopup, kCmdScaleFormat, 0, kCmdPreferences, 12},
    {kMenuScalePopup, kCmdScaleZoomIn, 0, kCmdZoomIn, 0},
    {kMenuScalePopup, kCmdScaleZoomOut, 0, kCmdZoomOut, 0},
    {kMenuScalePopup, kCmdScaleSetScale, 0, kCmdSetScale, 0},
    {kMenuMarkedPointPopup, kCmdMarkedPointMoveVertexToMarkedPoint, 0, kCmdMoveVertexToMarkedPoint, 0},
    {kMenuMarkedPointPopup, kCmdMarkedPointMarkFocusPoint, 0, kCmdMarkFocusPoint, 0},
    {kMenuMarkedPointPopup, kCmdMarkedPointCenterOnMarkedPoint, 0, kCmdCenterOnMarkedPoint, 0},
    {kMenuMarkedPointPopup, kCmdMarkedPointDistanceToFocusPoint, 0, kCmdDistanceToFocusPoint, 0},
    {kMenuMarkedPointPopup, kCmdMarkedPointRescaleToMarkedAndFocusPts, 0, kCmdRescaleToMarkedAndFocusPts, 0},
    {kMenuMarkedPointPopup, kCmdMarkedPointClearMarkedPoint, 0, kCmdClearMarkedPoint, 0},
    {kMenuMarkedPointPopup, kCmdMarkedPointCoordinateFormat, 0, kCmdPreferences, 11},
    {kMenuMessagePopup, kCmdMessageObjectSettings, 0, kCmdObjectSettings, 0},
    {kMenuMessagePopup, kCmdMessageSegmentSettings, 0, kCmdSegmentSettings, 0},
};

namespace {

// What a command leaves for the dialog it opens.
struct MenuCommandRec {
  i16 preferencesPage;
};

MenuCommandRec gMenuCommand = {0};

}  // namespace

// Bound to the record's field, so it shows a change at once while readers cannot write through it.
const i16& PreferencesPage = gMenuCommand.preferencesPage;

void SetPreferencesPage(i16 page) { gMenuCommand.preferencesPage = page; }

// A linear search by item number. Without a match the command itself comes back as an i16 and
// *page is left alone, so the caller must give it a starting value; page may be null when only the
// command is wanted.
i16 RemapMenuCommand(i32 command, i16* page) {
  for (const MenuRemapRow& row : MenuRemapTable) {
    if (row.item != command) continue;
    if (page) *page = row.page;
    return row.command;
  }
  return (i16)command;
}

i32 HandleMenuCommand(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
  ResetDrawSuspension();  // any command ends a partner's drawing suspension
  i32 command = LOWORD(wParam);
  i16 page = 0;
  i32 mapped = RemapMenuCommand(command, &page);
  if (mapped != command) {
    command = mapped;
    // Stored before the handler runs, because the handler receives just the window and the
    // command. kCmdScaleFormat thus arrives as kCmdPreferences with 12 in PreferencesPage.
    if (command == kCmdPreferences) SetPreferencesPage(page);
  }
  // Looked up after the mapping, so a pop-up item and its main command share one row and one
  // handler.
  const CommandRow* row = FindCommandRow(command);
  if (!row) {
    // A control's notification names its window in lParam and is not a
    // command; a menu item or a key without a row is the program's fault.
    if (lParam == 0) ReportTechError("HandleMenuCommand()", "FindCommandRow()", kFailed);
    return 0;
  }
  // Cleared before the handler runs; clearing afterwards would wipe out a message the handler
  // itself puts up.
  if (row->flags & kCommandClearsMessage) SetMessageText("");
  row->handle(window, command);
  return 0;
}

// Sets pendingChoice back to 0, the value for no waiting choice, in each friend record. The
// message bar is emptied only when a choice was really dropped, so a text on another matter stays
// when nothing was waiting.
void CancelPendingMenuHits() {
  i32 n = CountFriends();
  bool any = false;
  for (i32 i = 0; i < n; ++i) {
    FriendRecord* partner = GetFriend(i);
    if (partner->pendingChoice == 0) continue;
    partner->pendingChoice = 0;
    any = true;
  }
  if (any) SetMessageText("");
}
