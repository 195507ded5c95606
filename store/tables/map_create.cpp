#include "store/tables/map_create.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "resources/message_numbers.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/collation.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/free_name.h"
#include "toolbox/files/paths.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kRenameCaller = "RenameLayerFiles()";

constexpr i32 kMapNameField = 41;
constexpr i32 kMapNameStem = 39;
constexpr i32 kMaxSuffixNumber = 999;

static void AlertWithName(i16 message, const char* first, const char* second) {
  char format[256], text[800];
  GetMessageString(message, format);
  snprintf(text, sizeof text, format, first, second ? second : "");
  StopAlert(text);
  SetUseAlertBox(1);
}

void AppendNumberSuffix(i32 number, char* out, const char* base, i32 maxLength) {
  snprintf(out, (size_t)maxLength + 1, "%s", base);
  if (number < 2) return;
  char suffix[16];
  snprintf(suffix, sizeof suffix, " %d", (int)number);
  i32 n = (i32)strlen(suffix);
  if (n >= maxLength) return;
  if ((i32)strlen(out) + n > maxLength) out[maxLength - n] = 0;
  strcat(out, suffix);
}

// Made safe for a file name, with no dot left to start an extension.
static char* MakeBaseSafe(char* base) {
  SanitizeFileName(base);
  for (char* p = base; *p; ++p)
    if (*p == '.') *p = '_';
  return base;
}

struct FolderPlace {
  VolumeIndex volume;
  DirRef folder;
};

static i32 LayerFileExists(VolumeIndex volume, DirRef folder, const char* base) {
  char name[48];
  snprintf(name, sizeof name, "%s.LYR", base);
  return ItemExists(volume, folder, name);
}

// The names other renames of the same change have claimed in the folder.
static const LayerBaseName* gClaimedBases = nullptr;
static i32 gClaimedCount = 0;

static i32 LayerFileNameTaken(const char* base, const FolderPlace& place) {
  for (i32 k = 0; k < gClaimedCount; ++k)
    if (CompareCollated(gClaimedBases[k].name, base, -1, 0) == 0) return 1;
  return LayerFileExists(place.volume, place.folder, base);
}

static i32 MapFolderNameTaken(const char* name, const FolderPlace& place) {
  return !IsSafeFileName(name) || FolderExists(place.volume, place.folder, name);
}

// base + " 2" .. " 999" within maxLength (AppendNumberSuffix), each made
// safe for a file name, tried in a folder.
struct SuffixSeries {
  const char* base;
  i32 maxLength;
  char* (*makeSafe)(char*);
  i32 (*taken)(const char*, const FolderPlace&);
  FolderPlace place;
};

static void MakeSuffixCandidate(i32 number, char* out, void* data) {
  const SuffixSeries* s = static_cast<const SuffixSeries*>(data);
  AppendNumberSuffix(number, out, s->base, s->maxLength);
  s->makeSafe(out);
}

static i32 SuffixCandidateTaken(const char* name, void* data) {
  const SuffixSeries* s = static_cast<const SuffixSeries*>(data);
  return s->taken(name, s->place);
}

// The first free name of the series; 0 and the name in out, or -1.
static i32 FirstFreeSuffixedName(SuffixSeries series, char* out) {
  char candidate[256];
  if (FindFreeNumberedName(2, kMaxSuffixNumber, MakeSuffixCandidate, SuffixCandidateTaken, &series, candidate) == 0)
    return -1;
  strcpy(out, candidate);
  return 0;
}

// The plain name when it is free, else the first free name of the series;
// 0 and the name in out, or -1 with the plain name in out.
static i32 FreeOrSuffixedName(const char* plain, SuffixSeries series, char* out) {
  if (!series.taken(plain, series.place)) {
    strcpy(out, plain);
    return 0;
  }
  if (FirstFreeSuffixedName(series, out) == 0) return 0;
  strcpy(out, plain);
  return -1;
}

// A map name with "_2" .. "_9" after a stem of at most 39 characters.
static void MakeMapNameCandidate(i32 number, char* out, void* stem) {
  snprintf(out, kMapNameField + 1, "%s_%d", static_cast<const char*>(stem), (int)number);
}

static i32 MapNameTaken(const char* name, void*) { return MapNameToIndex(name) >= 0; }

