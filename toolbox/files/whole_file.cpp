// Whole-file helpers. A file that is replaced (written or copied over) is
// first written whole to a sibling temporary file, which takes the old
// file's place only once it is complete; on any failure the old file is
// untouched and the temporary removed.
#include "toolbox/files/whole_file.h"

#include <cstdio>
#include <cctype>
#include <cstring>

#include "toolbox/memory/status.h"
#include "toolbox/text/collation.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/file_changes.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/temporary_notes.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/write_faults.h"

namespace {

// The system names a temporary "vw" and up to four hex digits, ".tmp".
constexpr const char* kTemporaryPrefix = "vw";

}  // namespace

bool IsOwnTemporaryName(const char* name) {
  size_t n = strlen(name);
  if (n < 3 + 4 || n > 6 + 4 || _strnicmp(name, kTemporaryPrefix, 2) != 0 || _stricmp(name + n - 4, ".tmp") != 0)
    return false;
  for (size_t i = 2; i < n - 4; ++i)
    if (!isxdigit((unsigned char)name[i])) return false;
  return true;
}

namespace {

i32 OpenReadOnlyOrVersioned(VolumeIndex volume, DirRef folder, const char* name, FileRef* ref) {
  if (hopendf(volume, folder, name, kOpenReadOnly, ref) == 0) return 0;
  // CD-ROM file systems keep the version suffix on every name.
  char versioned[MAX_PATH + 4];
  if (!name || strlen(name) > MAX_PATH) return -1;
  u32 why = LastNotedFileError();
  snprintf(versioned, sizeof versioned, "%s;1", name);
  if (hopendf(volume, folder, versioned, kOpenReadOnly, ref) == 0) return 0;
  // The reason told is the plain name's, not the CD-ROM name's.
  NoteFileFailure("hopendf()", "", why, -1);
  return -1;
}

// Notes the failure of a whole-file call under its own name and the path
// the caller gave, with the reason of the call inside that failed.
i32 NoteWholeFileFailure(const char* callee, VolumeIndex volume, DirRef folder, const char* name, i32 status) {
  char path[MAX_PATH + 1];
  MakeFullPath(volume, folder, name, path);
  NoteFileFailure(callee, path, LastNotedFileError(), status);
  return status;
}

// One read of a whole file, as ReadFileContents and ReadTextFileContents take it.
struct ContentsRead {
  VolumeIndex volume = 0;
  DirRef folder = kNoDirRef;
  const char* name = nullptr;
  void* buffer = nullptr;  // count bytes, used when no handle is asked for
  i32 count = 0;
  Handle* handle = nullptr;  // given: gets a new handle of the whole file
  bool text = false;         // a NUL after the data
};

i32 ReadContents(const ContentsRead& read) {
  const VolumeIndex volume = read.volume;
  const DirRef folder = read.folder;
  const char* name = read.name;
  void* buffer = read.buffer;
  const i32 count = read.count;
  Handle* handle = read.handle;
  const bool text = read.text;
  if (handle) *handle = nullptr;
  FileRef ref;
  const char* callee = text ? "ReadTextFileContents()" : "ReadFileContents()";
  if (OpenReadOnlyOrVersioned(volume, folder, name, &ref) != 0)
    return NoteWholeFileFailure(callee, volume, folder, name, -1);
  i32 status = 0;
  Handle data = nullptr;
  if (handle) {
    i32 length = 0;
    status = GetEOF(ref, &length);
    if (status == 0 && length > 0x7FFFFFFE) status = -1;
    if (status == 0) {
      data = MyNewHandle(length + (text ? 1 : 0));
      if (!data) status = memFullErr;
    }
    if (status == 0) {
      i32 n = length;
      status = FSRead(ref, &n, *data);
      if (text) (*data)[n] = 0;
    }
  } else if (count < 0) {
    status = -3;
  } else {
    i32 n = count;
    status = FSRead(ref, &n, buffer);
    if (text) ((char*)buffer)[n] = 0;
  }
  FSClose(ref);
  if (status != 0 && data) {
    DisposeHandle(data);
    data = nullptr;
  }
  if (handle) *handle = data;
  if (status != 0) {
    if (status == memFullErr) NoteFileFailure("MyNewHandle()", "", 0, memFullErr);
    NoteWholeFileFailure(callee, volume, folder, name, status);
  }
  return status;
}

// The folder part of a full path, with its trailing backslash.
void FolderOf(const char* path, char* folder) {
  strcpy(folder, path);
  char* slash = strrchr(folder, '\\');
  if (slash) {
    slash[1] = 0;
  } else {
    folder[0] = 0;
  }
}

// Writes count bytes from source (a file or memory) into a fresh sibling
// temporary of target, then moves it over target.
struct Replacement {
  char target[MAX_PATH + 1];
  char temp[MAX_PATH + 1];
  FileRef ref;
};

// 0 when a file of that path may be replaced: reachable, and not a
// read-only file or a folder.
i32 CheckReplaceablePath(const char* path) {
  if (!IsReachablePath(path)) return -1;
  DWORD attr = GetFileAttributesA(path);
  // A read-only file stays as it is, as it did when it was written in place.
  if (attr != INVALID_FILE_ATTRIBUTES && (attr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return -1;
  return 0;
}

// The temporary goes through the seam as every change does: a disk that
// refuses changes keeps it, and the next start removes it
// (RemoveLeftoverTemporaries, or by its note). The reason noted for the
// failure that led here stays the one the user is told.
void DeleteTemporary(const char* temp) {
  u32 why = GetLastError();
  if (!FileChangeMustFail() && DeleteFileA(temp)) StrikeOutsideTemporary(temp);
  SetLastError(why);
}

// Makes an empty temporary of the program's own in the folder, counted as
// one change. One in a folder the start does not sweep is noted first,
// under a name picked before it is made, so that no moment leaves it
// unnoted. False with the system's error.
bool MakeTemporaryIn(const char* dir, char* temp) {
  temp[0] = 0;
  if (!TemporaryNeedsNote(dir)) {
    if (FileChangeMustFail() || !GetTempFileNameA(dir, kTemporaryPrefix, 0, temp)) {
      temp[0] = 0;
      return false;
    }
    return true;
  }
  static UINT next = 0;
  if (next == 0) next = (GetTickCount() ^ GetCurrentProcessId()) & 0xFFFF;
  for (int tries = 0; tries < 0x10000; ++tries) {
    next = (next + 1) & 0xFFFF;
    if (next == 0) next = 1;
    // With a number of its own the system only forms the name.
    if (!GetTempFileNameA(dir, kTemporaryPrefix, next, temp)) break;
    if (GetFileAttributesA(temp) != INVALID_FILE_ATTRIBUTES) continue;
    NoteOutsideTemporary(temp);
    HANDLE made = INVALID_HANDLE_VALUE;
    if (!FileChangeMustFail())
      made = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made != INVALID_HANDLE_VALUE) {
      CloseHandle(made);
      return true;
    }
    const DWORD why = GetLastError();
    StrikeOutsideTemporary(temp);
    SetLastError(why);
    if (why != ERROR_FILE_EXISTS && why != ERROR_ALREADY_EXISTS) break;
  }
  temp[0] = 0;
  return false;
}

i32 BeginReplacement(VolumeIndex volume, DirRef folder, const char* name, Replacement* r) {
  r->ref = 0;
  r->temp[0] = 0;
  if (!ResolveFullPath(volume, folder, name, r->target)) {
    NoteFileFailure("hopendf()", name ? name : "", ERROR_PATH_NOT_FOUND, -1);
    return -1;
  }
  if (CheckReplaceablePath(r->target) != 0) {
    NoteFileFailure("hopendf()", r->target, IsReachablePath(r->target) ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND, -1);
    return -1;
  }
  char dir[MAX_PATH + 1];
  FolderOf(r->target, dir);
  if (!dir[0] || NewFileRefusedAt(r->target) || !MakeTemporaryIn(dir, r->temp)) {
    NoteFileFailure("hcreate()", r->target, TakeLastFileError(), -1);
    r->temp[0] = 0;
    return -1;
  }
  // On a volume that refuses new files Wine gives the name without making
  // the file, and opening it would tell of a missing temporary the user
  // never heard of: the folder's own refusal, for the file being written,
  // is the reason.
  if (GetFileAttributesA(r->temp) == INVALID_FILE_ATTRIBUTES) {
    HANDLE made = CreateFileA(r->temp, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE) {
      NoteFileFailure("hcreate()", r->target, TakeLastFileError(), -1);
      r->temp[0] = 0;
      return -1;
    }
    CloseHandle(made);
  }
  if (hopendf(0, kNoDirRef, r->temp, kOpenReadWrite, &r->ref) != 0) {
    NoteFileFailure("hopendf()", r->target, LastNotedFileError(), -1);
    DeleteTemporary(r->temp);
    r->temp[0] = 0;
    return -1;
  }
  return 0;
}

i32 EndReplacement(Replacement* r, i32 status) {
  if (r->ref) {
    if (status == 0) status = FSFlush(r->ref);
    if (FSClose(r->ref) != 0 && status == 0) status = -1;
    r->ref = 0;
  }
  if (status == 0) NoteFileChanged(r->target);
  if (status == 0) status = ReplaceFileWithTemporary(r->temp, r->target);
  if (status != 0 && r->temp[0]) DeleteTemporary(r->temp);
  return status;
}

i32 OpenOrCreate(VolumeIndex volume, DirRef folder, const char* name, u32 creator, u32 type, FileRef* ref) {
  if (hopendf(volume, folder, name, kOpenDefault, ref) == 0) return 0;
  i32 status = hcreate(volume, folder, name, creator, type);
  if (status != 0) return status;
  return hopendf(volume, folder, name, kOpenDefault, ref);
}

}  // namespace

i32 ReplaceFileWithTemporary(const char* temporary, const char* target) {
  if (FileChangeMustFail()) {
    NoteFileFailure("MoveFileExA()", target, TakeLastFileError(), -1);
    SetLastError(ERROR_DISK_FULL);
    return -1;
  }
  if (MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    StrikeOutsideTemporary(temporary);
    return 0;
  }
  // The system says "access denied" also for a file another program holds
  // open; the user is told which of the two it was.
  DWORD why = GetLastError();
  DWORD attr = GetFileAttributesA(target);
  if (why == ERROR_ACCESS_DENIED && attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_READONLY)) {
    HANDLE h = CreateFileA(target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) why = ERROR_SHARING_VIOLATION;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  NoteFileFailure("MoveFileExA()", target, why, -1);
  SetLastError(why);
  return -1;
}

static ContentsRead ContentsReadOf(VolumeIndex volume, DirRef folder, const char* name, void* buffer, i32 count,
                                   Handle* handle) {
  ContentsRead read;
  read.volume = volume;
  read.folder = folder;
  read.name = name;
  read.buffer = buffer;
  read.count = count;
  read.handle = handle;
  return read;
}

i32 ReadFileContents(VolumeIndex volume, DirRef folder, const char* name, void* buffer, i32 count, Handle* handle) {
  return ReadContents(ContentsReadOf(volume, folder, name, buffer, count, handle));
}

i32 ReadTextFileContents(VolumeIndex volume, DirRef folder, const char* name, void* buffer, i32 count, Handle* handle) {
  ContentsRead read = ContentsReadOf(volume, folder, name, buffer, count, handle);
  read.text = true;
  return ReadContents(read);
}

void ReportReadFileContentsError(const char* caller, i32 code, VolumeIndex volume, DirRef folder, const char* name) {
  char path[MAX_PATH + 1];
  MakeFullPath(volume, folder, name, path);
  ReportTechErrorForFile(caller, "ReadFileContents()", code, path);
}

i32 CheckFileReplaceable(VolumeIndex volume, DirRef folder, const char* name) {
  char path[MAX_PATH + 1];
  if (!ResolveFullPath(volume, folder, name, path)) {
    NoteFileFailure("CheckFileReplaceable()", name ? name : "", ERROR_PATH_NOT_FOUND, -1);
    return -1;
  }
  if (CheckReplaceablePath(path) == 0) return 0;
  // Noted as the replacement itself notes it, so the caller's report names
  // the file and why it cannot be written.
  NoteFileFailure("CheckFileReplaceable()", path, IsReachablePath(path) ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND,
                  -1);
  return -1;
}

i32 WriteFileContents(const FileContents& file) {
  const VolumeIndex volume = file.volume;
  const DirRef folder = file.folder;
  const char* name = file.name;
  const i32 count = file.count;
  const void* data = file.handle ? (const void*)*file.handle : file.buffer;
  if (count < 0) return -3;
  Replacement r;
  i32 status = BeginReplacement(volume, folder, name, &r);
  if (status != 0) return NoteWholeFileFailure("WriteFileContents()", volume, folder, name, status);
  i32 n = count;
  status = FSWrite(r.ref, &n, data);
  status = EndReplacement(&r, status);
  if (status != 0) NoteFileFailure("WriteFileContents()", r.target, LastNotedFileError(), status);
  return status;
}

i32 AppendFileContents(const FileContents& file, i32* position) {
  const VolumeIndex volume = file.volume;
  const DirRef folder = file.folder;
  const char* name = file.name;
  const i32 count = file.count;
  const void* data = file.handle ? (const void*)*file.handle : file.buffer;
  if (count < 0) return -3;
  FileRef ref;
  i32 status = OpenOrCreate(volume, folder, name, file.creator, file.type, &ref);
  if (status != 0) return NoteWholeFileFailure("AppendFileContents()", volume, folder, name, status);
  status = SetFPos(ref, kFPosFromEnd, 0);
  if (status == 0) status = GetFPos(ref, position);
  if (status == 0) {
    i32 n = count;
    status = FSWrite(ref, &n, data);
    // A write the disk stopped part way leaves no piece of the data behind.
    if (status != 0) SetEOF(ref, *position);
  }
  if (FSClose(ref) != 0 && status == 0) status = -1;
  if (status != 0) NoteWholeFileFailure("AppendFileContents()", volume, folder, name, status);
  return status;
}

i32 CopyFile(VolumeIndex srcVolume, DirRef srcFolder, const char* srcName, VolumeIndex dstVolume, DirRef dstFolder,
             const char* dstName) {
  if (!ItemExists(srcVolume, srcFolder, srcName)) return -1;
  i32 size = 0;
  i32 status = MyGetFileSize(srcVolume, srcFolder, srcName, &size);
  if (status != 0) return status;
  FileRef src;
  if (hopendf(srcVolume, srcFolder, srcName, kOpenReadOnly, &src) != 0) return -1;

  Handle buffer = nullptr;
  i32 chunk = 100000;
  for (; chunk >= 5000; chunk -= 5000) {
    buffer = MyTempNewHandle(chunk);
    if (buffer) break;
  }
  if (!buffer) {
    FSClose(src);
    return -1;
  }
  Replacement r;
  status = BeginReplacement(dstVolume, dstFolder, dstName, &r);
  for (i32 done = 0; status == 0 && done < size;) {
    i32 n = size - done < chunk ? size - done : chunk;
    status = FSRead(src, &n, *buffer);
    if (status == 0) status = FSWrite(r.ref, &n, *buffer);
    done += n;
  }
  if (r.ref || r.temp[0]) status = EndReplacement(&r, status);
  DisposeHandle(buffer);
  FSClose(src);
  if (status != 0) NoteWholeFileFailure("CopyFile()", dstVolume, dstFolder, dstName, status);
  return status;
}

i32 FolderRenameTarget(VolumeIndex volume, DirRef folder, const char* newName, char* target) {
  DirRef parent = GetParentFolderID(volume, folder, nullptr);
  target[0] = 0;
  if (parent == kNoDirRef || !newName) return -1;
  char current[MAX_PATH + 1], path[MAX_PATH + 2];
  GetFolderName(volume, folder, 0, current);
  GetFolderName(volume, folder, 1, path);
  size_t limit = HasLongFileNames(GetPathVolume(path)) ? 255 : 8;

  char clean[300];
  snprintf(clean, limit + 1, "%s", newName);
  SanitizeFileName(clean);
  if (!IsConfinedName(clean)) return -1;
  if (CompareCollated(clean, current, -1, 0) == 0) {
    snprintf(target, 300, "%s", current);
    return 0;
  }

  if (ItemExists(volume, parent, clean)) {
    char base[300];
    strcpy(base, clean);
    bool found = false;
    for (int n = 2; n < 10000 && !found; n++) {
      char suffix[16];
      snprintf(suffix, sizeof suffix, " %d", n);
      size_t keep = limit - strlen(suffix);
      snprintf(clean, sizeof clean, "%.*s%s", (int)keep, base, suffix);
      SanitizeFileName(clean);
      // A folder numbered so already keeps its number.
      found = IsConfinedName(clean) &&
              (CompareCollated(clean, current, -1, 0) == 0 || !ItemExists(volume, parent, clean));
    }
    if (!found) return -1;
  }
  snprintf(target, 300, "%s", clean);
  return 0;
}

i32 RenameFolder(VolumeIndex volume, DirRef folder, const char* newName) {
  DirRef parent = GetParentFolderID(volume, folder, nullptr);
  char current[MAX_PATH + 1], target[300];
  if (FolderRenameTarget(volume, folder, newName, target) != 0) return -1;
  GetFolderName(volume, folder, 0, current);
  if (CompareCollated(target, current, -1, 0) == 0) return 0;
  return hrename(volume, parent, current, target);
}

i32 CreateTemporaryBeside(const char* target, char* temp) {
  char dir[MAX_PATH + 1];
  FolderOf(target, dir);
  temp[0] = 0;
  if (!dir[0]) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return -1;
  }
  if (!MakeTemporaryIn(dir, temp)) return -1;
  NoteFileChanged(temp);
  return 0;
}

void DeleteTemporaryFile(const char* temp) {
  if (temp && temp[0]) DeleteTemporary(temp);
}

i32 RemoveLeftoverTemporaries(VolumeIndex volume, DirRef folder) {
  char dir[MAX_PATH + 1];
  if (!ResolveFullPath(volume, folder, "x", dir)) return 0;
  char* last = strrchr(dir, '\\');
  if (!last) return 0;
  last[1] = 0;
  // A temporary this run makes here needs no note: the next start looks here too.
  NoteFolderSwept(dir);
  char pattern[MAX_PATH + 8];
  snprintf(pattern, sizeof pattern, "%s%s*.tmp", dir, kTemporaryPrefix);
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern, &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  i32 removed = 0;
  do {
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (!IsOwnTemporaryName(fd.cFileName)) continue;
    char path[MAX_PATH + 1];
    if (snprintf(path, sizeof path, "%s%s", dir, fd.cFileName) >= (int)sizeof path) continue;
    // One that another run of the program is writing now is open, and stays.
    HANDLE held = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (held == INVALID_HANDLE_VALUE) continue;
    CloseHandle(held);
    if (FileChangeMustFail() || !DeleteFileA(path)) continue;
    NoteFileChanged(path);
    ++removed;
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return removed;
}
