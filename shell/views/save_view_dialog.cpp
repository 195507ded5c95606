/*
 * Serves two jobs with one pair of dialog procedures, told apart by dialogNumber: saving the
 * current view and renaming a listed one. Each run's SaveRenameState lives on the caller's stack;
 * SVInit fills the dialog from it, SVClick answers the items, and ConfirmName copies the accepted
 * texts back before the dialog ends with 1. SaveViewDialog renders the thumbnail first, then turns
 * the state into a ViewRecord and passes both to WriteViewFiles. RenameViewDialog writes no file
 * and only hands the new texts to its caller.
 */
#include "shell/views/save_view_dialog.h"

#include <cstdio>
#include <cstring>

#include "render/output/map_dib.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "shell/choosers/move_to_map_dialog.h"
#include "shell/shell_state.h"
#include "shell/views/view_file_name.h"
#include "shell/views/view_files.h"
#include "shell/views/view_list.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/views_folder.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kSaveViewCaller = "SaveViewDialog()";
// One run of Save Current View or Rename View, carried as the dialog's data.
struct SaveRenameState {
  char viewName[32];
  char mapName[42];
  i32 mapID;
  // The reverse of the Share box: 1 is private and shows unchecked.
  i32 inUserFolder;
  // Read for a rename only; a save passes zeros and ChooseMap takes CurrentView instead.
  WRect rect;
  i16 dialogNumber;
  // -1 for a save, which edits no row.
  i32 editedRow;
};

// Kept between runs: the private flag a save ends with is the next save's default.
struct SaveViewDefaults {
  i32 inUserFolder;
} gSaveViewDefaults = {0};

// The reference points into the caller's local variable, so it holds only while the modal dialog
// runs.
SaveRenameState& StateOf(HWND dialog) { return *static_cast<SaveRenameState*>(GetDialogData(dialog)); }

void Alert(i16 message) {
  char text[kResourceStringSize + 1];
  StopAlert(GetMessageString(message, text));
}

void ShowMapName(HWND dialog) {
  const SaveRenameState& run = StateOf(dialog);
  char name[42] = "";
  MapIDToName(run.mapID, name);
  SetDialogItemCString(dialog, kSaveViewMap, name);
}

i16 SVInit(HWND dialog, void* data) {
  SaveRenameState& run = *static_cast<SaveRenameState*>(data);
  EnableDialogItem(dialog, kSaveViewOK, 0);
  // Only a user with EditPermission who is neither single user nor admin gets to choose. For a
  // single user or admin the flag is forced to 0 (shared), without the permission to 1 (private),
  // and the box is locked.
  if (IsSingleUserOrAdmin() || !gSettings.EditPermission) {
    run.inUserFolder = IsSingleUserOrAdmin() ? 0 : 1;
    EnableDialogItem(dialog, kSaveViewShare, 0);
  }
  SetItemValue(dialog, kSaveViewShare, run.inUserFolder ? 0 : 1);
  if (run.dialogNumber == kSaveViewDialog) {
    i32 mapID = -1;
    // When no map is found for the current view, or its ID is not in the table, the first map is
    // offered, so Set Map starts from a real one.
    if (NoMapInRect(CurrentView, &mapID) != 0 || MapIDToIndex(mapID) < 0) mapID = MapCount > 0 ? MapAt(0)->mapID : -1;
    run.mapID = mapID;
    SelIText(dialog, kSaveViewName, 0, 32767);
  } else {
    SetDialogItemCString(dialog, kSaveViewName, run.viewName);
    SelIText(dialog, kSaveViewName, 0, 32767);
    // A map name that is no longer known gives a negative ID, and the first map takes its place.
    run.mapID = MapNameToID(run.mapName);
    if (run.mapID < 0 && MapCount > 0) run.mapID = MapAt(0)->mapID;
    EnableDialogItem(dialog, kSaveViewShare, 0);
  }
  ShowMapName(dialog);
  return 0;
}

// Leading and trailing blanks are no part of a name.
void TrimBlanks(char* text) {
  size_t n = strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
  size_t lead = strspn(text, " ");
  // The + 1 moves the terminator too: "  Dam " is cut to n = 5, lead is 2, and 4 bytes move, "Dam"
  // and its zero. A text of blanks only is already empty here, with lead 0.
  if (lead) memmove(text, text + lead, n - lead + 1);
}

