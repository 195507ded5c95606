// Another program may rewrite a layer file while the cache has its .OBJ and
// .SUM closed (as the idle step leaves them). The table's count and bounds
// then no longer describe the files, and the next edit would write that
// stale count into the .LYR. So the cache stamps a layer file's files as it
// closes them, and as it opens them again reads the .LYR afresh when they
// were rewritten elsewhere in between. Each look at a file's size and time
// is a round trip to the system, and a drawing opens every layer file in
// view: what was seen of a file while its layer file is open in the cache
// (the size and time a copy in memory was read at, or a look the check
// took) serves the checks and the stamp until the program changes that
// file or the cache closes the layer file's last file.
#pragma once
#include "toolbox/files/file_types.h"
#include "toolbox/memory/status.h"

// The cache closed a file of the layer file (mapID, layerID); stillOpen
// when its other file is still open in the cache.
void NoteLayerFileClosed(i32 mapID, i32 layerID, bool stillOpen);

// The cache opened a file of the layer file, of the type (.OBJ or .SUM)
// through ref, with its other file open in the cache or not: 0, or the
// failure (reported) of reading its .LYR again; the stamp stays then, so
// the next open tries again.
i32 CatchUpWithLayerFile(i32 mapIndex, i32 fileIndex, u32 type, FileRef ref, bool otherOpen);

// The layer file is dropped (or the cache starts empty): no stamp is kept.
void ForgetLayerFileStamp(i32 mapID, i32 layerID);
void ForgetLayerFileStamps();
