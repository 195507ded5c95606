// The stored state of one object taken before an edit, so that an edit that
// fails half way (a write refused, a full disk) can put back the object
// record, its summary record and its layer file's count and bounds, and a
// new record that could not be finished can be taken out again.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/summary_record.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

struct ObjectSnapshot {
  i32 mapID, layerID, position;
  Handle bytes;  // the whole record
  i32 summaryOffset;
  SummaryRecord summary;
  WRect layerFileBounds;
  i32 layerFileCount;
};

// Reads the object's record, summary record and layer-file figures; 0 or a
// failure (already reported) with nothing to dispose.
i32 TakeObjectSnapshot(i32 mapID, i32 layerID, i32 position, ObjectSnapshot* snap);
// Writes everything back; the .LYR only when its figures changed. The
// first failure, the rest still tried.
i32 RestoreObjectSnapshot(const ObjectSnapshot& snap);
void DisposeObjectSnapshot(ObjectSnapshot* snap);

// A layer file's count and bounds, to be put back after a failed change.
struct LayerFileFigures {
  i32 mapIndex, fileIndex;
  WRect bounds;
  i32 count;
};
i32 SaveLayerFileFigures(i32 mapID, i32 layerID, LayerFileFigures* figures);  // 0, or -1 when there is no such file
// Puts the figures back, rewriting the .LYR when they differ.
void RestoreLayerFileFigures(const LayerFileFigures& figures);

// Takes a new record that could not be finished out of its layer file: its
// summary record is marked deleted and the layer file's figures restored.
void DiscardNewObject(i32 mapID, i32 layerID, i32 position, const LayerFileFigures& before);

// Where a layer file's .OBJ and .SUM ended before an object was appended,
// so that a creation that cannot be finished leaves both files as they were.
struct LayerFileEnds {
  i32 known;  // 0: the layer file did not exist yet
  i32 mapID, layerID;
  i32 objLength, sumLength;
};
// Writes back what the file buffers hold (so that only the creation is left
// in them) and notes the ends; 0, or the write-back's failure (reported).
i32 NoteLayerFileEnds(i32 mapID, i32 layerID, LayerFileEnds* ends);
// Drops what the buffers hold of the creation and cuts both files back to their ends.
void CutBackToLayerFileEnds(const LayerFileEnds& ends);
