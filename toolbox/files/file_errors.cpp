#include "toolbox/files/file_errors.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"

u32 TakeLastFileError() { return (u32)GetLastError(); }

const char* FileErrorReason(u32 systemError) {
  switch (systemError) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "The file is in use by another program.";
    case ERROR_WRITE_PROTECT: return "The disk is write-protected.";
    case ERROR_ACCESS_DENIED: return "The file or its folder is read-only, or you may not write there.";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "The disk is full.";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: return "The folder does not exist.";
    case ERROR_NOT_READY: return "The drive is not ready.";
    default: return "The disk refused the write.";
  }
}

void ReportFileNotWritten(const char* caller, const char* callee, i32 code, const char* fullPath, u32 systemError) {
  char text[kTechErrorTextSize + 2 * MAX_PATH];
  FormatTechError(caller, callee, code, text, kTechErrorTextSize);
  size_t used = std::strlen(text);
  std::snprintf(text + used, sizeof text - used, "\r\nFile:\r\n%s\r\n%s", fullPath ? fullPath : "",
                FileErrorReason(systemError));
  StopAlert(text);
}
