#include "shell/maps/map_list_dialog.h"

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
  Handle saved;  // MapList as the dialog found it, put back on Cancel
  i32 savedCount;
  i32 changed;
  i32 removed;
  i32 goToMapID;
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
MapListLinks gLinks = {nullptr};

const MapRecord* SavedAt(const MapListState& maps, i32 i) {
  return reinterpret_cast<const MapRecord*>(*maps.saved) + i;
}

i32 IndexInSaved(const MapListState& maps, i32 mapID) {
  for (i32 i = 0; i < maps.savedCount; ++i)
    if (SavedAt(maps, i)->mapID == mapID) return i;
  return -1;
}

i32 IndexInList(i32 mapID) {
  for (i32 i = 0; i < MapCount; ++i)
    if (MapAt(i)->mapID == mapID) return i;
  return -1;
}

int CompareMapRows(const void* a, const void* b) {
  const MapRecord& ma = *static_cast<const MapRecord*>(a);
  const MapRecord& mb = *static_cast<const MapRecord*>(b);
  if (!gSettings.SortMapListByName) {
    if (ma.volume && mb.volume && ma.volume != mb.volume) {
      char ra[260] = "", rb[260] = "";
      GetVolumeRoot(ma.volume, ra);
      GetVolumeRoot(mb.volume, rb);
      i16 byRoot = CompareCollated(ra, rb, -1, 0);
      if (byRoot) return byRoot;
    }
    char fa[260], fb[260];
    i32 ia = (i32)(&ma - reinterpret_cast<const MapRecord*>(*MapList));
    i32 ib = (i32)(&mb - reinterpret_cast<const MapRecord*>(*MapList));
    GetMapFolderText(ia, fa);
    GetMapFolderText(ib, fb);
    i16 byFolder = CompareCollated(fa, fb, -1, 0);
    if (byFolder) return byFolder;
  }
  return CompareCollated(ma.name, mb.name, -1, 0);
}

void SortRows() {
  if (MapCount < 2) return;
  // The folder texts are looked up by row: an insertion sort on the live
  // list keeps every compared record a row of MapList.
  i32 n = MapCount;
  MapRecord* rows = reinterpret_cast<MapRecord*>(*MapList);
  for (i32 i = 1; i < n; ++i) {
    for (i32 j = i; j > 0 && CompareMapRows(&rows[j - 1], &rows[j]) > 0; --j) {
      MapRecord held = rows[j - 1];
      rows[j - 1] = rows[j];
      rows[j] = held;
    }
  }
  RebuildMapIDCache();
}

i32 SelectedRow(const VListRec* list) { return VLSelectedRowBelow(list, MapCount); }

void SelectMapID(VListRec* list, i32 mapID) {
  SortRows();
  if (!list) return;
  VLSetRowCount(list, MapCount);
  i32 row = IndexInList(mapID);
  VLSetSelect(row >= 0 ? row : 0, list);
  VLAutoScroll(list);
  VLUpdate(list);
}

// Rename Map? and Remove Map? ask alike: Cancel is the default, the other
// button takes the action.
static_assert(kRenameMapAlertCancel == kRemoveMapAlertCancel && kRenameMapAlertContinue == kRemoveMapAlertOK,
              "the two confirmations share their buttons");
i16 ChoiceHit(HWND, i32 itemWord, i32, void*) {
  i16 item = (i16)LOWORD(itemWord);
  if (HIWORD(itemWord) != 0 && HIWORD(itemWord) != BN_CLICKED) return 0;
  return item == kRemoveMapAlertCancel || item == kRemoveMapAlertOK ? item : 0;
}
i32 ConfirmAction(i16 templateNumber, const char* name) {
  ParamText(name, "", "", "");
  return RunModalDialog(templateNumber, GetActiveWindow(), nullptr, nullptr, ChoiceHit) == kRemoveMapAlertOK;
}

