#include "store/tables/layer_file_watch.h"

#include <map>
#include <utility>

#include "store/tables/layer_file_stamp.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "toolbox/memory/memory.h"

namespace {

std::map<std::pair<i32, i32>, LayerFileStamp> gClosedStamps;

}  // namespace

void NoteLayerFileClosed(i32 mapID, i32 layerID) {
  if (mapID == -1 && layerID == -1) return;
  LayerFileStamp stamp;
  if (TakeLayerFileStamp(mapID, layerID, &stamp) == 0)
    gClosedStamps[std::make_pair(mapID, layerID)] = stamp;
  else
    ForgetLayerFileStamp(mapID, layerID);
}

i32 CatchUpWithLayerFile(i32 mapIndex, i32 fileIndex) {
  LayerFileRecord* lf = LayerFileAt(mapIndex, fileIndex);
  auto it = gClosedStamps.find(std::make_pair(lf->mapID, lf->layerID));
  if (it == gClosedStamps.end()) return 0;
  if (!LayerFileRewrittenElsewhereSince(lf->mapID, lf->layerID, it->second)) return 0;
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

void ForgetLayerFileStamp(i32 mapID, i32 layerID) { gClosedStamps.erase(std::make_pair(mapID, layerID)); }

void ForgetLayerFileStamps() { gClosedStamps.clear(); }
