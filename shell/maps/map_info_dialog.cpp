// Map Info (dialogs 700/701) and Rename Map (602), run from the Map List.
#include <cstdio>
#include <cstring>

#include "render/column_text.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/maps/map_list_dialog.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/files/paths.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/text/text_copy.h"

namespace {

// One opening of Map Info; it travels on the dialog window.
struct MapInfoState {
  MapRecord info;  // the row's copy the dialog edits
  const MapTableCopy* rows;  // the Map List's rows, for names taken
  i32 row;
  // Set by OK once the name has passed its checks; without it MapInfoDialog writes nothing back.
  i32 changed;
};

MapInfoState* DataOf(HWND dialog) { return static_cast<MapInfoState*>(GetListDialogData(dialog)); }

// Replaces character for character, so the length stays: A\B "C" becomes A_B 'C'. The name also
// names the map's folder, where a backslash would split the path.
void CleanMapName(char* name) {
  for (char* p = name; *p; ++p) {
    if (*p == '\\') *p = '_';
    if (*p == '"') *p = '\'';
  }
}

// The map's own row is skipped, so keeping the old name is no clash. The alert is shown here;
// callers only have to keep their dialog open.
i32 NameTakenByOther(const MapTableCopy& rows, const char* name, i32 row) {
  for (i32 i = 0; i < rows.count; ++i) {
    if (i == row || CompareCollated(MapCopyAt(rows, i)->name, name, -1, 0) != 0) continue;
    SetUseAlertBox(1);
    StopAlert(GetMessageString(kMsgNameTaken, nullptr));
    return 1;
  }
  return 0;
}

// A code that is a partner's signature marks a partner's map: the code may
// change only while it stays on its side of that line.
bool IsPartnerCode(const char* code) {
  // Four characters with at least one that is no digit: ABCD and 12A4 are signatures, 1234 and ABC
  // are not.
  if (strlen(code) != 4) return false;
  for (const char* p = code; *p; ++p)
    if (*p < '0' || *p > '9') return true;
  return false;
}

void MIInit(HWND dialog, VListRec*) {
  const MapInfoState& state = *DataOf(dialog);
  SetDialogItemCString(dialog, kMapInfoName, state.info.name);
  char folder[600] = "";
  GetFolderName(state.info.volume, state.info.folder, 1, folder);
  SetDialogItemCString(dialog, kMapInfoFolder, folder);
  SetItemValue(dialog, kMapInfoInUse, state.info.inUse ? 1 : 0);
  // MIClick repeats this test, both for the click and when OK reads the box, so a map with a
  // negative ID keeps its inUse value.
  EnableDialogItem(dialog, kMapInfoInUse, state.info.mapID >= 0);
  SetDialogItemCString(dialog, kMapInfoCode, state.info.code);
  // The name is changed only where Rename may change it.
  if (!MapMayBeRenamed(state.info)) EnableWindow(GetItemWindow(dialog, kMapInfoName), FALSE);
}

void DrawMapInfoRow(HWND dialog, const Rect* row, i32 rowNumber) {
  const MapInfoState* state = DataOf(dialog);
  if (!state || !state->info.layerFiles || rowNumber >= state->info.layerFileCount) return;
  // Copied by value, so the calls below hold no pointer into the handle's block.
  const LayerFileRecord file = reinterpret_cast<const LayerFileRecord*>(*state->info.layerFiles)[rowNumber];
  QDTextFont(3);
  QDTextSize(9);
  char text[64];
  LayerIDToName(file.layerID, text);
  FitTextToColumn(dialog, 9, 10, text);
  QDMoveTo((i16)(row->left + 4), (i16)(row->bottom - 5));
  QDDrawString(text);
  snprintf(text, sizeof text, "%ld", (long)file.objectCount);
  QDMoveTo((i16)(row->right - 60), (i16)(row->bottom - 5));
  QDDrawString(text);
  // Leaves the port at font 0, size 12, so the small row font does not carry over to what is drawn
  // next.
  QDTextFont(0);
  QDTextSize(12);
}

// Returns 1 to close the dialog and 0 to keep it open. OK checks the name before it stores
// anything, so a refused name leaves the whole record as it was.
i32 MIClick(HWND dialog, VListRec*, i16 item, i32*, i32) {
  MapInfoState& state = *DataOf(dialog);
  if (item == kMapInfoInUse && state.info.mapID >= 0) {
    ToggleItemValue(dialog, kMapInfoInUse);
    return 0;
  }
  if (item == kMapInfoCancel) return 1;
  if (item != kMapInfoOK) return 0;
  char typed[256] = "", name[42];
  GetWindowTextA(GetItemWindow(dialog, kMapInfoName), typed, sizeof typed);
  CopyNCharsTrimmed(name, typed, 41);
  CleanMapName(name);
  // For a map that may not be renamed, MIInit disabled the field; its text is then neither checked
  // nor stored.
  if (MapMayBeRenamed(state.info)) {
    if (!name[0]) {
      SysBeep(1);
      return 0;
    }
    if (NameTakenByOther(*state.rows, name, state.row)) return 0;
    snprintf(state.info.name, sizeof state.info.name, "%s", name);
  }
  char code[16] = "";
  GetWindowTextA(GetItemWindow(dialog, kMapInfoCode), typed, sizeof typed);
  CopyNCharsTrimmed(code, typed, 5);
  // A change across the line is dropped without a message and OK still closes: with the code 1234,
  // typing 5678 is stored, while typing ABCD leaves 1234.
  if (IsPartnerCode(code) == IsPartnerCode(state.info.code))
    snprintf(state.info.code, sizeof state.info.code, "%s", code);
  if (state.info.mapID >= 0) state.info.inUse = GetItemValue(dialog, kMapInfoInUse) ? 1 : 0;
  state.changed = 1;
  return 1;
}

struct RenameMapState {
  // The old name on the way in, and the new one once RenameHit returns OK; Cancel leaves it alone.
  char name[42];
  const MapTableCopy* rows;
  i32 row;
};

i16 RenameInit(HWND dialog, void* data) {
  const RenameMapState* state = (const RenameMapState*)data;
  SetDialogItemCString(dialog, kRenameMapName, state->name);
  // Selects the whole text, so that typing replaces the old name.
  SelIText(dialog, kRenameMapName, 0, 32767);
  return 0;
}

// The low word of itemWord is the item, the high word the notification. Messages other than the
// two buttons' clicks reach the end, where OK is enabled only while there is a name.
i16 RenameHit(HWND dialog, i32 itemWord, i32, void* data) {
  RenameMapState* state = (RenameMapState*)data;
  i16 item = (i16)LOWORD(itemWord);
  bool click = HIWORD(itemWord) == 0 || HIWORD(itemWord) == BN_CLICKED;
  char typed[256] = "", name[42];
  GetWindowTextA(GetItemWindow(dialog, kRenameMapName), typed, sizeof typed);
  CopyNCharsTrimmed(name, typed, 41);
  if (click && item == kRenameMapCancel) return kRenameMapCancel;
  if (click && item == kRenameMapOK && name[0]) {
    CleanMapName(name);
    if (NameTakenByOther(*state->rows, name, state->row)) return 0;
    snprintf(state->name, sizeof state->name, "%s", name);
    return kRenameMapOK;
  }
  EnableDialogItem(dialog, kRenameMapOK, name[0] != 0);
  return 0;
}

}  // namespace

