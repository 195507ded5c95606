// Why a file could not be written, in the user's words, and the report that
// names the file and the reason. The reason is the system's last error, so
// a caller takes it right after the failed call, before any clean-up.
#pragma once
#include "toolbox/memory/status.h"

// The last system error of the calling thread, as a reason code for below.
u32 TakeLastFileError();
// "The file is in use by another program." and the like; never null.
const char* FileErrorReason(u32 systemError);
// A stop alert: the technical error, "File:" and the path, then the reason.
void ReportFileNotWritten(const char* caller, const char* callee, i32 code, const char* fullPath, u32 systemError);
