#include "partners/commands/partner_paths.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "toolbox/files/safe_file_name.h"
#include "toolbox/memory/tech_error.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A drive letter, a colon and a separator: the only form accepted, since a
// relative path would depend on the current folder.
bool HasDriveRoot(const char* path) {
  char d = path[0];
  return ((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z')) && path[1] == ':' && IsSeparator(path[2]);
}

// Every step after the root: not ".", "..", empty, a device name or a name
// with a colon (an alternate data stream).
bool HasOnlyPlainSteps(const char* path) {
  std::string step;
  for (const char* p = path + 3;; p++) {
    if (*p == 0 || IsSeparator(*p)) {
      if (!step.empty() && (step == "." || step == ".." || IsDeviceFileName(step.c_str()))) return false;
      if (step.empty() && *p != 0) return false;  // doubled separators
      step.clear();
      if (*p == 0) return true;
      continue;
    }
    if (*p == ':' || (unsigned char)*p < 32 || strchr("*?\"<>|", *p)) return false;
    step += *p;
  }
}

bool IsLocalDrive(const char* path) {
  char root[4] = {path[0], ':', '\\', 0};
  UINT type = GetDriveTypeA(root);
  return type == DRIVE_FIXED || type == DRIVE_REMOVABLE || type == DRIVE_CDROM || type == DRIVE_RAMDISK;
}

i32 Refuse(char* out) {
  out[0] = 0;
  return kFailed;
}

}  // namespace

i32 CanonicalPartnerPath(const char* text, char* out) {
  out[0] = 0;
  if (!text) return kFailed;
  size_t length = strlen(text);
  if (length == 0 || length >= kPartnerPathSize) return kFailed;
  if (!HasDriveRoot(text) || !HasOnlyPlainSteps(text)) return kFailed;
  char full[kPartnerPathSize + 8];
  DWORD n = GetFullPathNameA(text, sizeof full, full, nullptr);
  if (n == 0 || n >= kPartnerPathSize) return kFailed;
  // The system's form is checked again: it drops trailing dots and blanks,
  // which must not turn into a device or a stream.
  if (!HasDriveRoot(full) || !HasOnlyPlainSteps(full) || !IsLocalDrive(full)) return Refuse(out);
  strcpy(out, full);
  return 0;
}

i32 CheckPartnerFolder(const char* text, char* out) {
  if (CanonicalPartnerPath(text, out) != 0) return kFailed;
  DWORD attributes = GetFileAttributesA(out);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return Refuse(out);
  size_t length = strlen(out);
  if (out[length - 1] != '\\') {
    out[length++] = '\\';
    out[length] = 0;
  }
  if (length + 12 >= kPartnerPathSize) return Refuse(out);
  return 0;
}

namespace {

// Opens the regular file the text names for reading, no larger than cap;
// checked on the open handle, so the file cannot be swapped in between.
i32 OpenPartnerFile(const char* text, i32 cap, char* fullPath, HANDLE* file, LARGE_INTEGER* size) {
  *file = INVALID_HANDLE_VALUE;
  if (CanonicalPartnerPath(text, fullPath) != 0) return kFailed;
  HANDLE h = CreateFileA(fullPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return kFailed;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) || !GetFileSizeEx(h, size) ||
      size->QuadPart > cap) {
    CloseHandle(h);
    return kFailed;
  }
  *file = h;
  return 0;
}

}  // namespace

i32 CheckPartnerFile(const char* text, i32 cap, char* fullPath) {
  HANDLE file;
  LARGE_INTEGER size;
  if (OpenPartnerFile(text, cap, fullPath, &file, &size) != 0) return Refuse(fullPath);
  CloseHandle(file);
  return 0;
}

i32 ReadPartnerTextFile(const char* text, i32 cap, Handle* out, char* fullPath) {
  *out = nullptr;
  HANDLE file;
  LARGE_INTEGER size;
  if (OpenPartnerFile(text, cap, fullPath, &file, &size) != 0) return kFailed;
  i32 status = 0;
  Handle data = MyNewHandle((i32)size.QuadPart + 1);
  if (!data) status = memFullErr;
  if (status == 0) {
    DWORD done = 0;
    if (!ReadFile(file, *data, (DWORD)size.QuadPart, &done, nullptr) || done != (DWORD)size.QuadPart) status = kFailed;
  }
  CloseHandle(file);
  if (status != 0) {
    if (data) DisposeHandle(data);
    return status;
  }
  *out = data;
  return 0;
}

i32 ReadPartnerTextFileReported(const char* caller, const char* text, i32 cap, Handle* out) {
  char fullPath[kPartnerPathSize];
  i32 status = ReadPartnerTextFile(text, cap, out, fullPath);
  if (status != 0) ReportTechErrorForFile(caller, "ReadFileContents()", status, fullPath[0] ? fullPath : text);
  return status;
}
