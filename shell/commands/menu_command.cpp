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
    case kCmdSaveAsPicture: SaveMapPicture(); break;
    case kCmdPrintSetup: PrintSetup(0); break;
    case kCmdPrint: PrintMap(); break;
    case kCmdImport: ChooseImportFile(); break;
    case kCmdExport: ExportDialog(); break;
    case kCmdCompactMapFiles: CompactAllLayerFiles(1); break;
    case kCmdAdministrator: Administrate(); break;
    // The quit path runs here, without the exit question: the main window
    // takes no quit request from outside, so nothing is posted to it.
    case kCmdExit: RunQuitPath(); break;
    case kCmdUndo: Undo(); break;
    case kCmdCut:
    case kCmdPaste: break;
    case kCmdCopy: CopyMapToClipboard(); break;
    case kCmdClear: DeleteSelectedObjects(); break;
    case kCmdInsertPictureObject: InsertPICTDialog(); break;
    case kCmdMakeNewPolygon: MakeNewPolygon(); break;
    case kCmdMakeNewPolyline: MakeNewPolyline(); break;
    case kCmdPolylinePolygon: TogglePolylinePolygon(); break;
    case kCmdGoToView: GoToViewDialog(0); break;
    case kCmdGoToPreviousView: SetViewWRect(PreviousView, 1, 1, 0); break;
    case kCmdSetScale: SetScaleDialog(); break;
    case kCmdGoToLatLong: GoToLatLongDialog(); break;
    case kCmdCenterOnFocusPoint: CenterViewOnFocus(); break;
    case kCmdSaveCurrentView: SaveViewDialog(); break;
    case kCmdEditViews: EditViewsDialog(); break;
    case kCmdEntryView: EntryViewDialog(); break;
    case kCmdRedraw:
      ResetDrawSuspension();
      InvalMapAndBoxes(0);
      InvalidateMapImage();
      break;
    case kCmdSearch: SearchCriteriaDialog(); break;
    case kCmdShowSearchCollection: SearchCollectionDialog(0); break;
    case kCmdCopyToSearchCollection: CopySelectionToSC(); break;
    case kCmdObjectSettings: ObjectSettingsCommand(); break;
    case kCmdAboutSharing: HelpByKey(window, 192); break;
    case kCmdSegmentSettings: EditSegmentSettings(); break;
    case kCmdMoveObjectsToLayer: MoveObjectsToLayer(); break;
    case kCmdMoveObjectsToMap: MoveObjectsToMap(); break;
    case kCmdContents: HelpByKey(window, 191); break;
    case kCmdSearchForHelpOn: OpenHelp(window, HELP_PARTIALKEY, ""); break;
    case kCmdHowToUseHelp: OpenHelp(window, HELP_HELPONHELP, nullptr); break;
    case kCmdAboutVeldran: GreetDialog(); break;
    case kCmdMarkFocusPoint: MarkFocusPoint(); break;
    case kCmdCenterOnMarkedPoint:
      SetFocusPoint(gSettings.MarkedPoint);
      CenterViewOnFocus();
      break;
    case kCmdDistanceToFocusPoint:
      ShowDistance(FocusPoint.x, FocusPoint.y, gSettings.MarkedPoint.x, gSettings.MarkedPoint.y);
      break;
    case kCmdRescaleToMarkedAndFocusPts:
      if (!EqualWPoints(FocusPoint.x, FocusPoint.y, gSettings.MarkedPoint.x, gSettings.MarkedPoint.y))
        ZoomToWRect(FocusPoint.x, FocusPoint.y, gSettings.MarkedPoint.x, gSettings.MarkedPoint.y);
      break;
    case kCmdClearMarkedPoint: ClearMarkedPoint(); break;
    case kCmdZoomIn:
    case kCmdZoomOut: ZoomAtPoint(WorldToScreenPoint(FocusPoint.x, FocusPoint.y), command == kCmdZoomIn ? 3 : 4); break;
    case kCmdLayerList: LayerListDialog(); break;
    case kCmdMapList: MapListDialog(); break;
    case kCmdMarkVertex: MarkSegmentEndNode(); break;
    case kCmdMoveVertexToMarkedPoint: MoveVertexToMarkedPoint(); break;
    case kCmdInsertVertexAtFocusPoint: InsertVertexAtFocus(); break;
    case kCmdDeleteVertex: DeleteVertexAtFocus(); break;
    case kCmdPreferences: PreferencesDialog(); break;
    default:
      if (command >= kCmdBoxFirst && command <= kCmdBoxLast)
        HandleBoxMenuCommand(kMenuReferenceView + (command - kCmdBoxFirst) / 100, command);
      break;
  }
}

void RunRangeActions(i32 command) {
  if (command >= kCmdColorFirst && command <= kCmdColorOther) {
    ModifySelectedObjects(150, ColorIndexToNum((i16)(command - kCmdColorFirst + 1)));
  } else if (command >= kCmdLineStyleSolid && command <= kCmdLineStyleRailroad) {
    ModifySelectedObjects(152, (i16)(command - kCmdLineStyleSolid + 1));
  } else if (command >= kCmdFillPatternFirst && command <= kCmdFillPatternLast) {
    ModifySelectedObjects(153, (i16)(command - kCmdFillPatternFirst + 1));
  } else if (command >= kCmdSymbolFirst && command <= kCmdSymbolLast) {
    i16 symbol = (i16)(command - kCmdSymbolFirst);
    ModifySelectedObjects(173, symbol < 1 ? 1 : symbol);
  } else if (command >= kCmdPartnerItemFirst && command <= kCmdPartnerItemLast) {
    DoFriendMenuItem(command);
  }
  i32 menu = command / 100;
  if (menu >= kMenuPointPopup && menu <= kMenuMessagePopup) PopInfoCopyText(menu, command);
}

}  // namespace

const i16& PreferencesPage = gMenuCommand.preferencesPage;

void SetPreferencesPage(i16 page) { gMenuCommand.preferencesPage = page; }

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
    if (command == kCmdPreferences) SetPreferencesPage(page);
  }
  if (command == kCmdImport || command == kCmdCompactMapFiles ||
      (command >= kCmdUndo && command <= kCmdMakeNewPolyline && command != kCmdCopy))
    SetMessageText("");
  if (command >= kCmdDodoDarFirst && command <= kCmdDodoDarLast) {
    DoDodoDarCommand((i16)command);
    return 0;
  }
  RunAction(window, command);
  RunRangeActions(command);
  return 0;
}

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
