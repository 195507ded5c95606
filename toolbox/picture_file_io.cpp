/*
 * Moves picture files between disk and memory in bounded parts, and replaces a file by way of a
 * temporary one. Both readers size the vector first, let ReadParts fill it and then cut it to the
 * bytes that arrived, so a short file gives a short vector and no error. The writer puts the new
 * file in the target's folder and renames it only after every step has succeeded.
 */
#include "toolbox/picture_file_io.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// The most one call transfers: 0x8000 bytes go as 0x7FFF and then 1.
constexpr DWORD kTransferPart = 0x7FFF;

HANDLE OpenForReading(const char* path) {
  return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

i32 ReadParts(HANDLE file, uint8_t* into, size_t count, size_t* got) {
  *got = 0;
  while (*got < count) {
    DWORD want = static_cast<DWORD>(count - *got > kTransferPart ? kTransferPart : count - *got);
    DWORD n = 0;
    if (!ReadFile(file, into + *got, want, &n, nullptr)) return kFailed;
    // Zero bytes read means the end of the file; the caller learns of it from got, not from the
    // status.
    if (n == 0) break;
    *got += n;
  }
  return noErr;
}

// The folder part of a path, with its trailing backslash ("" for a bare name).
std::string FolderOf(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  const char* other = std::strrchr(path, '/');
  // The later separator wins: in C:\a/b.wmf it is the slash, giving the folder C:\a/.
  if (other && (!slash || other > slash)) slash = other;
  return slash ? std::string(path, slash + 1) : std::string();
}

}  // namespace

i32 ReadPictureFileStart(const char* path, size_t count, std::vector<uint8_t>* out) {
  out->clear();
  HANDLE file = OpenForReading(path);
  if (file == INVALID_HANDLE_VALUE) return kPictureFileMissing;
  out->resize(count);
  size_t got = 0;
  i32 status = ReadParts(file, out->data(), count, &got);
  CloseHandle(file);
  out->resize(got);
  return status;
}

i32 ReadPictureFile(const char* path, std::vector<uint8_t>* out) {
  out->clear();
  HANDLE file = OpenForReading(path);
  if (file == INVALID_HANDLE_VALUE) return kPictureFileMissing;
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    return kFailed;
  }
  // Checked before the resize, so an oversized file never leads to an allocation.
  if (size.QuadPart > kPictureFileMaxBytes) {
    CloseHandle(file);
    return memFullErr;
  }
  out->resize(static_cast<size_t>(size.QuadPart));
  size_t got = 0;
  i32 status = ReadParts(file, out->data(), out->size(), &got);
  CloseHandle(file);
  out->resize(got);
  return status;
}

i32 ReplacePictureFile(const char* path, const uint8_t* data, size_t size) {
  std::string folder = FolderOf(path);
  char temp[MAX_PATH + 1] = {};
  // A unique sibling, so that no file of the user's is overwritten on the way.
  if (!GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "vld", 0, temp)) return kFailed;
  HANDLE file = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // GetTempFileNameA, given 0, has already created the file, so it has to be removed even when
    // opening it fails.
    DeleteFileA(temp);
    return kFailed;
  }
  bool ok = true;
  for (size_t done = 0; ok && done < size;) {
    DWORD want = static_cast<DWORD>(size - done > kTransferPart ? kTransferPart : size - done);
    DWORD n = 0;
    ok = WriteFile(file, data + done, want, &n, nullptr) && n == want;
    done += n;
  }
  ok = ok && FlushFileBuffers(file);
  // CloseHandle stands first so that the handle is closed after a failure too. It must come before
  // the move, because the file was opened without sharing.
  ok = CloseHandle(file) && ok;
  ok = ok && MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) {
    DeleteFileA(temp);
    return kFailed;
  }
  return noErr;
}
