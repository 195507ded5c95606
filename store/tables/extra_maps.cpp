#include "store/tables/extra_maps.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "resources/resource.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/store_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/collation.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/record_sort.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/files/whole_file.h"

constexpr u32 kExtraMapsType = FourChars('X', 'T', 'R', 'A');
// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kAddFoundMapCaller = "AddFoundMap()";

i32 ForEachExtraMap(ExtraMapProc proc, void* data, VolumeIndex volume, DirRef folder) {
  if (!ItemExists(volume, folder, kExtraMapsFile)) return 0;
  Handle contents = 0;
  i32 status = ReadFileContents(volume, folder, kExtraMapsFile, nullptr, 0, &contents);
  if (status != 0) return status;
  i32 count = GetHandleSize(contents) / kExtraMapRecordSize;
  i32 result = 0;
  for (i32 i = 0; i < count && result == 0; ++i) {
    uint8_t record[kExtraMapRecordSize];
    memcpy(record, *contents + i * kExtraMapRecordSize, kExtraMapRecordSize);
    // The list keeps the maps the user chose in Find New Map (a partner's
    // map was reachable when it was added): the servers they are on stay
    // trusted from one run to the next, as the choice itself was.
    char path[256];
    memcpy(path, record, 255);
    path[255] = 0;
    if (path[0] == '\\' && path[1] == '\\') TrustNetworkPath(path);
    result = proc(record, data);
  }
  DisposeHandle(contents);
  return result;
}

i32 ForEachExtraMapEverywhere(ExtraMapProc proc, void* data) {
  i32 status = ForEachExtraMap(proc, data, CurrentUser.volume, CurrentUser.folder);
  if (status != 0) return status;
  if (CurrentUser.volume != ProgramVolume() || CurrentUser.folder != ProgramFolder())
    status = ForEachExtraMap(proc, data, ProgramVolume(), ProgramFolder());
  return status;
}

static i32 SameFolderPath(DirRef a, DirRef b) {
  char pa[kMaxFolderPath + 2] = "", pb[kMaxFolderPath + 2] = "";
  if (!GetDirectoryFromID(a, pa) || !GetDirectoryFromID(b, pb)) return 0;
  return CompareCollated(pa, pb, -1, 0) == 0;
}

// 1 for a file name that names a map file: NAME.MAP, its CD-ROM form
// NAME.MAP;1, and any other .MAP name, which lists written before the
// folder's NAME.MAP was recorded may hold; the folder's NAME.MAP decides.
static i32 IsMapFileName(const char* name) {
  char text[260];
  snprintf(text, sizeof text, "%s", name);
  size_t n = strlen(text);
  if (n >= 2 && strcmp(text + n - 2, ";1") == 0) text[n - 2] = 0;
  const char* dot = strrchr(text, '.');
  return dot && dot != text && CompareCollated(dot, ".MAP", -1, 0) == 0;
}

i32 LocateExtraMap(const char* path, VolumeIndex* outVolume, DirRef* outFolder) {
  char folderPath[600];
  snprintf(folderPath, sizeof folderPath, "%s", path);
  char* slash = strrchr(folderPath, '\\');
  if (!slash || !IsMapFileName(slash + 1)) return 0;
  slash[1] = 0;
  if (!IsFullPath(folderPath) || !IsReachablePath(folderPath)) return 0;
  DirRef folder = kNoDirRef;
  if (!GetIDFromDirectory(&folder, folderPath, 1)) return 0;
  VolumeIndex volume = GetPathVolume(folderPath);
  uint8_t disk[kNameDotMapSize];
  if (ReadFileContents(volume, folder, kNameDotMapFile, disk, kNameDotMapSize, nullptr) != 0) return 0;
  DirRef parent = GetParentFolderID(volume, folder, nullptr);
  if (parent != kNoDirRef && (SameFolderPath(parent, ProgramFolder()) || SameFolderPath(parent, CurrentUser.folder)))
    return 0;
  *outVolume = volume;
  *outFolder = folder;
  return 1;
}

