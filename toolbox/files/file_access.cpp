// A FileRef is an index into a table of system handles; the program keeps
// references in 16-bit fields, so they never grow beyond the table.
#include "toolbox/files/file_access.h"
#include "toolbox/files/read_copies.h"

#include <windows.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "toolbox/files/file_changes.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/write_faults.h"

namespace {

const int kMaxOpenFiles = 1024;
HANDLE gHandles[kMaxOpenFiles + 1];  // slot 0 stays unused: FileRef 0 means none
// The path each open file was opened by, so a failure on it can name it.
char gPaths[kMaxOpenFiles + 1][MAX_PATH + 1];

// A file opened as a copy in memory (OpenMemoryCopy) holds no system
// handle: its bytes, its position and its last-write time are here.
struct MemoryFile {
  std::shared_ptr<const std::string> bytes;  // null for a file with a handle
  i64 position;
  FILETIME written;
  u64 changed;  // the file's change time as it was read (FileLook::changed)
  u32 clock;  // the file-change clock as it was opened
};
MemoryFile gMemory[kMaxOpenFiles + 1];

HANDLE HandleOf(FileRef ref) {
  if (ref <= 0 || ref > kMaxOpenFiles) return nullptr;
  return gHandles[ref];
}

MemoryFile* MemoryOf(FileRef ref) {
  if (ref <= 0 || ref > kMaxOpenFiles || !gMemory[ref].bytes) return nullptr;
  return &gMemory[ref];
}

FileRef FreeSlot() {
  for (int i = 1; i <= kMaxOpenFiles; i++)
    if (!gHandles[i] && !gMemory[i].bytes) return (FileRef)i;
  return 0;
}

const u32 kProgramTimeOffset = 2082816000u;

// Notes the failure of a call on an open file with the system's reason,
// taken before anything else can change it, and returns the status.
i32 Failed(const char* callee, FileRef ref, i32 status) {
  NoteFileFailure(callee, PathOfOpenFile(ref), TakeLastFileError(), status);
  return status;
}

// A copy is opened for reading only: a change through it fails as one
// through a read-only handle does.
i32 RefusedOnCopy(const char* callee, FileRef ref) {
  SetLastError(ERROR_ACCESS_DENIED);
  return Failed(callee, ref, -1);
}

// The open file's path, cut to the table's width as the system's own copy
// cut it (its ending NUL kept).
void KeepPath(FileRef slot, const char* path) {
  size_t n = strnlen(path, MAX_PATH);
  memcpy(gPaths[slot], path, n);
  gPaths[slot][n] = 0;
}

}  // namespace

const char* PathOfOpenFile(FileRef ref) { return HandleOf(ref) || MemoryOf(ref) ? gPaths[ref] : ""; }

i32 OpenMemoryCopy(const char* fullPath, std::shared_ptr<const std::string> bytes, u64 written, u64 changed,
                   FileRef* ref) {
  *ref = 0;
  FileRef slot = FreeSlot();
  if (!slot || !bytes || bytes->size() > 0x7FFFFFFF) {
    NoteFileFailure("hopendf()", fullPath, ERROR_TOO_MANY_OPEN_FILES, -1);
    return -1;
  }
  gMemory[slot].bytes = std::move(bytes);
  gMemory[slot].position = 0;
  gMemory[slot].written.dwLowDateTime = (DWORD)written;
  gMemory[slot].written.dwHighDateTime = (DWORD)(written >> 32);
  gMemory[slot].changed = changed;
  gMemory[slot].clock = FileChangeClock();
  KeepPath(slot, fullPath);
  // Nothing can change the file through a copy (every change is refused),
  // so it is not tracked: each drawing opens every one of its files so.
  *ref = slot;
  return 0;
}

bool LookOfMemoryCopy(FileRef ref, u64* size, u64* written, u64* changed, u32* clock) {
  MemoryFile* m = MemoryOf(ref);
  if (!m) return false;
  *size = m->bytes->size();
  *written = ((u64)m->written.dwHighDateTime << 32) | m->written.dwLowDateTime;
  *changed = m->changed;
  *clock = m->clock;
  return true;
}

