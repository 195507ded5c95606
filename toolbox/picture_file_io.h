// Whole-file reads and safe replacement for the picture readers and writers
// (BMP files and metafiles): a reader gets the file's bytes and checks them
// in memory, a writer never touches the old file until the new one is
// complete.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolbox/status.h"

enum : i32 {
  kPictureFileMissing = -43,       // the file cannot be opened
  kPictureFileMaxBytes = 0x7FFFFFFF
};

// Reads the first count bytes (fewer when the file is shorter); 0,
// kPictureFileMissing, or -1 when the read fails.
i32 ReadPictureFileStart(const char* path, size_t count, std::vector<uint8_t>* out);
// Reads the whole file in parts of at most 0x7FFF bytes; 0,
// kPictureFileMissing, -1 for a failed read, -108 when it is too large to hold.
i32 ReadPictureFile(const char* path, std::vector<uint8_t>* out);
// Writes the bytes to a sibling temporary file in parts of at most 0x7FFF
// bytes, flushes it and then replaces the file at the path with it. On any
// failure the old file is untouched, the temporary removed, and -1 returned.
i32 ReplacePictureFile(const char* path, const uint8_t* data, size_t size);
