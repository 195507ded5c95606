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
#include "toolbox/text/color_text.h"
#include "toolbox/text/resource_strings.h"

const MenuRemapRow MenuRemapTable[kMenuRemapRows] = {
    {200, 20003, 0, 111, 11},  {200, 20005, 0, 305, 0},   {200, 20006, 0, 23001, 0}, {200, 20007, 0, 304, 0},
    {200, 20009, 0, 23301, 0}, {200, 20010, 0, 23302, 0}, {200, 20011, 0, 23303, 0}, {200, 20012, 0, 23304, 0},
    {201, 20103, 0, 111, 12},  {201, 20105, 0, 320, 0},   {201, 20106, 0, 321, 0},   {201, 20108, 0, 303, 0},
    {203, 20310, 0, 23302, 0}, {203, 20305, 0, 23001, 0}, {203, 20306, 0, 23002, 0}, {203, 20307, 0, 23003, 0},
    {203, 20308, 0, 23004, 0}, {203, 20309, 0, 23005, 0}, {203, 20303, 0, 111, 11},  {204, 20405, 0, 501, 0},
    {204, 20406, 0, 502, 0},
};

i16 PreferencesPage = 0;

namespace {

// Help of the program's help file for the main window; a viewer that fails
// shows the one help alert.
void OpenHelp(HWND window, UINT command, const char* key) {
  char file[MAX_PATH];
  GetHelpFilePath(file, sizeof file);
  HelpViewer viewer = InstallHelpViewer(nullptr);
  InstallHelpViewer(viewer);
  if (viewer(window, file, command, (ULONG_PTR)key) == 0) StopAlert(GetMessageString(kHelpFailedMessage, nullptr));
}

void HelpByKey(HWND window, i16 message) {
  char key[256];
  GetMessageString(message, key);
  OpenHelp(window, HELP_KEY, key);
}

void MarkFocusPoint() {
  if (gSettings.MarkedPointShown) DrawMarkedPoint();  // XOR: erases it
  EditSettings().MarkedPoint = FocusPoint;
  EditSettings().MarkedPointShown = 1;
  DrawMarkedPoint();
  SetMessageText(nullptr);
}

void ClearMarkedPoint() {
  if (gSettings.MarkedPointShown) DrawMarkedPoint();
  EditSettings().MarkedPointShown = 0;
  SetMessageText(nullptr);
}

void RunAction(HWND window, i32 command) {
  switch (command) {
    case 101: SaveMapPicture(); break;
    case 103: PrintSetup(0); break;
    case 104: PrintMap(); break;
    case 106: ChooseImportFile(); break;
    case 107: ExportDialog(); break;
    case 109: CompactAllLayerFiles(1); break;
    case 112: Administrate(); break;
    // The quit path runs here, without the exit question: the main window
    // takes no quit request from outside, so nothing is posted to it.
    case 114: RunQuitPath(); break;
    case 201: Undo(); break;
    case 203:
    case 205: break;
    case 204: CopyMapToClipboard(); break;
    case 206: DeleteSelectedObjects(); break;
    case 208: InsertPICTDialog(); break;
    case 210: MakeNewPolygon(); break;
    case 211: MakeNewPolyline(); break;
    case 212: TogglePolylinePolygon(); break;
    case 301: GoToViewDialog(0); break;
    case 302: SetViewWRect(PreviousView, 1, 1, 0); break;
    case 303: SetScaleDialog(); break;
    case 304: GoToLatLongDialog(); break;
    case 305: CenterViewOnFocus(); break;
    case 307: SaveViewDialog(); break;
    case 308: EditViewsDialog(); break;
    case 309: EntryViewDialog(); break;
    case 318:
      ResetDrawSuspension();
      InvalMapAndBoxes(0);
      InvalidateMapImage();
      break;
    case 401: SearchCriteriaDialog(); break;
    case 402: SearchCollectionDialog(0); break;
    case 403: CopySelectionToSC(); break;
    case 501: ObjectSettingsCommand(); break;
    case 601: HelpByKey(window, 192); break;
    case 502: EditSegmentSettings(); break;
    case 505: MoveObjectsToLayer(); break;
    case 506: MoveObjectsToMap(); break;
    case 701: HelpByKey(window, 191); break;
    case 702: OpenHelp(window, HELP_PARTIALKEY, ""); break;
    case 703: OpenHelp(window, HELP_HELPONHELP, nullptr); break;
    case 705: GreetDialog(); break;
    case 23001: MarkFocusPoint(); break;
    case 23002:
      FocusPoint = gSettings.MarkedPoint;
      CenterViewOnFocus();
      break;
    case 23003: ShowDistance(FocusPoint.x, FocusPoint.y, gSettings.MarkedPoint.x, gSettings.MarkedPoint.y); break;
    case 23004:
      if (!EqualWPoints(FocusPoint.x, FocusPoint.y, gSettings.MarkedPoint.x, gSettings.MarkedPoint.y))
        ZoomToWRect(FocusPoint.x, FocusPoint.y, gSettings.MarkedPoint.x, gSettings.MarkedPoint.y);
      break;
    case 23005: ClearMarkedPoint(); break;
    case 320:
    case 321: ZoomAtPoint(WorldToScreenPoint(FocusPoint.x, FocusPoint.y), command == 320 ? 3 : 4); break;
    case 405: LayerListDialog(); break;
    case 406: MapListDialog(); break;
    case 23301: MarkSegmentEndNode(); break;
    case 23302: MoveVertexToMarkedPoint(); break;
    case 23303: InsertVertexAtFocus(); break;
    case 23304: DeleteVertexAtFocus(); break;
    case 111: PreferencesDialog(); break;
    default:
      if (command >= 23401 && command <= 23802) HandleBoxMenuCommand(311 + (command - 23401) / 100, command);
      break;
  }
}

void RunRangeActions(i32 command) {
  if (command >= 1001 && command <= 1017) {
    ModifySelectedObjects(150, ColorIndexToNum((i16)(command - 1000)));
  } else if (command >= 1028 && command <= 1037) {
    ModifySelectedObjects(152, (i16)(command - 1027));
  } else if (command >= 1038 && command <= 1047) {
    ModifySelectedObjects(153, (i16)(command - 1037));
  } else if (command >= 2048 && command <= 2303) {
    i16 symbol = (i16)(command - 2048);
    ModifySelectedObjects(173, symbol < 1 ? 1 : symbol);
  } else if (command >= 10000 && command <= 19999) {
    DoFriendMenuItem(command);
  }
  i32 menu = command / 100;
  if (menu >= 200 && menu <= 204) PopInfoCopyText(menu, command);
}

}  // namespace

