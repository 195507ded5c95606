#include "store/tables/summary_walks.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "geometry/proximity.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/records/object_id.h"
#include "store/records/summary_file.h"
#include "store/records/typed_io.h"
#include "store/records/wrect_disk.h"
#include "toolbox/text/collation.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_changes.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/files/whole_file.h"

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kWalkCaller = "ForEachSummaryRecord()";

// The .SM2 files looked for and not found, by full path, each with the file
// change clock of the look. Every drawing walks with a filter, and a look
// for a file that is not there searches its folder, which under Wine costs
// more than opening a layer file. A .SM2 the program writes, renames or
// deletes later is noted as a change, and is looked for again; without one
// the walk reads every block, the same records a .SM2 would let through.
static std::unordered_map<std::string, u32>& MissingBlockFiles() {
  static std::unordered_map<std::string, u32> missing;
  return missing;
}

static bool BlockFileKnownMissing(const char* path) {
  auto it = MissingBlockFiles().find(path);
  return it != MissingBlockFiles().end() && !FileChangedSince(path, it->second);
}

// The block bounds of the layer file, read from its .SM2 on first use and
// kept for the run; 0 when it has none.
static i32 LoadBlockBounds(i32 mapIndex, i32 fileIndex, Handle* blocks) {
  const LayerFileRecord* lf = LayerFileAt(mapIndex, fileIndex);
  *blocks = lf->blockBounds;
  if (*blocks) return 0;
  char name[48], path[600];
  snprintf(name, sizeof name, "%s.SM2", lf->baseName);
  bool named = ResolveFullPath(lf->volume, lf->folder, name, path) != 0;
  if (named && BlockFileKnownMissing(path)) return 0;
  u32 clock = FileChangeClock();
  if (!ItemExists(lf->volume, lf->folder, name)) {
    if (named) MissingBlockFiles()[path] = clock;
    return 0;
  }
  if (named) MissingBlockFiles().erase(path);
  Handle h = 0;
  i32 status = ReadFileContents(lf->volume, lf->folder, name, nullptr, 0, &h);
  if (status != 0) {
    ReportReadFileContentsError(kWalkCaller, status, lf->volume, lf->folder, name);
    return status;
  }
  SwapWRectList(h);
  EditLayerFileAt(mapIndex, fileIndex)->blockBounds = h;
  *blocks = h;
  return 0;
}

// Makes the layer's .SUM the current summary file and counts its records;
// the caller's index outputs get the file's place even when opening fails.
static i32 OpenSummaryWalk(const SummaryWalk& walk, i32* mapIndex, i32* fileIndex, i32* count) {
  i32 status = AllocateSpaceForFile(walk.mapID, walk.layerID, kSumFileType, 0, mapIndex, fileIndex);
  if (walk.outMapIndex) *walk.outMapIndex = *mapIndex;
  if (walk.outFileIndex) *walk.outFileIndex = *fileIndex;
  if (status != 0) return status;
  *count = CurrentSumFile()->fileLength / kSummaryRecordSize;
  return 0;
}

i32 ForEachSummaryRecord(const SummaryWalk& walk) {
  // Read once, so the loop keeps them in registers across the callback.
  const SummaryRecordProc proc = walk.proc;
  void* const data = walk.data;
  const WRect* const filter = walk.filter;
  const i32 slopX = walk.slopX, slopY = walk.slopY;
  const float tolerance = walk.tolerance;
  i32 mapIndex = -1, fileIndex = -1, count = 0;
  i32 status = OpenSummaryWalk(walk, &mapIndex, &fileIndex, &count);
  if (status != 0) return status;
  Handle blocks = 0;
  if (filter) {
    status = LoadBlockBounds(mapIndex, fileIndex, &blocks);
    if (status != 0) return status;
  }
  i32 blockCount = blocks ? GetHandleSize(blocks) / kWRectDiskSize : 0;
  BufferedFile* f = CurrentSumFile();
  status = SetFPosBuf(f, 0);
  if (status != 0) {
    ReportTechError(kWalkCaller, "SetFPosBuf()", status);
    return status;
  }
  for (i32 n = 0; n < count;) {
    if (filter && blocks && n % kSummaryBlockRecords == 0) {
      i32 block = n / kSummaryBlockRecords;
      if (block < blockCount) {
        WRect bounds = reinterpret_cast<const WRect*>(*blocks)[block];
        if (!WRectsNear(bounds, *filter, slopX, slopY, tolerance)) {
          n += kSummaryBlockRecords;
          if (n >= count) break;
          status = SetFPosBuf(f, n * kSummaryRecordSize);
          if (status != 0) {
            ReportTechError(kWalkCaller, "SetFPosBuf()", status);
            return status;
          }
          continue;
        }
      }
    }
    SummaryRecord rec;
    status = FSReadSummaryRecordBuf(f, &rec);
    if (status != 0) {
      ReportTechError(kWalkCaller, "FSReadBuf()", status);
      return status;
    }
    status = proc(rec, n, data);
    if (status != 0) return status;
    ++n;
  }
  return 0;
}

