// Writing a CD-maps index: MakeCDMapsFile walks a folder tree of prepared
// map folders and writes "CDMaps.txt" into it, the standard layer files of
// all map folders collected first. Every line written reads back as
// written: none is longer than the reader's 127 characters, and a map name
// loses the trailing blanks the reader would drop anyway.
#pragma once
#include "toolbox/files/file_types.h"

// path: "X:\..." (a full local folder path). 0; -4 without a drive, -5
// without a backslash, -6 when the drive text is 32 characters or more, -7
// for a path with "..", a stream colon or a device name; or the first
// failing status of the walk.
i32 MakeCDMapsFile(const char* path);

// Folder-walk callback of the first pass, for one ".LYR" file of a map
// folder: enters its layer file in the standard layer table when it holds
// objects and is not there yet.
i32 CollectStandardLayer(FolderItem* item);

// The map line and the layer lines of one map folder (path ends with "\").
i32 WriteCDMapEntry(const char* folderPath);

// One layer line for folder + file with the code, when the file exists and
// holds objects; written to the index being made (or the tree listing).
i32 PrintQRLayerFile(const char* folderPath, const char* fileName, const char* code);

// The open output of the writers: the index, or tree.txt while it is made.
struct BufferedFile;
BufferedFile* CurrentIndexOutput();
void SetCurrentIndexOutput(BufferedFile* file);

// Writes one line and its CR LF to the current output.
i32 WriteIndexLine(const char* line);
