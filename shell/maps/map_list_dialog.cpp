/*
 * Runs the Map List on a copy of the map table, so adding, editing, renaming and removing work on
 * rows that are not yet live. OK and Go To Map put the copy in place and then carry changed names
 * out to folders, files and views, matching old and new records by map ID. Cancel drops the copy
 * and takes back the maps found while it was open. The state of one opening hangs on the dialog
 * window, and each command reaches it from there. Sorting moves rows, so a selection is carried
 * across a sort by map ID, not by row number.
 */
#include "shell/maps/map_list_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "partners/friend_list.h"
#include "partners/training_mode.h"
#include "render/column_text.h"
#include "render/set_view.h"
#include "render/undo_reset.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "shell/maps/map_rename.h"
#include "shell/painting/map_painting.h"
#include "store/cdmaps/drive_scan.h"
#include "store/tables/current_user.h"
#include "store/tables/extra_maps.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"
#include "store/tables/thematic_layers.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/text/text_copy.h"

namespace {

// One opening of the Map List; it travels on the dialog window.
struct MapListState {
  MapTableCopy rows;   // the table the dialog edits; OK puts it in place
  MapTableCopy found;  // the maps Find New Map added, as they were added
  // Set when Find New Map, Map Info or Rename begins, even if its dialog is then cancelled; the
  // commit saves the maps if it is set.
  i32 changed;
  // Makes the commit prune the extra-map records.
  i32 removed;
  i32 goToMapID;
  // The last map counted and its object count, so a further pass of the hook over the same map
  // does not count again. testedMapID and testedInProgram do the same for the folder test.
  i32 countedMapID;
  i32 countedObjects;
  i32 testedMapID;
  i32 testedInProgram;
  i32 selectMapID;  // a map to select after the item, or 0
  VListRec* list;   // null until the list is made
};

MapListState* DataOf(HWND dialog) { return static_cast<MapListState*>(GetListDialogData(dialog)); }

// What the Map List keeps for the whole run, set only through
// InstallMapRenameInViews.
struct MapListLinks {
  i32 (*renameInViews)(const char*, const char*);
};
// Null until a rename function is installed, and handed to RenameMapEverywhere as it stands.
MapListLinks gLinks = {nullptr};

const MapRecord& RowAt(const MapListState& maps, i32 row) { return *MapCopyAt(maps.rows, row); }

// The placeholder rows share map ID 0, so asking for 0 gives the first of them; -1 when there is
// no match.
i32 IndexInCopy(const MapTableCopy& table, i32 mapID) {
  for (i32 i = 0; i < table.count; ++i)
    if (MapCopyAt(table, i)->mapID == mapID) return i;
  return -1;
}

i32 IndexInList(i32 mapID) {
  for (i32 i = 0; i < MapCount; ++i)
    if (MapAt(i)->mapID == mapID) return i;
  return -1;
}

// A map Find New Map added in this opening: the live table does not hold it.
bool IsFoundHere(const MapListState& maps, i32 mapID) { return mapID != 0 && IndexInCopy(maps.found, mapID) >= 0; }

// By name alone, or by volume root, then folder text, then name. Roots are compared only if both
// records have a volume; a placeholder has none and goes straight to the folder text.
int CompareMapRows(const MapRecord& ma, const MapRecord& mb) {
  if (!gSettings.SortMapListByName) {
    if (ma.volume && mb.volume && ma.volume != mb.volume) {
      char ra[260] = "", rb[260] = "";
      GetVolumeRoot(ma.volume, ra);
      GetVolumeRoot(mb.volume, rb);
      i16 byRoot = CompareCollated(ra, rb, -1, 0);
      if (byRoot) return byRoot;
    }
    char fa[260], fb[260];
    GetMapFolderText(ma, fa);
    GetMapFolderText(mb, fb);
    i16 byFolder = CompareCollated(fa, fb, -1, 0);
    if (byFolder) return byFolder;
  }
  return CompareCollated(ma.name, mb.name, -1, 0);
}

// Sorts the records where they lie, as one array, so row numbers and record references from before
// the call may mean another map afterwards. Rows that compare equal keep their order.
void SortRows(MapListState& maps) {
  if (maps.rows.count < 2) return;
  MapRecord* first = EditMapCopyAt(maps.rows, 0);
  std::stable_sort(first, first + maps.rows.count,
                   [](const MapRecord& a, const MapRecord& b) { return CompareMapRows(a, b) < 0; });
}

i32 SelectedRow(const MapListState& maps) { return VLSelectedRowBelow(maps.list, maps.rows.count); }

// Sorts even before the list exists. The row count goes to the list before the selection, since
// rows may have been added. An ID that is not found selects the first row.
void SelectMapID(MapListState& maps, i32 mapID) {
  SortRows(maps);
  if (!maps.list) return;
  VLSetRowCount(maps.list, maps.rows.count);
  i32 row = IndexInCopy(maps.rows, mapID);
  VLSetSelect(row >= 0 ? row : 0, maps.list);
  VLAutoScroll(maps.list);
  VLUpdate(maps.list);
}

// Rename Map? and Remove Map? ask alike: Cancel is the default, the other
// button takes the action.
static_assert(kRenameMapAlertCancel == kRemoveMapAlertCancel && kRenameMapAlertContinue == kRemoveMapAlertOK,
              "the two confirmations share their buttons");
i16 ChoiceHit(HWND, i32 itemWord, i32, void*) {
  i16 item = (i16)LOWORD(itemWord);
  if (HIWORD(itemWord) != 0 && HIWORD(itemWord) != BN_CLICKED) return 0;
  // Items other than the two buttons give 0, which keeps the question open.
  return item == kRemoveMapAlertCancel || item == kRemoveMapAlertOK ? item : 0;
}
i32 ConfirmAction(i16 templateNumber, const char* name) {
  ParamText(name, "", "", "");
  return RunModalDialog(templateNumber, GetActiveWindow(), nullptr, nullptr, ChoiceHit) == kRemoveMapAlertOK;
}

void DrawMapListRow(HWND dialog, const Rect* row, i32 rowNumber) {
  const MapListState* maps = DataOf(dialog);
  if (!maps || rowNumber < 0 || rowNumber >= maps->rows.count) return;
  const MapRecord map = RowAt(*maps, rowNumber);
  QDTextFont(3);
  QDTextSize(9);
  RECT list = {};
  GetWindowRect(GetDlgItem(dialog, kMapListList), &list);
  // Columns start where dialog items 10 to 13 stand, measured from the list's left edge: an item
  // at 350 with the list at 200 gives 150. Moving an item in the template moves its column.
  auto column = [&](i16 item) {
    RECT r = {};
    GetWindowRect(GetDlgItem(dialog, item), &r);
    return (i16)(r.left - list.left);
  };
  char text[300];
  // Holding Shift and Control while a row is drawn puts the map ID before the name.
  if (GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0)
    snprintf(text, sizeof text, "(%ld) %s", (long)map.mapID, map.name);
  else
    snprintf(text, sizeof text, "%s", map.name);
  FitTextToColumn(dialog, 10, 11, text);
  i16 base = (i16)(row->bottom - 5);
  QDMoveTo((i16)(column(10) + 2), base);
  QDDrawString(text);
  GetMapFolderText(map, text);
  FitTextToColumn(dialog, 11, 12, text);
  QDMoveTo((i16)(column(11) + 2), base);
  QDDrawString(text);
  i16 status = map.mapID == 0 ? kMsgNotFound : (map.inUse ? kMsgInUse : kMsgNotInUse);
  QDMoveTo((i16)(column(12) + 2), base);
  QDDrawString(GetMessageString(status, nullptr));
  if (map.mapID == 0)
    snprintf(text, sizeof text, "???");
  else
    snprintf(text, sizeof text, "%ld", (long)map.layerFileCount);
  QDMoveTo((i16)(column(13) + 2), base);
  QDDrawString(text);
  QDTextFont(0);
  QDTextSize(12);
}

void MLInit(HWND dialog, VListRec* list) {
  // From here on the list can be updated; until then code that may run earlier has to test for
  // null.
  DataOf(dialog)->list = list;
  SetItemValue(dialog, kMapListSortByName, gSettings.SortMapListByName ? 1 : 0);
  SetItemValue(dialog, kMapListSortByPath, gSettings.SortMapListByName ? 0 : 1);
}

// Sets the buttons for the selected row. MLClick relies on the result for Go To Map and Remove, so
// a condition changed here changes what those commands accept.
void MLUpdateItems(HWND dialog) {
  MapListState& maps = *DataOf(dialog);
  i32 row = SelectedRow(maps);
  const MapRecord* map = row >= 0 ? &RowAt(maps, row) : nullptr;
  if (map && map->mapID != 0 && map->inUse && map->mapID != maps.countedMapID) {
    maps.countedMapID = map->mapID;
    maps.countedObjects = MapRecordObjectCount(*map);
  }
  EnableDialogItem(dialog, kMapListGoToMap, map && map->mapID != 0 && maps.countedObjects >= 1);
  EnableDialogItem(dialog, kMapListRename, map && MapMayBeRenamed(*map));
  bool remove = false;
  // A placeholder can always be removed, since map ID 0 makes all three tests below false. A real
  // map cannot while its partner is running, while it is thematic, or if it lies in a program
  // subfolder.
  if (map && map->mapID >= 0) {
    if (map->mapID != maps.testedMapID) {
      maps.testedMapID = map->mapID;
      maps.testedInProgram = map->mapID != 0 && IsProgramSubfolder(map->volume, map->folder);
    }
    char code[8];
    snprintf(code, sizeof code, "%s", map->code);
    bool runningPartner = map->mapID != 0 && IsPartnerMapRecord(*map) && FriendIsRunningByPSIG(code);
    remove = !runningPartner && !(map->mapID != 0 && IsMapRecordThematic(*map, nullptr)) && !maps.testedInProgram;
  }
  EnableDialogItem(dialog, kMapListRemove, remove);
  EnableDialogItem(dialog, kMapListMapInfo, map && map->mapID != 0);
  char find[64];
  GetItemText(dialog, kMapListFindText, find, 41);
  EnableDialogItem(dialog, kMapListFindNext, find[0] != 0);
  HWND focus = GetFocus();
  // Enter means Find Next while the find field has both the focus and some text. Otherwise OK
  // becomes the default again, but only if Find Next was, so no other default is overridden.
  if (focus == GetItemWindow(dialog, kMapListFindText) && find[0])
    SendMessageA(dialog, DM_SETDEFID, kMapListFindNext, 0);
  else if (LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)) == kMapListFindNext)
    SendMessageA(dialog, DM_SETDEFID, kMapListOK, 0);
}

