#include "exchange/import/import_rollback.h"

#include <cstdio>
#include <vector>

#include "store/tables/file_cache.h"
#include "store/tables/map_table.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr u32 kCreator = ('V' << 24) | ('L' << 16) | ('D' << 8) | '1';

struct KeptFile {
  bool present;
  Handle bytes;  // 0 when absent
};

struct KeptLayerFile {
  i32 mapID, layerID;
  VolumeIndex volume;
  DirRef folder;
  char baseName[32];
  WRect bounds;
  i32 objectCount;
  KeptFile sum, lyr, sm2;
  i32 objLength;
  bool created;  // made by this import: a rollback removes it
};

std::vector<KeptLayerFile> gKept;

void Name(const KeptLayerFile& k, const char* extension, char* out, size_t size) {
  snprintf(out, size, "%s%s", k.baseName, extension);
}

i32 KeepFileBytes(const KeptLayerFile& k, const char* extension, bool optional, KeptFile* out) {
  char name[40];
  Name(k, extension, name, sizeof name);
  *out = {false, nullptr};
  if (!ItemExists(k.volume, k.folder, name)) return optional ? 0 : -1;
  i32 status = ReadFileContents(k.volume, k.folder, name, nullptr, 0, &out->bytes);
  if (status != 0) {
    ReportReadFileContentsError("KeepFileBytes()", status, k.volume, k.folder, name);
    return status;
  }
  out->present = true;
  return 0;
}

i32 RestoreFileBytes(const KeptLayerFile& k, const char* extension, const KeptFile& kept) {
  char name[40], path[512];
  Name(k, extension, name, sizeof name);
  i32 status = 0;
  if (kept.present) {
    FileContents contents;
    contents.volume = k.volume;
    contents.folder = k.folder;
    contents.name = name;
    contents.creator = kCreator;
    contents.count = GetHandleSize(kept.bytes);
    contents.handle = kept.bytes;
    status = WriteFileContents(contents);
  } else if (ItemExists(k.volume, k.folder, name))
    status = hdelete(k.volume, k.folder, name);
  if (status != 0)
    ReportFileNotWritten("RestoreFileBytes()", kept.present ? "WriteFileContents()" : "hdelete()", status,
                         MakeFullPath(k.volume, k.folder, name, path), TakeLastFileError());
  return status;
}

i32 CutObjectFileBack(const KeptLayerFile& k) {
  char name[40], path[512];
  Name(k, ".OBJ", name, sizeof name);
  FileRef ref = 0;
  i32 status = hopendf(k.volume, k.folder, name, kOpenReadWrite, &ref);
  if (status == 0) {
    i32 length = 0;
    status = GetEOF(ref, &length);
    // Objects are only ever appended: the bytes before the old end are the old file.
    if (status == 0 && length > k.objLength) status = SetEOF(ref, k.objLength);
    if (FSClose(ref) != 0 && status == 0) status = -1;
  }
  if (status != 0)
    ReportFileNotWritten("CutObjectFileBack()", "SetEOF()", status, MakeFullPath(k.volume, k.folder, name, path),
                         TakeLastFileError());
  return status;
}

// A layer file the import made goes with its files, as if the import had
// never run: its .LYR first, since that is what makes a layer file of the
// set. 0, or the failure (reported) with the set left in place.
i32 RemoveCreatedLayerFile(const KeptLayerFile& k) {
  char name[40], path[512];
  Name(k, ".LYR", name, sizeof name);
  i32 first = hdelete(k.volume, k.folder, name);
  if (first != 0) {
    ReportFileNotWritten("RemoveCreatedLayerFile()", "hdelete()", first, MakeFullPath(k.volume, k.folder, name, path),
                         TakeLastFileError());
    return first;
  }
  for (const char* extension : {".SUM", ".OBJ", ".SM2", ".FNT"}) {
    Name(k, extension, name, sizeof name);
    if (!ItemExists(k.volume, k.folder, name)) continue;
    i32 status = hdelete(k.volume, k.folder, name);
    if (status != 0)
      ReportFileNotWritten("RemoveCreatedLayerFile()", "hdelete()", status,
                           MakeFullPath(k.volume, k.folder, name, path), TakeLastFileError());
  }
  i32 mapIndex = MapIDToIndex(k.mapID);
  i32 fileIndex = mapIndex >= 0 ? LayerIDToFileIndex(mapIndex, k.layerID) : -1;
  if (fileIndex < 0) return 0;
  ForgetLayerFileSlots(k.mapID, k.layerID);
  MapRecord* map = EditMapAt(mapIndex);
  LayerFileRecord* files = reinterpret_cast<LayerFileRecord*>(*map->layerFiles);
  if (files[fileIndex].blockBounds) DisposeHandle(files[fileIndex].blockBounds);
  BlockMove(files + fileIndex + 1, files + fileIndex,
            (map->layerFileCount - fileIndex - 1) * (i32)sizeof(LayerFileRecord));
  // The count, not the handle's size, says how many records the map has.
  map->layerFileCount -= 1;
  MySetHandleSize(map->layerFiles, map->layerFileCount * (i32)sizeof(LayerFileRecord));
  return 0;
}

