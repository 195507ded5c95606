#include "store/tables/file_cache.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <cstring>

#include "resources/message_numbers.h"
#include "store/tables/layer_file_watch.h"
#include "store/tables/map_table.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/failed_files.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/read_copies.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/memory/handle_resize.h"
#include "toolbox/memory/tech_error.h"

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kAllocateCaller = "AllocateSpaceForFile()";

static BufferedFileCacheRec gFileCache;
const BufferedFileCacheRec& BufferedFileCache = gFileCache;

BufferedFile* CurrentObjFile() { return &gFileCache.obj.slot[0].file; }

BufferedFile* CurrentSumFile() { return &gFileCache.sum.slot[0].file; }

static void FreeKey(CacheSlot* s) {
  s->mapID = -1;
  s->layerID = -1;
}

static i32 IsOpen(const CacheSlot& s) { return s.file.ref != 0; }

// Whether a file of the layer file is open in either set.
static bool HeldOpen(i32 mapID, i32 layerID) {
  const FileCacheSet* sets[2] = {&gFileCache.obj, &gFileCache.sum};
  for (const FileCacheSet* set : sets)
    for (const CacheSlot& s : set->slot)
      if (IsOpen(s) && s.mapID == mapID && s.layerID == layerID) return true;
  return false;
}

void InitBufferedFileCache() {
  FileCacheSet* sets[2] = {&gFileCache.obj, &gFileCache.sum};
  for (FileCacheSet* set : sets) {
    for (CacheSlot& s : set->slot) {
      if (IsOpen(s)) FSCloseBuf(&s.file);
      memset(&s.file, 0, sizeof s.file);
      FreeKey(&s);
    }
    set->rotor = 0;
  }
  ForgetLayerFileStamps();
}

i32 FlushBufferedFiles() {
  for (i32 i = 0; i < kCacheSlots; ++i) {
    CacheSlot* pair[2] = {&gFileCache.sum.slot[i], &gFileCache.obj.slot[i]};
    for (CacheSlot* s : pair) {
      if (!IsOpen(*s)) continue;
      i32 status = FSWriteIfDirtyBuf(&s->file);
      if (status != 0) {
        ReportTechError("FlushBufferedFiles()", "FSWriteIfDirtyBuf()", status);
        return status;
      }
    }
  }
  return 0;
}

i32 CloseBufferedFiles() {
  i32 first = 0;
  // A layer file's .SUM and .OBJ usually close together: its stamp (the
  // size and time of both) is taken once, after both are closed.
  std::pair<i32, i32> closed[2 * kCacheSlots];
  i32 closedCount = 0;
  for (i32 i = 0; i < kCacheSlots; ++i) {
    CacheSlot* pair[2] = {&gFileCache.sum.slot[i], &gFileCache.obj.slot[i]};
    for (CacheSlot* s : pair) {
      if (!IsOpen(*s)) continue;
      i32 status = FSCloseBuf(&s->file);
      if (status != 0) {
        ReportTechError("CloseBufferedFiles()", "FSCloseBuf()", status);
        if (first == 0) first = status;
      }
      const std::pair<i32, i32> key(s->mapID, s->layerID);
      if (std::find(closed, closed + closedCount, key) == closed + closedCount) closed[closedCount++] = key;
    }
  }
  for (i32 i = 0; i < closedCount; ++i) NoteLayerFileClosed(closed[i].first, closed[i].second, false);
  // With every file closed, no look taken for an open still to come stands.
  ForgetLooksAhead();
  return first;
}

void CloseBufferedFilesAtEnd() { CloseBufferedFiles(); }

void DiscardBufferedFiles() {
  FileCacheSet* sets[2] = {&gFileCache.obj, &gFileCache.sum};
  for (FileCacheSet* set : sets)
    for (CacheSlot& s : set->slot) {
      if (!IsOpen(s)) continue;
      // A change being undone must not reach the disk on the way out.
      s.file.dirty = 0;
      FSCloseBuf(&s.file);
      NoteLayerFileClosed(s.mapID, s.layerID, HeldOpen(s.mapID, s.layerID));
      FreeKey(&s);
    }
  ForgetLooksAhead();
}

