/*
 * Keeps the last eight failed file calls in one ring shared by the whole program. NoteFailedFile
 * overwrites the slot at next and steps on, the Find functions walk back from the newest note and
 * copy a match to the caller, and ForgetFailedFiles empties the ring.
 */
#include "toolbox/memory/failed_files.h"

#include <cstdio>
#include <cstring>

namespace {

const int kKeptNotes = 8;

struct FailedFiles {
  FailedFile notes[kKeptNotes];
  int count;  // notes kept, newest at (next - 1)
  // The slot the next note goes into, 0 to 7; once the ring is full it holds the oldest note.
  int next;
};
FailedFiles gFailed = {};

// The calls of the file layer whose failures it notes, as callers name them.
const char* const kFileLayerCallees[] = {
    "hopendf()",         "hcreate()",       "hdelete()",           "hrename()",       "dircreate()",
    "FSRead()",          "FSWrite()",       "SetEOF()",            "FSFlush()",       "FSClose()",
    "GetEOF()",          "SetFPos()",       "FSOpenBuf()",         "FSCloseBuf()",    "FSReadBuf()",
    "FSWriteBuf()",      "FSWriteAtBuf()",  "FSWriteIfDirtyBuf()", "FSResizeBuf()",   "SetFPosBuf()",
    "ReadFileContents()", "ReadTextFileContents()", "WriteFileContents()", "AppendFileContents()",
    "CopyFile()",        "RenameFolder()",  "MoveFileExA()",       "ReplaceFileWithTemporary()",
    "FSReadLineBuf()",   "MyGetFileSize()", "WriteProfileText()",
};

bool IsFileLayerCallee(const char* callee) {
  for (const char* name : kFileLayerCallees)
    if (std::strcmp(callee, name) == 0) return true;
  return false;
}

// Age 0 is the newest note, and age must stay below count. Adding kKeptNotes keeps the index from
// going negative: with next 0 and age 0, (0 - 1 - 0 + 8) % 8 gives slot 7.
const FailedFile* Newest(int age) { return &gFailed.notes[(gFailed.next - 1 - age + kKeptNotes) % kKeptNotes]; }

bool SamePath(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    // Only ASCII letters are folded, and a slash counts as a backslash.
    char x = *a >= 'a' && *a <= 'z' ? (char)(*a - 32) : *a == '/' ? '\\' : *a;
    char y = *b >= 'a' && *b <= 'z' ? (char)(*b - 32) : *b == '/' ? '\\' : *b;
    if (x != y) return false;
  }
  // Both paths must end together, so a folder does not match a file inside it.
  return *a == *b;
}

}  // namespace

void NoteFailedFile(const char* callee, const char* fullPath, const char* reason) {
  FailedFile& note = gFailed.notes[gFailed.next];
  std::snprintf(note.callee, sizeof note.callee, "%s", callee ? callee : "");
  std::snprintf(note.path, sizeof note.path, "%s", fullPath ? fullPath : "");
  std::snprintf(note.reason, sizeof note.reason, "%s", reason ? reason : "");
  gFailed.next = (gFailed.next + 1) % kKeptNotes;
  if (gFailed.count < kKeptNotes) ++gFailed.count;
}

i32 FindFailedFile(const char* callee, FailedFile* out) {
  if (!callee || !gFailed.count) return 0;
  for (int age = 0; age < gFailed.count; ++age) {
    if (std::strcmp(Newest(age)->callee, callee) != 0) continue;
    *out = *Newest(age);
    return 1;
  }
  // Any other name, such as an allocation call, gets no note rather than an unrelated file.
  if (!IsFileLayerCallee(callee)) return 0;
  *out = *Newest(0);
  return 1;
}

i32 FindNewestFailedFile(FailedFile* out) {
  if (!gFailed.count) return 0;
  *out = *Newest(0);
  return 1;
}

i32 FindFailedFileAt(const char* fullPath, FailedFile* out) {
  if (!fullPath) return 0;
  for (int age = 0; age < gFailed.count; ++age) {
    if (!SamePath(Newest(age)->path, fullPath)) continue;
    *out = *Newest(age);
    return 1;
  }
  return 0;
}

void ForgetFailedFiles() { gFailed = {}; }

void AppendFailedFileLines(const FailedFile& failed, char* out, size_t size) {
  size_t used = std::strlen(out);
  if (used + 1 >= size) return;
  std::snprintf(out + used, size - used, "\r\nFile:\r\n%s\r\n%s", failed.path, failed.reason);
}