static char gFilteredMapName[42];

static i32 KeepOtherMaps(const void* record) {
  char name[42];
  memcpy(name, static_cast<const uint8_t*>(record) + 256, 41);
  name[41] = 0;
  return strcmp(name, gFilteredMapName) != 0;
}

// XTRAMAPS.VDN's records the predicate keeps, into its temporary copy.
static RecordFileJob ExtraMapsFilter(VolumeIndex volume, DirRef folder, RecordPredicate keep) {
  RecordFileJob job;
  job.srcFolder = folder;
  job.srcVolume = volume;
  job.srcName = kExtraMapsFile;
  job.dstFolder = folder;
  job.dstVolume = volume;
  job.dstName = kExtraMapsTemp;
  job.creator = kVeldranCreator;
  job.type = kExtraMapsType;
  job.recordSize = kExtraMapRecordSize;
  job.keep = keep;
  return job;
}

// XTRAMAPS.VDN without the records of the map name. The filtered copy
// replaces the list in one step; the old list stays whole until then.
static void DropExtraMapRecords(const char* mapName) {
  VolumeIndex volume = CurrentUser.volume;
  DirRef folder = CurrentUser.folder;
  if (!ItemExists(volume, folder, kExtraMapsFile)) return;
  snprintf(gFilteredMapName, sizeof gFilteredMapName, "%s", mapName);
  i32 status = FilterRecordFile(ExtraMapsFilter(volume, folder, KeepOtherMaps));
  if (status != 0) return;  // the filter leaves no copy behind
  char temp[600], target[600];
  if (ResolveFullPath(volume, folder, kExtraMapsTemp, temp) &&
      ResolveFullPath(volume, folder, kExtraMapsFile, target) && ReplaceFileWithTemporary(temp, target) == 0)
    return;
  hdelete(volume, folder, kExtraMapsTemp);  // the list itself was never touched
}

static i32 AddFoundMapToTable(const FoundMap& map, i32* outIndex, i32* appended);

namespace {

i32 SameFolderIndex(const MapTableCopy* edited, VolumeIndex volume, DirRef folder) {
  i32 count = edited ? edited->count : MapCount;
  for (i32 i = 0; i < count; ++i) {
    const MapRecord* rec = edited ? MapCopyAt(*edited, i) : MapAt(i);
    if (rec->mapID != 0 && rec->volume == volume && rec->folder == folder) return i;
  }
  return -1;
}

i32 CopyHoldsName(const MapTableCopy& edited, const char* name) {
  for (i32 i = 0; i < edited.count; ++i)
    if (MapCopyAt(edited, i)->mapID != 0 && CompareCollated(MapCopyAt(edited, i)->name, name, -1, 0) == 0) return 1;
  return 0;
}

// The map just added at the live table's index goes over to the dialog's
// copy, so that the live table shows nothing of it before OK.
i32 MoveIntoCopy(MapTableCopy* edited, i32 index, i32* outIndex) {
  MapRecord rec;
  if (TakeMapRecord(index, &rec) != 0) return -1;
  if (AppendMapCopyRecord(edited, rec) != 0) {
    ReportTechError(kAddFoundMapCaller, "MySetHandleSize()", memFullErr);
    if (AppendMapRecord(rec) == 0) RemoveMap(MapCount - 1, 0);
    RebuildMapIDCache();
    return memFullErr;
  }
  if (outIndex) *outIndex = edited->count - 1;
  return 0;
}

}  // namespace

i32 AddFoundMap(const FoundMap& map, i32* outIndex) {
  MapTableCopy* edited = map.editedMaps;
  i32 appended = 0;
  // A refusal leaves the caller's index as it was.
  i32 index = outIndex ? *outIndex : -1;
  i32 status = AddFoundMapToTable(map, &index, &appended);
  if (edited && appended) {
    i32 moved = MoveIntoCopy(edited, index, &index);
    if (moved != 0) return moved;
  } else if (edited) {
    index = -1;  // a live index names no row of the copy
  }
  if (outIndex) *outIndex = index;
  return status;
}

