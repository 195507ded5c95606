/*
 * Keeps the map list in step with the program's map folder and the drives. UpdateCDMaps rescans
 * the volumes and passes one array of change bits first to DropVanishedCDMaps, then to
 * ScanForCDMaps. The scan hands each index file to TWQ_AddCDMapsFromFile and sorts once at the
 * end, while the drop works through the mark field of the map records.
 */
#include "store/cdmaps/drive_scan.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "store/cdmaps/cdmaps_messages.h"
#include "store/cdmaps/index_format.h"
#include "store/cdmaps/index_reader.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/store_hooks.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/volumes.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

i32 IsIndexTextItem(FolderItem* item) { return strstr(item->name, ".TXT") || strstr(item->name, ".txt") ? 1 : 0; }

i32 ReadFolderIndex(FolderItem* item) {
  TWQ_AddCDMapsFromFile(item->volume, item->folder, item->name);
  return 0;  // a failing index ends only itself
}

// Maps come from a removable disk only when the user says so.
bool UserWantsDriveMaps(const char* root, const char* label) {
  char format[256], text[512];
  GetMessageString(kMsgAddDriveMaps, format);
  snprintf(text, sizeof text, format, root, label);
  return RunAlertBox(kCautionAlert, text, MB_YESNO) == IDYES;
}

// Sorting comes first because it can change map indexes, which the rebuilt cache must match.
void SortAddedMaps() {
  SortMapList();
  RebuildMapIDCache();
  NoteMapListChange();
  RebuildLayerIDCache();
}

}  // namespace

void ScanForCDMaps(const i32* changes) {
  SetWatchCursor();
  // Must precede the first index: AddCDMap refuses folders of maps counted here, not of maps this
  // scan adds.
  NoteMapCountBeforeScan(MapCount);
  char folderName[64];
  GetMessageString(kMsgCDMapsFolder, folderName);
  char programPath[MAX_PATH + 1];
  if (GetDirectoryFromID(ProgramFolder(), programPath)) {
    std::string cdmaps = std::string(programPath) + folderName + "\\";
    if (FolderExists(0, 0, cdmaps.c_str()))
      ForEachItemInFolder(ProgramVolume(), 0, cdmaps.c_str(), ReadFolderIndex, IsIndexTextItem);
  }
  StoreSetMessageText("");
  // A null change list skips the drives, leaving only the program's own folder.
  for (i16 d = 0; changes && d < 26; ++d) {
    if (!(changes[d] & 1)) continue;
    char root[8];
    GetVolumeRoot(d, root);
    std::string index = std::string(root) + "\\" + kDriveIndexFileName;
    if (!ItemExists(0, 0, index.c_str())) continue;
    const DriveRecord* drive = GetDriveRecord(d);
    if (!UserWantsDriveMaps(root, drive ? drive->label : "")) continue;
    TWQ_AddCDMapsFromFile(0, 0, index.c_str());
  }
  SortAddedMaps();
  InitCursor();
}

void DropVanishedCDMaps(const i32* changes) {
  // Marks mean 0 undecided, 1 stays, 2 goes. AddCDMap leaves 1 in new records, so old marks must
  // be cleared or those maps would count as decided.
  for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->mark = 0;
  for (i32 i = 0; i < MapCount; ++i) {
    if (!IsMapLocked(i) || MapAt(i)->mark != 0) continue;
    VolumeIndex volume = MapAt(i)->volume;
    bool changed = volume >= 0 && volume < 26 && changes && (changes[volume] & 3) != 0;
    bool stays = !changed && ItemExists(volume, MapAt(i)->folder, kNameDotMapFile);
    // The first locked map of a volume decides for all locked maps on it, so NAME.MAP is looked
    // for once per volume.
    for (i32 k = MapCount - 1; k >= i; --k)
      if (IsMapLocked(k) && MapAt(k)->volume == volume) EditMapAt(k)->mark = (i16)(stays ? 1 : 2);
  }
  bool drop = false;
  for (i32 i = 0; i < MapCount; ++i) {
    if (MapAt(i)->mark == 1) EditMapAt(i)->mark = 0;
    drop = drop || MapAt(i)->mark == 2;
  }
  if (!drop) return;
  RemoveMarkedMaps();
  CompactLnxList();
}

i32 UpdateCDMaps() {
  i32 changes[26];
  i32 flags = RescanVolumes(changes);
  // Dropping first frees the names and folders of a swapped disc, which AddCDMap would otherwise
  // find still taken.
  if (flags & 2) DropVanishedCDMaps(changes);
  if (flags & 1) ScanForCDMaps(changes);
  return flags;
}

void CheckForCDChange() {
  if (!HasCDChanged()) return;
  RemoveAllSelectedObjects();
  StoreSetMessageText("");
  UpdateCDMaps();
}