i32 MLUpdate(HWND dialog, const EventRecord*, i16*) {
  MLUpdateItems(dialog);
  return 0;
}

// An empty part is found in any text. The casts to unsigned char are needed because toupper is
// undefined for negative values other than EOF, which accented letters can give.
bool ContainsIgnoringCase(const char* text, const char* part) {
  size_t n = strlen(part);
  for (const char* p = text; *p; ++p) {
    size_t k = 0;
    while (k < n && p[k] && toupper((unsigned char)p[k]) == toupper((unsigned char)part[k])) ++k;
    if (k == n) return true;
  }
  return n == 0;
}

void FindNext(HWND dialog) {
  char find[64];
  GetItemText(dialog, kMapListFindText, find, 41);
  const MapListState& maps = *DataOf(dialog);
  i32 count = maps.rows.count;
  if (!find[0] || count == 0) return;
  i32 start = SelectedRow(maps);
  // Starts after the selected row and wraps: with 5 rows and row 4 selected, k = 1 gives 10 % 5 =
  // 0. The selected row itself is not tested, so a name found only there beeps. With start at -1
  // the search covers rows 0 to the last.
  for (i32 k = 1; k <= count; ++k) {
    i32 row = (start + k + count) % count;
    if (row == start) break;
    if (ContainsIgnoringCase(RowAt(maps, row).name, find)) {
      VLSetSelect(row, maps.list);
      VLAutoScroll(maps.list);
      VLUpdate(maps.list);
      return;
    }
  }
  SysBeep(1);
}