void DrawMapListRow(HWND dialog, const Rect* row, i32 rowNumber) {
  if (rowNumber < 0 || rowNumber >= MapCount) return;
  const MapRecord map = *MapAt(rowNumber);
  QDTextFont(3);
  QDTextSize(9);
  RECT list = {};
  GetWindowRect(GetDlgItem(dialog, kMapListList), &list);
  auto column = [&](i16 item) {
    RECT r = {};
    GetWindowRect(GetDlgItem(dialog, item), &r);
    return (i16)(r.left - list.left);
  };
  char text[300];
  if (GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0)
    snprintf(text, sizeof text, "(%ld) %s", (long)map.mapID, map.name);
  else
    snprintf(text, sizeof text, "%s", map.name);
  FitTextToColumn(dialog, 10, 11, text);
  i16 base = (i16)(row->bottom - 5);
  QDMoveTo((i16)(column(10) + 2), base);
  QDDrawString(text);
  GetMapFolderText(rowNumber, text);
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
  DataOf(dialog)->list = list;
  SetItemValue(dialog, kMapListSortByName, gSettings.SortMapListByName ? 1 : 0);
  SetItemValue(dialog, kMapListSortByPath, gSettings.SortMapListByName ? 0 : 1);
}

void MLUpdateItems(HWND dialog) {
  MapListState& maps = *DataOf(dialog);
  i32 row = SelectedRow(maps.list);
  const MapRecord* map = row >= 0 ? MapAt(row) : nullptr;
  if (map && map->mapID != 0 && map->inUse && map->mapID != maps.countedMapID) {
    i32 objects = 0;
    CountLayerObjects(0, map->mapID, &objects, nullptr);
    maps.countedMapID = map->mapID;
    maps.countedObjects = objects;
  }
  EnableDialogItem(dialog, kMapListGoToMap, map && map->mapID != 0 && maps.countedObjects >= 1);
  EnableDialogItem(dialog, kMapListRename, MapMayBeRenamed(row));
  bool remove = false;
  if (map && map->mapID >= 0) {
    if (map->mapID != maps.testedMapID) {
      maps.testedMapID = map->mapID;
      maps.testedInProgram = map->mapID != 0 && IsProgramSubfolder(map->volume, map->folder);
    }
    char code[8];
    snprintf(code, sizeof code, "%s", map->code);
    bool runningPartner = map->mapID != 0 && IsPartnerMap(row) && FriendIsRunningByPSIG(code);
    remove = !runningPartner && !(map->mapID != 0 && IsMapThematic(row, nullptr)) && !maps.testedInProgram;
  }
  EnableDialogItem(dialog, kMapListRemove, remove);
  EnableDialogItem(dialog, kMapListMapInfo, map && map->mapID != 0);
  char find[64];
  GetItemText(dialog, kMapListFindText, find, 41);
  EnableDialogItem(dialog, kMapListFindNext, find[0] != 0);
  HWND focus = GetFocus();
  if (focus == GetItemWindow(dialog, kMapListFindText) && find[0])
    SendMessageA(dialog, DM_SETDEFID, kMapListFindNext, 0);
  else if (LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)) == kMapListFindNext)
    SendMessageA(dialog, DM_SETDEFID, kMapListOK, 0);
}

i32 MLUpdate(HWND dialog, const EventRecord*, i16*) {
  MLUpdateItems(dialog);
  return 0;
}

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
  if (!find[0] || MapCount == 0) return;
  VListRec* list = DataOf(dialog)->list;
  i32 start = SelectedRow(list);
  for (i32 k = 1; k <= MapCount; ++k) {
    i32 row = (start + k + MapCount) % MapCount;
    if (row == start) break;
    if (ContainsIgnoringCase(MapAt(row)->name, find)) {
      VLSetSelect(row, list);
      VLAutoScroll(list);
      VLUpdate(list);
      return;
    }
  }
  SysBeep(1);
}

