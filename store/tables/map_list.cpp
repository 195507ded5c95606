#include "store/tables/map_list.h"

#include "store/tables/batch_log.h"

#include "geometry/proximity.h"

#include "resources/message_numbers.h"
#include "store/cdmaps/drive_scan.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "store/tables/current_user.h"
#include "store/tables/extra_maps.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_file_check.h"
#include "store/tables/layer_lists.h"
#include "store/tables/load_mends.h"
#include "store/tables/file_set_journal.h"
#include "store/tables/map_folder_mends.h"
#include "store/tables/new_layer_files_journal.h"
#include "store/tables/map_rename_journal.h"
#include "store/tables/view_list_journal.h"
#include "store/repair/recovery_journal.h"
#include "store/tables/record_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "store/tables/summary_walks.h"
#include "store/users/user_list.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/collation.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/memory/handle_resize.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/files/temporary_notes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/glue/system_glue.h"

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kAddLayerFileCaller = "AddLayerFile()";

static i32 gAddedMapIndex = -1;
const i32& AddedMapIndex = gAddedMapIndex;
static i32 gMapBeingFilled = -1;
static i32 gUserMapID = 0;

int CompareMapNames(const MapRecord& a, const MapRecord& b) { return CompareCollated(a.name, b.name, -1, 0); }

void SortMapList() {
  if (!MapList) return;
  MapRecord* first = EditMapAt(0);
  std::stable_sort(first, first + MapCount,
                   [](const MapRecord& a, const MapRecord& b) { return CompareMapNames(a, b) < 0; });
}

static void SortLayerFiles(MapRecord* map) {
  LayerFileRecord* first = reinterpret_cast<LayerFileRecord*>(*map->layerFiles);
  std::stable_sort(first, first + map->layerFileCount, [](const LayerFileRecord& a, const LayerFileRecord& b) {
    return CompareCollated(a.baseName, b.baseName, -1, 0) < 0;
  });
}

void SetMapBeingFilled(i32 mapIndex) { gMapBeingFilled = mapIndex; }

void ForgetUserMapID() { gUserMapID = 0; }

i32 UserMapID() {
  if (gUserMapID < 0) {
    i32 index = MapIDToIndex(gUserMapID);
    if (index < 0) {
      StopAlert("ProgrammerError in UserMapID");
      gUserMapID = 0;
    } else {
      return gUserMapID;
    }
  }
  for (i32 i = 0; MapList && i < MapCount; ++i)
    if (MapAt(i)->mapID < 0) return MapAt(i)->mapID;
  return 0;
}

// 1 when NAME.MAP could be rewritten: the file is not marked read-only, it
// opens for writing, and the folder takes the sibling file that a safe
// rewrite goes through. None of this changes NAME.MAP itself, so a failed
// test never costs the map its name.
i32 IsNameDotMapWritable(VolumeIndex volume, DirRef folder) {
  char path[MAX_PATH + 1];
  if (!ResolveFullPath(volume, folder, kNameDotMapFile, path)) return 0;
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY)) return 0;
  FileRef ref = 0;
  if (hopendf(volume, folder, kNameDotMapFile, kOpenReadWrite, &ref) != 0) return 0;
  FSClose(ref);
  char folderPath[MAX_PATH + 1], probe[MAX_PATH + 1];
  if (!GetDirectoryFromID(folder, folderPath) || !GetTempFileNameA(folderPath, "vld", 0, probe)) return 0;
  DeleteFileA(probe);
  return 1;
}

// A layer file of a map being loaded that cannot be used is told in a box
// of its own: after a first box, a second report would go to the message
// bar, where the start-up's next lines overwrite it before it can be read.
static i32 AddMapLayerFile(FolderItem* item) {
  SetUseAlertBox(1);
  return AddLayerFile(item);
}

std::string MapNameInFolder(const std::string& folderPath) {
  uint8_t disk[kNameDotMapSize];
  const std::string path = folderPath + kNameDotMapFile;
  if (ReadFileContents(0, 0, path.c_str(), disk, kNameDotMapSize, nullptr) != 0) return "";
  MapRecord rec;
  memset(&rec, 0, sizeof rec);
  MapRecordFromDisk(disk, &rec);
  return rec.name;
}

