#include "toolbox/memory/tech_error.h"

#include <cstdio>
#include <cstring>

#include "toolbox/memory/alerts.h"
#include "toolbox/memory/failed_files.h"
#include "toolbox/text/resource_strings.h"

namespace {

Handle gEmergencyReserve = nullptr;

const char* const kMemoryCallees[] = {"MyNewHandle()", "MyNewHandleClear()", "MySetHandleSize()",
                                      "MyNewPtr()",    "MyNewPtrClear()",    "SetPtrSize()"};

// Used only when the string table lacks the format, so a report never comes out empty.
const size_t kPathRoom = 1024;

const char kBuiltInFormat[] = "Sorry.  A technical error occurred:\n\n%s returned %ld in %s.";

void CopyText(char* out, i32 outSize, const char* text) {
  if (outSize <= 0) return;
  std::snprintf(out, (size_t)outSize, "%s", text);
}

}  // namespace

i32 AllocateEmergencyReserve() {
  if (gEmergencyReserve) return noErr;
  gEmergencyReserve = MyNewHandle(kEmergencyReserveSize);
  return gEmergencyReserve ? noErr : memFullErr;
}

Handle GetEmergencyReserve() { return gEmergencyReserve; }

i32 IsMemoryFailure(const char* callee, i32 code) {
  if (code == memFullErr) return 1;
  if (!callee) return 0;
  for (const char* name : kMemoryCallees)
    if (std::strcmp(callee, name) == 0) return 1;
  return 0;
}

void FormatTechError(const char* caller, const char* callee, i32 code, char* out, i32 outSize) {
  if (outSize <= 0) return;
  out[0] = 0;
  if (IsMemoryFailure(callee, code)) {
    // Freed before anything is shown, so the alert itself has room.
    if (gEmergencyReserve) {
      DisposeHandle(gEmergencyReserve);
      gEmergencyReserve = nullptr;
    }
    char message[kResourceStringSize + 1];
    GetMessageString(kOutOfMemoryMessage, message);
    CopyText(out, outSize, message);
    return;
  }
  char format[kResourceStringSize + 1];
  if (GetIndStringQuiet(format, kTechErrorFormatList, 3) == 0) CopyText(format, sizeof format, kBuiltInFormat);
  std::snprintf(out, (size_t)outSize, format, callee ? callee : "", (long)code, caller ? caller : "");
}

// The report's own text stays first and whole; the file and the system's
// reason follow on lines of their own when the file layer noted the failure.
void ReportTechError(const char* caller, const char* callee, i32 code) {
  char text[kTechErrorTextSize + kPathRoom];
  FormatTechError(caller, callee, code, text, kTechErrorTextSize);
  FailedFile failed;
  if (!IsMemoryFailure(callee, code) && FindFailedFile(callee, &failed))
    AppendFailedFileLines(failed, text, sizeof text);
  ForgetFailedFiles();
  StopAlert(text);
}

void ReportTechErrorForFile(const char* caller, const char* callee, i32 code, const char* fullPath) {
  char text[kTechErrorTextSize + kPathRoom];
  FormatTechError(caller, callee, code, text, kTechErrorTextSize);
  size_t used = std::strlen(text);
  std::snprintf(text + used, sizeof text - used, "\r\nFile:\r\n%s", fullPath ? fullPath : "");
  // A caller may say on later lines what the file is for: the note is the
  // path's, its first line.
  char path[kFailedFilePathSize];
  std::snprintf(path, sizeof path, "%s", fullPath ? fullPath : "");
  if (char* end = std::strpbrk(path, "\r\n")) *end = 0;
  FailedFile failed;
  if (FindFailedFileAt(path, &failed) && failed.reason[0]) {
    used = std::strlen(text);
    std::snprintf(text + used, sizeof text - used, "\r\n%s", failed.reason);
  }
  ForgetFailedFiles();
  StopAlert(text);
}