void RemoveRow(MapListState& maps, i32 row) {
  if (!ConfirmAction(kRemoveMapAlert, MapAt(row)->name)) return;
  // The count follows the table: a removal that failed was reported and
  // keeps the row.
  if (RemoveMapRecord(row) != 0) return;
  RebuildMapIDCache();
  if (maps.list) {
    VLDelRow(row, maps.list);
    VLAutoScroll(maps.list);
    VLUpdate(maps.list);
  }
  maps.removed = 1;
}

i32 MLClick(HWND dialog, VListRec*, i16 item, i32*, i32 doubleClick) {
  MapListState& maps = *DataOf(dialog);
  i32 row = SelectedRow(maps.list);
  if (item == kMapListList && doubleClick && row >= 0 && MapAt(row)->mapID != 0 && GetKeyState(VK_CONTROL) >= 0)
    item = kMapListMapInfo;
  maps.selectMapID = 0;
  switch (item) {
    case kMapListOK:
    case kMapListCancel: return 1;
    case kMapListFindNewMap: {
      maps.changed = 1;
      ShowWindow(dialog, SW_HIDE);
      i32 index = -1;
      if (ChooseAndAddMap(maps.saved, maps.savedCount, &index) && index >= 0 && index < MapCount) {
        maps.goToMapID = MapAt(index)->mapID;
        maps.selectMapID = maps.goToMapID;
      }
      ShowWindow(dialog, SW_SHOW);
      break;
    }
    case kMapListMapInfo:
      if (row >= 0 && MapAt(row)->mapID != 0) {
        maps.changed = 1;
        if (MapInfoDialog(row)) maps.selectMapID = MapAt(row)->mapID;
        if (maps.list) VLUpdate(maps.list);
      }
      break;
    case kMapListRename:
      if (row >= 0 && MapMayBeRenamed(row) && ConfirmAction(kRenameMapAlert, MapAt(row)->name)) {
        maps.changed = 1;
        if (RenameMapDialog(row)) maps.selectMapID = MapAt(row)->mapID;
      }
      break;
    case kMapListGoToMap:
      if (row >= 0 && IsDialogItemEnabled(dialog, kMapListGoToMap)) {
        maps.goToMapID = MapAt(row)->mapID;
        return 1;
      }
      break;
    case kMapListList:
      if (row >= 0 && GetKeyState(VK_CONTROL) < 0 && MapAt(row)->mapID > 0) {
        EditMapAt(row)->inUse = EditMapAt(row)->inUse ? 0 : 1;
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
        EditSettings().SortMapListByName = byName;
        i32 keep = row >= 0 ? MapAt(row)->mapID : 0;
        SetItemValue(dialog, kMapListSortByName, byName);
        SetItemValue(dialog, kMapListSortByPath, !byName);
        SelectMapID(maps.list, keep);
      }
      break;
    }
    case kMapListFindNext: FindNext(dialog); break;
    default: break;
  }
  if (maps.selectMapID) SelectMapID(maps.list, maps.selectMapID);
  return 0;
}

// Maps in MapList that the saved copy does not hold: added in this dialog.
void ForgetAddedMaps(const MapListState& maps) {
  for (i32 i = 0; i < MapCount; ++i) {
    const MapRecord& map = *MapAt(i);
    if (map.mapID == 0 || IndexInSaved(maps, map.mapID) >= 0) continue;
    RemoveExtraMapRecords(map.name);
    if (map.layerFiles) DisposeHandle(map.layerFiles);
  }
}

void RemovePlaceholders() {
  i32 kept = 0;
  MapRecord* rows = reinterpret_cast<MapRecord*>(*MapList);
  for (i32 i = 0; i < MapCount; ++i)
    if (rows[i].mapID != 0) rows[kept++] = rows[i];
  KeepFirstMaps(kept);
}