i32 AddMap(VolumeIndex volume, DirRef folder) {
  uint8_t disk[kNameDotMapSize];
  i32 status = ReadFileContents(volume, folder, kNameDotMapFile, disk, kNameDotMapSize, nullptr);
  if (status != 0) {
    ReportReadFileContentsError("AddMap()", status, volume, folder, kNameDotMapFile);
    return status;
  }
  i32 locked = !IsNameDotMapWritable(volume, folder);
  MapRecord rec;
  memset(&rec, 0, sizeof rec);
  MapRecordFromDisk(disk, &rec);
  for (i32 i = 0; MapList && i < MapCount; ++i)
    if (MapAt(i)->mapID != 0 && CompareCollated(MapAt(i)->name, rec.name, -1, 0) == 0) {
      gAddedMapIndex = i;
      return 0;
    }
  i32 own = (CurrentUser.mapFolder != 0 && volume == ProgramVolume() && folder == CurrentUser.mapFolder) ||
            StorePartnerMapMode();
  if (own) {
    rec.mapID = -gSettings.NextMapID;
    gUserMapID = rec.mapID;
    EditSettings().EditMapID = rec.mapID;
  } else {
    rec.mapID = gSettings.NextMapID;
  }
  EditSettings().NextMapID++;
  rec.inUse = 1;
  rec.volume = volume;
  rec.folder = folder;
  rec.mark = 1;
  // Known before its layer files are read, which a locked map's are for
  // reading only.
  rec.locked = locked;
  rec.layerFileCount = 0;
  rec.layerFiles = MyNewHandle(0);
  if (!rec.layerFiles) {
    ReportTechError("AddMap()", "MyNewHandle()", memFullErr);
    return memFullErr;
  }
  i32 index = MapCount;
  if (AppendMapRecord(rec) != 0) {
    DisposeHandle(rec.layerFiles);
    ReportTechError("AddMap()", "MySetHandleSize()", -1);
    if (gUserMapID == rec.mapID) gUserMapID = 0;
    return -1;
  }
  gMapBeingFilled = index;
  if (!locked) RemoveLeftoverTemporaries(volume, folder);
  // A change a crash stopped half-way is put right before its files are read.
  MendMapFolder(volume, folder, rec.name);
  status = ForEachItemInFolder(volume, folder, nullptr, AddMapLayerFile, IsLayerFileItem);
  if (status != 0) {
    if (status != -1) ReportTechError("AddMap()", "ForEachItemInFolder()", status);
    const MapRecord* map = MapAt(index);
    for (i32 f = 0; f < map->layerFileCount; ++f) {
      // The files opened for the dropped map close with it.
      ForgetLayerFileSlots(map->mapID, LayerFileAt(index, f)->layerID);
      if (LayerFileAt(index, f)->blockBounds) DisposeHandle(LayerFileAt(index, f)->blockBounds);
    }
    DisposeHandle(map->layerFiles);
    KeepFirstMaps(index);
    if (gUserMapID == rec.mapID) gUserMapID = 0;
    return status;
  }
  MapRecord* map = EditMapAt(index);
  SortLayerFiles(map);
  map->locked = locked;
  memset(map->permissions, 0, sizeof map->permissions);
  map->indexed = 0;
  map->bounds = EmptyWRect;
  for (i32 i = 0; i < MapCount - 1; ++i) EditMapAt(i)->mark = 0;
  SortMapList();
  RebuildMapIDCache();
  for (i32 i = 0; i < MapCount; ++i)
    if (MapAt(i)->mark == 1) gAddedMapIndex = i;
  return StoreAddFriends(volume, folder);
}

i32 AddMapItem(FolderItem* item) {
  // A map folder that cannot be added has been reported; the scan goes on
  // to the next folder.
  AddMap(item->volume, item->folder);
  return 0;
}