i32 hopendf(VolumeIndex volume, DirRef folder, const char* name, i8 permission, FileRef* ref) {
  *ref = 0;
  char path[MAX_PATH + 1];
  if (!ResolveFullPath(volume, folder, name, path) || !IsReachablePath(path)) {
    NoteFileFailure("hopendf()", path[0] ? path : name ? name : "", ERROR_PATH_NOT_FOUND, -1);
    return -1;
  }
  FileRef slot = FreeSlot();
  if (!slot) {
    NoteFileFailure("hopendf()", path, ERROR_TOO_MANY_OPEN_FILES, -1);
    return -1;
  }
  bool readOnly = permission == kOpenReadOnly;
  if (permission == kOpenDefault) {
    DWORD attr = GetFileAttributesA(path);
    readOnly = attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_READONLY);
  }
  // A reader lets a writer keep the file open and a writer lets readers in,
  // so a read-only buffered file can read what another opener writes.
  DWORD access = readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  DWORD share = readOnly ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
  HANDLE h = CreateFileA(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    NoteFileFailure("hopendf()", path, TakeLastFileError(), -1);
    return -1;
  }
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    NoteFileFailure("hopendf()", path, ERROR_FILE_NOT_FOUND, -1);
    return -1;
  }
  gHandles[slot] = h;
  KeepPath(slot, path);
  TrackOpenFile(slot, path);
  *ref = slot;
  return 0;
}

i32 FSRead(FileRef ref, i32* count, void* buffer) {
  if (*count < 0) return -3;
  if (MemoryFile* m = MemoryOf(ref)) {
    i64 length = (i64)m->bytes->size();
    i64 at = m->position < length ? m->position : length;
    i32 want = *count;
    i32 got = (i32)(length - at < want ? length - at : want);
    if (got > 0) memcpy(buffer, m->bytes->data() + at, (size_t)got);
    m->position = at + got;
    *count = got;
    if (got < want) {
      NoteFileFailure("FSRead()", gPaths[ref], 0, -39);
      return -39;
    }
    return 0;
  }
  HANDLE h = HandleOf(ref);
  if (!h) {
    *count = 0;
    return -1;
  }
  DWORD want = (DWORD)*count, got = 0;
  BOOL ok = ReadFile(h, buffer, want, &got, nullptr);
  *count = (i32)got;
  if (!ok) return Failed("FSRead()", ref, -1);
  if (got < want) {
    NoteFileFailure("FSRead()", gPaths[ref], 0, -39);
    return -39;
  }
  return 0;
}

i32 FSWrite(FileRef ref, i32* count, const void* buffer) {
  if (*count < 0) return -3;
  HANDLE h = HandleOf(ref);
  if (!h && !MemoryOf(ref)) {
    *count = 0;
    return -1;
  }
  DWORD want = (DWORD)*count, put = 0;
  if (MemoryOf(ref)) {
    *count = 0;
    return RefusedOnCopy("FSWrite()", ref);
  }
  if (FileChangeMustFail()) {
    *count = 0;
    return Failed("FSWrite()", ref, -1);
  }
  if (want) NoteFileRefChanged(ref);
  BOOL ok = WriteFile(h, buffer, want, &put, nullptr);
  *count = (i32)put;
  if (ok && put != want) SetLastError(ERROR_DISK_FULL);
  return ok && put == want ? 0 : Failed("FSWrite()", ref, -1);
}

i32 GetFPos(FileRef ref, i32* position) {
  if (MemoryFile* m = MemoryOf(ref)) {
    if (m->position > 0x7FFFFFFF) return -1;
    *position = (i32)m->position;
    return 0;
  }
  HANDLE h = HandleOf(ref);
  LARGE_INTEGER zero = {}, at;
  if (!h || !SetFilePointerEx(h, zero, &at, FILE_CURRENT) || at.QuadPart > 0x7FFFFFFF) return -1;
  *position = (i32)at.QuadPart;
  return 0;
}

// A copy moves as a file does: anywhere from 0 on, also past its end.
i32 SetMemoryPos(MemoryFile* m, i16 mode, i32 offset) {
  i64 to;
  switch (mode) {
    case kFPosStay: return 0;
    case kFPosFromStart: to = offset; break;
    case kFPosFromEnd: to = (i64)m->bytes->size() - offset; break;
    case kFPosRelative: to = m->position + offset; break;
    default: return -1;
  }
  if (to < 0) return -1;
  m->position = to;
  return 0;
}

