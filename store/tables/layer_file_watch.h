// Another program may rewrite a layer file while the cache has its .OBJ and
// .SUM closed (as the idle step leaves them). The table's count and bounds
// then no longer describe the files, and the next edit would write that
// stale count into the .LYR. So the cache stamps a layer file's files as it
// closes them, and as it opens them again reads the .LYR afresh when they
// were rewritten elsewhere in between.
#pragma once
#include "toolbox/memory/status.h"

// The cache closed a file of the layer file (mapID, layerID).
void NoteLayerFileClosed(i32 mapID, i32 layerID);

// The cache opened a file of the layer file: 0, or the failure (reported)
// of reading its .LYR again; the stamp stays then, so the next open tries again.
i32 CatchUpWithLayerFile(i32 mapIndex, i32 fileIndex);

// The layer file is dropped (or the cache starts empty): no stamp is kept.
void ForgetLayerFileStamp(i32 mapID, i32 layerID);
void ForgetLayerFileStamps();
