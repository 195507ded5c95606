// Whole record files: filtering by a predicate and sorting by a compare
// function, whatever their size. Sorts too large for memory are split into
// runs, sorted into temporary files in the destination's folder
// ("srttempA.<depth>", "srttempB.<depth>") and merged through "merge1" and
// "merge2" there. Note the folder arguments: DirRef before volume.
#pragma once
#include "toolbox/files/file_types.h"
#include "toolbox/memory/status.h"

typedef i32 (*RecordPredicate)(const void* record);  // non-zero keeps
typedef int (*RecordCompare)(const void* a, const void* b);
typedef void (*PercentProc)(i16 percent);
typedef void (*SortStatusProc)(const char* text);

// Records of one in-memory run at most (the memory budget may make runs smaller).
const i32 kSortRunRecords = 16000;
// Merge buffers below this size are not worth having: the merge gives up.
const i32 kMergeBufferMinimum = 10000;
// The status of a filter or sort the user stopped (never reported).
const i32 kRecordSortStopped = kUserCancelled;

// Writes the records the predicate keeps, in order, to a new destination
// file. 0, or the status of the first failing step (no destination is left).
i32 FilterRecordFile(DirRef srcFolder, VolumeIndex srcVolume, const char* srcName, DirRef dstFolder,
                     VolumeIndex dstVolume, const char* dstName, u32 creator, u32 type, i32 recordSize,
                     RecordPredicate keep, PercentProc percent);
// Writes all records, sorted, to a new destination file; the source stays
// as it is. 0, or the status of the first failing step (no destination and
// no temporary file is left).
i32 SortRecordFile(DirRef srcFolder, VolumeIndex srcVolume, const char* srcName, DirRef dstFolder,
                   VolumeIndex dstVolume, const char* dstName, u32 creator, u32 type, RecordCompare compare,
                   i32 recordSize, SortStatusProc status, PercentProc percent);
// Sizes the filter and the sort by this many bytes instead of the memory
// budget (0 returns to the budget); lets runs be made small.
void SetRecordSortBudget(i32 bytes);
// The bytes the filter and the sort size themselves by.
i32 GetRecordSortBudget();
