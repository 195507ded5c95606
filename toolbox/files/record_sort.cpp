// The external merge sort. A range that does not fit one run is halved; each
// half is sorted (recursively) into a temporary file of the destination's
// folder and the two are merged into the range's target. Every failure or
// Stop removes what the sort made, so only a complete destination remains.
#include "toolbox/files/record_sort.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolbox/memory/status.h"
#include "toolbox/text/collation.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/memory/memory.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/files/paths.h"
#include "toolbox/dialogs/progress_dialog.h"

namespace {

// Sorts a record file by recursion: SortRecordFile checks the request and gives the whole range to
// SortRange, which has SortInMemory write a range that fits and MergeRuns join the halves of one
// that does not. Runs pass between the steps as files, not in memory. The names "merge1" and
// "merge2" serve every merge, which works because both halves are finished before their own merge
// begins; two sorts into one folder at the same time would collide. The variable here replaces the
// memory budget while it is not 0.
i32 gBudgetOverride = 0;

// What stays the same at every depth; the range, target and depth travel as arguments. The names
// are borrowed from the request, not copied.
struct SortJob {
  DirRef srcFolder;
  VolumeIndex srcVolume;
  const char* srcName;
  char folder[MAX_PATH + 1];  // the destination's folder, with its backslash
  u32 creator, type;
  RecordCompare compare;
  i32 recordSize;
  SortStatusProc status;
  PercentProc percent;
};

void InFolder(const SortJob& job, const char* leaf, char* out) {
  snprintf(out, MAX_PATH + 1, "%s%s", job.folder, leaf);
}

// The result is ignored on purpose, since cleanup also names files that may never have been made.
void Remove(const char* path) { hdelete(0, kNoDirRef, path); }

// Callers set their FileRef to 0 beforehand, so a failure before the open leaves them nothing to
// close.
i32 CreateEmpty(const SortJob& job, const char* path, FileRef* ref) {
  Remove(path);
  i32 status = hcreate(0, kNoDirRef, path, job.creator, job.type);
  if (status != 0) return status;
  return hopendf(0, kNoDirRef, path, kOpenReadWrite, ref);
}

bool Stopped() { return ProgressStopRequested() != 0; }

// Sorts one range with a single read, qsort and a single write. The source is opened anew for each
// run, so no handle to it stays open across the recursion. qsort promises no order among equal
// records.
i32 SortInMemory(const SortJob& job, i32 first, i32 count, const char* target) {
  if (job.status) {
    char format[256] = {}, text[600];
    GetIndString(format, kSortTextList, kSortingRunTextIndex);
    // Records are shown counted from 1: first 10000 with count 10000 reads as 10001 to 20000.
    snprintf(text, sizeof text, format, job.srcName, (long)first + 1, (long)first + count);
    job.status(text);
  }
  if (Stopped()) return kRecordSortStopped;
  i32 bytes = count * job.recordSize;
  Handle data = MyTempNewHandle(bytes);
  if (!data) return memFullErr;
  FileRef src;
  i32 status = hopendf(job.srcVolume, job.srcFolder, job.srcName, kOpenReadOnly, &src);
  if (status == 0) {
    status = SetFPos(src, kFPosFromStart, first * job.recordSize);
    i32 n = bytes;
    if (status == 0) status = FSRead(src, &n, *data);
    FSClose(src);
  }
  if (status == 0) {
    qsort(*data, (size_t)count, (size_t)job.recordSize, job.compare);
    FileRef dst = 0;
    status = CreateEmpty(job, target, &dst);
    i32 n = bytes;
    if (status == 0) status = FSWrite(dst, &n, *data);
    if (dst && FSClose(dst) != 0 && status == 0) status = -1;
    if (status != 0) Remove(target);
  }
  DisposeHandle(data);
  return status;
}

// Reads up to capacity records of the remaining ones into buffer.
i32 Refill(const SortJob& job, FileRef ref, Handle buffer, i32 capacity, i32 remaining, i32* filled) {
  i32 n = remaining < capacity ? remaining : capacity;
  i32 bytes = n * job.recordSize;
  *filled = n;
  // Reading goes on where the previous refill left the file's position, so nothing else may move
  // it during the merge.
  return n == 0 ? 0 : FSRead(ref, &bytes, *buffer);
}

// Two sorted runs to be merged: the earlier half's file first.
struct RunPair {
  const char* fileA = nullptr;
  const char* fileB = nullptr;
  i32 countA = 0;  // records in each
  i32 countB = 0;
};

// Uses up both run files: they are renamed to the merge names, read through one buffer each, and
// removed at the end whether or not the merge succeeds.
i32 MergeRuns(const SortJob& job, const RunPair& runs, const char* target, i32 memory) {
  const char *fileA = runs.fileA, *fileB = runs.fileB;
  const i32 countA = runs.countA, countB = runs.countB;
  if (job.status) {
    char format[256] = {}, text[600];
    GetIndString(format, kSortTextList, kMergingRunsTextIndex);
    snprintf(text, sizeof text, format, (long)countA, (long)countB);
    job.status(text);
  }
  char merge1[MAX_PATH + 1], merge2[MAX_PATH + 1];
  InFolder(job, "merge1", merge1);
  InFolder(job, "merge2", merge2);
  Remove(merge1);
  Remove(merge2);
  i32 status = hrename(0, kNoDirRef, fileA, merge1);
  if (status == 0) status = hrename(0, kNoDirRef, fileB, merge2);
  // Either rename may have been the one that failed, so a run can be under its old or its new
  // name; all four are removed.
  if (status != 0) {
    Remove(fileA);
    Remove(fileB);
    Remove(merge1);
    Remove(merge2);
    return status;
  }

  FileRef a = 0, b = 0, out = 0;
  Handle bufA = nullptr, bufB = nullptr, bufOut = nullptr;
  status = hopendf(0, kNoDirRef, merge1, kOpenReadOnly, &a);
  if (status == 0) status = hopendf(0, kNoDirRef, merge2, kOpenReadOnly, &b);
  if (status == 0) status = CreateEmpty(job, target, &out);

  i32 size = job.recordSize;
  // The memory is shared by three equal buffers, two for input and one for output. If they cannot
  // all be had, each shrinks by one record and all are tried again. With 48000 bytes and 100-byte
  // records n starts at 160, and the merge gives up at 99, where a buffer would hold only 9900
  // bytes.
  i32 n = memory / (3 * size);
  while (status == 0) {
    if (n * size < kMergeBufferMinimum) {
      status = -1;
      break;
    }
    bufA = MyTempNewHandle(n * size);
    bufB = bufA ? MyTempNewHandle(n * size) : nullptr;
    bufOut = bufB ? MyTempNewHandle(n * size) : nullptr;
    if (bufOut) break;
    if (bufA) DisposeHandle(bufA);
    if (bufB) DisposeHandle(bufB);
    bufA = bufB = nullptr;
    n--;
  }

  i32 filledA = 0, filledB = 0, atA = 0, atB = 0, doneA = 0, doneB = 0, held = 0;
  if (status == 0) status = Refill(job, a, bufA, n, countA, &filledA);
  if (status == 0) status = Refill(job, b, bufB, n, countB, &filledB);
  i64 total = (i64)countA + countB;
  // The done counts run over a whole run, while the at indexes run over the part of it now in the
  // buffer.
  while (status == 0 && (doneA < countA || doneB < countB)) {
    i32 done = doneA + doneB;
    if (job.percent && (done < 10 || done % 50 == 0)) {
      job.percent((i16)(done * 100 / total));
      if (Stopped()) {
        status = kRecordSortStopped;
        break;
      }
    }
    bool takeA;
    // A finished run must be ruled out before comparing, because its index then stands past the
    // last record in its buffer.
    if (doneB >= countB) {
      takeA = true;
    } else if (doneA >= countA) {
      takeA = false;
    } else {
      // The sign of the whole result decides, as it does in the runs; equal
      // records keep A (the earlier half) first.
      takeA = job.compare(*bufA + (size_t)atA * size, *bufB + (size_t)atB * size) <= 0;
    }
    const char* record = takeA ? *bufA + (size_t)atA * size : *bufB + (size_t)atB * size;
    // The record is copied out before any refill below, which would overwrite it.
    memcpy(*bufOut + (size_t)held * size, record, (size_t)size);
    held++;
    if (takeA) {
      doneA++;
      // Refills only while the run has records left: with 400 records and room for 160, after
      // records 160 and 320 but not after 400.
      if (++atA == filledA && doneA < countA) {
        status = Refill(job, a, bufA, n, countA - doneA, &filledA);
        atA = 0;
      }
    } else {
      doneB++;
      if (++atB == filledB && doneB < countB) {
        status = Refill(job, b, bufB, n, countB - doneB, &filledB);
        atB = 0;
      }
    }
    // The last write may be a partly filled buffer. After a failed refill nothing more is written.
    if (status == 0 && (held == n || (doneA == countA && doneB == countB))) {
      i32 bytes = held * size;
      status = FSWrite(out, &bytes, *bufOut);
      held = 0;
    }
  }

  if (a) FSClose(a);
  if (b) FSClose(b);
  if (out && FSClose(out) != 0 && status == 0) status = -1;
  if (bufA) DisposeHandle(bufA);
  if (bufB) DisposeHandle(bufB);
  if (bufOut) DisposeHandle(bufOut);
  // Comes after the closes, since Windows may refuse to delete a file that is still open.
  Remove(merge1);
  Remove(merge2);
  if (status != 0) Remove(target);
  return status;
}

// With 40000 records of 100 bytes and ample budget the limit is 1600000 bytes, so the range is
// halved twice into four runs of 10000, joined by three merges.
i32 SortRange(const SortJob& job, i32 first, i32 count, const char* target, i16 depth) {
  i64 limit = GetRecordSortBudget();
  // Multiplied in 64 bits: 16000 records of 200000 bytes already exceed 32 bits.
  if ((i64)kSortRunRecords * job.recordSize < limit) limit = (i64)kSortRunRecords * job.recordSize;
  // A budget below one record (0 when it cannot be read) still holds one:
  // halving ends at single records, and the merge refuses what it cannot hold.
  if (limit < job.recordSize) limit = job.recordSize;
  if ((i64)count * job.recordSize <= limit) return SortInMemory(job, first, count, target);

  // An odd record goes to the second half: 5 splits into 2 and 3.
  i32 half = count / 2;
  char leaf[32], fileA[MAX_PATH + 1], fileB[MAX_PATH + 1];
  // The depth in the name keeps a finished first half from being overwritten while the second half
  // makes temporary files of its own further down.
  snprintf(leaf, sizeof leaf, "srttempA.%hd", depth);
  InFolder(job, leaf, fileA);
  snprintf(leaf, sizeof leaf, "srttempB.%hd", depth);
  InFolder(job, leaf, fileB);
  i32 status = SortRange(job, first, half, fileA, (i16)(depth + 1));
  if (status == 0) status = SortRange(job, first + half, count - half, fileB, (i16)(depth + 1));
  if (status != 0) {
    Remove(fileA);
    Remove(fileB);
    return status;
  }
  RunPair runs;
  runs.fileA = fileA;
  runs.fileB = fileB;
  runs.countA = half;
  runs.countB = count - half;
  // The earlier half must be passed as A, since the merge settles ties in favour of A.
  return MergeRuns(job, runs, target, (i32)limit);
}

}  // namespace