static i32 AddFoundMapToTable(const FoundMap& map, i32* outIndex, i32* appended) {
  // What is recorded is the folder's own NAME.MAP, whichever .MAP file the
  // user opened to find the folder: that is the file the next start reads.
  const VolumeIndex volume = map.volume;
  const DirRef folder = map.folder;
  const i32 quiet = map.quiet;
  char path[600];
  if (!GetDirectoryFromID(folder, path)) {
    if (!quiet) ReportTechError(kAddFoundMapCaller, "FSMakeFSSpec()", -1);
    return -1;
  }
  strncat(path, kNameDotMapFile, sizeof path - strlen(path) - 1);
  if (ItemExists(volume, folder, "NAME.MAP;1")) strncat(path, ";1", sizeof path - strlen(path) - 1);
  const MapTableCopy* edited = map.editedMaps;
  i32 index = -1;
  if (edited) {
    index = SameFolderIndex(edited, volume, folder);
  } else {
    for (i32 i = 0; i < MapCount; ++i)
      if (MapAt(i)->volume == volume && MapAt(i)->folder == folder) index = i;
  }
  // The copy's index means nothing in the live table: with a copy, a map it
  // holds is refused even quietly.
  if (index >= 0 && (!quiet || edited)) {
    if (!quiet) {
      StopAlert("The map you chose is already in the list.");
      SetUseAlertBox(1);
    }
    return -1;
  }
  if (index < 0) {
    if (!quiet && edited && SameFolderIndex(nullptr, volume, folder) >= 0) {
      StopAlert(
          "You cannot add this map because it has been marked for removal (click the Cancel button to avoid "
          "removing it).");
      SetUseAlertBox(1);
      return -1;
    }
    i32 before = MapCount;
    i32 status = AddMap(volume, folder);
    if (status != 0) return status;
    index = AddedMapIndex;
    if (MapCount == before) {
      // A map of that name is loaded from another folder: adding would
      // report success for a map that is not the one chosen.
      if (!quiet) {
        StopAlert("The map you chose is already in the list.");
        SetUseAlertBox(1);
      }
      if (outIndex) *outIndex = index;
      return -1;
    }
    if (edited && CopyHoldsName(*edited, MapAt(index)->name)) {
      // Found earlier in the same dialog, or a listed map renamed to it there.
      RemoveMap(index, 0);
      RebuildMapIDCache();
      StopAlert("The map you chose is already in the list.");
      SetUseAlertBox(1);
      return -1;
    }
    *appended = 1;
    NoteMapListChange();
    RebuildLayerIDCache();
    if (quiet) StoreInvalidateMapWindow();
  }
  if (outIndex) *outIndex = index;
  if (StorePartnerMapMode()) return 0;
  char mapName[42];
  snprintf(mapName, sizeof mapName, "%s", MapAt(index)->name);
  DropExtraMapRecords(mapName);
  EditMapAt(index)->inUse = 1;
  DirRef parent = GetParentFolderID(volume, folder, nullptr);
  if (parent != kNoDirRef && SameFolderPath(parent, ProgramFolder())) return 0;
  uint8_t record[kExtraMapRecordSize];
  MakeExtraMapRecord(path, mapName, record);
  i32 position = 0;
  FileContents file;
  file.volume = CurrentUser.volume;
  file.folder = CurrentUser.folder;
  file.name = kExtraMapsFile;
  file.creator = kVeldranCreator;
  file.type = kExtraMapsType;
  file.buffer = record;
  file.count = kExtraMapRecordSize;
  if (AppendFileContents(file, &position) != 0) return -1;
  return 0;
}

void FindNewMapDialog(SFReply* reply) {
  Point where = GetDialogWhere(kFindNewMapDialog);
  OSType types[4] = {kMAPType, kMAPType, kMAPType, kMAPType};
  StandardFileRequest request;
  request.where = &where;
  request.fileFilter = DefaultFileDialogFilter;
  request.numTypes = 4;
  request.typeList = types;
  request.templateNumber = kFindNewMapDialog;
  request.filterProc = DefaultFileDialogFilter;
  SFPGetFile(request, reply);
}