void CommitRenames(const MapListState& maps) {
  for (i32 i = 0; i < maps.savedCount; ++i) {
    const MapRecord before = *SavedAt(maps, i);
    i32 now = IndexInList(before.mapID);
    if (now < 0) {
      ReleaseMap(maps.saved, i);
      continue;
    }
    char newName[42];
    snprintf(newName, sizeof newName, "%s", MapAt(now)->name);
    if (CompareCollated(before.name, newName, -1, 0) == 0) continue;
    // The user's own map keeps its folder whatever it is called.
    if (before.mapID <= 0 || CompareCollated(newName, GetMessageString(kMsgUserMapFolder, nullptr), -1, 0) == 0)
      continue;
    // A rename that fails was reported and leaves the map its old name.
    RenameMapEverywhere(now, before.name, gLinks.renameInViews);
  }
}

}  // namespace

i32 MapMayBeRenamed(i32 row) {
  if (row < 0 || row >= MapCount) return 0;
  const MapRecord* map = MapAt(row);
  return map->mapID > 0 && !IsMapLocked(row) && !IsPartnerMap(row) && gSettings.EditPermission ? 1 : 0;
}

void InstallMapRenameInViews(i32 (*rename)(const char*, const char*)) { gLinks.renameInViews = rename; }

i32 AddIfMissing(const uint8_t* record, void*) {
  char path[257], name[42];
  memcpy(path, record, 256);
  path[256] = 0;
  memcpy(name, record + 256, 41);
  name[41] = 0;
  VolumeIndex volume;
  DirRef folder;
  if (LocateExtraMap(path, &volume, &folder) || MapNameToIndex(name) >= 0) return 0;
  MapRecord placeholder;
  memset(&placeholder, 0, sizeof placeholder);
  snprintf(placeholder.name, sizeof placeholder.name, "%s", name);
  if (AppendMapRecord(placeholder) != 0) {
    ReportTechError("AddIfMissing()", "MySetHandleSize()", memFullErr);
    return -1;
  }
  return 0;
}

void GetMapFolderText(i32 row, char* text) {
  text[0] = 0;
  if (row < 0 || row >= MapCount) return;
  const MapRecord& map = *MapAt(row);
  if (map.mapID != 0) {
    GetFolderName(map.volume, map.folder, 1, text);
    return;
  }
  if (!FindExtraMapFolderText(map.name, text, 256)) snprintf(text, 256, "???");
}

i32 MapListDialog() {
  if (TrainingMode) {
    SetUseAlertBox(1);
    StopAlert(GetMessageString(kMsgTrainingMode, nullptr));
    return 0;
  }
  UpdateCDMaps();
  MapListState maps = {};
  maps.saved = MapList;
  maps.savedCount = MapCount;
  if (HandToHand(&maps.saved) != 0) {
    ReportTechError("MapListDialog()", "MyNewHandle()", memFullErr);
    return -1;
  }
  i32 status = ForEachExtraMapEverywhere(AddIfMissing, nullptr);
  if (status != 0) {
    RemovePlaceholders();
    DisposeHandle(maps.saved);
    return status;
  }
  SortRows();
  maps.countedMapID = maps.testedMapID = -1;
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kMapListDialog;
  listDialog.listItem = kMapListList;
  listDialog.rowCount = MapCount;
  listDialog.init = MLInit;
  listDialog.hook = MLUpdate;
  listDialog.drawRow = DrawMapListRow;
  listDialog.hit = MLClick;
  listDialog.keepOK = 1;
  listDialog.outItem = &out;
  listDialog.data = &maps;
  ListDialog(listDialog);
  bool commit = out == kMapListOK || out == kMapListGoToMap;
  if (commit && maps.removed) PruneXtraMapsFile();
  RemovePlaceholders();
  SortMapList();
  RebuildMapIDCache();
  if (commit) {
    CommitRenames(maps);
    // A map that kept its old name takes its place by it again.
    SortMapList();
    RebuildMapIDCache();
    DisposeHandle(maps.saved);
    if (maps.changed) SaveMaps();
    NoteMapListChange();
    InvalMapAndBoxes(kRedrawMapAndScaleBar);
    SetUndoNothing();
  } else {
    ForgetAddedMaps(maps);
    DisposeHandle(ReplaceMapTable(maps.saved, maps.savedCount));
    RebuildMapIDCache();
  }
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
  return out == -1 ? -1 : 0;
}