// The other rows of the edited list hold the names a rename may not take.
bool NameTakenInList(const SaveRenameState& run, const char* viewName, const char* mapName) {
  for (i32 row = 0; row < CountViewsInList(); ++row) {
    // Without this skip, confirming a rename with nothing changed would be refused as a duplicate
    // of itself.
    if (row == run.editedRow) continue;
    const ViewRecord* v = ViewInList(row);
    if (strcmp(v->viewName, viewName) == 0 && strcmp(v->mapName, mapName) == 0) return true;
  }
  return false;
}

// Returns 1 when the texts are accepted and stored in the run, 0 to keep the dialog open with the
// name selected.
i16 ConfirmName(HWND dialog) {
  SaveRenameState& run = StateOf(dialog);
  char name[256] = "";
  GetItemText(dialog, kSaveViewName, name, 255);
  // Cut to the 31 characters viewName can hold before the duplicate check, so the text compared is
  // the text stored. Trimming comes after, since the cut may leave a blank at the end.
  name[31] = 0;
  TrimBlanks(name);
  char map[42] = "";
  MapIDToName(run.mapID, map);
  if (!name[0]) {
    Alert(kEmptyViewNameMessage);
    SelIText(dialog, kSaveViewName, 0, 32767);
    return 0;
  }
  // A rename is checked against the edited list, whose changes may not be on disk yet; a save is
  // checked against the views on disk.
  bool taken = run.dialogNumber == kRenameViewDialog ? NameTakenInList(run, name, map) : ViewExists(name, map);
  if (taken) {
    Alert(kDuplicateViewMessage);
    SetUseAlertBox(1);
    SelIText(dialog, kSaveViewName, 0, 32767);
    return 0;
  }
  snprintf(run.viewName, sizeof run.viewName, "%s", name);
  snprintf(run.mapName, sizeof run.mapName, "%s", map);
  if (run.dialogNumber == kSaveViewDialog) run.inUserFolder = GetItemValue(dialog, kSaveViewShare) ? 0 : 1;
  return 1;
}

void ChooseMap(HWND dialog) {
  SaveRenameState& run = StateOf(dialog);
  // The chooser runs on top of this dialog, so the list state is put aside first and restored
  // before the result is looked at, after a cancel as well.
  ListDialogState saved;
  SaveListDialogState(&saved);
  char caption[kResourceStringSize + 1];
  GetMessageString(kAssociateViewMessage, caption);
  WRect bounds = run.dialogNumber == kSaveViewDialog ? CurrentView : run.rect;
  i32 chosen = MoveToMapDialog(run.mapID, false, true, false, &bounds, caption);
  RestoreListDialogState(&saved);
  if (chosen >= 0) {
    run.mapID = chosen;
    ShowMapName(dialog);
  }
}

// A result other than 0 ends the dialog: 1 for an accepted name, kSaveViewCancel for a cancel.
i16 SVClick(HWND dialog, i32 itemWord, i32, void*) {
  i16 item = (i16)LOWORD(itemWord);
  if (item == kSaveViewOK && IsDialogItemEnabled(dialog, kSaveViewOK)) {
    if (ConfirmName(dialog)) return 1;
  } else if (item == kSaveViewCancel) {
    return kSaveViewCancel;
  } else if (item == kSaveViewSetMap) {
    ChooseMap(dialog);
  } else if (item == kSaveViewShare) {
    ToggleItemValue(dialog, kSaveViewShare);
  }
  // Reached after every item that does not end the dialog, so OK follows the name field. A single
  // blank enables it; ConfirmName then refuses the name once it is trimmed.
  char name[256] = "";
  GetItemText(dialog, kSaveViewName, name, 255);
  EnableDialogItem(dialog, kSaveViewOK, name[0] != 0);
  return 0;
}

void ReportSaveFailure(const char* callee, i32 status, VolumeIndex volume, DirRef folder, const char* name) {
  char path[kMaxFolderPath + 64] = "";
  GetDirectoryFromID(folder, path);
  strncat(path, name, sizeof path - strlen(path) - 1);
  (void)volume;
  ReportTechErrorForFile(kSaveViewCaller, callee, status, path);
}

}  // namespace