i32 ChooseAndAddMap(MapTableCopy* editedMaps, i32* outIndex) {
  SFReply reply = {};
  FindNewMapDialog(&reply);
  if (!reply.good) return 0;
  char path[600];
  PtoCstr(reply.fName);  // the reply holds a length-prefixed path
  snprintf(path, sizeof path, "%s", (const char*)reply.fName);
  char folderPath[600];
  snprintf(folderPath, sizeof folderPath, "%s", path);
  char* slash = strrchr(folderPath, '\\');
  if (!slash) return 0;
  slash[1] = 0;
  DirRef folder = kNoDirRef;
  if (!GetIDFromDirectory(&folder, folderPath, 1)) {
    ReportTechError(kAddFoundMapCaller, "FSMakeFSSpec()", -1);
    return 0;
  }
  FoundMap found;
  found.volume = GetPathVolume(folderPath);
  found.folder = folder;
  found.nameDotMapPath = path;
  found.editedMaps = editedMaps;
  return AddFoundMap(found, outIndex) == 0;
}

i32 IsProgramSubfolder(VolumeIndex volume, DirRef folder) {
  DirRef parent = GetParentFolderID(volume, folder, nullptr);
  return parent != kNoDirRef && SameFolderPath(parent, ProgramFolder()) ? 1 : 0;
}

i32 IsUserSubfolder(VolumeIndex volume, DirRef folder) {
  DirRef parent = GetParentFolderID(volume, folder, nullptr);
  return parent != kNoDirRef && SameFolderPath(parent, CurrentUser.folder) ? 1 : 0;
}

namespace {

void RecordName(const uint8_t* record, char* name) {
  memcpy(name, record + 256, 41);
  name[41] = 0;
}

// The record's folder path: its NAME.MAP path cut after the last backslash.
void RecordFolder(const uint8_t* record, char* folder) {
  memcpy(folder, record, 255);
  folder[255] = 0;
  char* slash = strrchr(folder, '\\');
  if (slash)
    slash[1] = 0;
  else
    folder[0] = 0;
}

i32 MapFolderMatches(const MapRecord& map, const char* folderPath) {
  if (!folderPath[0] || map.mapID == 0) return 0;
  char path[kMaxFolderPath + 2] = "";
  if (!GetDirectoryFromID(map.folder, path)) return 0;
  return CompareCollated(path, folderPath, -1, 0) == 0;
}

i32 KeepListedMap(const void* bytes) {
  const uint8_t* record = static_cast<const uint8_t*>(bytes);
  char name[42], folder[260];
  RecordName(record, name);
  RecordFolder(record, folder);
  for (i32 i = 0; i < MapCount; ++i) {
    const MapRecord& map = *MapAt(i);
    if (map.mapID != 0 && IsProgramSubfolder(map.volume, map.folder)) continue;
    if (CompareCollated(map.name, name, -1, 0) == 0 || MapFolderMatches(map, folder)) return 1;
  }
  return 0;
}

// Replaces XTRAMAPS.VDN by the temporary copy in one step; the copy is
// removed whatever happens.
i32 ReplaceExtraMapsFile(VolumeIndex volume, DirRef folder) {
  char temp[600], target[600];
  i32 status = -1;
  if (ResolveFullPath(volume, folder, kExtraMapsTemp, temp) &&
      ResolveFullPath(volume, folder, kExtraMapsFile, target))
    status = ReplaceFileWithTemporary(temp, target);
  // The reason told is the replacement's, not the clean-up's.
  u32 why = LastNotedFileError();
  if (ItemExists(volume, folder, kExtraMapsTemp)) hdelete(volume, folder, kExtraMapsTemp);
  if (status != 0) NoteFileFailure("MoveFileExA()", target, why, status);
  return status;
}

struct FolderTextSearch {
  const char* name;
  char* out;
  i32 outSize;
};

i32 FindFolderText(const uint8_t* record, void* data) {
  FolderTextSearch* search = static_cast<FolderTextSearch*>(data);
  char name[42], folder[260];
  RecordName(record, name);
  if (strcmp(name, search->name) != 0) return 0;
  RecordFolder(record, folder);
  snprintf(search->out, (size_t)search->outSize, "%s", folder);
  return 1;
}

}  // namespace