// Edits the row of the copy only: name, code and inUse. Folders and files follow when the Map List
// commits. Returns 1 after an accepted OK, else 0, also for a row outside the table.
i32 MapInfoDialog(const MapTableCopy& rows, i32 row) {
  if (row < 0 || row >= rows.count) return 0;
  MapInfoState state = {*MapCopyAt(rows, row), &rows, row, 0};
  // Without edit permission, or for a locked map, the view-only template opens, run by the same
  // handlers.
  i16 templateNumber = (!gSettings.EditPermission || state.info.locked) ? kMapInfoViewOnly : kMapInfoDialog;
  // The Map List beneath is a list dialog too and still open, so its state is put aside and
  // brought back around this one.
  ListDialogState saved;
  SaveListDialogState(&saved);
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = templateNumber;
  listDialog.listItem = kMapInfoList;
  listDialog.rowCount = state.info.layerFileCount;
  listDialog.init = MIInit;
  listDialog.drawRow = DrawMapInfoRow;
  listDialog.hit = MIClick;
  listDialog.keepOK = 1;
  listDialog.outItem = &out;
  listDialog.data = &state;
  ListDialog(listDialog);
  RestoreListDialogState(&saved);
  if (out != kMapInfoOK || !state.changed) return 0;
  MapRecord* map = EditMapCopyAt(rows, row);
  snprintf(map->name, sizeof map->name, "%s", state.info.name);
  snprintf(map->code, sizeof map->code, "%s", state.info.code);
  map->inUse = state.info.inUse;
  return 1;
}

// Returns 1 on OK even if the name is the same as before; the caller uses that only to sort and
// select the row again.
i32 RenameMapDialog(const MapTableCopy& rows, i32 row) {
  if (row < 0 || row >= rows.count) return 0;
  RenameMapState state = {};
  snprintf(state.name, sizeof state.name, "%s", MapCopyAt(rows, row)->name);
  state.rows = &rows;
  state.row = row;
  if (RunModalDialog(kRenameMapDialog, GetActiveWindow(), &state, RenameInit, RenameHit) != kRenameMapOK) return 0;
  MapRecord* map = EditMapCopyAt(rows, row);
  snprintf(map->name, sizeof map->name, "%s", state.name);
  return 1;
}