// The walk of a whole layer file, no filter: what the short forms ask.
static SummaryWalk WholeWalk(i32 mapID, i32 layerID, SummaryRecordProc proc, void* data, i32* outMapIndex,
                             i32* outFileIndex) {
  SummaryWalk walk;
  walk.mapID = mapID;
  walk.layerID = layerID;
  walk.proc = proc;
  walk.data = data;
  walk.outMapIndex = outMapIndex;
  walk.outFileIndex = outFileIndex;
  return walk;
}

i32 ForEachSummaryRecordAll(i32 mapID, i32 layerID, SummaryRecordProc proc, void* data, i32* outMapIndex,
                            i32* outFileIndex) {
  return ForEachSummaryRecord(WholeWalk(mapID, layerID, proc, data, outMapIndex, outFileIndex));
}

// The safe walk; with a filter, blocks of 1000 whose .SM2 rect does not
// meet it are skipped (the slops and tolerance are not used).
static i32 WalkSummaryRecordsSafe(const SummaryWalk& walk) {
  const i32 mapID = walk.mapID, layerID = walk.layerID;
  const WRect* const filter = walk.filter;
  i32 mapIndex = -1, fileIndex = -1, count = 0;
  i32 status = OpenSummaryWalk(walk, &mapIndex, &fileIndex, &count);
  if (status != 0) return status;
  for (i32 n = 0; n < count; ++n) {
    if (filter && n % kSummaryBlockRecords == 0) {
      // Read again at each block: the callback may have widened the bounds.
      Handle blocks = 0;
      status = LoadBlockBounds(mapIndex, fileIndex, &blocks);
      if (status != 0) return status;
      i32 block = n / kSummaryBlockRecords;
      if (blocks && block < GetHandleSize(blocks) / kWRectDiskSize &&
          !WRectsOverlap(reinterpret_cast<const WRect*>(*blocks)[block], *filter)) {
        n += kSummaryBlockRecords - 1;
        continue;
      }
    }
    status = AllocateSpaceForFile(mapID, layerID, kSumFileType, 0, &mapIndex, &fileIndex);
    if (status != 0) return status;
    status = SetFPosBuf(CurrentSumFile(), n * kSummaryRecordSize);
    if (status != 0) {
      ReportTechError("WalkSummaryRecordsSafe()", "SetFPosBuf()", status);
      return status;
    }
    SummaryRecord rec;
    status = FSReadSummaryRecordBuf(CurrentSumFile(), &rec);
    if (status != 0) {
      ReportTechError("WalkSummaryRecordsSafe()", "FSReadBuf()", status);
      return status;
    }
    status = walk.proc(rec, n, walk.data);
    if (status != 0) return status;
  }
  return 0;
}

i32 ForEachSummaryRecordSafe(i32 mapID, i32 layerID, SummaryRecordProc proc, void* data, i32* outMapIndex,
                             i32* outFileIndex) {
  return WalkSummaryRecordsSafe(WholeWalk(mapID, layerID, proc, data, outMapIndex, outFileIndex));
}

i32 ForEachSummaryRecordSafeNear(i32 mapID, i32 layerID, SummaryRecordProc proc, void* data, WRect filter) {
  SummaryWalk walk = WholeWalk(mapID, layerID, proc, data, nullptr, nullptr);
  walk.filter = &filter;
  return WalkSummaryRecordsSafe(walk);
}