i32 PruneXtraMapsFile() {
  VolumeIndex volume = CurrentUser.volume;
  DirRef folder = CurrentUser.folder;
  if (!ItemExists(volume, folder, kExtraMapsFile)) return 0;
  i32 status = FilterRecordFile(ExtraMapsFilter(volume, folder, KeepListedMap));
  const char* callee = "FilterRecordFile()";
  if (status == 0) {
    status = ReplaceExtraMapsFile(volume, folder);
    callee = "MoveFileExA()";
  } else if (ItemExists(volume, folder, kExtraMapsTemp)) {
    u32 why = LastNotedFileError();
    hdelete(volume, folder, kExtraMapsTemp);
    char temp[600];
    NoteFileFailure(callee, MakeFullPath(volume, folder, kExtraMapsTemp, temp), why, status);
  }
  if (status != 0) {
    // A map removed from the list would be back at the next start: the
    // user is told which file kept it and why.
    char path[600];
    ReportTechErrorForFile("PruneXtraMapsFile()", callee, status, MakeFullPath(volume, folder, kExtraMapsFile, path));
  }
  return status;
}

i32 RenameExtraMapRecords(const char* oldFolderPath, const char* newFolderPath, const char* oldName,
                          const char* newName) {
  VolumeIndex userVolume = CurrentUser.volume;
  DirRef userFolder = CurrentUser.folder;
  if (!ItemExists(userVolume, userFolder, kExtraMapsFile)) return 0;
  Handle contents = 0;
  i32 status = ReadFileContents(userVolume, userFolder, kExtraMapsFile, nullptr, 0, &contents);
  if (status != 0) return status;
  i32 count = GetHandleSize(contents) / kExtraMapRecordSize;
  for (i32 i = 0; i < count; ++i) {
    uint8_t* record = reinterpret_cast<uint8_t*>(*contents) + i * kExtraMapRecordSize;
    char name[42], recordFolder[260];
    RecordName(record, name);
    RecordFolder(record, recordFolder);
    bool match =
        oldFolderPath[0] ? CompareCollated(recordFolder, oldFolderPath, -1, 0) == 0 : strcmp(name, oldName) == 0;
    if (!match) continue;
    if (newFolderPath && newFolderPath[0] && recordFolder[0]) {
      char path[600];
      snprintf(path, sizeof path, "%s%s", newFolderPath, reinterpret_cast<const char*>(record) + strlen(recordFolder));
      if (strlen(path) < 256) {
        memset(record, 0, 256);
        memcpy(record, path, strlen(path));
      }
    }
    memset(record + 256, 0, 42);
    memcpy(record + 256, newName, strnlen(newName, 41));
  }
  // The whole-file writer replaces the list only once the new one is written.
  FileContents file;
  file.volume = userVolume;
  file.folder = userFolder;
  file.name = kExtraMapsFile;
  file.creator = kVeldranCreator;
  file.type = kExtraMapsType;
  file.count = count * kExtraMapRecordSize;
  file.handle = contents;
  status = WriteFileContents(file);
  DisposeHandle(contents);
  return status;
}

void RemoveExtraMapRecords(const char* mapName) { DropExtraMapRecords(mapName); }

i32 FindExtraMapFolderText(const char* mapName, char* out, i32 outSize) {
  FolderTextSearch search = {mapName, out, outSize};
  out[0] = 0;
  return ForEachExtraMapEverywhere(FindFolderText, &search) == 1 ? 1 : 0;
}
