#include "store/tables/layer_file_watch.h"

#include <map>
#include <utility>

#include "store/tables/file_cache.h"
#include "store/tables/layer_file_stamp.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "toolbox/files/read_copies.h"
#include "toolbox/memory/memory.h"

namespace {

std::map<std::pair<i32, i32>, LayerFileStamp> gClosedStamps;

// What was seen of the .OBJ and .SUM of each layer file open in the cache.
struct SeenParts {
  LayerFilePartLook obj, sum;
};
std::map<std::pair<i32, i32>, SeenParts> gSeen;

}  // namespace

void NoteLayerFileClosed(i32 mapID, i32 layerID, bool stillOpen) {
  if (mapID == -1 && layerID == -1) return;
  const auto key = std::make_pair(mapID, layerID);
  SeenParts& seen = gSeen[key];
  LayerFileStamp stamp;
  if (TakeLayerFileStampSeen(mapID, layerID, seen.obj, seen.sum, &stamp) == 0)
    gClosedStamps[key] = stamp;
  else
    gClosedStamps.erase(key);
  // What was seen is kept as unknown, not erased: every drawing closes every
  // layer file it opened, and the entry serves its next open.
  if (!stillOpen) {
    seen = SeenParts{};
    ForgetLayerFileLooksAhead(mapID, layerID);
  }
}

i32 CatchUpWithLayerFile(i32 mapIndex, i32 fileIndex, u32 type, FileRef ref, bool otherOpen) {
  LayerFileRecord* lf = EditLayerFileAt(mapIndex, fileIndex);
  const auto key = std::make_pair(lf->mapID, lf->layerID);
  SeenParts& seen = gSeen[key];
  // What was seen before the layer file's files were last all closed is
  // seen anew: the files were free for other programs since.
  if (!otherOpen) {
    seen = SeenParts{};
    ForgetLayerFileLooksAhead(lf->mapID, lf->layerID);
  }
  // A copy in memory holds what the file held when it was seen; a file
  // opened with a handle is looked at when a check or the stamp needs it.
  LayerFilePartLook& opened = type == kObjFileType ? seen.obj : seen.sum;
  u64 size = 0, written = 0, changed = 0;
  u32 clock = 0;
  opened.known = LookOfMemoryCopy(ref, &size, &written, &changed, &clock);
  opened.size = (i64)size;
  opened.written = written;
  opened.changed = changed;
  opened.clock = clock;
  auto it = gClosedStamps.find(key);
  if (it == gClosedStamps.end()) return 0;
  // A file opened as a copy in memory means a read-only stretch, where the
  // other file, looked at now, is the next to be opened as a copy.
  if (!LayerFileRewrittenElsewhereSeen(lf->mapID, lf->layerID, it->second, &seen.obj, &seen.sum, opened.known))
    return 0;
  i32 status = ReadLayerFileImage(lf);
  if (status != 0) return status;
  // The block rects of the .SM2 are read again too, when next needed.
  if (lf->blockBounds) {
    DisposeHandle(lf->blockBounds);
    lf->blockBounds = nullptr;
  }
  gClosedStamps.erase(it);
  return 0;
}

void ForgetLayerFileStamp(i32 mapID, i32 layerID) {
  ForgetLayerFileLooksAhead(mapID, layerID);
  gClosedStamps.erase(std::make_pair(mapID, layerID));
  gSeen.erase(std::make_pair(mapID, layerID));
}

void ForgetLayerFileStamps() {
  ForgetLooksAhead();
  gClosedStamps.clear();
  gSeen.clear();
}