static i32 ReadFontFile(VolumeIndex volume, DirRef folder, const char* name, char* font) {
  FileRef ref = 0;
  i32 status = hopendf(volume, folder, name, kOpenReadOnly, &ref);
  if (status != 0) {
    ReportTechError(kAddLayerFileCaller, "hopendf()", status);
    return status;
  }
  i32 length = 0;
  status = GetEOF(ref, &length);
  if (status != 0) {
    ReportTechError(kAddLayerFileCaller, "GetEOF()", status);
    FSClose(ref);
    return status;
  }
  i32 count = length < 31 ? length : 31;
  status = FSRead(ref, &count, font);
  if (status != 0) {
    ReportTechError(kAddLayerFileCaller, "FSRead()", status);
    FSClose(ref);
    return status;
  }
  font[count] = 0;
  font[strcspn(font, "\r\n")] = 0;
  status = FSClose(ref);
  if (status != 0) ReportTechError(kAddLayerFileCaller, "FSClose()", status);
  return status;
}

i32 AddLayerFile(FolderItem* item) {
  uint8_t disk[kLayerFileImageSize];
  i32 status = ReadFileContents(item->volume, item->folder, item->name, disk, kLayerFileImageSize, nullptr);
  if (status != 0) {
    // A .LYR that cannot be read (or is cut short) costs the map only this
    // layer file, as a missing .SUM or .OBJ does.
    ReportReadFileContentsError(kAddLayerFileCaller, status, item->volume, item->folder, item->name);
    return 0;
  }
  LayerFileImage image;
  LayerFileImageFromDisk(disk, &image);
  // The base is the name without its extension; a base too long for the
  // record could not name the layer file's other files, so such a file is
  // left out rather than opened under a cut name.
  char base[32];
  const char* dot = strrchr(item->name, '.');
  size_t baseLength = dot ? (size_t)(dot - item->name) : strlen(item->name);
  if (baseLength >= sizeof base) {
    char text[700];
    snprintf(text, sizeof text, "The layer file \"%s\" has a name too long to be used; it is ignored.", item->name);
    StopAlert(text);
    return 0;
  }
  memcpy(base, item->name, baseLength);
  base[baseLength] = 0;
  i32 layer = LayerNameToIndex(image.name);
  if (layer < 0) {
    char name[32];
    strcpy(name, image.name);
    status = AddLayer(name, 0, 0, 1, 0, &layer);
    if (status != 0) return status;
  }
  i32 layerID = LayerAt(layer)->layerID;
  if (gMapBeingFilled < 0 || gMapBeingFilled >= MapCount) {
    StopAlert("bad currentMap in AddLayerFile");
    return -1;
  }
  i32 m = gMapBeingFilled;
  i32 existing = LayerIDToFileIndex(m, layerID);
  if (existing >= 0) {
    char format[256], text[800];
    GetMessageString(kMsgDuplicateLayerFile, format);
    snprintf(text, sizeof text, format, LayerAt(layer)->name, MapAt(m)->name, LayerFileAt(m, existing)->baseName, base);
    StopAlert(text);
    return 0;
  }
  MapRecord* map = EditMapAt(m);
  if (AppendTableRecord(&map->layerFiles, map->layerFileCount, (i32)sizeof(LayerFileRecord)) != 0) {
    ReportTechError(kAddLayerFileCaller, "MySetHandleSize()", -1);
    return -1;
  }
  i32 f = map->layerFileCount;
  LayerFileRecord* lf = EditLayerFileAt(m, f);
  memset(lf, 0, sizeof *lf);
  lf->bounds = image.bounds;
  lf->objectCount = image.objectCount;
  lf->mapID = map->mapID;
  lf->layerID = layerID;
  lf->volume = item->volume;
  lf->folder = item->folder;
  strcpy(lf->baseName, base);
  lf->controllingPartner = -1;
  lf->controlBounds = EmptyWRect;
  map->layerFileCount++;
  char fontFile[48];
  snprintf(fontFile, sizeof fontFile, "%s.FNT", base);
  if (ItemExists(item->volume, item->folder, fontFile)) {
    char font[32];
    status = ReadFontFile(item->volume, item->folder, fontFile, font);
    if (status != 0) return status;
    i32 fontIndex = AddAlternateFont(font);
    if (fontIndex >= 0) EditLayerAt(LayerIDToIndex(layerID))->alternateFont = (u8)fontIndex;
  }
  // A layer file a full disk left half-done is finished here, before the
  // cache opens it: the .LYR counts what the .SUM holds, and its bounds hold
  // every object it places (a drawing passes over a layer file whose bounds
  // miss the view). Bounds wider than the objects are kept while they hold
  // them all: a deletion inside them leaves them so. A .LYR written again
  // gets its objects' own bounds. A .LYR that still cannot be written is
  // told; the table holds the true figures either way.
  i32 live = -1;
  WRect liveBounds = EmptyWRect;
  if (MendHalfDoneLayerFile(kAddLayerFileCaller, MapAt(m)->name, item->volume, item->folder, base, &live,
                            &liveBounds) == 0 &&
      live >= 0) {
    const bool countWrong = live != (i32)lf->objectCount;
    const bool boundsShort = live > 0 && !EqualWRects(liveBounds, EmptyWRect) && !WRectInWRect(liveBounds, lf->bounds);
    if (countWrong || boundsShort) {
      const i32 counted = (i32)lf->objectCount;
      lf->objectCount = live;
      lf->bounds = liveBounds;
      // A stop between a change's records and its .LYR leaves the figures
      // behind: the user is told which file was recounted.
      if (WriteLayerFileImage(*lf) == 0) {
        char path[600], text[400];
        MakeFullPath(item->volume, item->folder, item->name, path);
        // A locked map's .LYR is never written: its figures are right for
        // this run only, and the user is told so, not that they were mended.
        const char* done = MapAt(m)->locked
                               ? "are corrected for this run (the map is locked, so its .LYR was left as it is)"
                               : "were corrected";
        if (countWrong)
          snprintf(text, sizeof text,
                   "It counted %ld objects where its records hold %ld (a change was stopped before its count was "
                   "written); the count and bounds %s.",
                   (long)counted, (long)live, done);
        else
          snprintf(text, sizeof text,
                   "Its bounds left out objects its records place (a change was stopped before its bounds were "
                   "written); the bounds %s.",
                   done);
        NoteLoadMend(MapAt(m)->name, path, text);
      }
      lf = EditLayerFileAt(m, f);
    }
  }
  status = AllocateSpaceForFile(m, f, kSumFileType, kShrunkCacheBuffer, nullptr, nullptr);
  if (status == 0) status = AllocateSpaceForFile(m, f, kObjFileType, kShrunkCacheBuffer, nullptr, nullptr);
  if (status != 0) {
    // The alert has named the file; the map keeps its other layer files.
    // A .SUM opened before the .OBJ failed stays in the cache under this
    // map and layer: the next layer file of the layer would be handed it.
    ForgetLayerFileSlots(MapAt(m)->mapID, layerID);
    EditMapAt(m)->layerFileCount--;
    return 0;
  }
  // A cut .OBJ is told now, naming it, not first when a drawing stops on it.
  TellCutLayerFile(kAddLayerFileCaller, item->volume, item->folder, base);
  return 0;
}