// The thumbnail goes first and the view file last: until the view file is
// there no view names the thumbnail, so a save that stops half way leaves
// no view without its picture. A thumbnail that cannot be taken away again
// is told as well.
i32 WriteViewFiles(const ViewRecord& view, PackedDIB dib) {
  char bitmap[40];
  MakeViewBitmapName(view.fileName, bitmap);
  void* bytes = GlobalLock(dib);
  // Stays in force when the block cannot be locked, so that case takes the same report and return
  // as a failed write.
  i32 status = memFullErr;
  if (bytes) {
    FileContents contents;
    contents.volume = view.volume;
    contents.folder = view.dirRef;
    contents.name = bitmap;
    contents.creator = kVeldranCreator;
    contents.type = kViewBitmapFileType;
    contents.buffer = bytes;
    contents.count = (i32)GlobalSize(dib);
    status = WriteFileContents(contents);
  }
  if (bytes) GlobalUnlock(dib);
  if (status != 0) {
    ReportSaveFailure("WriteFileContents()", status, view.volume, view.dirRef, bitmap);
    return -1;
  }
  status = WriteViewFile(view);
  if (status != 0) {
    ReportSaveFailure("WriteFileContents()", status, view.volume, view.dirRef, view.fileName);
    status = hdelete(view.volume, view.dirRef, bitmap);
    if (status != 0) {
      SetUseAlertBox(1);  // a box of its own: the message bar's next line would hide it
      ReportSaveFailure("hdelete()", status, view.volume, view.dirRef, bitmap);
    }
    return -1;
  }
  return 0;
}

i32 GetSaveViewPrivateFlag() { return gSaveViewDefaults.inUserFolder; }

i32 SaveViewDialog() {
  SetWatchCursor();
  ShrinkBufferedFiles(0);
  if (MapCount == 0) {
    Alert(kNoMapForViewMessage);
    return -1;
  }
  Rect square;
  QDSetRect(&square, 0, 0, 150, 150);
  Rect r = FitRectToWorldAspect(CurrentView, square);
  // Rendered before the dialog opens, so a failure here costs the user no typing. From here on
  // this function owns the bitmap, and each return below frees it first.
  PackedDIB dib = RenderMapToDIB(r, 1, 0);
  if (!dib) return -1;
  SaveRenameState run = {"", "", -1, gSaveViewDefaults.inUserFolder, {0, 0, 0, 0}, kSaveViewDialog, -1};
  i16 ended = RunModalDialog(kSaveViewDialog, MainWindow, &run, SVInit, SVClick);
  // After a cancel this is still the flag the dialog opened with, because only ConfirmName reads
  // the Share box.
  gSaveViewDefaults.inUserFolder = run.inUserFolder;
  if (ended != 1) {
    FreeMapDIB(dib);
    // A dialog that ended with -1 is passed on as a failure; other endings count as a cancel and
    // give 0.
    return ended == -1 ? -1 : 0;
  }
  ViewRecord view = MakeEmptyView();
  view.inUserFolder = run.inUserFolder;
  view.volume = ViewsVolumeFor(view.inUserFolder);
  view.dirRef = ViewsFolderFor(view.inUserFolder);
  char fileName[512];
  i32 status = MakeViewFileName(view.volume, view.dirRef, run.viewName, fileName);
  if (status != 0) {
    FreeMapDIB(dib);
    return status;
  }
  snprintf(view.viewName, sizeof view.viewName, "%s", run.viewName);
  snprintf(view.mapName, sizeof view.mapName, "%s", run.mapName);
  snprintf(view.fileName, sizeof view.fileName, "%s", fileName);
  view.rect = CurrentView;
  // Takes the map scale despite its name, as entire-map views put kEntireMapViewScale here.
  view.bitmapMarker = GetMapScale();
  view.thirdFlag = 0;
  status = WriteViewFiles(view, dib);
  FreeMapDIB(dib);
  return status;
}

// viewName must have room for 32 bytes and mapName for 42; both are written only after a confirmed
// rename.
bool RenameViewDialog(char* viewName, char* mapName, i32 inUserFolder, HWND parent, WRect rect, i32 row) {
  // A rename shows the view's own flag and leaves the next save's default alone.
  SaveRenameState run = {"", "", -1, inUserFolder, rect, kRenameViewDialog, row};
  snprintf(run.viewName, sizeof run.viewName, "%s", viewName);
  snprintf(run.mapName, sizeof run.mapName, "%s", mapName);
  BracketNestedDialog(0);
  i16 ended = RunModalDialog(kRenameViewDialog, parent, &run, SVInit, SVClick);
  // Closes the bracket opened before the dialog, and has to come before the early return so that a
  // cancel closes it too.
  BracketNestedDialog(1);
  if (ended != 1) return false;
  snprintf(viewName, 32, "%s", run.viewName);
  snprintf(mapName, 42, "%s", run.mapName);
  return true;
}
