/*
 * Turns system error codes and file-layer statuses into sentences for the user. NoteFileFailure
 * words a failure through FileFailureReason and hands it on for a later report, while
 * ReportFileNotWritten uses FileErrorReason and raises a stop alert at once. Both wordings share
 * KnownReason but fall back differently when it has no answer. The error code travels as a
 * parameter, because later system calls may replace the thread's last error.
 */
#include "toolbox/files/file_errors.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "toolbox/memory/alerts.h"
#include "toolbox/memory/failed_files.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"

namespace {

// Overwritten by each noted failure, so it becomes 0 after one without a system error, such as a
// short read.
u32 gLastNotedError = 0;

// Null leaves the fallback wording to the caller.
const char* KnownReason(u32 systemError) {
  switch (systemError) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "The file is in use by another program.";
    case ERROR_WRITE_PROTECT: return "The disk is write-protected.";
    case ERROR_ACCESS_DENIED: return "The file or its folder is read-only, or you may not write there.";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "The disk is full.";
    case ERROR_FILE_NOT_FOUND: return "The file does not exist.";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: return "The folder does not exist.";
    case ERROR_NOT_READY: return "The drive is not ready.";
    case ERROR_HANDLE_EOF: return "The file ends before its data does.";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "A file of that name is already there.";
    case ERROR_DIR_NOT_EMPTY: return "The folder is not empty.";
    case ERROR_TOO_MANY_OPEN_FILES: return "Too many files are open.";
    default: return nullptr;
  }
}

const char* StatusReason(i32 status) {
  switch (status) {
    case -39: return "The file ends before its data does: it is cut short or damaged.";
    case -3: return "A negative byte count was asked for.";
    case memFullErr: return "Not enough memory to hold the file's data.";
    case -2: return "The file's size is not available.";
    default: return "The file could not be found or opened.";
  }
}

}  // namespace

u32 TakeLastFileError() { return (u32)GetLastError(); }

const char* FileErrorReason(u32 systemError) {
  const char* known = KnownReason(systemError);
  // The fallback speaks of a write, so it suits failed changes, not reads.
  return known ? known : "The disk refused the write.";
}

// The result is either a literal or points into text, so text must outlive its use.
const char* FileFailureReason(u32 systemError, i32 status, char* text, i32 textSize) {
  // Status -39 wins even over a nonzero system error; error 0 with -1 gives the "could not be
  // found or opened" text.
  if (!systemError || status == -39) return StatusReason(status);
  const char* known = KnownReason(systemError);
  if (known) return known;
  // No insert arguments are passed, so placeholders in the message must be left alone.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, systemError, 0, text,
                           (DWORD)textSize, nullptr);
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ')) text[--n] = 0;
  // Trimming can empty the message; the numbered text then stands in.
  if (n > 0) return text;
  std::snprintf(text, (size_t)textSize, "The system refused the call (error %lu).", (unsigned long)systemError);
  return text;
}

void NoteFileFailure(const char* callee, const char* fullPath, u32 systemError, i32 status) {
  char text[kFailedFileReasonSize];
  NoteFailedFile(callee, fullPath, FileFailureReason(systemError, status, text, sizeof text));
  gLastNotedError = systemError;
}

u32 LastNotedFileError() { return gLastNotedError; }

void ReportFileNotWritten(const char* caller, const char* callee, i32 code, const char* fullPath, u32 systemError) {
  char text[kTechErrorTextSize + 2 * MAX_PATH];
  FormatTechError(caller, callee, code, text, kTechErrorTextSize);
  size_t used = std::strlen(text);
  // Appends over the first text's ending NUL; an overlong path or reason is cut at the buffer's
  // end.
  std::snprintf(text + used, sizeof text - used, "\r\nFile:\r\n%s\r\n%s", fullPath ? fullPath : "",
                FileErrorReason(systemError));
  StopAlert(text);
}