static i32 AddExtraMap(const uint8_t* record, void*) {
  char path[256];
  memcpy(path, record, 255);
  path[255] = 0;
  VolumeIndex volume;
  DirRef folder;
  if (LocateExtraMap(path, &volume, &folder)) AddMap(volume, folder);
  return 0;
}

// The administrator looks after every user's own map. A user without one,
// and the administrator's own, add nothing; a map that cannot be added has
// been reported by AddMap, and the other users' maps and the later maps of
// the start still come.
static i32 AddUserOwnMap(UserRecord* user, void*) {
  if (user->mapFolder == 0 || user->mapFolder == kNoDirRef || IsProgramFolderUser(*user)) return 0;
  if (user->volume == ProgramVolume() && user->mapFolder == CurrentUser.mapFolder) return 0;
  AddMap(user->volume, user->mapFolder);
  return 0;
}

// Each removal is told, the file it was to replace being as it was; from
// here on this run's own such temporaries are noted.
static void RemoveOutsideTemporaries() {
  char folder[600] = "";
  if (!GetDirectoryFromID(ProgramFolder(), folder)) return;
  for (const std::string& path : RemoveNotedTemporaries(folder))
    NoteLoadMend(nullptr, path.c_str(),
                 "A temporary file of a write the program was stopped in was removed; the file it was to replace "
                 "beside it is as it was before or as it was written.");
  SetTemporaryRecordFolder(folder);
}

