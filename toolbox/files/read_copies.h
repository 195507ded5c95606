// Files read whole into memory and opened from there: a FileRef like any
// other for reading, positioning, the length and the last-write time, that
// holds no system handle, so the file on disk stays free for other
// programs to rename, replace or delete. Changes through it fail.
#pragma once
#include <memory>
#include <string>

#include "toolbox/files/file_types.h"

// Opens the bytes as the file at the full path, last written at the given
// time (100 ns units since 1601). 0, or -1 when no FileRef is free.
i32 OpenMemoryCopy(const char* fullPath, std::shared_ptr<const std::string> bytes, u64 written, u64 changed,
                   FileRef* ref);
// For a file open as a copy in memory: its size and last-write time, which
// are the file's on disk as it was opened, and the program's file-change
// clock then, so a caller can tell whether the program has changed the
// file since (FileLastChanged) before taking them for the file's own
// without asking the system again. False for any other FileRef.
bool LookOfMemoryCopy(FileRef ref, u64* size, u64* written, u64* changed, u32* clock);

// Opens the file for reading only, as hopendf does, from a copy in memory:
// the copy kept from an earlier open while the file's size and times are
// the ones it was read at and the program has not changed it since, else
// the file read whole (up to a size limit; a larger file, or one that
// changed while it was read, is opened with a handle as hopendf opens it).
// Only a file last written long enough ago that any later write changes
// its time, even on a file system that keeps times in seconds, is read
// whole and kept; one written just now is opened with a handle. 0, or
// hopendf's failure.
i32 OpenReadCopy(VolumeIndex volume, DirRef folder, const char* name, FileRef* ref);
// Asks the system for the file's size, last-write and change times at a full path,
// on behalf of the next OpenReadCopy of the same file: a reader that needs
// to know both of a pair of files before it opens the second spends one
// look on it, not two. That open takes the look for its own while the
// program has not changed the file since; ForgetLookAhead drops it unused.
// False when the file cannot be looked at.
bool LookAheadAtFile(const char* fullPath, u64* size, u64* written, u64* changed);
void ForgetLookAhead(const char* fullPath);
void ForgetLooksAhead();  // every one
// Forgets every copy kept (memory is short). The room they held is kept
// for the copies read next, as the room of a copy forgotten because its
// file changed is.
void DropReadCopies();
// Gives the room kept for copies back to the heap (memory is short).
void GiveBackCopyRoom();
// How many copies of 64 KB or more were read into room taken afresh from
// the heap rather than room a forgotten copy left: for tests.
u32 CountFreshCopyRoom();