i16 RemapMenuCommand(i32 command, i16* page) {
  for (const MenuRemapRow& row : MenuRemapTable) {
    if (row.item != command) continue;
    if (page) *page = row.page;
    return row.command;
  }
  return (i16)command;
}

i32 HandleMenuCommand(HWND window, UINT, WPARAM wParam, LPARAM) {
  ResetDrawSuspension();  // any command ends a partner's drawing suspension
  i32 command = LOWORD(wParam);
  i16 page = 0;
  i32 mapped = RemapMenuCommand(command, &page);
  if (mapped != command) {
    command = mapped;
    if (command == 111) PreferencesPage = page;
  }
  if (command == 106 || command == 109 || (command >= 201 && command <= 211 && command != 204)) SetMessageText("");
  if (command / 100 == 9) {
    DoDodoDarCommand((i16)command);
    return 0;
  }
  RunAction(window, command);
  RunRangeActions(command);
  return 0;
}

void CancelPendingMenuHits() {
  if (!FriendList) return;
  i32 n = CountFriends();
  FriendRecord* friends = (FriendRecord*)*FriendList;
  bool any = false;
  for (i32 i = 0; i < n; ++i) {
    if (friends[i].pendingChoice == 0) continue;
    friends[i].pendingChoice = 0;
    any = true;
  }
  if (any) SetMessageText("");
}
