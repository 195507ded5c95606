/*
 * Remembers the size and times of a layer file's .OBJ and .SUM in a stamp and later tells whether
 * the files still match it. The map and layer IDs are first turned into two full paths, kept in a
 * table of slots that all the functions here share. A comparison checks those paths, then the
 * changes noted in the program, and looks at the disk last. A caller may keep its own looks, so
 * that a comparison and the stamp taken after it need not ask the disk twice.
 */
#include "store/tables/layer_file_stamp.h"

#include <cstdio>
#include <cstring>

#include "store/tables/file_cache.h"
#include "store/tables/map_table.h"
#include "toolbox/files/file_changes.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_look.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/read_copies.h"

namespace {

// A file that cannot be found under either name gives -1, 0, 0. One missing both at the stamp and
// now therefore compares equal, while one that came or went differs by its size.
void FileSizeAndTime(const char* path, i64* size, u64* written, u64* changed) {
  *size = -1;
  *written = 0;
  *changed = 0;
  FileLook look;
  if (!LookAtFile(path, &look)) {
    char versioned[320];
    std::snprintf(versioned, sizeof versioned, "%s;1", path);
    if (!LookAtFile(versioned, &look)) return;
  }
  *size = (i64)look.size;
  *written = look.written;
  *changed = look.changed;
}

// A drawing asks for each layer file's two paths several times as it
// opens, checks and closes it: the paths made last are kept for each slot,
// good while the record names the same folder and base name and no folder
// of the directory table came to name another path.
struct KeptPaths {
  i32 mapID = -1, layerID = -1;
  VolumeIndex volume = 0;
  DirRef folder = 0;
  // DirectoryTableGeneration() when the paths were made; any other value now makes them stale.
  u32 generation = 0;
  char baseName[sizeof(LayerFileRecord::baseName)] = {};
  char obj[300] = {}, sum[300] = {};  // as the stamp's own
};
constexpr size_t kKeptPathSlots = 64;
KeptPaths gKeptPaths[kKeptPathSlots];

bool StillNames(const KeptPaths& kept, i32 mapID, i32 layerID, const LayerFileRecord& lf) {
  return kept.mapID == mapID && kept.layerID == layerID && kept.generation == DirectoryTableGeneration() &&
         kept.volume == lf.volume && kept.folder == lf.folder &&
         std::strncmp(kept.baseName, lf.baseName, sizeof kept.baseName) == 0;
}

// The layer file's kept paths, good until the next call.
bool LayerFilePaths(i32 mapID, i32 layerID, const char** objPath, const char** sumPath) {
  // The IDs are looked up on every call, even when the paths are kept, so a map or layer that is
  // gone fails here instead of getting its old paths.
  i32 mi = MapIDToIndex(mapID);
  if (mi < 0) return false;
  i32 fi = LayerIDToFileIndex(mi, layerID);
  if (fi < 0) return false;
  const LayerFileRecord* lf = LayerFileAt(mi, fi);
  // Two layer files can share a slot: map 1, layer 36 and map 2, layer 5 both give 67, slot 3. The
  // later one overwrites the earlier, which costs only a remake, since StillNames compares the IDs
  // themselves.
  KeptPaths& kept = gKeptPaths[((u32)mapID * 31u + (u32)layerID) % kKeptPathSlots];
  if (!StillNames(kept, mapID, layerID, *lf)) {
    char name[48];
    std::snprintf(name, sizeof name, "%s.OBJ", lf->baseName);
    MakeFullPath(lf->volume, lf->folder, name, kept.obj);
    std::snprintf(name, sizeof name, "%s.SUM", lf->baseName);
    MakeFullPath(lf->volume, lf->folder, name, kept.sum);
    kept.mapID = mapID;
    kept.layerID = layerID;
    kept.volume = lf->volume;
    kept.folder = lf->folder;
    kept.generation = DirectoryTableGeneration();
    std::memcpy(kept.baseName, lf->baseName, sizeof kept.baseName);
  }
  *objPath = kept.obj;
  *sumPath = kept.sum;
  return true;
}

bool CopyLayerFilePaths(i32 mapID, i32 layerID, LayerFileStamp* stamp) {
  const char *obj, *sum;
  if (!LayerFilePaths(mapID, layerID, &obj, &sum)) return false;
  // strcpy checks no length: the stamp's path arrays must stay at least as large as those of
  // KeptPaths.
  std::strcpy(stamp->objPath, obj);
  std::strcpy(stamp->sumPath, sum);
  return true;
}

bool SizeOrTimeDiffers(const LayerFileStamp& stamp, u32 fileType) {
  const bool sum = fileType == kSumFileType;
  i64 size;
  u64 written, changed;
  FileSizeAndTime(sum ? stamp.sumPath : stamp.objPath, &size, &written, &changed);
  return sum ? size != stamp.sumSize || written != stamp.sumWritten || changed != stamp.sumChanged
             : size != stamp.objSize || written != stamp.objWritten || changed != stamp.objChanged;
}

// The look when it still stands for the file, else a look taken now (with
// ahead, one that the file's next read copy takes for its own).
const LayerFilePartLook& Current(const char* path, LayerFilePartLook* look, bool ahead = false) {
  if (look->known && !FileChangedSince(path, look->clock)) return *look;
  // The clock is read before the file, so a change noted during the look counts as later than it
  // and forces a new look next time.
  look->clock = FileChangeClock();
  u64 size = 0;
  // When no look ahead can be had, the plain look fills all three values, with -1 as the size of a
  // missing file.
  if (ahead && LookAheadAtFile(path, &size, &look->written, &look->changed))
    look->size = (i64)size;
  else
    FileSizeAndTime(path, &look->size, &look->written, &look->changed);
  look->known = true;
  return *look;
}

}  // namespace

