// A test's text as the whole contents of a file, for WriteFileContents and
// AppendFileContents.
#pragma once
#include <cstring>

#include "toolbox/files/whole_file.h"

// The text's bytes (count of them; -1: all) as the file name of the folder;
// with kNoDirRef the name is a full path.
inline FileContents TextContents(DirRef folder, const char* name, const char* text, i32 count = -1) {
  FileContents file;
  file.folder = folder;
  file.name = name;
  file.buffer = text;
  file.count = count == -1 ? (i32)strlen(text) : count;
  return file;
}
