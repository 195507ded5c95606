// The "-t" run's listing: tree.txt in the program folder holds a map block
// for every street map folder (X:\SS\CCC\, SS the state and CCC the county
// code) and thematic map folder (X:\Lxx\) of a tree, with fixed layer codes.
#pragma once
#include "toolbox/memory/status.h"

// Writes tree.txt for the tree under path; the run ignores the result.
i32 WriteFolderTree(const char* path);

// The map line and layer lines of one map folder (path ends with "\"); a
// folder of neither shape is skipped (0). -1 while Shift and Ctrl are both
// held, which stops the walk.
i32 WriteTreeMapEntry(const char* folderPath);
