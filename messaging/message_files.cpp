#include "messaging/message_files.h"

#include "messaging/file_faults.h"

#include <stdio.h>
#include <string.h>

#include "messaging/registry.h"
#include "messaging/shared_block.h"

namespace {

constexpr char kMessageFilesFolderName[] = "OSKE_32_MessageFiles";

// Appends a backslash unless the text already ends in one.
void AddBackslash(char* path, size_t size) {
  size_t n = strlen(path);
  if (n && path[n - 1] != '\\' && n + 1 < size) {
    path[n] = '\\';
    path[n + 1] = '\0';
  }
}

}  // namespace

void GetWindowsFolder(char* out) {
  char folder[MAX_PATH + 1];
  UINT n = GetWindowsDirectoryA(folder, sizeof folder);
  if (n == 0 || n > kPathLimit) folder[0] = '\0';
  CopyText(out, folder, kPathLimit + 1);
  size_t len = strlen(out);
  if (len > 3 && out[len - 1] == '\\') out[len - 1] = '\0';
}

void GetMessageFilesFolder(char* out) {
  char folder[kPathLimit + 1];
  GetWindowsFolder(folder);
  AddBackslash(folder, sizeof folder);
  snprintf(out, kPathLimit + 1, "%s%s", folder, kMessageFilesFolderName);
}

int MakeMessageFileName(const char* folder, int slot, char* out) {
  char name[kPathLimit + 32];
  CopyText(name, folder, sizeof name);
  AddBackslash(name, sizeof name);
  size_t n = strlen(name);
  snprintf(name + n, sizeof name - n, "OSKE%d.MSG", slot);
  if (strlen(name) > (size_t)kPathLimit) {
    out[0] = '\0';
    return -1;
  }
  CopyText(out, name, kPathLimit + 1);
  return 0;
}

int WriteFileChunked(HANDLE file, DWORD length, const char* text) {
  DWORD done = 0;
  while (done < length) {
    DWORD slice = length - done < kWriteSlice ? length - done : kWriteSlice;
    DWORD written = 0;
    if (MessageFileChangeMustFail() || !WriteFile(file, text + done, slice, &written, nullptr) || written != slice)
      return 1002;
    done += slice;
  }
  return 0;
}

// The file is written under its own name: a receiver learns the name only
// from the slot, which is filled once the file is whole and closed, and
// every reader takes the tables' lock that the writer holds meanwhile. A
// sibling file and a rename would add a request and a rename per message
// and protect nothing more. Nor is the file flushed: it lives no longer
// than the table in shared memory that names it, so it has nothing to
// survive.
int WriteTextFile(const char* text, DWORD length, const char* path) {
  if (lstrlenA(path) > kPathLimit) return -1;
  HANDLE file = MessageFileChangeMustFail()
                    ? INVALID_HANDLE_VALUE
                    : CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  int status = WriteFileChunked(file, length, text);
  if (!CloseHandle(file) && status == 0) status = 1002;
  if (status != 0) DeleteFileA(path);
  return status;
}

int ReadFileChunked(HANDLE file, DWORD* size, char* buffer) {
  DWORD wanted = *size;
  *size = 0;
  DWORD workSize = wanted < kReadWorkBuffer ? wanted : kReadWorkBuffer;
  if (workSize == 0) return 0;
  char* work = (char*)NewLockedBlock(workSize);
  if (!work) {
    workSize = kReadFallbackBuffer;
    work = (char*)NewLockedBlock(workSize);
  }
  if (!work) return 1001;
  int status = 0;
  while (*size < wanted) {
    DWORD ask = wanted - *size < workSize ? wanted - *size : workSize;
    DWORD got = 0;
    if (!ReadFile(file, work, ask, &got, nullptr)) {
      status = 1002;
      break;
    }
    if (got == 0) break;  // the file is shorter than asked for
    memcpy(buffer + *size, work, got);
    *size += got;
  }
  DisposeLockedBlock(work);
  return status;
}

namespace {

HANDLE OpenForReading(const char* path) {
  if (!path || !path[0]) return INVALID_HANDLE_VALUE;
  return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int IsFileWithContent(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!path || !path[0] || !GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return 0;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  return data.nFileSizeHigh != 0 || data.nFileSizeLow != 0;
}

DWORD ReadMessageFileAt(char* buffer, const char* path, DWORD size, DWORD offset, DWORD n) {
  if (offset >= size || n == 0) return 0;
  HANDLE file = OpenForReading(path);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD got = size - offset < n ? size - offset : n;
  LARGE_INTEGER at;
  at.QuadPart = offset;
  if (offset && !SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) got = 0;
  // A file shorter than its recorded size gives what it holds.
  if (got) ReadFileChunked(file, &got, buffer);
  CloseHandle(file);
  return got;
}

int TakeMessageFile(char* buffer, const char* path, DWORD size, DWORD n, DWORD* got) {
  *got = 0;
  if (n > 0) buffer[0] = '\0';
  if (!path || !path[0]) return -1;
  // Opened once: read, and removed as the handle closes.
  HANDLE file = CreateFileA(path, GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DeleteFileA(path);
    return -1;
  }
  // The size is asked of the open file, which costs no second open.
  LARGE_INTEGER actual = {};
  if (!GetFileSizeEx(file, &actual) || actual.QuadPart == 0) {
    CloseHandle(file);
    return -1;
  }
  DWORD want = size < n ? size : n;
  if (want) ReadFileChunked(file, &want, buffer);
  CloseHandle(file);
  *got = want;
  return 0;
}

DWORD ReadMessageFile(char* buffer, const char* path, DWORD size, DWORD n) {
  if (n > 0) buffer[0] = '\0';
  return ReadMessageFileAt(buffer, path, size, 0, n);
}

void GetAppSubfolder(const char* signature, const char* path, char* out) {
  out[0] = '\0';
  if (!path || !path[0]) return;
  const char* subfolder = "\\SYSTEM";
  if (signature && strncmp(signature, "VLD1", 5) == 0) subfolder = "\\FRIENDS";
  if (signature && strncmp(signature, "TLM5", 5) == 0) subfolder = "\\TULMALIB";
  char folder[kPathLimit + 1];
  CopyText(folder, path, sizeof folder);
  char* last = strrchr(folder, '\\');
  if (last) *last = '\0';
  if (strlen(folder) + strlen(subfolder) > (size_t)kPathLimit) return;
  snprintf(out, kPathLimit + 1, "%s%s", folder, subfolder);
}

void GetAppSubfolderForSignature(const char* signature, char* out) {
  char folder[kFolderSize];
  GetAppFolder(signature, folder);
  GetAppSubfolder(signature, folder, out);
}
