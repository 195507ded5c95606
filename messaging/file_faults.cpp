/*
 * Counts file changes once armed and fails the one whose number matches.
 */
#include "messaging/file_faults.h"

#include <windows.h>

namespace {

struct FileFaults {
  int failAt;  // 0: not armed
  int count;
  int hit;
};
FileFaults gFaults = {};

}  // namespace

void FailNthMessageFileChange(int n) { gFaults = {n > 0 ? n : 0, 0, 0}; }

int MessageFileFaultHit() { return gFaults.hit; }

int MessageFileChangeMustFail() {
  // Armed with 3, calls 1 and 2 pass, 3 fails and 4 passes again.
  if (!gFaults.failAt || ++gFaults.count != gFaults.failAt) return 0;
  gFaults.hit = 1;
  SetLastError(ERROR_DISK_FULL);
  return 1;
}
