// A test seam over the library's own changes to the disk (it shares no code
// with the program, so it has its own): once armed, every create and write
// of a long-message file counts one, and the one whose number was armed
// fails as a full disk would.
#pragma once

// Makes the nth change from now fail (n >= 1); 0 disarms.
void FailNthMessageFileChange(int n);
// 1 when the armed change failed since it was armed.
int MessageFileFaultHit();
// Called before each change: 1 when this one must fail.
int MessageFileChangeMustFail();
