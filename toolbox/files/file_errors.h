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
// What a failed call of the file layer returned, in the user's words: the
// system's reason when it gave one (systemError not 0), else the status's
// meaning ("The file ends before its data does." for -39); never null.
const char* FileFailureReason(u32 systemError, i32 status, char* text, i32 textSize);
// Notes the failure for the report that will name it (see failed_files.h).
void NoteFileFailure(const char* callee, const char* fullPath, u32 systemError, i32 status);
// The system error of the newest noted failure, so an outer call of the file
// layer notes its own name and path with the reason of the call inside it.
u32 LastNotedFileError();
