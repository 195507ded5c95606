// Path texts. A name resolved against a folder must stay in it: names from
// map, list and index files and partner messages reach these calls, so a
// relative name that climbs out (".."), names a drive or a device is refused.
// Full paths come only from the user's dialogs and the configuration.
#include "toolbox/files/paths.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/volumes.h"
#include "toolbox/text/collation.h"

namespace {

bool IsDeviceName(const char* part, size_t len) { return IsDeviceNamePart(part, (i32)len) != 0; }

bool IsConfinedComponent(const char* part, size_t len) {
  if (len == 0) return false;
  // Windows drops trailing dots and blanks, so "..." or ". ." name the folder
  // itself or its parent.
  size_t i = 0;
  while (i < len && (part[i] == '.' || part[i] == ' ')) i++;
  if (i == len) return false;
  for (i = 0; i < len; i++)
    if (part[i] == ':' || (unsigned char)part[i] < 32) return false;
  return !IsDeviceName(part, len);
}

// A full path none of whose components, after its root, is a device name
// ("C:\\maps\\NUL", "C:\\maps\\nul.txt" open the device, not a file).
bool NamesADevice(const char* path) {
  const char* part = path + 2;
  for (;;) {
    while (*part == '\\' || *part == '/') part++;
    if (!*part) return false;
    const char* end = part;
    while (*end && *end != '\\' && *end != '/') end++;
    if (IsDeviceName(part, (size_t)(end - part))) return true;
    part = end;
  }
}

}  // namespace

i32 IsFullPath(const char* text) {
  if (!text || !text[0] || !text[1]) return 0;
  // "C:x" and "C:..\x" are relative to the drive's current folder.
  if (isalpha((unsigned char)text[0]) && text[1] == ':') return text[2] == '\\' || text[2] == '/';
  return text[0] == '\\' && text[1] == '\\';
}

i32 FitsPathBuffer(const char* path) { return path && strlen(path) < MAX_PATH; }

i32 IsVolumeRoot(const char* text) {
  if (!text) return 0;
  if (isalpha((unsigned char)text[0]) && text[1] == ':' && text[2] == 0) return 1;
  return text[0] == '\\' && text[1] == '\\' && text[2] && !strchr(text + 2, '\\');
}

void GetPathRoot(char* root, const char* path) {
  root[0] = 0;
  if (!path) return;
  if (isalpha((unsigned char)path[0]) && path[1] == ':') {
    root[0] = path[0];
    root[1] = ':';
    root[2] = 0;
  } else if (path[0] == '\\' && path[1] == '\\') {
    const char* end = strchr(path + 2, '\\');
    size_t len = end ? (size_t)(end - path) : strlen(path);
    if (len > 63) len = 63;
    memcpy(root, path, len);
    root[len] = 0;
  }
}

i32 IsConfinedName(const char* name) {
  if (!name || !name[0] || name[0] == '\\' || name[0] == '/') return 0;
  const char* part = name;
  for (;;) {
    const char* end = part;
    while (*end && *end != '\\' && *end != '/') end++;
    // A trailing backslash (a subfolder's name) leaves an empty last part.
    if (!(*end == 0 && end == part && part != name) && !IsConfinedComponent(part, (size_t)(end - part))) return 0;
    if (!*end) return 1;
    part = end + 1;
  }
}

i32 ResolveFullPath(VolumeIndex, DirRef folder, const char* name, char* out) {
  out[0] = 0;
  if (!name) return 0;
  if (IsFullPath(name)) {
    if (!FitsPathBuffer(name) || NamesADevice(name)) return 0;
    strcpy(out, name);
    return 1;
  }
  if (!IsConfinedName(name)) return 0;
  char path[300];
  if (!GetDirectoryFromID(folder, path)) return 0;
  if (strlen(path) + strlen(name) >= MAX_PATH) return 0;
  strcpy(out, path);
  strcat(out, name);
  return 1;
}

char* MakeFullPath(VolumeIndex volume, DirRef folder, const char* name, char* out) {
  if (!ResolveFullPath(volume, folder, name, out)) {
    // A cut copy would name another file.
    if (FitsPathBuffer(name)) {
      strcpy(out, name);
    } else {
      out[0] = 0;
    }
  }
  return out;
}