void RemoveRow(MapListState& maps, i32 row) {
  if (!ConfirmAction(kRemoveMapAlert, RowAt(maps, row).name)) return;
  // Copied before the removal, after which the row number stands for another map or for none.
  MapRecord gone = RowAt(maps, row);
  // The count follows the table: a removal that failed was reported and
  // keeps the row.
  if (RemoveMapCopyRecord(&maps.rows, row) != 0) return;
  // A map found in this opening is the copy's alone: nothing else frees it.
  // Its XTRAMAPS.VDN record goes with the pruning of OK, or with Cancel.
  if (IsFoundHere(maps, gone.mapID)) ReleaseMapRecord(&gone);
  if (maps.list) {
    VLDelRow(row, maps.list);
    VLAutoScroll(maps.list);
    VLUpdate(maps.list);
  }
  maps.removed = 1;
}

// A new map becomes a row and also an entry of found, which keeps its name as found for a later
// rename and tells Cancel what to take back. The dialog is hidden meanwhile and shown again
// whatever the outcome.
void FindNewMap(HWND dialog, MapListState& maps) {
  maps.changed = 1;
  ShowWindow(dialog, SW_HIDE);
  i32 index = -1;
  if (ChooseAndAddMap(&maps.rows, &index) && index >= 0 && index < maps.rows.count) {
    const MapRecord added = RowAt(maps, index);
    if (AppendMapCopyRecord(&maps.found, added) != 0) {
      // Without its before-image the map could be neither renamed on OK nor
      // taken back on Cancel: it leaves the copy at once.
      ReportTechError("FindNewMap()", "MySetHandleSize()", memFullErr);
      MapRecord gone = added;
      if (RemoveMapCopyRecord(&maps.rows, index) == 0) {
        ReleaseMapRecord(&gone);
        RemoveExtraMapRecords(gone.name);
      }
    } else {
      maps.goToMapID = added.mapID;
      // MLClick reads this after the switch, sorts the new row into its place and selects it.
      maps.selectMapID = maps.goToMapID;
    }
    if (maps.list) VLSetRowCount(maps.list, maps.rows.count);
  }
  ShowWindow(dialog, SW_SHOW);
}