void SetRecordSortBudget(i32 bytes) { gBudgetOverride = bytes > 0 ? bytes : 0; }

i32 GetRecordSortBudget() {
  if (gBudgetOverride) return gBudgetOverride;
  u32 budget = GetMemoryBudget();
  // Capped at the largest i32, as the sizes worked out from it are signed.
  return budget > 0x7FFFFFFF ? 0x7FFFFFFF : (i32)budget;
}

i32 SortRecordFile(const RecordFileJob& request) {
  const DirRef srcFolder = request.srcFolder, dstFolder = request.dstFolder;
  const VolumeIndex srcVolume = request.srcVolume, dstVolume = request.dstVolume;
  const char *srcName = request.srcName, *dstName = request.dstName;
  const i32 recordSize = request.recordSize;
  if (recordSize <= 0 || !request.compare) return -1;
  SortJob job = {srcFolder,  srcVolume,      srcName,        {}, request.creator, request.type, request.compare,
                 recordSize, request.status, request.percent};
  char target[MAX_PATH + 1], source[MAX_PATH + 1];
  if (!ResolveFullPath(dstVolume, dstFolder, dstName, target)) return -1;
  // Sorting a file onto itself would delete it before its last run is read.
  if (!ResolveFullPath(srcVolume, srcFolder, srcName, source) || CompareCollated(source, target, -1, 0) == 0) return -1;
  strcpy(job.folder, target);
  // The temporary files share the destination's folder: "C:\DATA\OUT.DAT" leaves "C:\DATA\".
  char* slash = strrchr(job.folder, '\\');
  if (!slash) return -1;
  slash[1] = 0;

  FileRef src;
  i32 result = hopendf(srcVolume, srcFolder, srcName, kOpenReadOnly, &src);
  if (result != 0) return result;
  i32 length = 0;
  result = GetEOF(src, &length);
  FSClose(src);
  if (result != 0) return result;
  i32 count = length / recordSize;
  // A source without one whole record still gives an empty destination, and SortRange is never
  // asked for an empty range.
  if (count == 0) {
    FileRef dst = 0;
    result = CreateEmpty(job, target, &dst);
    if (dst && FSClose(dst) != 0 && result == 0) result = -1;
    return result;
  }
  return SortRange(job, 0, count, target, 0);
}
