/*
 * Ties every command number of the main window to its handler, enabling rule and key in one table,
 * kRows, and holds the small handlers that need more than a single call. FindCommandRow turns a
 * number into its row, CommandForWindowKey turns a key into a number, and CommandRows gives the
 * idle step the rows whose rules it tests against the state from CurrentCommandState. A handler
 * receives the command number as well, because a row may cover a range and only the number tells
 * which item was chosen. Searches stop at the first match, so the ranges must not overlap.
 */
#include "shell/commands/command_table.h"

#include <cstdio>
#include <cstring>

#include "exchange/export/export_dialogs.h"
#include "exchange/export/export_driver.h"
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
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/commands/command_table.h"
#include "shell/bars/copy_texts.h"
#include "shell/boxes/box_commands.h"
#include "shell/choosers/move_to_layer_dialog.h"
#include "shell/choosers/move_to_map_dialog.h"
#include "shell/commands/idle_step.h"
#include "shell/editing/connect_polylines.h"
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
#include "store/compaction/compact_maps.h"
#include "store/repair/layer_dumps.h"
#include "store/repair/recover_deleted.h"
#include "store/tables/current_user.h"
#include "store/tables/object_lists.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"
#include "store/tables/shell_store_services.h"
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Help of the program's help file for the main window; a viewer that fails
// shows the one help alert.
void OpenHelp(HWND window, UINT command, const char* key) {
  // The meaning of key depends on the help command: a keyword for HELP_KEY and HELP_PARTIALKEY,
  // and unused, hence null, for HELP_HELPONHELP. The cast only fits the pointer into the viewer's
  // general data argument.
  char file[MAX_PATH];
  GetHelpFilePath(file, sizeof file);
  HelpViewer viewer = InstalledHelpViewer();
  if (viewer(window, file, command, (ULONG_PTR)key) == 0) StopAlert(GetMessageString(kHelpFailedMessage, nullptr));
}

// Topics are found by a keyword kept among the message strings, so a keyword changed there must
// also exist in the help file.
void HelpByKey(HWND window, i16 message) {
  char key[256];
  GetMessageString(message, key);
  OpenHelp(window, HELP_KEY, key);
}

// Drawing the mark twice at one place removes it, so the order matters: erase at the old place,
// store the new point, then draw. If the point were stored first, the erasing call would draw at
// the new place and the old mark would stay on the screen. Marking the same point again erases and
// redraws it, which leaves one mark.
void MarkFocusPoint() {
  if (gSettings.MarkedPointShown) DrawMarkedPoint();  // XOR: erases it
  EditSettings().MarkedPoint = FocusPoint;
  EditSettings().MarkedPointShown = 1;
  DrawMarkedPoint();
  SetMessageText(nullptr);
}

// The test is needed because drawing toggles: with no mark on the screen, the same call would put
// one there. The point itself keeps its value; only the shown flag says whether it counts.
void ClearMarkedPoint() {
  if (gSettings.MarkedPointShown) DrawMarkedPoint();
  EditSettings().MarkedPointShown = 0;
  SetMessageText(nullptr);
}

// Besides flagging the map and its boxes, this invalidates the map image, so that the repaint does
// not start from the old picture.
void Redraw() {
  ResetDrawSuspension();
  InvalMapAndBoxes(kRedrawEverything);
  InvalidateMapImage();
}

// CenterViewOnFocus takes no point and works from the focus point, so the focus has to move first.
// It stays on the marked point afterwards.
void CenterOnMarkedPoint() {
  SetFocusPoint(gSettings.MarkedPoint);
  CenterViewOnFocus();
}

void RescaleToMarkedAndFocusPoints() {
  // Two equal points would span a rectangle without width or height, which gives no scale to zoom
  // to; the view then stays as it is. The points go in as opposite corners, in whatever order they
  // lie.
  if (!EqualWPoints(FocusPoint.x, FocusPoint.y, gSettings.MarkedPoint.x, gSettings.MarkedPoint.y))
    ZoomToWRect(FocusPoint.x, FocusPoint.y, gSettings.MarkedPoint.x, gSettings.MarkedPoint.y);
}