void ForgetLayerFileSlots(i32 mapID, i32 layerID) {
  FileCacheSet* sets[2] = {&gFileCache.obj, &gFileCache.sum};
  for (FileCacheSet* set : sets)
    for (CacheSlot& s : set->slot) {
      if (s.mapID != mapID || s.layerID != layerID) continue;
      if (IsOpen(s) && FSCloseBuf(&s.file) != 0) ReportTechError("ForgetLayerFileSlots()", "FSCloseBuf()", -1);
      FreeKey(&s);
    }
  ForgetLayerFileStamp(mapID, layerID);
  ForgetLooksAhead();
}

i32 ShrinkBufferedFiles(i32 firstSlot) {
  // Memory is short: the copies of files read in read-only stretches go
  // first, as they are read again at the next open.
  if (firstSlot == 0) {
    DropReadCopies();
    GiveBackCopyRoom();
  }
  for (i32 i = firstSlot; i < kCacheSlots; ++i) {
    CacheSlot* pair[2] = {&gFileCache.sum.slot[i], &gFileCache.obj.slot[i]};
    for (CacheSlot* s : pair) {
      if (!IsOpen(*s) || s->file.bufferSize <= kShrunkCacheBuffer) continue;
      i32 status = FSResizeBuf(&s->file, kShrunkCacheBuffer, 0);
      if (status != 0) {
        ReportTechError("ShrinkBufferedFiles()", "FSResizeBuf()", status);
        return status;
      }
    }
  }
  return 0;
}

static void SwapSlots(CacheSlot* a, CacheSlot* b) {
  CacheSlot t = *a;
  *a = *b;
  *b = t;
}

static void NothingAtReadOnlyEnd() {}

static i32 OpenIntoSlotZero(FileCacheSet* set, i32 mapIndex, i32 fileIndex, u32 type) {
  CacheSlot* s = &set->slot[0];
  const CacheSlot leaving = *s;
  FreeKey(s);
  if (IsOpen(*s)) {
    i32 status = FSCloseBuf(&s->file);
    if (status != 0) {
      ReportTechError(kAllocateCaller, "FSCloseBuf()", status);
      return status;
    }
    NoteLayerFileClosed(leaving.mapID, leaving.layerID, HeldOpen(leaving.mapID, leaving.layerID));
  }
  const LayerFileRecord* lf = LayerFileAt(mapIndex, fileIndex);
  // Made at every open of every drawing: joined by hand, not formatted.
  char name[sizeof lf->baseName + 5];
  size_t base = strnlen(lf->baseName, sizeof lf->baseName);
  memcpy(name, lf->baseName, base);
  memcpy(name + base, type == kObjFileType ? ".OBJ" : ".SUM", 5);
  // A locked map is one the program may not write (a CD, a volume mounted
  // for reading only): its files are opened for reading, which such a
  // volume allows, as nothing will write them.
  const bool readOnly = IsMapLocked(mapIndex) != 0;
  if (readOnly) BeginReadOnlyFiles();
  i32 status = FSOpenBuf(lf->volume, lf->folder, name, &s->file, kShrunkCacheBuffer, 0);
  if (readOnly) EndReadOnlyFiles(NothingAtReadOnlyEnd);
  if (status != 0) {
    char path[600], format[256], text[1024];
    MakeFullPath(lf->volume, lf->folder, name, path);
    GetMessageString(kMsgCannotOpenLayerFile, format);
    snprintf(text, sizeof text, format, path, MapAt(mapIndex)->name);
    // "find/open" leaves the user to guess which: the system's reason
    // (a read-only volume, a file in use) follows on a line of its own.
    FailedFile failed;
    if (FindFailedFileAt(path, &failed) && failed.reason[0]) {
      size_t used = strlen(text);
      snprintf(text + used, sizeof text - used, "\r\n\r\n%s", failed.reason);
    }
    ForgetFailedFiles();
    StopAlert(text);
    return status;
  }
  return CatchUpWithLayerFile(mapIndex, fileIndex, type, s->file.ref, HeldOpen(lf->mapID, lf->layerID));
}

static i32 gAppendWindow = 0;

