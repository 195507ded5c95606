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

// A pass over a whole record file into a new destination file. The filter
// reads keep, the sort compare and status; both read percent.
struct RecordFileJob {
  DirRef srcFolder = kNoDirRef;
  VolumeIndex srcVolume = 0;
  const char* srcName = nullptr;
  DirRef dstFolder = kNoDirRef;
  VolumeIndex dstVolume = 0;
  const char* dstName = nullptr;
  u32 creator = 0;  // the destination's creator and type
  u32 type = 0;
  i32 recordSize = 0;
  RecordPredicate keep = nullptr;
  RecordCompare compare = nullptr;
  SortStatusProc status = nullptr;  // told which run or merge is under way
  PercentProc percent = nullptr;    // told the progress; the user's Stop is heard there
};

// Writes the records the predicate keeps, in order, to a new destination
// file. 0, or the status of the first failing step (no destination is left).
i32 FilterRecordFile(const RecordFileJob& job);
// Writes all records, sorted, to a new destination file; the source stays
// as it is. 0, or the status of the first failing step (no destination and
// no temporary file is left).
i32 SortRecordFile(const RecordFileJob& job);
// Sizes the filter and the sort by this many bytes instead of the memory
// budget (0 returns to the budget); lets runs be made small.
void SetRecordSortBudget(i32 bytes);
// The bytes the filter and the sort size themselves by.
i32 GetRecordSortBudget();