// Zooms about the focus point, converted from world to screen coordinates first. Code 3 zooms in
// and 4 zooms out; every command other than kCmdZoomIn takes the second path, so only the two zoom
// rows may use this handler.
void Zoom(HWND, i32 command) {
  ZoomAtPoint(WorldToScreenPoint(FocusPoint.x, FocusPoint.y), command == kCmdZoomIn ? 3 : 4);
}

// The View menu's box submenus: a command's hundred names its submenu.
void BoxCommand(HWND, i32 command) {
  // The division drops the rest: kCmdBoxFirst + 0 to 99 gives kMenuReferenceView, + 100 to 199 the
  // next menu number, and so on. The menu numbers must therefore follow each other in the same
  // order as the hundreds of the commands.
  HandleBoxMenuCommand(kMenuReferenceView + (command - kCmdBoxFirst) / 100, command);
}

// The first colour item gives index 1, which ColorIndexToNum turns into the number stored with the
// object. ShowObjectMarks goes the other way to find the item to tick, so a change to this
// numbering has to be made in both places.
void SetColor(HWND, i32 command) {
  ModifySelectedObjects(kEditColour, ColorIndexToNum((i16)(command - kCmdColorFirst + 1)));
}
// Styles count from 1: kCmdLineStyleSolid gives 1 and the item after it 2. The items must keep
// consecutive numbers, as the style is nothing but the distance from the first one.
void SetLineStyle(HWND, i32 command) { ModifySelectedObjects(kEditLineStyle, (i16)(command - kCmdLineStyleSolid + 1)); }
// Patterns also count from 1, which matches the idle step's tick at kCmdFillPatternFirst - 1 plus
// the fill.
void SetFillPattern(HWND, i32 command) { ModifySelectedObjects(kEditFill, (i16)(command - kCmdFillPatternFirst + 1)); }
// No 1 is added here, unlike in the three handlers above: kCmdSymbolFirst + 5 gives symbol 5. The
// smallest symbol ever written is 1.
void SetSymbol(HWND, i32 command) {
  i16 symbol = (i16)(command - kCmdSymbolFirst);
  ModifySelectedObjects(kEditSymbol, symbol < 1 ? 1 : symbol);
}
// One row covers all partner items, so the number is passed on unchanged for the callee to tell
// them apart.
void PartnerItem(HWND, i32 command) { DoFriendMenuItem(command); }
// The repair menu's tools report their own results.
void RecoverDeleted(HWND, i32) { RecoverDeletedObjects(); }
void DumpLayerFiles(HWND, i32) { LayerFilesToText(); }
void ObjFileToLayer(HWND, i32) { ObjFileToNewLayer(); }
void AddSM2Files(HWND, i32) { AddSM2FilesToMap(); }
void ExportBNAFile(HWND, i32) { ExportBNA(); }
void ConnectPolylines(HWND, i32) { ConnectTwoPolylines(); }
// The bars' pop-up items that copy a text: an item's hundred names its pop-up.
void CopyPopupText(HWND, i32 command) { PopInfoCopyText(command / 100, command); }

