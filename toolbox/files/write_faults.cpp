/*
 * Decides from process-wide state whether the next disk change or new file is refused, setting the
 * system error a real failure would leave. Arming restarts the count; the folder refusal is
 * independent of it.
 */
#include "toolbox/files/write_faults.h"

#include <windows.h>

#include <cstring>

namespace {

struct WriteFaults {
  i32 failAt;  // 0: not armed
  i32 count;
  i32 hit;
  i32 onward;  // every change from failAt on fails
};
WriteFaults gFaults = {};

}  // namespace

void FailNthFileChange(i32 n) { gFaults = {n > 0 ? n : 0, 0, 0, 0}; }

void FailFileChangesFrom(i32 n) { gFaults = {n > 0 ? n : 0, 0, 0, 1}; }

i32 CountFileChanges() { return gFaults.count; }

i32 FileChangeFaultHit() { return gFaults.hit; }

i32 FileChangeMustFail() {
  if (!gFaults.failAt) return 0;
  ++gFaults.count;
  // Armed with 3, the single mode fails just the third change, the onward mode the third and those
  // after it.
  if (gFaults.onward ? gFaults.count < gFaults.failAt : gFaults.count != gFaults.failAt) return 0;
  gFaults.hit = 1;
  // The reason the user is told is the one a full disk gives.
  SetLastError(ERROR_DISK_FULL);
  return 1;
}

namespace {

char gRefusedFolder[MAX_PATH + 1] = "";

}  // namespace

void RefuseNewFilesIn(const char* folderPath) {
  strncpy(gRefusedFolder, folderPath ? folderPath : "", MAX_PATH);
  gRefusedFolder[MAX_PATH] = 0;
}

i32 NewFileRefusedAt(const char* path) {
  if (!gRefusedFolder[0] || !path) return 0;
  const char* slash = strrchr(path, '\\');
  if (!slash) return 0;
  const size_t folder = (size_t)(slash - path) + 1;
  if (folder != strlen(gRefusedFolder) || _strnicmp(path, gRefusedFolder, folder) != 0) return 0;
  SetLastError(ERROR_ACCESS_DENIED);
  return 1;
}
