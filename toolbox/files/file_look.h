// A file's size and times at a full path, as the system sees them at the
// moment of asking: what a reader that keeps something read from a file
// compares to tell whether the file is still the one it read.
#pragma once
#include "toolbox/memory/status.h"

struct FileLook {
  u32 attributes;  // FILE_ATTRIBUTE_... bits
  u64 size;
  u64 written, created;  // 100 ns units since 1601
  // When the file's data or record last changed in any way, which no
  // program can set back: a write whose write time was put back, and a
  // file put in its place by a rename or a new create with the old one's
  // size and times, still move it. 0 when the system does not say.
  u64 changed;
};

// Asks the system now for the attributes, size, last-write and creation
// time of the file or folder at the path, as GetFileAttributesExA does
// (the same question, the same answer); false when there is none or it
// cannot be looked at. Asked again at every call: nothing of the answer is
// kept, only the path's translation into the system's own form.
bool LookAtFile(const char* path, FileLook* look);
// The looks asked since the program began (each a round of system calls
// under Wine), so that a test can hold a search or a drawing to the looks
// it needs, and a benchmark can say how many it made.
u32 CountFileLooks();