// The kept bytes back, and the table's count and bounds.
i32 RestoreLayerFile(const KeptLayerFile& k) {
  i32 status = CutObjectFileBack(k);
  // The summary goes back first: it is what names objects in the .OBJ.
  i32 sum = RestoreFileBytes(k, ".SUM", k.sum);
  if (status == 0) status = sum;
  i32 lyr = RestoreFileBytes(k, ".LYR", k.lyr);
  if (status == 0) status = lyr;
  i32 sm2 = RestoreFileBytes(k, ".SM2", k.sm2);
  if (status == 0) status = sm2;
  i32 mapIndex = MapIDToIndex(k.mapID);
  i32 fileIndex = mapIndex >= 0 ? LayerIDToFileIndex(mapIndex, k.layerID) : -1;
  if (fileIndex >= 0) {
    LayerFileRecord* file = EditLayerFileAt(mapIndex, fileIndex);
    file->bounds = k.bounds;
    file->objectCount = k.objectCount;
    if (file->blockBounds) {
      DisposeHandle(file->blockBounds);
      file->blockBounds = nullptr;
    }
  }
  return status;
}

void ForgetKeptFile(KeptLayerFile* k) {
  for (KeptFile* f : {&k->sum, &k->lyr, &k->sm2})
    if (f->bytes) DisposeHandle(f->bytes);
}

}  // namespace

void BeginImportRollback() { EndImportRollback(); }

i32 KeepLayerFileForRollback(i32 mapIndex, i32 fileIndex, i32 created) {
  const LayerFileRecord* file = LayerFileAt(mapIndex, fileIndex);
  for (const KeptLayerFile& k : gKept)
    if (k.mapID == file->mapID && k.layerID == file->layerID) return 0;
  KeptLayerFile k = {};
  k.mapID = file->mapID;
  k.layerID = file->layerID;
  k.volume = file->volume;
  k.folder = file->folder;
  snprintf(k.baseName, sizeof k.baseName, "%s", file->baseName);
  k.bounds = file->bounds;
  k.objectCount = file->objectCount;
  k.created = created != 0;
  if (k.created) {
    // A layer file the import made is taken away whole by a rollback: no
    // bytes of it need keeping, and it is noted before anything can fail,
    // so that a flush failing here still leaves nothing of it behind.
    gKept.push_back(k);
    return FlushBufferedFiles();
  }
  // What is kept must be what the disk holds, not what waits in a buffer.
  i32 status = FlushBufferedFiles();
  if (status != 0) return status;
  char obj[40];
  Name(k, ".OBJ", obj, sizeof obj);
  status = MyGetFileSize(k.volume, k.folder, obj, &k.objLength);
  if (status != 0) ReportTechError("KeepLayerFileForRollback()", "MyGetFileSize()", status);
  if (status == 0) status = KeepFileBytes(k, ".SUM", false, &k.sum);
  if (status == 0) status = KeepFileBytes(k, ".LYR", true, &k.lyr);
  if (status == 0) status = KeepFileBytes(k, ".SM2", true, &k.sm2);
  if (status != 0) {
    ForgetKeptFile(&k);
    return status;
  }
  gKept.push_back(k);
  return 0;
}

i32 CountLayerFilesKept() { return (i32)gKept.size(); }

i32 RollBackImport() {
  DiscardBufferedFiles();
  i32 first = 0;
  for (const KeptLayerFile& k : gKept) {
    // A layer file that cannot be removed is at least emptied again.
    i32 status = k.created ? RemoveCreatedLayerFile(k) : -1;
    if (status != 0) status = RestoreLayerFile(k);
    if (first == 0) first = status;
  }
  return first;
}

void EndImportRollback() {
  for (KeptLayerFile& k : gKept) ForgetKeptFile(&k);
  gKept.clear();
}