void LayerFileFirstBase(const char* layerName, VolumeIndex volume, char* outBase) {
  const char* source = layerName;
  if (CompareCollated(layerName, "Miscellaneous", -1, 0) == 0)
    source = "MISCELL";
  else if (CompareCollated(layerName, "Roads (Major)", -1, 0) == 0)
    source = "MAJROADS";
  else if (CompareCollated(layerName, "Census Block Groups", -1, 0) == 0)
    source = "CENSUSB";
  i32 maxLength = HasLongFileNames(volume) ? 27 : 8;
  snprintf(outBase, (size_t)maxLength + 1, "%s", source);
  MakeBaseSafe(outBase);
  if (outBase[0] == 0) strcpy(outBase, "LAYER");
}

i32 NewLayerFileName(i32 mapIndex, const char* layerName, VolumeIndex volume, DirRef folder, char* outBase) {
  i32 maxLength = HasLongFileNames(volume) ? 27 : 8;
  char base[32];
  LayerFileFirstBase(layerName, volume, base);
  if (FreeOrSuffixedName(base, {base, maxLength, MakeBaseSafe, LayerFileNameTaken, {volume, folder}}, outBase) == 0)
    return 0;
  const char* mapName = mapIndex >= 0 && mapIndex < MapCount ? MapAt(mapIndex)->name : "";
  AlertWithName(kMsgTooManyLayerFiles, base, mapName);
  return -1;
}

i32 NewMapFolderName(VolumeIndex volume, DirRef parent, char* name, char* outFolder) {
  name[kMapNameField] = 0;
  if (MapNameToIndex(name) >= 0) {
    char stem[kMapNameStem + 1];
    snprintf(stem, sizeof stem, "%s", name);
    if (FindFreeNumberedName(2, 9, MakeMapNameCandidate, MapNameTaken, stem, name) == 0) {
      strcpy(name, stem);
      AlertWithName(kMsgTooManyMaps, name, nullptr);
      return -1;
    }
  }
  // dircreate cuts a name to the volume's limit: the names tried here are
  // the names it will make.
  i32 maxLength = HasLongFileNames(volume) ? 255 : 8;
  char folder[256];
  snprintf(folder, (size_t)maxLength + 1, "%s", name);
  SanitizeFileName(folder);
  if (!IsSafeFileName(folder)) {
    AlertWithName(kMsgTooManyMapFolders, name, nullptr);
    return -1;
  }
  if (FreeOrSuffixedName(folder, {name, maxLength, SanitizeFileName, MapFolderNameTaken, {volume, parent}},
                         outFolder) == 0)
    return 0;
  AlertWithName(kMsgTooManyMapFolders, name, nullptr);
  return -1;
}

i32 CreateMap(VolumeIndex volume, DirRef parent, char* name, const char* folderName, const char* code, i32* outIndex) {
  MapRecord rec;
  memset(&rec, 0, sizeof rec);
  DefaultMapRecordHead(&rec);
  name[kMapNameField] = 0;
  char folder[256];
  i32 status;
  if (folderName && folderName[0]) {
    // A folder name from outside (a batch import's key) names one folder
    // inside the parent and nothing else.
    if (MakeSafeFileName(folderName, folder, sizeof folder) != 0 || !IsConfinedName(folder)) {
      ReportTechError("CreateMap()", "MakeSafeFileName()", -1);
      return -1;
    }
  } else {
    status = NewMapFolderName(volume, parent, name, folder);
    if (status != 0) return status;
  }
  DirRef created = kNoDirRef;
  status = dircreate(volume, parent, folder, &created);
  if (status != 0) {
    ReportTechError("CreateMap()", "dircreate()", status);
    return status;
  }
  snprintf(rec.name, sizeof rec.name, "%s", name);
  if (code) snprintf(rec.code, sizeof rec.code, "%s", code);
  uint8_t disk[kNameDotMapSize];
  MapRecordToDisk(rec, disk);
  FileContents contents;
  contents.volume = volume;
  contents.folder = created;
  contents.name = kNameDotMapFile;
  contents.creator = kVeldranCreator;
  contents.type = kMapFileType;
  contents.buffer = disk;
  contents.count = kNameDotMapSize;
  status = WriteFileContents(contents);
  if (status != 0) {
    ReportTechError("CreateMap()", "WriteFileContents()", status);
    // A folder without its NAME.MAP is no map: it goes, or the next try
    // would be given the name with a number.
    hdelete(volume, parent, folder);
    return status;
  }
  status = AddMap(volume, created);
  if (outIndex) *outIndex = AddedMapIndex;
  NoteMapListChange();
  RebuildLayerIDCache();
  return status;
}