i32 SetFPos(FileRef ref, i16 mode, i32 offset) {
  if (MemoryFile* m = MemoryOf(ref)) return SetMemoryPos(m, mode, offset);
  HANDLE h = HandleOf(ref);
  if (!h) return -1;
  LARGE_INTEGER move;
  DWORD method;
  switch (mode) {
    case kFPosStay: return 0;
    case kFPosFromStart:
      move.QuadPart = offset;
      method = FILE_BEGIN;
      break;
    case kFPosFromEnd:
      move.QuadPart = -(LONGLONG)offset;
      method = FILE_END;
      break;
    case kFPosRelative:
      move.QuadPart = offset;
      method = FILE_CURRENT;
      break;
    default: return -1;
  }
  return SetFilePointerEx(h, move, nullptr, method) ? 0 : -1;
}

i32 GetEOF(FileRef ref, i32* length) {
  if (MemoryFile* m = MemoryOf(ref)) {
    *length = (i32)m->bytes->size();
    return 0;
  }
  HANDLE h = HandleOf(ref);
  LARGE_INTEGER size;
  if (!h || !GetFileSizeEx(h, &size) || size.QuadPart > 0x7FFFFFFF) return -1;
  *length = (i32)size.QuadPart;
  return 0;
}

i32 SetEOF(FileRef ref, i32 length) {
  if (MemoryOf(ref)) return RefusedOnCopy("SetEOF()", ref);
  HANDLE h = HandleOf(ref);
  if (!h || length < 0) return -1;
  if (FileChangeMustFail()) return Failed("SetEOF()", ref, -1);
  LARGE_INTEGER zero = {}, at, target;
  if (!SetFilePointerEx(h, zero, &at, FILE_CURRENT)) return Failed("SetEOF()", ref, -1);
  target.QuadPart = length;
  NoteFileRefChanged(ref);
  bool ok = SetFilePointerEx(h, target, nullptr, FILE_BEGIN) && SetEndOfFile(h);
  if (!ok) Failed("SetEOF()", ref, -1);
  // The position is kept even when the cut failed.
  if (!SetFilePointerEx(h, at, nullptr, FILE_BEGIN)) ok = false;
  return ok ? 0 : -1;
}

namespace {
i32 gFlushes = 0;
}  // namespace

i32 FSFlush(FileRef ref) {
  if (MemoryOf(ref)) return RefusedOnCopy("FSFlush()", ref);
  HANDLE h = HandleOf(ref);
  if (!h) return -1;
  ++gFlushes;
  return !FileChangeMustFail() && FlushFileBuffers(h) ? 0 : Failed("FSFlush()", ref, -1);
}

i32 FSClose(FileRef ref) {
  if (MemoryOf(ref)) {
    gMemory[ref].bytes.reset();
    gPaths[ref][0] = 0;
    UntrackOpenFile(ref);
    return 0;
  }
  HANDLE h = HandleOf(ref);
  if (!h) return -1;
  i32 status = CloseHandle(h) ? 0 : Failed("FSClose()", ref, -1);
  gHandles[ref] = nullptr;
  gPaths[ref][0] = 0;
  UntrackOpenFile(ref);
  return status;
}

i32 GetFileModTime(FileRef ref, u32* when) {
  *when = 0;
  HANDLE h = HandleOf(ref);
  MemoryFile* m = MemoryOf(ref);
  FILETIME written, local;
  SYSTEMTIME st;
  if (m) written = m->written;
  if ((!m && (!h || !GetFileTime(h, nullptr, nullptr, &written))) || !FileTimeToLocalFileTime(&written, &local) ||
      !FileTimeToSystemTime(&local, &st))
    return 0;
  // The file-system date form keeps even seconds; the fields are read back
  // as local time with the system's daylight-saving rule.
  struct tm t = {};
  t.tm_year = st.wYear - 1900;
  t.tm_mon = st.wMonth - 1;
  t.tm_mday = st.wDay;
  t.tm_hour = st.wHour;
  t.tm_min = st.wMinute;
  t.tm_sec = st.wSecond & ~1;
  t.tm_isdst = -1;
  time_t seconds = mktime(&t);
  if (seconds != (time_t)-1) *when = (u32)seconds + kProgramTimeOffset;
  return 0;
}

i32 CountFileFlushes() { return gFlushes; }

i32 CountOpenFiles() {
  i32 n = 0;
  for (int i = 1; i <= kMaxOpenFiles; i++)
    if (gHandles[i] || gMemory[i].bytes) n++;
  return n;
}
