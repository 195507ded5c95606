// What a change stopped half-way can leave in a map folder, found and put
// right when the map is loaded, before its layer files are read: a
// compaction's swap (the original or the compacted files put together
// again) and its temporaries. Each mend is noted for the start's box.
#pragma once
#include "toolbox/files/file_types.h"

// Looks once at the folder's names and mends what it recognises.
void MendMapFolder(VolumeIndex volume, DirRef folder, const char* mapName);