void SetAppendWindow(i32 bytes) { gAppendWindow = bytes > kMaxCacheBuffer ? kMaxCacheBuffer : bytes; }

static i32 SizeBuffer(BufferedFile* f, i32 bufferSize) {
  i32 length = f->fileLength;
  i32 size = bufferSize < 0 ? (-bufferSize < length ? -bufferSize : length) : bufferSize == 0 ? length : bufferSize;
  if (bufferSize > 0 && size < gAppendWindow) size = gAppendWindow;
  if (size >= kMaxCacheBuffer) size = kMaxCacheBuffer;
  // An empty file still needs a window to grow through.
  if (size <= 0) size = kShrunkCacheBuffer;
  // A window that cannot be written back is a file's failure, not memory's.
  if (f->bufferSize != size) {
    i32 status = FSWriteIfDirtyBuf(f);
    if (status != 0) {
      ReportTechError(kAllocateCaller, "FSWriteIfDirtyBuf()", status);
      return status;
    }
  }
  if (FSResizeBuf(f, size, 0) == 0) return 0;
  ShrinkBufferedFiles(1);
  if (FSResizeBuf(f, size, 0) == 0) return 0;
  ShrinkBufferedFiles(0);
  while (size > 1000) {
    if (FSResizeBuf(f, size, 0) == 0) return 0;
    size /= 2;
  }
  ReportHandleResizeFailure(kAllocateCaller);
  return -1;
}

i32 AllocateSpaceForFile(i32 map, i32 layer, u32 type, i32 bufferSize, i32* outMapIndex, i32* outFileIndex) {
  i32 status = ShrinkBufferedFiles(1);
  if (status != 0) return status;
  FileCacheSet* sets[2] = {&gFileCache.obj, &gFileCache.sum};
  for (FileCacheSet* set : sets)
    for (CacheSlot& s : set->slot)
      if (!IsOpen(s)) FreeKey(&s);

  i32 mapIndex = map;
  if (outMapIndex) {
    mapIndex = MapIDToIndex(map);
    if (mapIndex < 0) {
      ReportTechError(kAllocateCaller, "MapIDToIndex()", -1);
      return -1;
    }
    *outMapIndex = mapIndex;
  } else if (!MapList || mapIndex < 0 || mapIndex >= MapCount) {
    StopAlert("mIndex out of range in AllocateSpaceForFile");
    return -1;
  }
  i32 fileIndex = layer;
  if (outMapIndex) {
    fileIndex = LayerIDToFileIndex(mapIndex, layer);
    if (fileIndex < 0) {
      ReportTechError(kAllocateCaller, "Layer ID not found.", -1);
      return -1;
    }
  } else if (fileIndex < 0 || fileIndex >= MapAt(mapIndex)->layerFileCount) {
    StopAlert("fIndex out of range in AllocateSpaceForFile");
    return -1;
  }
  if (outFileIndex) *outFileIndex = fileIndex;

  i32 mapID = MapAt(mapIndex)->mapID;
  i32 layerID = LayerFileAt(mapIndex, fileIndex)->layerID;
  FileCacheSet* set = type == kObjFileType ? &gFileCache.obj : &gFileCache.sum;
  i32 chosen = -1, found = 0;
  for (i32 i = 0; i < kCacheSlots && chosen < 0; ++i)
    if (set->slot[i].mapID == mapID && set->slot[i].layerID == layerID) {
      chosen = i;
      found = 1;
    }
  for (i32 i = 0; i < kCacheSlots && chosen < 0; ++i)
    if (set->slot[i].mapID == -1 && set->slot[i].layerID == -1) chosen = i;
  if (chosen < 0) {
    chosen = set->rotor;
    set->rotor = (i16)((set->rotor + 1) % kCacheSlots);
  }
  if (chosen != 0) SwapSlots(&set->slot[0], &set->slot[chosen]);
  if (!found) {
    status = OpenIntoSlotZero(set, mapIndex, fileIndex, type);
    if (status != 0) return status;
  }
  status = SizeBuffer(&set->slot[0].file, bufferSize);
  if (status != 0) return status;
  set->slot[0].mapID = mapID;
  set->slot[0].layerID = layerID;
  return 0;
}
