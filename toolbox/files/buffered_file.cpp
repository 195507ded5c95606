// One window per file. A write-back that fails keeps the dirty flag unless
// the window holds what the disk holds again.
#include "toolbox/files/buffered_file.h"

#include "toolbox/files/file_changes.h"
#include "toolbox/files/buffered_writes.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "toolbox/files/file_access.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/read_copies.h"

namespace {

i8 gOpenPermission = kOpenDefault;
i8 gSavedPermission = kOpenDefault;
i16 gReadOnlyNesting = 0;

char* Window(BufferedFile* bf) { return *bf->buffer; }

// Most reads and writes are a record's 1-, 2- or 4-byte field: copied in
// place, not through the runtime's call (under Wine a call into its DLL).
void CopyFieldBytes(void* to, const void* from, i32 n) {
  switch (n) {
    case 1: memcpy(to, from, 1); break;
    case 2: memcpy(to, from, 2); break;
    case 4: memcpy(to, from, 4); break;
    default: memcpy(to, from, (size_t)n); break;
  }
}

// Inside a read-only stretch a file comes from its copy in memory when it
// has not changed, which costs the system no open and no close.
i32 OpenForBuffering(VolumeIndex volume, DirRef folder, const char* name, FileRef* ref) {
  if (gReadOnlyNesting > 0 && gOpenPermission == kOpenReadOnly) return OpenReadCopy(volume, folder, name, ref);
  return hopendf(volume, folder, name, gOpenPermission, ref);
}

i32 Position(const BufferedFile* bf) { return bf->windowOffset + (bf->cursor < 0 ? 0 : bf->cursor); }

// Brings the window over the current position so that count bytes fit; the
// new window starts at the position. The bytes it shares with a window just
// written back are what the disk holds, so they move over in memory (a clean
// one is read again, as before), and only what lies before the file's end is
// read: a file grown record by record is written once per window and never
// read back.
i32 FSLoadBuf(BufferedFile* bf, i32 count) {
  if (bf->cursor >= 0 && bf->cursor + count <= bf->bufferSize) return 0;
  bool writtenBack = bf->cursor >= 0 && bf->dirty;
  i32 status = FSWriteIfDirtyBuf(bf);
  if (status != 0) return status;
  char* window = Window(bf);
  i32 position = Position(bf);
  i32 oldOffset = bf->windowOffset;
  bf->windowOffset = position;
  i32 kept = 0;
  if (writtenBack) {
    i32 shared = (oldOffset + bf->bufferSize < bf->fileLength ? oldOffset + bf->bufferSize : bf->fileLength) -
                 bf->windowOffset;
    if (shared > 0) {
      memmove(window, window + (bf->windowOffset - oldOffset), (size_t)shared);
      kept = shared;
    }
  }
  i32 onDisk = bf->fileLength - bf->windowOffset;
  if (onDisk > bf->bufferSize) onDisk = bf->bufferSize;
  i32 n = kept;
  if (onDisk > kept) {
    n = onDisk - kept;
    status = SetFPos(bf->ref, kFPosFromStart, bf->windowOffset + kept);
    if (status == 0) status = FSRead(bf->ref, &n, window + kept);
    if (status != 0 && status != -39) {
      // Nothing is loaded, and the position stays where it was.
      bf->windowOffset = position;
      bf->cursor = -1;
      return status;
    }
    n += kept;
  }
  // Past the data read the window holds nothing of an older window.
  if (n < bf->bufferSize) memset(window + n, 0, (size_t)(bf->bufferSize - n));
  bf->cursor = position - bf->windowOffset;
  return 0;
}

// Whether the count bytes of the window are those the file holds there.
bool WindowMatchesDisk(BufferedFile* bf, i32 count) {
  i32 length = 0;
  if (GetEOF(bf->ref, &length) != 0 || bf->windowOffset + count > length) return false;
  Ptr disk = MyNewPtr(count);
  if (!disk) return false;
  i32 n = count;
  bool same = SetFPos(bf->ref, kFPosFromStart, bf->windowOffset) == 0 && FSRead(bf->ref, &n, disk) == 0 &&
              n == count && memcmp(disk, Window(bf), (size_t)count) == 0;
  DisposePtrBlock(disk);
  return same;
}

}  // namespace