// Returns -1 when the map or layer is not found; the stamp then has empty paths and zero sizes.
i32 TakeLayerFileStamp(i32 mapID, i32 layerID, LayerFileStamp* stamp) {
  std::memset(stamp, 0, sizeof *stamp);
  stamp->clock = FileChangeClock();
  if (!CopyLayerFilePaths(mapID, layerID, stamp)) return -1;
  FileSizeAndTime(stamp->objPath, &stamp->objSize, &stamp->objWritten, &stamp->objChanged);
  FileSizeAndTime(stamp->sumPath, &stamp->sumSize, &stamp->sumWritten, &stamp->sumChanged);
  return 0;
}

i32 TakeLayerFileStampSeen(i32 mapID, i32 layerID, const LayerFilePartLook& obj, const LayerFilePartLook& sum,
                           LayerFileStamp* stamp) {
  std::memset(stamp, 0, sizeof *stamp);
  stamp->clock = FileChangeClock();
  if (!CopyLayerFilePaths(mapID, layerID, stamp)) return -1;
  // Works on copies, so a look that has gone stale is renewed for the stamp but the caller's own
  // stays as it was.
  LayerFilePartLook o = obj, s = sum;
  Current(stamp->objPath, &o);
  Current(stamp->sumPath, &s);
  stamp->objSize = o.size;
  stamp->objWritten = o.written;
  stamp->objChanged = o.changed;
  stamp->sumSize = s.size;
  stamp->sumWritten = s.written;
  stamp->sumChanged = s.changed;
  return 0;
}

bool LayerFileChangedSince(i32 mapID, i32 layerID, const LayerFileStamp& stamp) {
  return LayerFilePartChangedSince(mapID, layerID, stamp, kSumFileType) ||
         LayerFilePartChangedSince(mapID, layerID, stamp, kObjFileType);
}

// Answers true when in doubt: a layer file that can no longer be found counts as changed. Both
// paths are compared whichever part is asked for.
bool LayerFilePartChangedSince(i32 mapID, i32 layerID, const LayerFileStamp& stamp, u32 fileType) {
  const char *objPath, *sumPath;
  if (!LayerFilePaths(mapID, layerID, &objPath, &sumPath)) return true;
  // A map or layer file that now names other files changed either way.
  if (std::strcmp(objPath, stamp.objPath) != 0 || std::strcmp(sumPath, stamp.sumPath) != 0) return true;
  const char* path = fileType == kSumFileType ? stamp.sumPath : stamp.objPath;
  if (FileChangedSince(path, stamp.clock)) return true;
  return SizeOrTimeDiffers(stamp, fileType);
}

// True only for a difference on disk that no noted change explains. A missing layer file, other
// paths or a noted change to either file give false, the opposite of LayerFilePartChangedSince.
bool LayerFileRewrittenElsewhereSince(i32 mapID, i32 layerID, const LayerFileStamp& stamp) {
  const char *objPath, *sumPath;
  if (!LayerFilePaths(mapID, layerID, &objPath, &sumPath)) return false;
  if (std::strcmp(objPath, stamp.objPath) != 0 || std::strcmp(sumPath, stamp.sumPath) != 0) return false;
  if (FileChangedSince(stamp.objPath, stamp.clock) || FileChangedSince(stamp.sumPath, stamp.clock)) return false;
  return SizeOrTimeDiffers(stamp, kSumFileType) || SizeOrTimeDiffers(stamp, kObjFileType);
}

bool LayerFileRewrittenElsewhereSeen(i32 mapID, i32 layerID, const LayerFileStamp& stamp, LayerFilePartLook* obj,
                                     LayerFilePartLook* sum, bool ahead) {
  const char *objPath, *sumPath;
  if (!LayerFilePaths(mapID, layerID, &objPath, &sumPath)) return false;
  if (std::strcmp(objPath, stamp.objPath) != 0 || std::strcmp(sumPath, stamp.sumPath) != 0) return false;
  if (FileChangedSince(stamp.objPath, stamp.clock) || FileChangedSince(stamp.sumPath, stamp.clock)) return false;
  // Both looks are brought up to date before comparing, even if the .SUM already differs, so the
  // caller can pass them on to TakeLayerFileStampSeen. The early returns above leave them
  // untouched.
  const LayerFilePartLook& s = Current(stamp.sumPath, sum, ahead);
  const LayerFilePartLook& o = Current(stamp.objPath, obj, ahead);
  return s.size != stamp.sumSize || s.written != stamp.sumWritten || s.changed != stamp.sumChanged ||
         o.size != stamp.objSize || o.written != stamp.objWritten || o.changed != stamp.objChanged;
}

void ForgetLayerFileLooksAhead(i32 mapID, i32 layerID) {
  const char *objPath, *sumPath;
  if (!LayerFilePaths(mapID, layerID, &objPath, &sumPath)) return;
  ForgetLookAhead(objPath);
  ForgetLookAhead(sumPath);
}
