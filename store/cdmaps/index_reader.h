// Reading a CD-maps index: its maps and layer files are added to the tables
// from the index's lines alone, locked and marked indexed, without opening
// a layer file. The layers and groups of its .LNX and .GNX lists merge in.
// Entries that would name a file or folder outside the index's drive root
// are skipped with a report.
#pragma once
#include "geometry/world_coords.h"
#include "toolbox/files/file_types.h"

// Maps in MapList when the running drive scan began: a folder that one of
// them uses already stops an index.
extern const i32& MapCountBeforeScan;
void NoteMapCountBeforeScan(i32 count);  // the drive scan's start

// Reads the index file and adds its maps. 0, or the first failure of the
// index (maps already added from it stay).
i32 TWQ_AddCDMapsFromFile(VolumeIndex volume, DirRef folder, const char* name);

// The reading steps, over the index loaded by TWQ_AddCDMapsFromFile.
// ReadIndexLine: one line into line (128 bytes); 0 when a carriage return
// ended it, 1 at the end of the text or after 127 characters not followed by
// one (every caller takes 1 as the end of the index).
i32 ReadIndexLine(char* line);
i32 ReadStandardLayerTable();  // up to "MAPS": 0; 1 at the end of the index; -1 for a 201st entry
i32 AddCDMapsFromFileAndTable(const char* root);
// Adds the map of the folder (path ends with "\") unless one of that name
// exists; *added tells which; *index is the map's index either way.
i32 AddCDMap(const char* path, const char* name, const char* code, i32* added, i32 requireNameMap, i32* index);
// One layer file of the last map of MapList, from a layer line.
i32 AddStandardLayerFile(char code, const WRect& bounds, i32 count, i32 flag);