i32 FSOpenBuf(VolumeIndex volume, DirRef folder, const char* name, BufferedFile* bf, i32 bufferSize, i32 temporary) {
  memset(bf, 0, sizeof *bf);
  if (bufferSize <= 0) return -1;
  FileRef ref;
  i32 status = OpenForBuffering(volume, folder, name, &ref);
  if (status != 0) {
    char versioned[MAX_PATH + 4];
    if (!name || strlen(name) > MAX_PATH) return -1;
    u32 why = LastNotedFileError();
    snprintf(versioned, sizeof versioned, "%s;1", name);
    status = OpenForBuffering(volume, folder, versioned, &ref);
    if (status != 0) {
      // Named by the plain name and its reason, not the CD-ROM name's.
      char path[MAX_PATH + 1];
      MakeFullPath(volume, folder, name, path);
      NoteFileFailure("FSOpenBuf()", path, why, status);
      return status;
    }
  }
  i32 length = 0;
  status = GetEOF(ref, &length);
  if (status != 0) {
    FSClose(ref);
    return status;
  }
  // The window is filled from the file before any of it is read.
  Handle buffer = MyNewHandleUncleared(bufferSize);
  if (!buffer) {
    FSClose(ref);
    return -1;
  }
  bf->ref = ref;
  bf->buffer = buffer;
  bf->bufferSize = bufferSize;
  bf->windowOffset = 0;
  bf->cursor = -1;
  bf->fileLength = length;
  bf->dirty = 0;
  return 0;
}

i32 FSCloseBuf(BufferedFile* bf) {
  i32 status = 0;
  if (bf->ref) {
    status = FSWriteIfDirtyBuf(bf);
    if (FSClose(bf->ref) != 0 && status == 0) status = -1;
  }
  if (bf->buffer) DisposeHandle(bf->buffer);
  memset(bf, 0, sizeof *bf);
  return status;
}

i32 FSReadBuf(BufferedFile* bf, i32* count, void* destination) {
  if (*count > bf->bufferSize || !bf->ref) return -1;
  if (*count < 0) return -3;
  i32 status = FSLoadBuf(bf, *count);
  if (status != 0) return status;
  i32 start = bf->windowOffset + bf->cursor;
  i32 valid = bf->fileLength - start;
  if (valid < 0) valid = 0;
  i32 n = *count < valid ? *count : valid;
  CopyFieldBytes(destination, Window(bf) + bf->cursor, n);
  bf->cursor += *count;
  if (start + *count > bf->fileLength) {
    *count = n;
    status = -39;
    NoteFileFailure("FSReadBuf()", PathOfOpenFile(bf->ref), 0, -39);
  }
  // The position never passes the end of the file.
  i32 end = bf->fileLength - bf->windowOffset;
  if (bf->cursor > end) bf->cursor = end < 0 ? 0 : end;
  return status;
}

const char* FSPeekBuf(BufferedFile* bf, i32 position, i32 count) {
  if (!bf->ref || bf->cursor < 0 || count < 0 || position < bf->windowOffset) return nullptr;
  i64 end = (i64)position + count;
  if (end > (i64)bf->windowOffset + bf->bufferSize || end > bf->fileLength) return nullptr;
  bf->cursor = (i32)(end - bf->windowOffset);
  return Window(bf) + (position - bf->windowOffset);
}

static u32 gBufferedWrites = 0;
static BufferedWriteWatch gWriteWatch = nullptr;

void InstallBufferedWriteWatch(BufferedWriteWatch watch) { gWriteWatch = watch; }

static BufferedWriteBackWatch gWriteBackWatch = nullptr;

void InstallBufferedWriteBackWatch(BufferedWriteBackWatch watch) { gWriteBackWatch = watch; }

u32 CountBufferedWrites() { return gBufferedWrites; }

i32 FSWriteBuf(BufferedFile* bf, i32* count, const void* source) {
  if (*count > bf->bufferSize || !bf->ref) return -1;
  if (*count < 0) return -3;
  if (*count == 0) return 0;
  i32 status = FSLoadBuf(bf, *count);
  if (status != 0) return status;
  if (gWriteWatch) {
    i32 replaced = bf->fileLength - Position(bf);
    replaced = replaced < 0 ? 0 : replaced > *count ? *count : replaced;
    gWriteWatch(bf, Position(bf), *count, Window(bf) + bf->cursor, replaced, bf->fileLength);
  }
  CopyFieldBytes(Window(bf) + bf->cursor, source, *count);
  bf->cursor += *count;
  bf->dirty = 1;
  ++gBufferedWrites;
  // The change counts from now, not from the window's write-back.
  NoteFileRefChanged(bf->ref);
  if (Position(bf) > bf->fileLength) bf->fileLength = Position(bf);
  return 0;
}

