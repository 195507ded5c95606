// Folder-level operations. Every system call here takes a path that passed
// IsReachablePath, so a UNC server named by a file's contents is never
// contacted.
#include "toolbox/files/folder_items.h"

#include "toolbox/files/file_changes.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/write_faults.h"

namespace {

bool Resolve(VolumeIndex volume, DirRef folder, const char* name, char* out) {
  return ResolveFullPath(volume, folder, name, out) && IsReachablePath(out);
}

// The folder to list: the path, else the DirRef's folder; always ending in a
// backslash (a file path is cut after its last backslash).
bool ListingFolder(DirRef folder, const char* path, char* out) {
  if (path && path[0]) {
    if (!FitsPathBuffer(path)) return false;
    strcpy(out, path);
    size_t len = strlen(out);
    if (out[len - 1] != '\\') {
      if (IsVolumeRoot(out)) {
        strcat(out, "\\");
      } else {
        char* slash = strrchr(out, '\\');
        if (!slash) return false;
        slash[1] = 0;
      }
    }
  } else if (!GetDirectoryFromID(folder, out)) {
    return false;
  }
  return IsReachablePath(out) != 0;
}

constexpr size_t kListingPatternSize = MAX_PATH + 4;

// The folder to list, as ListingFolder gives it, and the pattern that finds
// every item in it.
bool ListingPattern(DirRef folder, const char* path, char* dir, char* pattern) {
  if (!ListingFolder(folder, path, dir)) return false;
  snprintf(pattern, kListingPatternSize, "%s*", dir);
  return true;
}

bool IsDotName(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// Notes a failed call with the system's reason and returns its status.
i32 NoteFailedCall(const char* callee, const char* path) {
  NoteFileFailure(callee, path, TakeLastFileError(), -1);
  return -1;
}

i32 NoteFailedCallFor(const char* callee, const char* path, u32 why) {
  NoteFileFailure(callee, path, why, -1);
  return -1;
}

// Wine says a delete on a volume mounted for reading only is done and
// leaves the file. A file still there after a delete the system took is
// either that or a delete pending while another program holds the file
// open; only a folder that refuses a new file of its own tells it is the
// first, and then the delete failed for that reason.
i32 DeletedFileIsGone(const char* path) {
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return 0;
  char probe[MAX_PATH + 16];
  snprintf(probe, sizeof probe, "%s", path);
  char* slash = strrchr(probe, '\\');
  if (!slash) return 0;
  snprintf(slash + 1, sizeof probe - (size_t)(slash + 1 - probe), "vwprobe.tmp");
  HANDLE h = CreateFileA(probe, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return 0;
  }
  u32 why = TakeLastFileError();
  if (why == ERROR_FILE_EXISTS || why == ERROR_ALREADY_EXISTS) return 0;
  return NoteFailedCallFor("hdelete()", path, why);
}

// A name that resolves to no place: its folder is gone or it is not a name.
i32 NoteUnresolved(const char* callee, const char* name) {
  NoteFileFailure(callee, name ? name : "", ERROR_PATH_NOT_FOUND, -1);
  return -1;
}

}  // namespace

i32 ItemExists(VolumeIndex volume, DirRef folder, const char* name) {
  char path[MAX_PATH + 1];
  if (!Resolve(volume, folder, name, path)) return 0;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(path, &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  FindClose(h);
  return 1;
}

i32 FolderExists(VolumeIndex volume, DirRef folder, const char* path) {
  if (!path) return 0;
  if (!FitsPathBuffer(path)) return 0;
  char text[MAX_PATH + 1];
  strcpy(text, path);
  size_t len = strlen(text);
  if (len > 0 && text[len - 1] == '\\') text[--len] = 0;
  if (IsVolumeRoot(text)) return IsReachablePath(text);
  char full[MAX_PATH + 1];
  if (!Resolve(volume, folder, text, full)) return 0;
  DWORD attr = GetFileAttributesA(full);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

i32 hcreate(VolumeIndex volume, DirRef folder, const char* name, u32, u32) {
  char path[MAX_PATH + 1];
  if (!Resolve(volume, folder, name, path)) return NoteUnresolved("hcreate()", name);
  if (FileChangeMustFail() || NewFileRefusedAt(path)) return NoteFailedCall("hcreate()", path);
  HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return NoteFailedCall("hcreate()", path);
  CloseHandle(h);
  NoteFileChanged(path);
  return 0;
}

i32 hdelete(VolumeIndex volume, DirRef folder, const char* name) {
  char path[MAX_PATH + 1];
  if (!Resolve(volume, folder, name, path)) return NoteUnresolved("hdelete()", name);
  if (FileChangeMustFail() || NewFileRefusedAt(path)) return NoteFailedCall("hdelete()", path);
  NoteFileChanged(path);
  if (DeleteFileA(path)) return DeletedFileIsGone(path);
  u32 why = TakeLastFileError();
  if (!RemoveDirectoryA(path)) {
    // A file's own reason tells more than the folder call's.
    DWORD attr = GetFileAttributesA(path);
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) why = TakeLastFileError();
    NoteFileFailure("hdelete()", path, why, -1);
    return -1;
  }
  NoteFilesChanged();
  return 0;
}

i32 dircreate(VolumeIndex volume, DirRef folder, char* name, DirRef* created) {
  *created = kNoDirRef;
  char parent[MAX_PATH + 1];
  if (!GetDirectoryFromID(folder, parent) || !IsReachablePath(parent)) return -1;
  // The name is cut to the length the volume allows, so that a folder looked
  // for under its long name is the folder made.
  size_t limit = HasLongFileNames(GetPathVolume(parent)) ? 255 : 8;
  if (strlen(name) > limit) name[limit] = 0;
  SanitizeFileName(name);
  if (!IsConfinedName(name)) return -1;
  char full[MAX_PATH + 2];
  // The folder must fit the directory table with its trailing backslash, or
  // it would be made and then be unreachable.
  if (strlen(parent) + strlen(name) + 1 > kMaxFolderPath) return -1;
  strcpy(full, parent);
  strcat(full, name);
  if (FileChangeMustFail() || NewFileRefusedAt(full)) return NoteFailedCall("dircreate()", full);
  BOOL made = CreateDirectoryA(full, nullptr);
  u32 why = made ? 0 : TakeLastFileError();
  DWORD attr = GetFileAttributesA(full);
  if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) {
    NoteFileFailure("dircreate()", full, why, -1);
    return -1;
  }
  strcat(full, "\\");
  if (!GetIDFromDirectory(created, full, 1)) {
    *created = kNoDirRef;
    return -1;
  }
  return made ? 0 : -1;
}

i32 hrename(VolumeIndex volume, DirRef folder, const char* oldName, const char* newName) {
  char from[MAX_PATH + 2], to[MAX_PATH + 2];
  if (!Resolve(volume, folder, oldName, from)) return NoteUnresolved("hrename()", oldName);
  if (!Resolve(volume, folder, newName, to)) return NoteUnresolved("hrename()", newName);
  if (FileChangeMustFail() || NewFileRefusedAt(to) || NewFileRefusedAt(from) || !MoveFileA(from, to))
    return NoteFailedCall("hrename()", from);
  NoteFileChanged(from);
  NoteFileChanged(to);
  // A folder takes everything below it along.
  DWORD attr = GetFileAttributesA(to);
  if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY)) NoteFilesChanged();
  size_t lf = strlen(from), lt = strlen(to);
  if (from[lf - 1] != '\\') strcat(from, "\\");
  if (to[lt - 1] != '\\') strcat(to, "\\");
  RenameDirectoryEntries(from, to);
  return 0;
}