// Returns 1 to end the dialog, 0 to stay. Commands that want a row selected leave its map ID in
// selectMapID, which is cleared before each command so that an old request is not repeated.
i32 MLClick(HWND dialog, VListRec*, i16 item, i32*, i32 doubleClick) {
  MapListState& maps = *DataOf(dialog);
  i32 row = SelectedRow(maps);
  // A double click on a real map acts as Map Info, except with Control held, since a Control click
  // switches the map between in use and not in use.
  if (item == kMapListList && doubleClick && row >= 0 && RowAt(maps, row).mapID != 0 && GetKeyState(VK_CONTROL) >= 0)
    item = kMapListMapInfo;
  maps.selectMapID = 0;
  switch (item) {
    case kMapListOK:
    case kMapListCancel: return 1;
    case kMapListFindNewMap: FindNewMap(dialog, maps); break;
    case kMapListMapInfo:
      if (row >= 0 && RowAt(maps, row).mapID != 0) {
        maps.changed = 1;
        if (MapInfoDialog(maps.rows, row)) maps.selectMapID = RowAt(maps, row).mapID;
        if (maps.list) VLUpdate(maps.list);
      }
      break;
    case kMapListRename:
      if (row >= 0 && MapMayBeRenamed(RowAt(maps, row)) && ConfirmAction(kRenameMapAlert, RowAt(maps, row).name)) {
        maps.changed = 1;
        if (RenameMapDialog(maps.rows, row)) maps.selectMapID = RowAt(maps, row).mapID;
      }
      break;
    case kMapListGoToMap:
      // The enabled state already holds the conditions MLUpdateItems worked out, so they are not
      // repeated.
      if (row >= 0 && IsDialogItemEnabled(dialog, kMapListGoToMap)) {
        maps.goToMapID = RowAt(maps, row).mapID;
        return 1;
      }
      break;
    case kMapListList:
      // Only positive IDs: placeholders and maps with a negative ID are not switched.
      if (row >= 0 && GetKeyState(VK_CONTROL) < 0 && RowAt(maps, row).mapID > 0) {
        MapRecord* map = EditMapCopyAt(maps.rows, row);
        map->inUse = map->inUse ? 0 : 1;
        VLUpdate(maps.list);
      }
      break;
    case kMapListRemove:
      if (row >= 0 && IsDialogItemEnabled(dialog, kMapListRemove)) RemoveRow(maps, row);
      break;
    case kMapListSortByName:
    case kMapListSortByPath: {
      i32 byName = item == kMapListSortByName;
      if (gSettings.SortMapListByName != byName) {
        // A setting, not part of the copy, so the chosen order stays even after Cancel.
        EditSettings().SortMapListByName = byName;
        // The ID is noted before the sort moves the rows. With nothing selected it is 0, which
        // selects the first placeholder or, without one, the first row.
        i32 keep = row >= 0 ? RowAt(maps, row).mapID : 0;
        SetItemValue(dialog, kMapListSortByName, byName);
        SetItemValue(dialog, kMapListSortByPath, !byName);
        SelectMapID(maps, keep);
      }
      break;
    }
    case kMapListFindNext: FindNext(dialog); break;
    default: break;
  }
  if (maps.selectMapID) SelectMapID(maps, maps.selectMapID);
  return 0;
}