// The enabling rules.
bool Never(const CommandState&) { return false; }
// Differs from a null rule: null leaves the item in whatever state it has, while this one enables
// it again at each idle step.
bool Always(const CommandState&) { return true; }
bool WhenEditing(const CommandState& s) { return s.editing; }
bool WhenSelected(const CommandState& s) { return s.selected > 0; }
// Exactly one object, since the settings command that uses this rule works on a single object; two
// or more grey it just as none does.
bool WhenOneSelected(const CommandState& s) { return s.selected == 1; }
// Export can take its objects from the selection or from the search collection, so either one is
// enough.
bool WhenSomethingToExport(const CommandState& s) { return s.selected > 0 || s.collected; }
bool WhenAdministrator(const CommandState& s) { return s.administrator; }
bool WhenUndoable(const CommandState& s) { return s.undoable; }
bool WhenPreviousView(const CommandState& s) { return s.previousView; }
bool WhenMarked(const CommandState& s) { return s.marked; }
bool WhenSegmented(const CommandState& s) { return s.segmented; }
// Moving objects to another map needs the right to edit as well as something to move, while moving
// them to another layer asks only for a selection.
bool WhenEditingSelected(const CommandState& s) { return s.editing && s.selected > 0; }
// The vertex move needs both ends: a segmented object to take the vertex from and a marked point
// to put it on.
bool WhenMarkedAndSegmented(const CommandState& s) { return s.marked && s.segmented; }

// Wraps a call in a lambda without captures, which converts to the plain function pointer
// CommandRow holds. An empty argument is valid and gives a handler that does nothing, as the Cut
// and Paste rows use it.
#define RUN(call) [](HWND, i32) { call; }
// The same, but with the window parameter named, so that the wrapped call can pass it on.
#define RUN_IN(call) [](HWND window, i32) { call; }
// With FVIRTKEY the key is a virtual-key code and not a character. For letters that code equals
// the capital letter, so 'P' means the P key whatever the state of Caps Lock.
constexpr u8 kCtrl = FVIRTKEY | FCONTROL;
constexpr u8 kClears = kCommandClearsMessage;