i32 InitMaps() {
  StoreSetMessageText("Initializing maps.");
  // A batch of edits the last run was stopped in is taken back or finished
  // before any layer file is read, and what a stopped replacement left goes.
  FinishInterruptedBatches();
  MendStoppedLayerFilesMade();
  // Temporaries stopped in folders the start does not sweep were noted in
  // the program folder, whose own are swept after the note is rewritten.
  RemoveOutsideTemporaries();
  RemoveLeftoverTemporaries(ProgramVolume(), ProgramFolder());
  // A Map List rename a crash stopped is finished or taken back before the
  // folders it changed are read.
  FinishMapRenameJournal();
  // So is an Edit Views change, before a view's picture is taken for an orphan.
  FinishViewListJournal();
  MendViewsFolders();
  // After the views folders, whose stopped replacements are gone by now.
  MendHalfMadeMapFolders(ProgramVolume(), ProgramFolder());
  MendStoppedFileSet(GetMessageString(kMsgGenFolder, nullptr));
  SetStoppedRecoveryLayer(BeginStoppedRecovery());
  if (!MapList) ReplaceMapTable(MyNewHandle(0), 0);
  KeepFirstMaps(0);
  SetWatchCursor();
  ForEachItemInFolder(ProgramVolume(), ProgramFolder(), nullptr, AddMapItem, IsMapFolderItem);
  if (!IsSingleUserOrAdmin())
    ForEachItemInFolder(CurrentUser.volume, CurrentUser.folder, nullptr, AddMapItem, IsMapFolderItem);
  if (UserAccess() == 3) ForEachUser(AddUserOwnMap, nullptr);
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  ForEachExtraMapEverywhere(AddExtraMap, nullptr);
  SetErrorMode(oldMode);
  UpdateCDMaps();
  SetStoppedRecoveryLayer(nullptr);
  EndStoppedRecovery();
  SortMapList();
  RebuildMapIDCache();
  NoteMapListChange();
  RebuildLayerIDCache();
  InitCursor();
  // What the load mended is told once, in one box.
  TellLoadMends();
  return 1;
}

i32 RewriteFileHead(const FileHead& head, const char* caller) {
  const VolumeIndex volume = head.volume;
  const DirRef folder = head.folder;
  const char* name = head.name;
  const i32 count = head.count;
  Handle whole = 0;
  i32 status = ReadFileContents(volume, folder, name, nullptr, 0, &whole);
  if (status != 0) {
    ReportReadFileContentsError(caller, status, volume, folder, name);
    return status;
  }
  if (GetHandleSize(whole) < count) {
    if (ResizeHandleOrReport(whole, count, caller) != noErr) {
      DisposeHandle(whole);
      return memFullErr;
    }
  }
  memcpy(*whole, head.bytes, (size_t)count);
  FileContents contents;
  contents.volume = head.volume;
  contents.folder = head.folder;
  contents.name = head.name;
  contents.creator = kVeldranCreator;
  contents.type = head.type;
  contents.count = GetHandleSize(whole);
  contents.handle = whole;
  status = WriteFileContents(contents);
  DisposeHandle(whole);
  if (status != 0) ReportTechError(caller, "WriteFileContents()", status);
  return status;
}

i32 SaveMapRecord(i32 index) {
  const MapRecord* map = MapAt(index);
  uint8_t disk[kNameDotMapSize];
  MapRecordToDisk(*map, disk);
  if (ItemExists(map->volume, map->folder, kNameDotMapFile)) {
    FileHead head;
    head.volume = map->volume;
    head.folder = map->folder;
    head.name = kNameDotMapFile;
    head.type = kMapFileType;
    head.bytes = disk;
    head.count = kNameDotMapSize;
    return RewriteFileHead(head, "SaveMapRecord()");
  }
  return WriteMapRecordFile(*map, "SaveMapRecord()");
}

