// What the file layer said about its last few failed calls: the file's path
// as the user knows it and why the system refused, kept until a technical
// error report names that failure, so the report tells the file and the
// reason without each caller carrying them. A report takes the note it
// uses and forgets the rest, so a later report never shows an older file.
#pragma once
#include <cstddef>

#include "toolbox/memory/status.h"

enum : i32 {
  kFailedFilePathSize = 272,    // a full path and a ";1" suffix
  kFailedFileReasonSize = 256,  // one sentence of the system's reason
  // The lines AppendFailedFileLines adds, at most.
  kFailedFileTextSize = kFailedFilePathSize + kFailedFileReasonSize + 16,
};

struct FailedFile {
  char callee[32];  // the file layer's call, with "()"
  char path[kFailedFilePathSize];
  char reason[kFailedFileReasonSize];
};

// Notes a failed call of the file layer; the newest notes replace the oldest.
void NoteFailedFile(const char* callee, const char* fullPath, const char* reason);
// The newest note a report of callee stands for: one noted under that very
// name, or, when callee is a call of the file layer (a caller may name the
// outer call it made), the newest of all. 1 and *out, or 0.
i32 FindFailedFile(const char* callee, FailedFile* out);
// The newest note of all, for a report of a step of several file calls
// ("A subroutine"). 1 and *out, or 0 when nothing is noted.
i32 FindNewestFailedFile(FailedFile* out);
// The newest note of the file at that path (any case), for a report that names
// the path itself. 1 and *out, or 0.
i32 FindFailedFileAt(const char* fullPath, FailedFile* out);
// Adds "File:", the path and the reason on lines of their own after the
// text in out (size bytes in all), cut short rather than overrun.
void AppendFailedFileLines(const FailedFile& failed, char* out, size_t size);
// Forgets every note; a report calls it once it has shown what it found.
void ForgetFailedFiles();