// In menu order: File, Edit, View, List, Objects, Sharing, Help, then the
// bars' pop-ups, the repair menu and the items partners add.
const CommandRow kRows[] = {
    {kCmdSaveAsPicture, kCmdSaveAsPicture, RUN(SaveMapPicture()), nullptr, 0, 0, 0},
    {kCmdPrintSetup, kCmdPrintSetup, RUN(PrintSetup(0)), nullptr, 0, 0, 0},
    {kCmdPrint, kCmdPrint, RUN(PrintMap()), nullptr, 'P', kCtrl, 0},
    {kCmdImport, kCmdImport, RUN(ChooseImportFile()), WhenEditing, 0, 0, kClears},
    {kCmdExport, kCmdExport, RUN(ExportDialog()), WhenSomethingToExport, 0, 0, 0},
    {kCmdCompactMapFiles, kCmdCompactMapFiles, RUN(CompactAllLayerFiles(1)), nullptr, 0, 0, kClears},
    {kCmdPreferences, kCmdPreferences, RUN(PreferencesDialog()), nullptr, 0, 0, 0},
    {kCmdAdministrator, kCmdAdministrator, RUN(Administrate()), WhenAdministrator, 0, 0, 0},
    // The quit path runs here, without the exit question: the main window
    // takes no quit request from outside, so nothing is posted to it.
    {kCmdExit, kCmdExit, RUN(RunQuitPath()), nullptr, 'Q', kCtrl, 0},

    {kCmdUndo, kCmdUndo, RUN(Undo()), WhenUndoable, 'Z', kCtrl, kClears},
    {kCmdCut, kCmdCut, RUN(), Never, 'X', kCtrl, kClears},
    // Copy copies the map picture: always there, for the menu and Ctrl+C.
    {kCmdCopy, kCmdCopy, RUN(CopyMapToClipboard()), Always, 'C', kCtrl, 0},
    {kCmdPaste, kCmdPaste, RUN(), Never, 'V', kCtrl, kClears},
    {kCmdClear, kCmdClear, RUN(DeleteSelectedObjects()), WhenSelected, VK_DELETE, FVIRTKEY,
     kClears | kCommandWindowKey},
    {kCmdInsertPictureObject, kCmdInsertPictureObject, RUN(InsertPICTDialog()), nullptr, 0, 0, kClears},
    {kCmdMakeNewPolygon, kCmdMakeNewPolygon, RUN(MakeNewPolygon()), WhenSelected, 0, 0, kClears},
    {kCmdMakeNewPolyline, kCmdMakeNewPolyline, RUN(MakeNewPolyline()), WhenSelected, 0, 0, kClears},
    {kCmdPolylinePolygon, kCmdPolylinePolygon, RUN(TogglePolylinePolygon()), WhenSelected, 0, 0, 0},

    {kCmdGoToView, kCmdGoToView, RUN(GoToViewDialog(0)), nullptr, 'R', kCtrl, 0},
    {kCmdGoToPreviousView, kCmdGoToPreviousView, RUN(SetViewWRect(PreviousView, 1, 1, 0)), WhenPreviousView, 0, 0, 0},
    {kCmdSetScale, kCmdSetScale, RUN(SetScaleDialog()), nullptr, 0xBA, kCtrl, 0},
    {kCmdGoToLatLong, kCmdGoToLatLong, RUN(GoToLatLongDialog()), nullptr, 'A', kCtrl, 0},
    {kCmdCenterOnFocusPoint, kCmdCenterOnFocusPoint, RUN(CenterViewOnFocus()), nullptr, 'T', kCtrl, 0},
    {kCmdSaveCurrentView, kCmdSaveCurrentView, RUN(SaveViewDialog()), nullptr, 'U', kCtrl, 0},
    {kCmdEditViews, kCmdEditViews, RUN(EditViewsDialog()), nullptr, 0, 0, 0},
    {kCmdEntryView, kCmdEntryView, RUN(EntryViewDialog()), nullptr, 0, 0, 0},
    {kCmdReferenceViewSet, kCmdReferenceViewSet, BoxCommand, nullptr, 0, 0, 0},
    {kCmdReferenceViewShow, kCmdReferenceViewShow, BoxCommand, nullptr, 0, 0, 0},
    {kCmdLegendSettings, kCmdLegendSettings, BoxCommand, nullptr, 0, 0, 0},
    {kCmdLegendShow, kCmdLegendShow, BoxCommand, nullptr, 0, 0, 0},
    {kCmdScaleBarSettings, kCmdScaleBarSettings, BoxCommand, nullptr, 0, 0, 0},
    {kCmdScaleBarShow, kCmdScaleBarShow, BoxCommand, nullptr, 0, 0, 0},
    {kCmdTimeStampSettings, kCmdTimeStampSettings, BoxCommand, nullptr, 0, 0, 0},
    {kCmdTimeStampShow, kCmdTimeStampShow, BoxCommand, nullptr, 0, 0, 0},
    {kCmdLatLongGridSettings, kCmdLatLongGridSettings, BoxCommand, nullptr, 0, 0, 0},
    {kCmdLatLongGridShow, kCmdLatLongGridShow, BoxCommand, nullptr, 0, 0, 0},
    {kCmdMarkFocusPoint, kCmdMarkFocusPoint, RUN(MarkFocusPoint()), nullptr, 0, 0, 0},
    {kCmdCenterOnMarkedPoint, kCmdCenterOnMarkedPoint, RUN(CenterOnMarkedPoint()), WhenMarked, 0, 0, 0},
    {kCmdDistanceToFocusPoint, kCmdDistanceToFocusPoint,
     RUN(ShowDistance(FocusPoint.x, FocusPoint.y, gSettings.MarkedPoint.x, gSettings.MarkedPoint.y)), WhenMarked, 0, 0,
     0},
    {kCmdRescaleToMarkedAndFocusPts, kCmdRescaleToMarkedAndFocusPts, RUN(RescaleToMarkedAndFocusPoints()), WhenMarked,
     0, 0, 0},
    {kCmdClearMarkedPoint, kCmdClearMarkedPoint, RUN(ClearMarkedPoint()), WhenMarked, 0, 0, 0},
    {kCmdRedraw, kCmdRedraw, RUN(Redraw()), nullptr, 'D', kCtrl, 0},
    {kCmdZoomIn, kCmdZoomIn, Zoom, nullptr, 0xBB, kCtrl, 0},
    {kCmdZoomOut, kCmdZoomOut, Zoom, nullptr, 0xBD, kCtrl, 0},

    {kCmdSearch, kCmdSearch, RUN(SearchCriteriaDialog()), nullptr, 'F', kCtrl, 0},
    {kCmdShowSearchCollection, kCmdShowSearchCollection, RUN(SearchCollectionDialog(0)), nullptr, 'G', kCtrl, 0},
    {kCmdCopyToSearchCollection, kCmdCopyToSearchCollection, RUN(CopySelectionToSC()), WhenSelected, 'Y', kCtrl, 0},
    {kCmdLayerList, kCmdLayerList, RUN(LayerListDialog()), nullptr, 'L', kCtrl, 0},
    {kCmdMapList, kCmdMapList, RUN(MapListDialog()), nullptr, 'M', kCtrl, 0},

    {kCmdObjectSettings, kCmdObjectSettings, RUN(ObjectSettingsCommand()), WhenOneSelected, 'B', kCtrl, 0},
    {kCmdSegmentSettings, kCmdSegmentSettings, RUN(EditSegmentSettings()), WhenSegmented, 'E', kCtrl, 0},
    {kCmdMarkVertex, kCmdMarkVertex, RUN(MarkSegmentEndNode()), nullptr, 0, 0, 0},
    {kCmdMoveVertexToMarkedPoint, kCmdMoveVertexToMarkedPoint, RUN(MoveVertexToMarkedPoint()), WhenMarkedAndSegmented,
     0, 0, 0},
    {kCmdInsertVertexAtFocusPoint, kCmdInsertVertexAtFocusPoint, RUN(InsertVertexAtFocus()), WhenSegmented, 'H', kCtrl,
     0},
    {kCmdDeleteVertex, kCmdDeleteVertex, RUN(DeleteVertexAtFocus()), WhenSegmented, 'J', kCtrl, 0},
    {kCmdMoveObjectsToLayer, kCmdMoveObjectsToLayer, RUN(MoveObjectsToLayer()), WhenSelected, 0, 0, 0},
    {kCmdMoveObjectsToMap, kCmdMoveObjectsToMap, RUN(MoveObjectsToMap()), WhenEditingSelected, 0, 0, 0},
    {kCmdColorFirst, kCmdColorOther, SetColor, nullptr, 0, 0, 0},
    {kCmdLineStyleSolid, kCmdLineStyleRailroad, SetLineStyle, nullptr, 0, 0, 0},
    {kCmdFillPatternFirst, kCmdFillPatternLast, SetFillPattern, nullptr, 0, 0, 0},
    {kCmdSymbolFirst, kCmdSymbolLast, SetSymbol, nullptr, 0, 0, 0},

    {kCmdAboutSharing, kCmdAboutSharing, RUN_IN(HelpByKey(window, kMsgSharingMenuKey)), nullptr, 0, 0, 0},

    {kCmdContents, kCmdContents, RUN_IN(HelpByKey(window, kMsgHelpIndexKey)), nullptr, VK_F1, FVIRTKEY, 0},
    {kCmdSearchForHelpOn, kCmdSearchForHelpOn, RUN_IN(OpenHelp(window, HELP_PARTIALKEY, "")), nullptr, 0, 0, 0},
    {kCmdHowToUseHelp, kCmdHowToUseHelp, RUN_IN(OpenHelp(window, HELP_HELPONHELP, nullptr)), nullptr, 0, 0, 0},
    {kCmdAboutVeldran, kCmdAboutVeldran, RUN(GreetDialog()), nullptr, '/', FALT, 0},

    // The pop-ups' items that stand for a main command run by its row
    // (RemapMenuCommand); these are the pop-ups' own.
    {kCmdPointCopyCoordinates, kCmdPointCopyCoordinates, CopyPopupText, nullptr, 0, 0, 0},
    {kCmdScaleCopyScale, kCmdScaleCopyScale, CopyPopupText, nullptr, 0, 0, 0},
    {kCmdReferenceCopyName, kCmdReferenceCopyName, CopyPopupText, nullptr, 0, 0, 0},
    {kCmdMarkedPointCopyCoordinates, kCmdMarkedPointCopyCoordinates, CopyPopupText, nullptr, 0, 0, 0},
    {kCmdMessageCopyText, kCmdMessageCopyText, CopyPopupText, nullptr, 0, 0, 0},
    {kCmdMessageCopyObjectCoordinates, kCmdMessageCopyObjectCoordinates, CopyPopupText, nullptr, 0, 0, 0},
    {kCmdMessageCopyObjectRecord, kCmdMessageCopyObjectRecord, CopyPopupText, nullptr, 0, 0, 0},

    {kCmdRecoverDeletedObjects, kCmdRecoverDeletedObjects, RecoverDeleted, nullptr, 0, 0, 0},
    {kCmdLayerObjFileToText, kCmdLayerObjFileToText, DumpLayerFiles, nullptr, 0, 0, 0},
    {kCmdLayerObjFileToNewLayer, kCmdLayerObjFileToNewLayer, ObjFileToLayer, nullptr, 0, 0, 0},
    {kCmdAddSm2FilesToMap, kCmdAddSm2FilesToMap, AddSM2Files, nullptr, 0, 0, 0},
    {kCmdExportBna, kCmdExportBna, ExportBNAFile, nullptr, 0, 0, kCommandWithoutItem},
    {kCmdConnectTwoPolylines, kCmdConnectTwoPolylines, ConnectPolylines, nullptr, 0, 0, 0},

    {kCmdPartnerItemFirst, kCmdPartnerItemLast, PartnerItem, nullptr, 0, 0, kCommandAddedAtRun},
};
#undef RUN
#undef RUN_IN

}  // namespace