i32 FSMakeFSSpec(i16 check, DirRef folder, const unsigned char* name, FSSpec* file) {
  char text[256];
  memcpy(text, name + 1, name[0]);
  text[name[0]] = 0;
  char full[MAX_PATH + 1];
  if (IsFullPath(text)) {
    strcpy(full, text);
  } else if (!text[0]) {
    // No name: the record of the folder itself.
    if (!GetDirectoryFromID(folder, full)) return -1;
  } else if (!ResolveFullPath(0, folder, text, full)) {
    return -1;
  }
  char* slash = strrchr(full, '\\');
  if (!slash) return -1;
  const char* leaf = slash + 1;
  size_t leafLen = strlen(leaf);
  if (leafLen > 255) return -1;
  file->name[0] = (unsigned char)leafLen;
  memcpy(file->name + 1, leaf, leafLen);
  slash[1] = 0;
  file->vRefNum = GetPathVolume(full);
  if (!GetIDFromDirectory(&file->parID, full, check)) return -1;
  return 0;
}

DirRef GetFolderID(VolumeIndex, DirRef, const char* folderPath) {
  if (!folderPath || !folderPath[0]) return kNoDirRef;
  char path[MAX_PATH + 2];
  size_t len = strlen(folderPath);
  if (len > kMaxFolderPath) return kNoDirRef;
  strcpy(path, folderPath);
  if (path[len - 1] != '\\') strcat(path, "\\");
  DirRef ref;
  return GetIDFromDirectory(&ref, path, 0) ? ref : kNoDirRef;
}

i32 PathToVolumeAndFolder(const char* folderPath, VolumeIndex* volume, DirRef* folder) {
  *volume = GetPathVolume(folderPath);
  *folder = GetFolderID(*volume, kNoDirRef, folderPath);
  return *folder == kNoDirRef ? -1 : 0;
}

i32 GetCurrentFolderRef(char* path, VolumeIndex* volume, DirRef* folder) {
  char cwd[MAX_PATH + 2];
  DWORD n = GetCurrentDirectoryA(sizeof cwd - 1, cwd);
  if (n == 0 || n >= kMaxFolderPath) return -1;
  if (cwd[n - 1] != '\\') {
    cwd[n] = '\\';
    cwd[n + 1] = 0;
  }
  if (path) strcpy(path, cwd);
  *volume = GetPathVolume(cwd);
  return GetIDFromDirectory(folder, cwd, 1) ? 0 : -1;
}

DirRef GetParentFolderID(VolumeIndex, DirRef folder, const char* path) {
  char text[MAX_PATH + 2];
  if (path) {
    if (!FitsPathBuffer(path)) return kNoDirRef;
    strcpy(text, path);
  } else if (!GetDirectoryFromID(folder, text)) {
    return kNoDirRef;
  }
  size_t len = strlen(text);
  while (len > 0 && text[len - 1] == '\\') text[--len] = 0;
  if (IsVolumeRoot(text)) return kNoDirRef;
  char* slash = strrchr(text, '\\');
  if (!slash || (text[0] == '\\' && slash < text + 2)) return kNoDirRef;
  slash[1] = 0;
  // The parent of \\server\share is the server, which is no folder.
  DirRef parent;
  return GetIDFromDirectory(&parent, text, 1) ? parent : kNoDirRef;
}

void GetPDirectoryFromID(DirRef folder, i32, unsigned char* out) {
  char text[MAX_PATH + 2];
  GetDirectoryFromID(folder, text);
  size_t len = strlen(text);
  if (len > 255) len = 255;
  out[0] = (unsigned char)len;
  memcpy(out + 1, text, len);
}

void GetFolderName(VolumeIndex, DirRef folder, i32 full, char* out) {
  char text[MAX_PATH + 2];
  out[0] = 0;
  if (!GetDirectoryFromID(folder, text)) return;
  if (full) {
    strcpy(out, text);
    return;
  }
  char name[MAX_PATH + 2];
  SplitFolderAndName(text, name);
  strcpy(out, name);
}

void SplitFolderAndName(char* path, char* name) {
  size_t len = strlen(path);
  while (len > 0 && path[len - 1] == '\\') path[--len] = 0;
  char* slash = strrchr(path, '\\');
  if (!slash) {
    memmove(name, path, len + 1);
    path[0] = 0;
    return;
  }
  memmove(name, slash + 1, strlen(slash + 1) + 1);
  slash[1] = 0;
}

i32 HasExtension(const char* name, const char* extension) {
  const char* dot = strrchr(name, '.');
  return dot && CompareCollated(dot, extension, -1, 0) == 0 ? 1 : 0;
}