// The walk step that lists a recorded extra map whose folder is gone: a
// placeholder row (map ID 0) of the copy, named after the record. 0 or -1.
i32 AddIfMissing(const uint8_t* record, void* data) {
  MapTableCopy* rows = static_cast<MapTableCopy*>(data);
  char path[257], name[42];
  // Bytes 0 to 255 of the record are the path and 256 to 296 the name. Both get a terminator here,
  // so a field filled to its end is still a valid string.
  memcpy(path, record, 256);
  path[256] = 0;
  memcpy(name, record + 256, 41);
  name[41] = 0;
  VolumeIndex volume;
  DirRef folder;
  if (LocateExtraMap(path, &volume, &folder) || MapNameToIndex(name) >= 0) return 0;
  // The copy also holds the placeholders added so far, so two records with the same name give one
  // row.
  for (i32 i = 0; i < rows->count; ++i)
    if (CompareCollated(MapCopyAt(*rows, i)->name, name, -1, 0) == 0) return 0;
  MapRecord placeholder;
  // Zero bytes give the map ID 0 that marks a placeholder, and no volume, which the sort tests
  // for.
  memset(&placeholder, 0, sizeof placeholder);
  snprintf(placeholder.name, sizeof placeholder.name, "%s", name);
  if (AppendMapCopyRecord(rows, placeholder) != 0) {
    ReportTechError("AddIfMissing()", "MySetHandleSize()", memFullErr);
    // MapListDialog then drops the copy and returns this status without opening the dialog.
    return -1;
  }
  return 0;
}

// Cancel: the maps found in this opening go, with their records.
void ForgetFoundMaps(MapListState& maps) {
  for (i32 i = 0; i < maps.found.count; ++i) {
    const MapRecord& added = *MapCopyAt(maps.found, i);
    // Uses the name as found: a rename made in the dialog changed only the copy, not the records.
    RemoveExtraMapRecords(added.name);
    i32 row = IndexInCopy(maps.rows, added.mapID);
    // A found map that was removed again has no row left and was released by RemoveRow, so it is
    // not released twice.
    if (row >= 0) ReleaseMapRecord(EditMapCopyAt(maps.rows, row));
  }
}

void RemovePlaceholders() {
  i32 kept = 0;
  for (i32 i = 0; i < MapCount; ++i)
    if (MapAt(i)->mapID != 0) *EditMapAt(kept++) = *MapAt(i);
  KeepFirstMaps(kept);
}

// The folder, extra-map records, NAME.MAP and views of each map whose name
// the dialog changed follow it: the maps the dialog found against their
// names as found, the others against the table OK replaced.
void CommitRename(const MapRecord& before) {
  // Searched by ID, since the index in the old table says nothing about the new order. A map no
  // longer listed has nothing to rename.
  i32 now = IndexInList(before.mapID);
  if (now < 0) return;
  char newName[42];
  snprintf(newName, sizeof newName, "%s", MapAt(now)->name);
  if (CompareCollated(before.name, newName, -1, 0) == 0) return;
  // The user's own map keeps its folder whatever it is called.
  if (before.mapID <= 0 || CompareCollated(newName, GetMessageString(kMsgUserMapFolder, nullptr), -1, 0) == 0)
    return;
  // A rename that fails was reported and leaves the map its old name.
  RenameMapEverywhere(now, before.name, gLinks.renameInViews);
}

// Needs the new table in place and the replaced one not yet disposed, because the old names are
// read from it. Found maps were never in the old table, hence the second loop.
void CommitRenames(MapTableCopy& replaced, const MapTableCopy& found) {
  for (i32 i = 0; i < replaced.count; ++i) {
    const MapRecord before = *MapCopyAt(replaced, i);
    // Missing from the new table means removed in the dialog. Only such maps are released; the
    // others live on in the new table.
    if (IndexInList(before.mapID) < 0) {
      ReleaseMap(replaced.maps, i);
      continue;
    }
    CommitRename(before);
  }
  for (i32 i = 0; i < found.count; ++i) CommitRename(*MapCopyAt(found, i));
}

}  // namespace