// Both ends of a range belong to it, and a single command has first equal to last. The row found
// for a range does not say which item was meant, so the caller must hand the original number to
// the handler. Callers must be ready for null.
const CommandRow* FindCommandRow(i32 command) {
  for (const CommandRow& row : kRows)
    if (command >= row.first && command <= row.last) return &row;
  return nullptr;
}

// Only rows flagged kCommandWindowKey are looked at, which is the Clear row with the Delete key;
// 'P' gives -1 here although the Print row names it. Modifiers are not compared. Returning
// row.first is enough as long as a flagged row stands for a single command and not a range.
i32 CommandForWindowKey(WPARAM key) {
  for (const CommandRow& row : kRows)
    if ((row.flags & kCommandWindowKey) && row.key == key) return row.first;
  return -1;
}

// The count is taken from the array itself, so a new row needs no other change here. The rows are
// static and read-only, and the pointer stays valid for the whole run.
const CommandRow* CommandRows(i32* count) {
  *count = (i32)(sizeof kRows / sizeof kRows[0]);
  return kRows;
}

// Takes a fresh snapshot, so that all rules of one step judge the same state. It holds only for
// the moment of the call and should not be kept across commands that change the selection or the
// settings.
CommandState CurrentCommandState() {
  // Zeroes every field, so one added later starts as false until it is filled in.
  CommandState s = {};
  s.selected = CountSelectedObjects();
  s.editing = gSettings.EditPermission != 0;
  // May have to look at the object itself, but the callee checks first that exactly one is
  // selected, so an empty or multiple selection costs only a count.
  s.segmented = IsOneSegmentedObjectSelected() != 0;
  s.marked = gSettings.MarkedPointShown != 0;
  s.collected = CountCollectedObjects() > 0;
  s.administrator = IsSingleUserOrAdmin() != 0;
  s.undoable = gSettings.UndoKind != 0;
  // An empty rectangle stands for no previous view, so the Go To Previous View item stays grey
  // until PreviousView holds something else.
  s.previousView = !EqualWRects(PreviousView, EmptyWRect);
  return s;
}