// Removes the first `made` files of a new layer file's set (.SUM, .OBJ, .LYR).
static void DeleteNewLayerFiles(VolumeIndex volume, DirRef folder, const char* base, int made) {
  static const char* const kMade[3] = {".SUM", ".OBJ", ".LYR"};
  char name[48];
  for (int i = 0; i < made; ++i) {
    snprintf(name, sizeof name, "%s%s", base, kMade[i]);
    hdelete(volume, folder, name);
  }
}

i32 CreateLayerFile(i32 mapIndex, const char* layerName, i32* outFileIndex) {
  const MapRecord* map = MapAt(mapIndex);
  VolumeIndex volume = map->volume;
  DirRef folder = map->folder;
  char base[32];
  i32 status = NewLayerFileName(mapIndex, layerName, volume, folder, base);
  if (status != 0) return status;
  static const char* const kEmptyFiles[2] = {".SUM", ".OBJ"};
  static const u32 kTypes[2] = {kSumFileType, kObjFileType};
  char name[48];
  for (int i = 0; i < 2; ++i) {
    snprintf(name, sizeof name, "%s%s", base, kEmptyFiles[i]);
    status = hcreate(volume, folder, name, kVeldranCreator, kTypes[i]);
    if (status != 0) {
      ReportTechError("CreateLayerFile()", "hcreate()", status);
      DeleteNewLayerFiles(volume, folder, base, i);
      return status;
    }
  }
  LayerFileImage image;
  memset(&image, 0, sizeof image);
  snprintf(image.name, sizeof image.name, "%s", layerName);
  image.bounds = EmptyWRect;
  uint8_t disk[kLayerFileImageSize];
  LayerFileImageToDisk(image, disk);
  snprintf(name, sizeof name, "%s.LYR", base);
  FileContents contents;
  contents.volume = volume;
  contents.folder = folder;
  contents.name = name;
  contents.creator = kVeldranCreator;
  contents.type = kLayerFileType;
  contents.buffer = disk;
  contents.count = kLayerFileImageSize;
  status = WriteFileContents(contents);
  if (status != 0) {
    ReportTechError("CreateLayerFile()", "WriteFileContents()", status);
    DeleteNewLayerFiles(volume, folder, base, 2);
    return status;
  }
  SetMapBeingFilled(mapIndex);
  FolderItem item = {};
  item.volume = volume;
  item.folder = folder;
  snprintf(item.name, sizeof item.name, "%s", name);
  i32 before = MapAt(mapIndex)->layerFileCount;
  status = AddLayerFile(&item);
  RebuildLayerIDCache();
  // AddLayerFile drops a file it cannot use (its buffers cannot be had, the
  // map already holds the layer) and goes on: here that is a failure, or
  // new objects would be given another layer file's index.
  if (status == 0 && MapAt(mapIndex)->layerFileCount != before + 1) status = -1;
  if (status != 0) {
    DeleteNewLayerFiles(volume, folder, base, 3);
    return status;
  }
  if (outFileIndex) *outFileIndex = MapAt(mapIndex)->layerFileCount - 1;
  return 0;
}

// Renames the set of files from one base to another: the three that must be
// there, then .SM2 and .FNT when present. On a failure every rename done is
// undone, so the set never ends up split between two names.
static i32 RenameFileSet(VolumeIndex volume, DirRef folder, const char* from, const char* to) {
  static const char* const kExtensions[5] = {".LYR", ".SUM", ".OBJ", ".SM2", ".FNT"};
  i32 done = 0, status = 0;
  char oldName[48], newName[48];
  for (; done < 5; ++done) {
    snprintf(oldName, sizeof oldName, "%s%s", from, kExtensions[done]);
    snprintf(newName, sizeof newName, "%s%s", to, kExtensions[done]);
    if (done >= 3 && !ItemExists(volume, folder, oldName)) continue;
    status = hrename(volume, folder, oldName, newName);
    if (status != 0) break;
  }
  if (status == 0) return 0;
  ReportTechError(kRenameCaller, "hrename()", status);
  while (--done >= 0) {
    snprintf(oldName, sizeof oldName, "%s%s", from, kExtensions[done]);
    snprintf(newName, sizeof newName, "%s%s", to, kExtensions[done]);
    if (ItemExists(volume, folder, newName)) hrename(volume, folder, newName, oldName);
  }
  return status;
}

// What one map's rename changed, to take it back byte for byte.
struct LayerFileRename {
  i32 mapIndex, fileIndex;
  char oldBase[32];
  uint8_t oldImage[kLayerFileImageSize];
};

