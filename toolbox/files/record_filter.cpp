// Filtering a record file in chunks of half the memory budget.
#include <cstring>

#include "toolbox/files/file_access.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/files/record_sort.h"

// Makes one pass over the source: each chunk is read whole, the records the predicate keeps are
// slid together in the same buffer, and the packed part is appended to the destination. The chunk
// buffer and both files are released at the end, where a failed or stopped pass also deletes the
// destination.
i32 FilterRecordFile(const RecordFileJob& job) {
  const DirRef srcFolder = job.srcFolder, dstFolder = job.dstFolder;
  const VolumeIndex srcVolume = job.srcVolume, dstVolume = job.dstVolume;
  const char *srcName = job.srcName, *dstName = job.dstName;
  const u32 creator = job.creator, type = job.type;
  const i32 recordSize = job.recordSize;
  const RecordPredicate keep = job.keep;
  const PercentProc percent = job.percent;
  if (recordSize <= 0 || !keep) return -1;
  FileRef src;
  i32 status = hopendf(srcVolume, srcFolder, srcName, kOpenReadOnly, &src);
  if (status != 0) return status;
  i32 length = 0;
  status = GetEOF(src, &length);
  if (status != 0) {
    FSClose(src);
    return status;
  }
  // Bytes after the last whole record are not read: 1050 bytes of 100-byte records count as 10.
  i32 records = length / recordSize;
  i32 chunkBytes = GetRecordSortBudget() / 2;
  if (length < chunkBytes) chunkBytes = length + 1;
  i32 chunkRecords = chunkBytes / recordSize;
  // A record larger than half the budget is still handled, one at a time.
  if (chunkRecords < 1) chunkRecords = 1;
  Handle chunk = MyTempNewHandle(chunkRecords * recordSize);
  if (!chunk) {
    FSClose(src);
    return memFullErr;
  }

  hdelete(dstVolume, dstFolder, dstName);
  FileRef dst = 0;
  status = hcreate(dstVolume, dstFolder, dstName, creator, type);
  if (status == 0) status = hopendf(dstVolume, dstFolder, dstName, kOpenReadWrite, &dst);

  // With 250000 bytes this is 2500, so after 100000 bytes the progress shown is 40. The floor of 1
  // avoids a division by zero for files under 100 bytes.
  i32 perPercent = length / 100 < 1 ? 1 : length / 100;
  for (i32 done = 0; status == 0 && done < records;) {
    if (percent) {
      percent((i16)((i64)done * recordSize / perPercent));
      if (ProgressStopRequested()) {
        status = kRecordSortStopped;
        break;
      }
    }
    i32 n = records - done < chunkRecords ? records - done : chunkRecords;
    i32 bytes = n * recordSize;
    status = FSRead(src, &bytes, *chunk);
    if (status != 0) break;
    char* base = *chunk;
    i32 kept = 0;
    for (i32 i = 0; i < n; i++) {
      char* record = base + (size_t)i * recordSize;
      if (!keep(record)) continue;
      // The kept count never passes i, so a record only moves down over one already judged: if
      // records 0, 2 and 3 are kept, 2 goes to slot 1 and 3 to slot 2.
      if (kept != i) memmove(base + (size_t)kept * recordSize, record, (size_t)recordSize);
      kept++;
    }
    bytes = kept * recordSize;
    status = FSWrite(dst, &bytes, base);
    done += n;
  }

  DisposeHandle(chunk);
  FSClose(src);
  // A failed close fails the pass too, but does not hide an earlier status.
  if (dst && FSClose(dst) != 0 && status == 0) status = -1;
  if (status != 0) hdelete(dstVolume, dstFolder, dstName);
  return status;
}
