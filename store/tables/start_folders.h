// The folders a start reads maps from, where an edit stopped by a crash may
// have left a record of its own beside the layer files it changed: the
// program folder and the current user's, each with its subfolders, the
// folders of the extra maps, and, for the administrator, every user's own
// maps under USERS.
#pragma once
#include <string>
#include <vector>

#include "toolbox/files/file_types.h"

// Each folder's full path with its backslash, once.
std::vector<std::string> FoldersTheStartReads();

// The folder of a full path, with its backslash ("" when it has none).
std::string FolderOfPath(const char* path);
// The full path of a folder, with its backslash ("" when it cannot be had).
std::string FolderPath(VolumeIndex volume, DirRef folder);
