/*
 * Records the folder path and NAME.MAP bytes of the user's own map before a change of mode, and
 * puts them back afterwards. RecordOwnMap and then PlanOwnMapFolderName fill an OwnMapBefore, in
 * that order, since the second does nothing without a recorded folder. TakeBackOwnMap restores
 * through the map table while the program runs; MendOwnMapOnDisk restores by path alone, before
 * the table is filled. An empty mapFolder means there is nothing to restore, and both then leave
 * the disk alone.
 */
#include "store/users/own_map_before.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "store/tables/journal_bytes.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "store/tables/map_table.h"
#include "store/tables/whole_file_bytes.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"

namespace {

std::string LeafOf(const std::string& folderPath) {
  const std::string trimmed = folderPath.substr(0, folderPath.size() - 1);
  return trimmed.substr(trimmed.rfind('\\') + 1);
}

}  // namespace

i32 OwnMapIndex() {
  // The user's own map is the first row with a negative mapID. Without a map list the loop doesn't
  // start and the result is -1.
  for (i32 i = 0; MapList && i < MapCount; ++i)
    if (MapAt(i)->mapID < 0) return i;
  return -1;
}

OwnMapBefore RecordOwnMap(i32 mapIndex) {
  OwnMapBefore before;
  if (mapIndex < 0) return before;
  const MapRecord* map = MapAt(mapIndex);
  char path[MAX_PATH + 2] = "";
  GetFolderName(map->volume, map->folder, 1, path);
  before.mapFolder = path;
  if (!before.mapFolder.empty() && before.mapFolder.back() != '\\') before.mapFolder += '\\';
  // A folder whose NAME.MAP can't be read could not be restored in full, so its path is cleared
  // and the record counts as holding no map.
  if (!ReadWholeFileBytes(map->volume, map->folder, kNameDotMapFile, &before.nameDotMap)) before.mapFolder.clear();
  return before;
}

void PlanOwnMapFolderName(i32 mapIndex, const std::string& wanted, OwnMapBefore* before) {
  before->renamedLeaf.clear();
  if (mapIndex < 0 || before->mapFolder.empty()) return;
  const MapRecord* map = MapAt(mapIndex);
  char target[300];
  // A name no rename could give: the rename fails and says so, before any journal matters.
  before->renamedLeaf = FolderRenameTarget(map->volume, map->folder, wanted.c_str(), target) == 0 ? target : wanted;
}

std::string OwnMapNameBefore(const OwnMapBefore& before) {
  MapRecord old = {};
  // The size is tested before the bytes are decoded, since MapRecordFromDisk is not told how many
  // there are.
  if (before.nameDotMap.size() != (size_t)kNameDotMapSize) return "";
  MapRecordFromDisk((const uint8_t*)before.nameDotMap.data(), &old);
  return old.name;
}

i32 TakeBackOwnMap(const OwnMapBefore& before, i32 mapIndex) {
  if (mapIndex < 0 || before.mapFolder.empty()) return 0;
  MapRecord* map = EditMapAt(mapIndex);
  char now[MAX_PATH + 2] = "";
  GetFolderName(map->volume, map->folder, 0, now);
  const std::string leaf = LeafOf(before.mapFolder);
  i32 status = 0;
  // The folder is renamed only if its present name differs, case aside, so a map that was never
  // renamed passes through. If the rename fails, NAME.MAP is not written.
  if (_stricmp(now, leaf.c_str()) != 0) status = RenameFolder(map->volume, map->folder, leaf.c_str());
  std::string bytes;
  if (status == 0 &&
      (!ReadWholeFileBytes(map->volume, map->folder, kNameDotMapFile, &bytes) || bytes != before.nameDotMap))
    status = WriteWholeFileBytes(map->volume, map->folder, kNameDotMapFile, kMapFileType, before.nameDotMap);
  // The name in the table goes back even when a step on the disk failed; the status still tells of
  // that failure.
  if (before.nameDotMap.size() == (size_t)kNameDotMapSize)
    snprintf(EditMapAt(mapIndex)->name, sizeof map->name, "%s", OwnMapNameBefore(before).c_str());
  return status;
}

void MendOwnMapOnDisk(const OwnMapBefore& before, const std::string& plainLeaf, const std::string& doing) {
  if (before.mapFolder.empty()) return;
  // A folder whose plain name another had was renamed with a number: that
  // other folder is not the map's.
  const std::string renamedLeaf = before.renamedLeaf.empty() ? plainLeaf : before.renamedLeaf;
  const std::string oldPath = before.mapFolder;
  const std::string parentPath = oldPath.substr(0, oldPath.size() - LeafOf(oldPath).size() - 1);
  const std::string renamed = parentPath + renamedLeaf + "\\";
  const std::string mapName = OwnMapNameBefore(before);
  DirRef parent = kNoDirRef;
  // The rename is undone only if the old path is missing and the new one is there. When both
  // exist, the folder with the new name is not taken for the map's, and nothing is moved.
  if (_stricmp(renamed.c_str(), oldPath.c_str()) != 0 &&
      GetFileAttributesA(oldPath.c_str()) == INVALID_FILE_ATTRIBUTES &&
      GetFileAttributesA(renamed.c_str()) != INVALID_FILE_ATTRIBUTES &&
      GetIDFromDirectory(&parent, parentPath.c_str(), 1) == 1 &&
      hrename(GetPathVolume(parentPath.c_str()), parent, renamedLeaf.c_str(), LeafOf(oldPath).c_str()) == 0) {
    RenameDirectoryEntries(renamed.c_str(), oldPath.c_str());
    const std::string what = doing + "the map's folder " + renamed + " took its old name again.";
    NoteLoadMend(mapName.c_str(), oldPath.c_str(), what.c_str());
  }
  DirRef folder = kNoDirRef;
  std::string now;
  const VolumeIndex volume = GetPathVolume(oldPath.c_str());
  // Runs whether or not a folder was renamed above, as the stop may have come between the two
  // changes. NAME.MAP is written and noted only when it differs, so a repeated mend says nothing
  // new.
  if (GetIDFromDirectory(&folder, oldPath.c_str(), 1) == 1 &&
      (!ReadWholeFileBytes(volume, folder, kNameDotMapFile, &now) || now != before.nameDotMap) &&
      WriteWholeFileBytes(volume, folder, kNameDotMapFile, kMapFileType, before.nameDotMap) == 0)
    NoteLoadMend(mapName.c_str(), (oldPath + kNameDotMapFile).c_str(), (doing + "the map has its old name again.").c_str());
}
