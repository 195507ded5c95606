// A test seam over the file layer's changes to the disk: once armed, every
// write, cut, flush, create, rename, replacement and delete counts one, and
// the one whose number was armed fails as a full or locked disk would. The
// others go through, so a writer's own clean-up after the failure runs as
// it would in the field. Not armed, it costs one test of a counter.
#pragma once
#include "toolbox/memory/status.h"

// Makes the nth change from now fail (n >= 1); 0 disarms.
void FailNthFileChange(i32 n);
// Makes the nth change from now and every later one fail, as a disk that
// has filled up does, until disarmed (FailNthFileChange(0)).
void FailFileChangesFrom(i32 n);
// The changes counted since the last FailNthFileChange.
i32 CountFileChanges();
// 1 when the armed change failed since it was armed.
i32 FileChangeFaultHit();
// Called by the file layer before each change: 1 when this one must fail.
i32 FileChangeMustFail();

// Makes one folder (its full path, ending in a backslash) refuse to have
// files made, renamed into or deleted in it, as a protected folder the
// user may only read does: the file layer's calls there fail with "access
// denied". Files already there may still be written. "" lifts it.
void RefuseNewFilesIn(const char* folderPath);
// Called by the file layer before it makes, renames to or deletes the file
// or folder at path: 1 (the error set) when its folder refuses that.
i32 NewFileRefusedAt(const char* path);