template <typename Visit>
static i32 WalkLayerFiles(i32 direction, i32 inUseOnly, i32 shownOnly, Visit visit) {
  if (!LayerList || !MapList) return 0;
  i32 forward = direction == 2;
  for (i32 li = 0; li < LayerCount; ++li) {
    i32 layer = forward ? li : LayerCount - 1 - li;
    if (shownOnly && !IsLayerShown(layer)) continue;
    i32 layerID = LayerAt(layer)->layerID;
    for (i32 mi = 0; mi < MapCount; ++mi) {
      i32 m = forward ? mi : MapCount - 1 - mi;
      const MapRecord* map = MapAt(m);
      if (map->mapID == 0 || (inUseOnly && !map->inUse)) continue;
      for (i32 f = 0; f < map->layerFileCount; ++f) {
        if (LayerFileAt(m, f)->layerID != layerID) continue;
        i32 result = visit(m, f);
        if (result != 0) return result;
        map = MapAt(m);
      }
    }
  }
  return 0;
}

i32 ForEachLayerFile(LayerFileCopyProc proc, void* data, i32 direction, i32 inUseOnly, i32 shownOnly) {
  return WalkLayerFiles(direction, inUseOnly, shownOnly, [&](i32 m, i32 f) { return proc(*LayerFileAt(m, f), data); });
}

i32 ForEachLayerFileInPlace(LayerFilePlaceProc proc, void* data, i32 direction, i32 inUseOnly, i32 shownOnly) {
  return WalkLayerFiles(direction, inUseOnly, shownOnly, [&](i32 m, i32 f) { return proc(EditLayerFileAt(m, f), data); });
}

i32 ForEachMap(MapProc proc, void* data, i32 inUseOnly) {
  for (i32 i = 0; MapList && i < MapCount; ++i) {
    MapRecord copy = *MapAt(i);
    if (copy.mapID == 0 || (inUseOnly && !copy.inUse)) continue;
    i32 result = proc(copy, data);
    if (result != 0) return result;
  }
  return 0;
}

i32 ForEachObjectRef(Handle refs, ObjectRefProc proc, void* data) {
  if (!refs) return 0;
  i32 count = GetHandleSize(refs) / (i32)sizeof(ObjectRef);
  for (i32 i = 0; i < count; ++i) {
    ObjectRef ref = reinterpret_cast<const ObjectRef*>(*refs)[i];
    i32 result = proc(ref.mapID, ref.layerID, ref.position, data);
    if (result != 0) return result;
  }
  return 0;
}

i32 IsLayerFileItem(FolderItem* item) { return HasExtension(item->name, ".LYR"); }

i32 IsMapFileItem(FolderItem* item) { return HasExtension(item->name, ".MAP"); }

static i32 gMapFilesCounted = 0;

static i32 CountMapFile(FolderItem*) {
  ++gMapFilesCounted;
  return 0;
}

i32 IsMapFolderItem(FolderItem* item) {
  size_t length = strlen(item->name);
  if (length == 0 || item->name[length - 1] != '\\') return 0;
  if (!IsSingleUserOrAdmin()) {
    // Another user's own map folder sits directly in the program folder.
    char parent[520];
    strcpy(parent, item->name);
    parent[length - 1] = 0;
    char* slash = strrchr(parent, '\\');
    char component[520];
    strcpy(component, slash ? slash + 1 : parent);
    char programPath[kMaxFolderPath + 2] = "";
    GetDirectoryFromID(ProgramFolder(), programPath);
    if (slash) slash[1] = 0;
    i32 inProgramFolder = slash && programPath[0] && CompareCollated(parent, programPath, -1, 0) == 0;
    if (inProgramFolder &&
        (CompareCollated(component, "USERMAP", -1, 0) == 0 || CompareCollated(component, "AdminMap", -1, 0) == 0))
      return 0;
  }
  gMapFilesCounted = 0;
  i32 status = ForEachItemInFolder(item->volume, -1, item->name, CountMapFile, IsMapFileItem);
  return status == 0 && gMapFilesCounted > 0;
}
