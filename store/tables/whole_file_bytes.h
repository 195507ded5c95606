// A small file of the program's own read or written whole as bytes: the
// journals keep the files they will change this way, before and after.
#pragma once
#include <string>

#include "toolbox/files/file_types.h"

// The whole file's bytes; false when it is not there or cannot be read.
bool ReadWholeFileBytes(VolumeIndex volume, DirRef folder, const char* name, std::string* out);
// The file replaced whole by the bytes, with the program's creator and the
// type; 0 or the failure (not reported).
i32 WriteWholeFileBytes(VolumeIndex volume, DirRef folder, const char* name, u32 type, const std::string& bytes);