i32 GetFPosBuf(BufferedFile* bf, i32* position) {
  *position = Position(bf);
  return 0;
}

i32 SetFPosBuf(BufferedFile* bf, i32 position) {
  if (position < 0) position = 0;
  if (bf->cursor >= 0) {
    i32 windowEnd = bf->windowOffset + bf->bufferSize;
    i32 validEnd = bf->fileLength < windowEnd ? bf->fileLength : windowEnd;
    if (position >= bf->windowOffset && position <= validEnd) {
      bf->cursor = position - bf->windowOffset;
      return 0;
    }
  }
  i32 status = FSWriteIfDirtyBuf(bf);
  bf->cursor = -1;
  bf->windowOffset = position;
  return status;
}

i32 FSWriteAtBuf(BufferedFile* bf, i32* count, const void* source, i32 position) {
  i32 back = Position(bf);
  i32 status = SetFPosBuf(bf, position);
  if (status == 0) status = FSWriteBuf(bf, count, source);
  i32 moved = SetFPosBuf(bf, back);
  return status != 0 ? status : moved;
}

i32 FSReadLineBuf(char* destination, i32 maxCount, BufferedFile* bf) {
  destination[0] = 0;
  if (maxCount > bf->bufferSize) maxCount = bf->bufferSize;
  if (maxCount <= 0) return 0;
  i32 start = Position(bf);
  i32 n = maxCount;
  i32 status = FSReadBuf(bf, &n, destination);
  if (status != 0 && status != -39) return 0;
  destination[n] = 0;
  i32 len = 0;
  while (len < n && destination[len] != '\r') len++;
  i32 next = len;
  if (len < n) {
    next++;
    if (next < n && destination[next] == '\n') next++;
  }
  destination[len] = 0;
  SetFPosBuf(bf, start + next);
  return len;
}

i32 FSWriteIfDirtyBuf(BufferedFile* bf) {
  if (bf->cursor < 0 || !bf->dirty) return 0;
  i32 count = bf->fileLength - bf->windowOffset;
  if (count > bf->bufferSize) count = bf->bufferSize;
  if (count <= 0) {
    bf->dirty = 0;
    return 0;
  }
  i32 status = gWriteBackWatch ? gWriteBackWatch(bf) : 0;
  if (status != 0) return status;
  status = SetFPos(bf->ref, kFPosFromStart, bf->windowOffset);
  if (status == 0) {
    i32 put = count;
    status = FSWrite(bf->ref, &put, Window(bf));
  }
  // A change put back before it reached the disk leaves the disk's own
  // bytes in the window: there is nothing to write, and a file that cannot
  // be written must not fail every later close for it.
  if (status != 0 && WindowMatchesDisk(bf, count)) status = 0;
  // A window that could not be written keeps its changes: a caller that
  // tries again (or gives the buffer up) must not take it for clean.
  if (status == 0) bf->dirty = 0;
  return status;
}

i32 FSResizeBuf(BufferedFile* bf, i32 newSize, i32 temporary) {
  if (bf->buffer && bf->bufferSize == newSize) return 0;
  if (newSize <= 0) return -1;
  i32 position = Position(bf);
  i32 status = FSWriteIfDirtyBuf(bf);
  if (status != 0) return status;
  if (bf->buffer) {
    if (GetHandleSize(bf->buffer) == newSize) {
      bf->bufferSize = newSize;
      return 0;
    }
    DisposeHandle(bf->buffer);
    bf->buffer = nullptr;
  }
  bf->buffer = MyNewHandleUncleared(newSize);
  if (!bf->buffer) {
    bf->bufferSize = 0;
    bf->cursor = -1;
    return -1;
  }
  bf->bufferSize = newSize;
  bf->windowOffset = 0;
  bf->cursor = -1;
  bf->dirty = 0;
  return SetFPosBuf(bf, position);
}

void BeginReadOnlyFiles() {
  if (gReadOnlyNesting++ == 0) {
    gSavedPermission = gOpenPermission;
    gOpenPermission = kOpenReadOnly;
  }
}

void EndReadOnlyFiles(void (*atEnd)()) {
  if (gReadOnlyNesting == 0) return;
  if (atEnd) {
    gReadOnlyNesting--;
  } else {
    gReadOnlyNesting = 0;
  }
  if (gReadOnlyNesting == 0) {
    gOpenPermission = gSavedPermission;
    if (atEnd) atEnd();
  }
}