i32 WriteMapRecordFile(const MapRecord& map, const char* caller) {
  uint8_t disk[kNameDotMapSize];
  MapRecordToDisk(map, disk);
  FileContents contents;
  contents.volume = map.volume;
  contents.folder = map.folder;
  contents.name = kNameDotMapFile;
  contents.creator = kVeldranCreator;
  contents.type = kMapFileType;
  contents.buffer = disk;
  contents.count = kNameDotMapSize;
  i32 status = WriteFileContents(contents);
  if (status != 0) ReportTechError(caller, "WriteFileContents()", status);
  return status;
}

i32 SaveMaps() {
  i32 first = 0;
  for (i32 i = 0; MapList && i < MapCount; ++i) {
    const MapRecord* map = MapAt(i);
    if (map->locked || map->mapID == 0) continue;
    if (UserAccess() == 1) {
      char folderPath[600], userPath[600];
      GetDirectoryFromID(map->folder, folderPath);
      GetDirectoryFromID(CurrentUser.folder, userPath);
      size_t n = strlen(userPath);
      // Only folders directly inside the user's folder.
      if (n == 0 || strncmp(folderPath, userPath, n) != 0) continue;
      const char* rest = folderPath + n;
      const char* slash = strchr(rest, '\\');
      if (!slash || slash[1] != 0) continue;
    }
    // Each map's NAME.MAP is written from its record, also where the file
    // has gone; one map that cannot be written leaves the others to be saved.
    i32 status = SaveMapRecord(i);
    if (status != 0 && first == 0) first = status;
  }
  return first;
}

static i32 FileMapIsLocked(const LayerFileRecord& file) {
  i32 index = MapIDToIndex(file.mapID);
  return index >= 0 && MapAt(index)->locked;
}

i32 ReadLayerFileImage(LayerFileRecord* file) {
  if (FileMapIsLocked(*file)) return 0;
  char name[48];
  snprintf(name, sizeof name, "%s.LYR", file->baseName);
  uint8_t disk[kLayerFileImageSize];
  i32 status = ReadFileContents(file->volume, file->folder, name, disk, kLayerFileImageSize, nullptr);
  if (status != 0) {
    ReportReadFileContentsError("ReadLayerFileImage()", status, file->volume, file->folder, name);
    return status;
  }
  LayerFileImage image;
  LayerFileImageFromDisk(disk, &image);
  file->bounds = image.bounds;
  file->objectCount = image.objectCount;
  return 0;
}

static i32 gDeferLayerFileImages = 0;
const i32& DeferLayerFileImages = gDeferLayerFileImages;
void SetDeferLayerFileImages(i32 defer) { gDeferLayerFileImages = defer; }

i32 WriteLayerFileImage(const LayerFileRecord& file) {
  if (DeferLayerFileImages) return 0;
  if (FileMapIsLocked(file)) return 0;
  if (KeepLayerFileImage(file)) return 0;
  char name[48];
  snprintf(name, sizeof name, "%s.LYR", file.baseName);
  uint8_t disk[kLayerFileImageSize];
  i32 status = ReadFileContents(file.volume, file.folder, name, disk, kLayerFileImageSize, nullptr);
  if (status != 0) {
    ReportReadFileContentsError("WriteLayerFileImage()", status, file.volume, file.folder, name);
    return status;
  }
  if (IsLayerFileBatchOpen()) {
    // A batch writes the .LYR once, at its close; its first image only makes
    // sure the file could be replaced then, so a file that cannot be written
    // still stops the first object.
    status = CheckFileReplaceable(file.volume, file.folder, name);
    if (status != 0)
      ReportTechError("WriteLayerFileImage()", "CheckFileReplaceable()", status);
    else
      NoteLayerFileImageProbed(file);
    return status;
  }
  LayerFileImage image;
  LayerFileImageFromDisk(disk, &image);
  image.bounds = file.bounds;
  image.objectCount = file.objectCount;
  LayerFileImageToDisk(image, disk);
  FileHead head;
  head.volume = file.volume;
  head.folder = file.folder;
  head.name = name;
  head.type = kLayerFileType;
  head.bytes = disk;
  head.count = kLayerFileImageSize;
  return RewriteFileHead(head, "WriteLayerFileImage()");
}

