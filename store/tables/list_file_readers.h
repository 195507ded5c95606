// Readers of the list files (LAYERS2.VDN and the older LAYERS.VDN,
// GROUPS.VDN) and of a map's name from its NAME.MAP. They report nothing
// except the map-name reader; the caller decides whether a missing list
// file is an error.
#pragma once
#include "toolbox/files/file_types.h"
#include "toolbox/memory/memory.h"

// A new handle of LayerRecords from a layer list file (84-byte records with
// oldForm, else 88), a partial last record dropped. -1 for a missing file;
// 0 and no handle for a file without a whole record; else 0 or the status.
i32 ReadLayerVdnFile(VolumeIndex volume, DirRef folder, const char* name, i32 oldForm, Handle* out);

// A new handle of GroupRecords (empty for a file without a whole record).
i32 ReadGroupsVdnFile(VolumeIndex volume, DirRef folder, const char* name, Handle* out);

// The map's name (42 bytes) and, when code is given, its code (6 bytes)
// from the NAME.MAP at path; a read failure is reported and returned.
i32 GetMapNameFromNameDotMapFile(const char* path, char* name, char* code);