static i32 RenameOneLayerFile(i32 mapIndex, i32 fileIndex, const char* newName, const char* plannedBase,
                              LayerFileRename* done) {
  LayerFileRecord lf = *LayerFileAt(mapIndex, fileIndex);
  char base[32];
  if (plannedBase && plannedBase[0]) {
    snprintf(base, sizeof base, "%s", plannedBase);
  } else if (NewLayerFileName(mapIndex, newName, lf.volume, lf.folder, base) != 0) {
    ReportTechError(kRenameCaller, "NewLayerFileName()", -1);
    return -1;
  }
  char lyr[48];
  snprintf(lyr, sizeof lyr, "%s.LYR", lf.baseName);
  uint8_t disk[kLayerFileImageSize];
  i32 status = ReadFileContents(lf.volume, lf.folder, lyr, disk, kLayerFileImageSize, nullptr);
  if (status != 0) {
    ReportReadFileContentsError(kRenameCaller, status, lf.volume, lf.folder, lyr);
    return status;
  }
  done->mapIndex = mapIndex;
  done->fileIndex = fileIndex;
  snprintf(done->oldBase, sizeof done->oldBase, "%s", lf.baseName);
  memcpy(done->oldImage, disk, sizeof disk);
  status = RenameFileSet(lf.volume, lf.folder, lf.baseName, base);
  if (status != 0) return status;
  snprintf(lyr, sizeof lyr, "%s.LYR", base);
  LayerFileImage image;
  LayerFileImageFromDisk(disk, &image);
  snprintf(image.name, sizeof image.name, "%s", newName);
  LayerFileImageToDisk(image, disk);
  FileHead head;
  head.volume = lf.volume;
  head.folder = lf.folder;
  head.name = lyr;
  head.type = kLayerFileType;
  head.bytes = disk;
  head.count = kLayerFileImageSize;
  status = RewriteFileHead(head, kRenameCaller);
  if (status != 0) {
    RenameFileSet(lf.volume, lf.folder, base, lf.baseName);
    return status;
  }
  snprintf(EditLayerFileAt(mapIndex, fileIndex)->baseName, sizeof lf.baseName, "%s", base);
  return 0;
}

// Gives a renamed layer file its old base name and its old .LYR again.
static void UndoLayerFileRename(const LayerFileRename& done) {
  LayerFileRecord* lf = EditLayerFileAt(done.mapIndex, done.fileIndex);
  char lyr[48];
  snprintf(lyr, sizeof lyr, "%s.LYR", lf->baseName);
  FileHead head;
  head.volume = lf->volume;
  head.folder = lf->folder;
  head.name = lyr;
  head.type = kLayerFileType;
  head.bytes = done.oldImage;
  head.count = kLayerFileImageSize;
  RewriteFileHead(head, kRenameCaller);
  if (RenameFileSet(lf->volume, lf->folder, lf->baseName, done.oldBase) == 0)
    snprintf(lf->baseName, sizeof lf->baseName, "%s", done.oldBase);
}

// Every map's layer file of the layer takes the new name, or none does: a
// map that refuses takes the maps done before it back, so the layer keeps
// one name on every map.
i32 RenameLayerFiles(i32 layerID, const char* newName) { return RenameLayerFilesTo(layerID, newName, nullptr, 0); }

i32 PlanLayerFileName(i32 mapIndex, const char* layerName, const LayerBaseName* claimed, i32 claimedCount,
                      char* outBase) {
  const MapRecord* map = MapAt(mapIndex);
  gClaimedBases = claimed;
  gClaimedCount = claimedCount;
  i32 status = NewLayerFileName(mapIndex, layerName, map->volume, map->folder, outBase);
  gClaimedBases = nullptr;
  gClaimedCount = 0;
  return status;
}

i32 RenameLayerFilesTo(i32 layerID, const char* newName, const LayerBaseName* bases, i32 baseCount) {
  // An open buffered file would keep its old name (or block the rename).
  i32 status = CloseBufferedFiles();
  if (status != 0) return status;
  std::vector<LayerFileRename> done;
  for (i32 m = 0; m < MapCount; ++m) {
    i32 f = LayerIDToFileIndex(m, layerID);
    if (f < 0) continue;
    LayerFileRename one = {};
    status = RenameOneLayerFile(m, f, newName, m < baseCount ? bases[m].name : nullptr, &one);
    if (status == 0) {
      done.push_back(one);
      continue;
    }
    for (auto it = done.rbegin(); it != done.rend(); ++it) UndoLayerFileRename(*it);
    return status;
  }
  return 0;
}

i32 RenameLayerFilesOrUndo(i32 layerID, const char*, const char* newName) { return RenameLayerFiles(layerID, newName); }