i32 MyGetFileSize(VolumeIndex volume, DirRef folder, const char* name, i32* size) {
  FileRef ref;
  if (hopendf(volume, folder, name, 1, &ref) != 0) return -1;
  i32 length = 0;
  i32 status = GetEOF(ref, &length);
  FSClose(ref);
  if (status != 0) {
    *size = 0;
    return -2;
  }
  *size = length;
  return 0;
}

i32 GetFileModDate(VolumeIndex volume, DirRef folder, const char* name, u32* when) {
  FileRef ref;
  if (hopendf(volume, folder, name, 1, &ref) != 0) return -1;
  GetFileModTime(ref, when);
  FSClose(ref);
  return 0;
}

i32 ForEachItemInFolder(VolumeIndex volume, DirRef folder, const char* path, FolderItemProc itemProc,
                        FolderFilterProc filter) {
  char dir[MAX_PATH + 2], pattern[kListingPatternSize];
  if (!ListingPattern(folder, path, dir, pattern)) return path && path[0] ? 0 : -1;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern, &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  i32 result = 0;
  do {
    if (fd.cFileName[0] == '.') continue;
    bool isFolder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    FolderItem item = {};
    snprintf(item.name, sizeof item.name, "%s%s%s", dir, fd.cFileName, isFolder ? "\\" : "");
    item.volume = volume;
    if (filter && filter(&item) == 0) continue;
    if (isFolder) {
      if (!GetIDFromDirectory(&item.folder, item.name, 1)) {
        result = -3;
        break;
      }
      if (!GetIDFromDirectory(&item.second, item.name, 1)) {
        result = -4;
        break;
      }
    } else {
      if (!GetIDFromDirectory(&item.folder, dir, 1)) {
        result = -5;
        break;
      }
      if (!GetIDFromDirectory(&item.second, dir, 1)) {
        result = -6;
        break;
      }
      snprintf(item.name, sizeof item.name, "%s", fd.cFileName);
    }
    item.volume = volume;
    result = itemProc(&item);
    if (result != 0) break;
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return result;
}

i32 CountItemsInFolder(VolumeIndex, DirRef folder, const char* path) {
  char dir[MAX_PATH + 2], pattern[kListingPatternSize];
  if (!ListingPattern(folder, path, dir, pattern)) return -1;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern, &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  i32 count = 0;
  do count++;
  while (FindNextFileA(h, &fd));
  FindClose(h);
  return count;
}

i32 DeleteFilesInFolder(VolumeIndex, DirRef folder, const char* path) {
  char dir[MAX_PATH + 2], pattern[kListingPatternSize];
  if (!ListingPattern(folder, path, dir, pattern)) return -1;
  for (;;) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE) return 0;
    bool found = false;
    do {
      if (!IsDotName(fd.cFileName)) {
        found = true;
        break;
      }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    if (!found) return 0;
    char victim[MAX_PATH + 2];
    snprintf(victim, sizeof victim, "%s%s", dir, fd.cFileName);
    // Each delete is a change of the disk like hdelete's: a disk that takes
    // no more changes keeps the rest.
    if (FileChangeMustFail() || NewFileRefusedAt(victim)) return NoteFailedCall("DeleteFilesInFolder()", victim);
    NoteFileChanged(victim);
    if (!DeleteFileA(victim)) return NoteFailedCall("DeleteFilesInFolder()", victim);
  }
}
