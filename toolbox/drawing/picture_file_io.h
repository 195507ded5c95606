// Whole-file reads and safe replacement for the picture readers and writers
// (BMP files and metafiles): a reader gets the file's bytes and checks them
// in memory, a writer never touches the old file until the new one is
// complete. Paths are full paths.
#pragma once
#include <cstddef>
#include <cstdint>

#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kPictureFileMissing = -43  // the file cannot be opened
};

// Reads up to count bytes from the file's start; *got is how many arrived.
// 0, kPictureFileMissing, or -1 when the read fails.
i32 ReadPictureFileStart(const char* path, uint8_t* buffer, i32 count, i32* got);
// Reads the whole file, in parts of at most 0x7FFF bytes, into a new handle
// (the caller disposes of it); 0, kPictureFileMissing, -1 for a failed
// read, memFullErr when memory runs out.
i32 ReadPictureFile(const char* path, Handle* bytes);
// Writes the bytes to a sibling temporary file, flushes it and then replaces
// the file at the path with it. On any failure the old file is untouched,
// the temporary removed, and -1 returned.
i32 ReplacePictureFile(const char* path, const uint8_t* data, i32 size);
