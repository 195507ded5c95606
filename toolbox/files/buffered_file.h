// Buffered files: a file read and written in small pieces through one
// in-memory window, written back only when changed and when the window
// moves or the file is closed.
#pragma once
#include "toolbox/files/file_types.h"
#include "toolbox/memory/memory.h"

struct BufferedFile {
  FileRef ref;  // 0 when closed
  Handle buffer;
  i32 bufferSize;    // capacity of the window
  i32 windowOffset;  // file position of the window's first byte
  i32 cursor;        // position within the window; -1 when not loaded
  i32 fileLength;    // length including bytes not yet written back
  i32 dirty;         // 1 when the window holds unwritten changes
};

// Opens the file (or its ";1" name) with the current open permission and
// allocates the buffer. 0, or the failing status with the file closed.
i32 FSOpenBuf(VolumeIndex volume, DirRef folder, const char* name, BufferedFile* bf, i32 bufferSize, i32 temporary);
// Writes back, closes, frees and clears; returns the write-back status.
i32 FSCloseBuf(BufferedFile* bf);
// Reads *count bytes (at most the buffer size, else -1); at the end of the
// file -39 with *count the bytes that were there.
i32 FSReadBuf(BufferedFile* bf, i32* count, void* destination);
// The count bytes at position when the loaded window already holds them
// (and they lie before the end of the file), with the position moved past
// them as SetFPosBuf and FSReadBuf would leave it; null, with nothing
// changed, when the caller must take those two. Walks over many small
// fields read them in place this way.
const char* FSPeekBuf(BufferedFile* bf, i32 position, i32 count);
// Writes *count bytes (at most the buffer size, else -1) at the position.
i32 FSWriteBuf(BufferedFile* bf, i32* count, const void* source);
// Told of every write before it changes a window: where it goes, how many
// bytes, the bytes it replaces (those before the file's end, replacedCount
// of them) and the file's length before it, so that a change spanning many
// writes can be put back whole.
typedef void (*BufferedWriteWatch)(const BufferedFile* bf, i32 position, i32 count, const char* replaced,
                                   i32 replacedCount, i32 lengthBefore);
void InstallBufferedWriteWatch(BufferedWriteWatch watch);  // null removes it
// Asked before a changed window is written back to its file: a status other
// than 0 refuses the write-back (the window stays changed) and is returned
// by it. What a change spanning many files must have on the disk first (a
// log to take it back) is written here.
typedef i32 (*BufferedWriteBackWatch)(const BufferedFile* bf);
void InstallBufferedWriteBackWatch(BufferedWriteBackWatch watch);  // null removes it
// The current position; always 0.
i32 GetFPosBuf(BufferedFile* bf, i32* position);
// Moves to the position (negative means 0); returns the write-back status
// when the window had to be given up.
i32 SetFPosBuf(BufferedFile* bf, i32 position);
// Writes *count bytes at position and moves back to where it was.
i32 FSWriteAtBuf(BufferedFile* bf, i32* count, const void* source, i32 position);
// Reads the next line, ended by CR or CR LF, of at most maxCount bytes into
// destination (which holds maxCount + 1); returns its length.
i32 FSReadLineBuf(char* destination, i32 maxCount, BufferedFile* bf);
// Writes a changed window back to the file; 0 when there was nothing to do.
i32 FSWriteIfDirtyBuf(BufferedFile* bf);
// Gives the file a buffer of a new size, keeping its position. 0, or the
// write-back status, or -1 when the buffer cannot be had.
i32 FSResizeBuf(BufferedFile* bf, i32 newSize, i32 temporary);
// Inside a level every FSOpenBuf opens read-only.
void BeginReadOnlyFiles();
// Leaves a level (null: all levels); at the outermost end restores the open
// permission and calls atEnd.
void EndReadOnlyFiles(void (*atEnd)());
