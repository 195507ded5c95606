// Folder paths live in four classes of fixed-size rows; a path goes into the
// first class whose rows can hold it with its NUL. Rows are never removed: a
// renamed path that no longer fits becomes a forwarder (first byte 0, bytes
// 4-7 the DirRef that replaced it), so every DirRef handed out stays valid.
#include "toolbox/files/directory_table.h"

#include <cstring>

#include "toolbox/text/collation.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/memory/memory.h"

namespace {

struct DirectoryClass {
  i16 rowSize;
  Handle rows;
  i32 entryCount;
  i32 lookupCount;
};

DirectoryClass gClasses[] = {
    {16, nullptr, 0, 0}, {32, nullptr, 0, 0}, {128, nullptr, 0, 0}, {256, nullptr, 0, 0}, {0, nullptr, 0, 0}};
const int kClassCount = 4;
bool gInBatch = false;
u32 gGeneration = 1;

char* DirectoryRowAt(int cls, i32 row) { return *gClasses[cls].rows + (size_t)row * gClasses[cls].rowSize; }

i32 ReadForwarder(const char* row) {
  return (i32)((u32)(u8)row[4] | (u32)(u8)row[5] << 8 | (u32)(u8)row[6] << 16 | (u32)(u8)row[7] << 24);
}

void WriteForwarder(char* row, DirRef ref) {
  memset(row, 0, 8);
  for (int i = 0; i < 4; i++) row[4 + i] = (char)((u32)ref >> (8 * i));
}

}  // namespace

i32 InitDirectoryTable() {
  ++gGeneration;
  for (int c = 0; c < kClassCount; c++) {
    gClasses[c].rows = MyNewHandle(0);
    if (!gClasses[c].rows) {
      DisposeDirectoryTable();
      return -1;
    }
    gClasses[c].entryCount = gClasses[c].lookupCount = 0;
  }
  gInBatch = false;
  return 0;
}

void DisposeDirectoryTable() {
  ++gGeneration;
  for (int c = 0; c < kClassCount; c++) {
    if (gClasses[c].rows) DisposeHandle(gClasses[c].rows);
    gClasses[c].rows = nullptr;
    gClasses[c].entryCount = gClasses[c].lookupCount = 0;
  }
}

i32 GetIDFromDirectory(DirRef* ref, const char* path, i32 check) {
  if (!path || !path[0]) return 0;
  size_t len = strlen(path);
  int cls = 0;
  while (cls < kClassCount && (size_t)gClasses[cls].rowSize <= len) cls++;
  if (cls == kClassCount || !gClasses[cls].rows) return 0;

  DirectoryClass& dc = gClasses[cls];
  for (i32 row = 0; row < dc.lookupCount; row++) {
    if (CompareCollated(path, DirectoryRowAt(cls, row), -1, 0) == 0) {
      *ref = cls + 16 * row;
      return 1;
    }
  }
  if (check && !FolderExists(0, kNoDirRef, path)) return 0;

  i32 row = dc.entryCount;
  MySetHandleSize(dc.rows, (row + 1) * dc.rowSize);
  if (MemError() != 0) return 0;
  char* dst = DirectoryRowAt(cls, row);
  memset(dst, 0, dc.rowSize);
  memcpy(dst, path, len);
  dc.entryCount++;
  if (!gInBatch) dc.lookupCount = dc.entryCount;
  *ref = cls + 16 * row;
  return 1;
}

i32 GetDirectoryFromID(DirRef ref, char* path) {
  path[0] = 0;
  // Forwarders chain at most once per rename; the bound only guards against
  // a damaged table.
  for (int hops = 0; hops < 64; hops++) {
    if (ref < 0) return 0;
    int cls = ref & 15;
    i32 row = ref >> 4;
    if (cls >= kClassCount || !gClasses[cls].rows || row >= gClasses[cls].entryCount) return 0;
    const char* text = DirectoryRowAt(cls, row);
    if (text[0] == 0) {
      ref = ReadForwarder(text);
      continue;
    }
    size_t len = strnlen(text, gClasses[cls].rowSize - 1);
    memcpy(path, text, len);
    path[len] = 0;
    if (path[len - 1] != '\\') {
      path[len] = '\\';
      path[len + 1] = 0;
    }
    return 1;
  }
  return 0;
}

void BeginDirectoryBatch() { gInBatch = true; }

void EndDirectoryBatch() {
  gInBatch = false;
  for (int c = 0; c < kClassCount; c++) gClasses[c].lookupCount = gClasses[c].entryCount;
}

u32 DirectoryTableGeneration() { return gGeneration; }

i32 RenameDirectoryEntries(const char* oldPath, const char* newPath) {
  ++gGeneration;
  size_t oldLen = strlen(oldPath);
  size_t newLen = strlen(newPath);
  if (oldLen == 0 || oldLen > 255) return 0;
  // Rows that this rename registers lie under the new path; they are not
  // visited.
  i32 counts[kClassCount];
  for (int cls = 0; cls < kClassCount; cls++) counts[cls] = gClasses[cls].entryCount;
  for (int cls = 0; cls < kClassCount; cls++) {
    i32 count = counts[cls];
    for (i32 row = 0; row < count; row++) {
      const char* text = DirectoryRowAt(cls, row);
      if (text[0] == 0 || CompareCollated(text, oldPath, (i16)oldLen, 0) != 0) continue;
      char moved[512];
      size_t restLen = strlen(text + oldLen);
      if (newLen + restLen >= sizeof moved) return -1;
      memcpy(moved, newPath, newLen);
      memcpy(moved + newLen, text + oldLen, restLen + 1);
      i16 rowSize = gClasses[cls].rowSize;
      if (newLen + restLen < (size_t)rowSize) {
        char* dst = DirectoryRowAt(cls, row);
        memset(dst, 0, rowSize);
        memcpy(dst, moved, newLen + restLen);
        continue;
      }
      DirRef replacement;
      if (!GetIDFromDirectory(&replacement, moved, 0)) return -1;
      WriteForwarder(DirectoryRowAt(cls, row), replacement);  // the registration may have moved the rows
    }
  }
  return 0;
}