const MapTableCopy* MapListRows(HWND dialog) {
  MapListState* maps = DataOf(dialog);
  return maps ? &maps->rows : nullptr;
}

// Decides for the Rename button, the Rename command and the name field of Map Info alike. The test
// for a positive ID keeps out placeholders and negative IDs.
i32 MapMayBeRenamed(const MapRecord& map) {
  return map.mapID > 0 && !map.locked && !IsPartnerMapRecord(map) && gSettings.EditPermission ? 1 : 0;
}

void InstallMapRenameInViews(i32 (*rename)(const char*, const char*)) { gLinks.renameInViews = rename; }

void GetMapFolderText(const MapRecord& map, char* text) {
  text[0] = 0;
  if (map.mapID != 0) {
    GetFolderName(map.volume, map.folder, 1, text);
    return;
  }
  if (!FindExtraMapFolderText(map.name, text, 256)) snprintf(text, 256, "???");
}

// Returns 0 after OK, Cancel or Go To Map and also in training mode; a failure to copy, list, open
// or prune gives a nonzero status.
i32 MapListDialog() {
  if (TrainingMode) {
    SetUseAlertBox(1);
    StopAlert(GetMessageString(kMsgTrainingMode, nullptr));
    return 0;
  }
  // Runs before the copy is taken, since a later change to the live table would not reach the
  // rows.
  UpdateCDMaps();
  MapListState maps = {};
  if (CopyMapTable(&maps.rows, "MapListDialog()") != 0) return -1;
  i32 status = ForEachExtraMapEverywhere(AddIfMissing, &maps.rows);
  if (status != 0) {
    DisposeMapTableCopy(&maps.rows);
    return status;
  }
  SortRows(maps);
  // The zeros of the initializer would make a placeholder look as if it had been tested already;
  // -1 makes the first one selected count as new.
  maps.countedMapID = maps.testedMapID = -1;
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kMapListDialog;
  listDialog.listItem = kMapListList;
  listDialog.rowCount = maps.rows.count;
  listDialog.init = MLInit;
  listDialog.hook = MLUpdate;
  listDialog.drawRow = DrawMapListRow;
  listDialog.hit = MLClick;
  listDialog.keepOK = 1;
  listDialog.outItem = &out;
  listDialog.data = &maps;
  ListDialog(listDialog);
  // An out of -1 is no commit either, so a dialog that failed to run is cleaned up like Cancel.
  bool commit = out == kMapListOK || out == kMapListGoToMap;
  i32 pruned = 0;
  if (commit) {
    MapTableCopy replaced;
    // The rows now belong to the live table and the old table comes back in replaced. That is why
    // this branch disposes replaced and only the other one disposes maps.rows.
    PutMapTableInPlace(&maps.rows, &replaced);
    // The placeholders stand for recorded maps the user kept: pruning keeps
    // their records, so it runs while they are still rows.
    if (maps.removed) pruned = PruneXtraMapsFile();
    RemovePlaceholders();
    // Rows were dropped and names may have changed, so order and ID cache are made right before
    // the renames work with indexes.
    SortMapList();
    RebuildMapIDCache();
    CommitRenames(replaced, maps.found);
    // A map that kept its old name takes its place by it again.
    SortMapList();
    RebuildMapIDCache();
    DisposeMapTableCopy(&replaced);
    if (maps.changed) SaveMaps();
    NoteMapListChange();
    InvalMapAndBoxes(kRedrawMapAndScaleBar);
    SetUndoNothing();
  } else {
    ForgetFoundMaps(maps);
    DisposeMapTableCopy(&maps.rows);
  }
  DisposeMapTableCopy(&maps.found);
  // Comes after the commit, so the ID is looked up in the table now in place. The view moves even
  // if nothing of the map will show; the alert then says whether the map is not in use or has no
  // shown layer.
  if (out == kMapListGoToMap) {
    i32 index = IndexInList(maps.goToMapID);
    if (index >= 0) {
      SetViewWRect(GetMapWRectByID(maps.goToMapID), 1, 1, 0);
      if (!MapHasShownLayer(maps.goToMapID)) {
        SetUseAlertBox(1);
        NoteAlert(GetMessageString(MapAt(index)->inUse ? kMsgGoneNoLayerShown : kMsgGoneNotInUse, nullptr));
      }
    }
  }
  if (pruned) return pruned;  // told: a removed map's record is still in XTRAMAPS.VDN
  return out == -1 ? -1 : 0;
}
