// Open files by FileRef: the File Manager style calls through which every
// read and write of the program goes.
#pragma once
#include "toolbox/files/file_types.h"

// Open permissions: read-only; default (read-only for a read-only file, else
// read and write); any other value read and write.
const i8 kOpenReadOnly = 1;
const i8 kOpenDefault = 0;
const i8 kOpenReadWrite = 3;

// SetFPos modes.
const i16 kFPosStay = 0;
const i16 kFPosFromStart = 1;
const i16 kFPosFromEnd = 2;  // offset counts bytes before the end
const i16 kFPosRelative = 3;

// Opens an existing file at position 0, sharing reads. 0, or -1.
i32 hopendf(VolumeIndex volume, DirRef folder, const char* name, i8 permission, FileRef* ref);
// Reads up to *count bytes; *count becomes the number read. -3 for a negative
// count, -39 when fewer bytes were there, -1 when the read fails.
i32 FSRead(FileRef ref, i32* count, void* buffer);
// Writes *count bytes; *count becomes the number written. 0, -3 or -1.
i32 FSWrite(FileRef ref, i32* count, const void* buffer);
// The current position; 0 or -1.
i32 GetFPos(FileRef ref, i32* position);
// Moves as the mode says; 0, or -1 when the move is rejected.
i32 SetFPos(FileRef ref, i16 mode, i32 offset);
// The file length; 0 or -1.
i32 GetEOF(FileRef ref, i32* length);
// Sets the length (extending or cutting) keeping the position; 0, or -1.
i32 SetEOF(FileRef ref, i32 length);
// Forces written data to the disk; 0 or -1.
i32 FSFlush(FileRef ref);
// Closes the file; 0 or -1.
i32 FSClose(FileRef ref);
// The last-write time in program time.
i32 GetFileModTime(FileRef ref, u32* when);
// The full path the open file was opened by; "" for none.
const char* PathOfOpenFile(FileRef ref);
// Number of files open through FileRefs (for leak checks).
i32 CountOpenFiles();
// How many times FSFlush asked the system to put a file on the disk (each
// costs the disk a write of its own): a counter for tests.
i32 CountFileFlushes();
