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
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kSaveViewCaller = "SaveViewDialog()";
constexpr u32 kBitmapFileType = FourChars('.', 'B', 'T', 'S');
// Kept between runs: the private flag is the next save's default.
struct SaveRenameState {
  char viewName[32];
  char mapName[42];
  i32 mapID;
  i32 inUserFolder;
  WRect rect;
  i16 dialogNumber;
  i32 editedRow;
} gState = {"", "", -1, 0, {0, 0, 0, 0}, kSaveViewDialog, -1};

void Alert(i16 message) {
  char text[kResourceStringSize + 1];
  StopAlert(GetMessageString(message, text));
}

void ShowMapName(HWND dialog) {
  char name[42] = "";
  MapIDToName(gState.mapID, name);
  SetDialogItemCString(dialog, kSaveViewMap, name);
}

i16 SVInit(HWND dialog, void*) {
  EnableDialogItem(dialog, kSaveViewOK, 0);
  if (IsSingleUserOrAdmin() || !gSettings.EditPermission) {
    gState.inUserFolder = IsSingleUserOrAdmin() ? 0 : 1;
    EnableDialogItem(dialog, kSaveViewShare, 0);
  }
  SetItemValue(dialog, kSaveViewShare, gState.inUserFolder ? 0 : 1);
  if (gState.dialogNumber == kSaveViewDialog) {
    i32 mapID = -1;
    if (NoMapInRect(CurrentView, &mapID) != 0 || MapIDToIndex(mapID) < 0) mapID = MapCount > 0 ? MapAt(0)->mapID : -1;
    gState.mapID = mapID;
    SelIText(dialog, kSaveViewName, 0, 32767);
  } else {
    SetDialogItemCString(dialog, kSaveViewName, gState.viewName);
    SelIText(dialog, kSaveViewName, 0, 32767);
    gState.mapID = MapNameToID(gState.mapName);
    if (gState.mapID < 0 && MapCount > 0) gState.mapID = MapAt(0)->mapID;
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
  if (lead) memmove(text, text + lead, n - lead + 1);
}

// The other rows of the edited list hold the names a rename may not take.
bool NameTakenInList(const char* viewName, const char* mapName) {
  for (i32 row = 0; row < CountViewsInList(); ++row) {
    if (row == gState.editedRow) continue;
    const ViewRecord* v = ViewInList(row);
    if (strcmp(v->viewName, viewName) == 0 && strcmp(v->mapName, mapName) == 0) return true;
  }
  return false;
}

i16 ConfirmName(HWND dialog) {
  char name[256] = "";
  GetItemText(dialog, kSaveViewName, name, 255);
  name[31] = 0;
  TrimBlanks(name);
  char map[42] = "";
  MapIDToName(gState.mapID, map);
  if (!name[0]) {
    Alert(kEmptyViewNameMessage);
    SelIText(dialog, kSaveViewName, 0, 32767);
    return 0;
  }
  bool taken = gState.dialogNumber == kRenameViewDialog ? NameTakenInList(name, map) : ViewExists(name, map);
  if (taken) {
    Alert(kDuplicateViewMessage);
    SetUseAlertBox(1);
    SelIText(dialog, kSaveViewName, 0, 32767);
    return 0;
  }
  snprintf(gState.viewName, sizeof gState.viewName, "%s", name);
  snprintf(gState.mapName, sizeof gState.mapName, "%s", map);
  if (gState.dialogNumber == kSaveViewDialog) gState.inUserFolder = GetItemValue(dialog, kSaveViewShare) ? 0 : 1;
  return 1;
}

void ChooseMap(HWND dialog) {
  ListDialogState saved;
  SaveListDialogState(&saved);
  char caption[kResourceStringSize + 1];
  GetMessageString(kAssociateViewMessage, caption);
  WRect bounds = gState.dialogNumber == kSaveViewDialog ? CurrentView : gState.rect;
  i32 chosen = MoveToMapDialog(gState.mapID, false, true, false, &bounds, caption);
  RestoreListDialogState(&saved);
  if (chosen >= 0) {
    gState.mapID = chosen;
    ShowMapName(dialog);
  }
}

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

// Both files or neither: a thumbnail that cannot be written takes its view file with it.
i32 WriteViewFiles(const ViewRecord& view, PackedDIB dib) {
  i32 status = WriteViewFile(view);
  if (status != 0) {
    ReportSaveFailure("WriteFileContents()", status, view.volume, view.dirRef, view.fileName);
    return -1;
  }
  char bitmap[40];
  MakeViewBitmapName(view.fileName, bitmap);
  void* bytes = GlobalLock(dib);
  status = bytes ? WriteFileContents(view.volume, view.dirRef, bitmap, kVeldranCreator, kBitmapFileType, bytes,
                                     (i32)GlobalSize(dib), nullptr)
                 : -108;
  if (bytes) GlobalUnlock(dib);
  if (status != 0) {
    hdelete(view.volume, view.dirRef, view.fileName);
    hdelete(view.volume, view.dirRef, bitmap);
    ReportSaveFailure("WriteFileContents()", status, view.volume, view.dirRef, bitmap);
    return -1;
  }
  return 0;
}

}  // namespace

i32 GetSaveViewPrivateFlag() { return gState.inUserFolder; }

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
  PackedDIB dib = RenderMapToDIB(r, 1, 0);
  if (!dib) return -1;
  gState.dialogNumber = kSaveViewDialog;
  gState.editedRow = -1;
  i16 ended = RunModalDialog(kSaveViewDialog, MainWindow, nullptr, SVInit, SVClick);
  if (ended != 1) {
    FreeMapDIB(dib);
    return ended == -1 ? -1 : 0;
  }
  ViewRecord view = MakeEmptyView();
  view.inUserFolder = gState.inUserFolder;
  view.volume = ViewsVolumeFor(view.inUserFolder);
  view.dirRef = ViewsFolderFor(view.inUserFolder);
  char fileName[512];
  i32 status = MakeViewFileName(view.volume, view.dirRef, gState.viewName, fileName);
  if (status != 0) {
    FreeMapDIB(dib);
    return status;
  }
  snprintf(view.viewName, sizeof view.viewName, "%s", gState.viewName);
  snprintf(view.mapName, sizeof view.mapName, "%s", gState.mapName);
  snprintf(view.fileName, sizeof view.fileName, "%s", fileName);
  view.rect = CurrentView;
  view.bitmapMarker = GetMapScale();
  view.thirdFlag = 0;
  status = WriteViewFiles(view, dib);
  FreeMapDIB(dib);
  return status;
}

bool RenameViewDialog(char* viewName, char* mapName, i32 inUserFolder, HWND parent, WRect rect, i32 row) {
  snprintf(gState.viewName, sizeof gState.viewName, "%s", viewName);
  snprintf(gState.mapName, sizeof gState.mapName, "%s", mapName);
  i32 savedPrivate = gState.inUserFolder;
  gState.inUserFolder = inUserFolder;
  gState.rect = rect;
  gState.dialogNumber = kRenameViewDialog;
  gState.editedRow = row;
  BracketNestedDialog(0);
  i16 ended = RunModalDialog(kRenameViewDialog, parent, nullptr, SVInit, SVClick);
  BracketNestedDialog(1);
  gState.inUserFolder = savedPrivate;
  gState.editedRow = -1;
  if (ended != 1) return false;
  snprintf(viewName, 32, "%s", gState.viewName);
  snprintf(mapName, 42, "%s", gState.mapName);
  return true;
}