i32 DeleteMapFromMapList(Handle maps, i32 index) {
  i32 count = maps ? GetHandleSize(maps) / (i32)sizeof(MapRecord) : 0;
  if (index < 0 || index >= count) return -1;
  if (RemoveTableRecord(maps, index, (i32)sizeof(MapRecord)) != 0) {
    ReportTechError("DeleteMapFromMapList()", "MySetHandleSize()", -1);
    return -1;
  }
  return 0;
}

static void ReleaseMapHoldings(MapRecord* map) {
  if (CompareCollated(gSettings.EntryView.mapName, map->name, -1, 0) == 0 && gSettings.EntryView.mapName[0])
    MakeWorldSettingsView(&EditSettings().EntryView);
  if (gSettings.ReferenceView.mapName[0] && CompareCollated(gSettings.ReferenceView.mapName, map->name, -1, 0) == 0) {
    if (gSettings.RefViewShown) {
      StoreToggleBoxFlag(&EditSettings().RefViewShown);
      StoreUpdateBoxMenus();
    }
    MakeEmptySettingsView(&EditSettings().ReferenceView);
  }
}

static i32 FreeLayerFiles(MapRecord* map) {
  i32 status = CloseBufferedFiles();
  if (map->layerFiles) {
    LayerFileRecord* files = reinterpret_cast<LayerFileRecord*>(*map->layerFiles);
    for (i32 f = 0; f < map->layerFileCount; ++f)
      if (files[f].blockBounds) DisposeHandle(files[f].blockBounds);
    DisposeHandle(map->layerFiles);
  }
  map->layerFiles = 0;
  map->layerFileCount = 0;
  return status;
}

i32 ReleaseMap(Handle maps, i32 index) {
  i32 count = maps ? GetHandleSize(maps) / (i32)sizeof(MapRecord) : 0;
  if (index < 0 || index >= count) return -1;
  return ReleaseMapRecord(reinterpret_cast<MapRecord*>(*maps) + index);
}

i32 ReleaseMapRecord(MapRecord* map) {
  StoreNoteMapRemoved(map->mapID);
  StoreRemoveFromLists(map->mapID, 0);
  ReleaseMapHoldings(map);
  return FreeLayerFiles(map);
}

i32 RemoveMap(i32 mapIndex, i32 redraw) {
  i32 status = ReleaseMap(MapList, mapIndex);
  if (status == -1 && (mapIndex < 0 || mapIndex >= MapCount)) return -1;
  if (RemoveMapRecord(mapIndex) != 0) return -1;
  DisposeMapIDCache();
  if (redraw) {
    NoteMapListChange();
    StoreInvalidateMapWindow();
  }
  return status;
}

void RemoveMarkedMaps() {
  i32 any = 0;
  for (i32 i = 0; i < MapCount; ++i)
    if (MapAt(i)->mark) any = 1;
  if (!any) return;
  for (i32 i = 0; i < MapCount; ++i)
    if (MapAt(i)->mark) {
      StoreNoteMapRemoved(MapAt(i)->mapID);
      StoreRemoveFromLists(MapAt(i)->mapID, 0);
    }
  for (i32 i = MapCount - 1; i >= 0; --i) {
    if (!MapAt(i)->mark) continue;
    ReleaseMapHoldings(EditMapAt(i));
    FreeLayerFiles(EditMapAt(i));
    RemoveMapRecord(i);
  }
  RecomputeNextMapID();
}

void DisposeMapTables() {
  for (i32 i = 0; MapList && i < MapCount; ++i) FreeLayerFiles(EditMapAt(i));
  Handle old = ReplaceMapTable(0, 0);
  if (old) DisposeHandle(old);
  DisposeMapIDCache();
  gUserMapID = 0;
  gMapBeingFilled = -1;
  gAddedMapIndex = -1;
}

i32* FiveByteCount() {
  static i32 count;
  count = 5;
  return &count;
}

i32* FourByteCount() {
  static i32 count;
  count = 4;
  return &count;
}

i32* OneByteCount() {
  static i32 count;
  count = 1;
  return &count;
}
