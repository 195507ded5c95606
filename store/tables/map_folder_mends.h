// What a change stopped half-way can leave in a map folder, found and put
// right when the map is loaded, before its layer files are read: a
// compaction's swap (the original or the compacted files put together
// again) and its temporaries, and the empty .SUM and .OBJ of a layer file
// whose .LYR was never written; in the VIEWS folders, a view's picture
// whose .VEW was never written. Each mend is noted for the start's box.
#pragma once
#include "toolbox/files/file_types.h"

// Looks once at the folder's names and mends what it recognises.
void MendMapFolder(VolumeIndex volume, DirRef folder, const char* mapName);
// The layer a recovery stopped by a crash was filling: its layer files go
// from each map folder mended while it is set (null: none).
void SetStoppedRecoveryLayer(const char* layerName);
// Looks once at each VIEWS folder (the program's and the user's).
void MendViewsFolders();
// Removes each folder of the parent that holds no NAME.MAP and nothing but
// the temporaries of a replacement: a new map stopped before its NAME.MAP
// was in place.
void MendHalfMadeMapFolders(VolumeIndex volume, DirRef parent);
