// The walk both index writers make over a folder tree: every folder below
// the path whose name holds no "." is looked at; one that holds a file
// "name.map" is a map folder and goes to the callback, any other is walked
// in turn. The first non-zero callback status ends the whole walk.
#pragma once
#include "toolbox/memory/status.h"

// folderPath ends with a backslash.
typedef i32 (*MapFolderProc)(const char* folderPath);

// path: a full folder path, with or without its trailing backslash.
i32 WalkMapFolders(const char* path, MapFolderProc proc);
