#include "store/compaction/compact_files.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <initializer_list>

#include "geometry/world_coords.h"
#include "resources/message_numbers.h"
#include "store/compaction/block_bounds.h"
#include "store/records/big_endian.h"
#include "store/records/summary_record.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/record_sort.h"
#include "toolbox/memory/failed_files.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kCompactCaller = "CompactLayerFile()";
constexpr i32 kSortedBuffer = 10000;
constexpr i32 kCopyBuffer = 10000;
constexpr i32 kObjectReadBuffer = 1000;
constexpr i32 kCopyPiece = 1000;

CompactFaultProc gFault = nullptr;
// The .SUM being compacted, for the reports that tell the user which layer
// file could not be compacted and why.
char gReportedFile[512] = "";

void ReportCompactFailure(const char* callee, i32 status) {
  ReportFileNotWritten(kCompactCaller, callee, status, gReportedFile, TakeLastFileError());
}

i32 Fault(i32 step) { return gFault ? gFault(step) : 0; }

struct LayerFileNames {
  char sum[40], obj[40], sm2[40], cm1[40], cm2[40], cm3[40], nn2[40], nn3[40], sumBackup[40], objBackup[40],
      sm2Backup[40];
};

void MakeNames(const char* base, LayerFileNames* n) {
  snprintf(n->sum, sizeof n->sum, "%s.SUM", base);
  snprintf(n->obj, sizeof n->obj, "%s.OBJ", base);
  snprintf(n->sm2, sizeof n->sm2, "%s.SM2", base);
  snprintf(n->cm1, sizeof n->cm1, "%s.CM1", base);
  snprintf(n->cm2, sizeof n->cm2, "%s.CM2", base);
  snprintf(n->cm3, sizeof n->cm3, "%s.CM3", base);
  snprintf(n->nn2, sizeof n->nn2, "%s.NN2", base);
  snprintf(n->nn3, sizeof n->nn3, "%s.NN3", base);
  snprintf(n->sumBackup, sizeof n->sumBackup, "%s.CB1", base);
  snprintf(n->objBackup, sizeof n->objBackup, "%s.CB2", base);
  snprintf(n->sm2Backup, sizeof n->sm2Backup, "%s.CB3", base);
}

void DeleteIfPresent(VolumeIndex volume, DirRef folder, const char* name) {
  if (ItemExists(volume, folder, name)) hdelete(volume, folder, name);
}

// The temporaries a compaction could not delete, each by its full path
// and the reason, one a line, until the caller takes them to tell.
std::string gTemporariesLeft;

void DeleteTemporaries(VolumeIndex volume, DirRef folder, const LayerFileNames& n) {
  for (const char* name : {n.cm1, n.cm2, n.cm3, n.nn2, n.nn3}) {
    if (!ItemExists(volume, folder, name) || hdelete(volume, folder, name) == 0) continue;
    char path[MAX_PATH + 1];
    MakeFullPath(volume, folder, name, path);
    FailedFile failed;
    gTemporariesLeft += path;
    if (FindFailedFileAt(path, &failed) && failed.reason[0]) gTemporariesLeft += std::string(" (") + failed.reason + ")";
    gTemporariesLeft += "\r\n";
  }
}

i32 KeepLiveRecord(const void* record) {
  SummaryRecord rec;
  SummaryRecordFromDisk((const uint8_t*)record, &rec);
  return IsLiveSummaryRecord(rec);
}

int CompareSpatially(const void* a, const void* b) {
  SummaryRecord ra, rb;
  SummaryRecordFromDisk((const uint8_t*)a, &ra);
  SummaryRecordFromDisk((const uint8_t*)b, &rb);
  i16 depthA = 0, depthB = 0;
  u32 keyA = WRectToSpatialKey(ra.rect, &depthA);
  u32 keyB = WRectToSpatialKey(rb.rect, &depthB);
  if (keyA != keyB) return keyA < keyB ? -1 : 1;
  if (depthA != depthB) return depthA < depthB ? -1 : 1;
  return 0;
}

i32 FlushBuffered(BufferedFile* file) {
  i32 status = FSWriteIfDirtyBuf(file);
  if (status == 0 && FSFlush(file->ref) != 0) status = -1;
  return status;
}

// Copies every object named by .CM2 from the .OBJ to .CM3 in the sorted
// order and writes each record's new position back into .CM2.
i32 CopyObjectsInOrder(VolumeIndex volume, DirRef folder, const LayerFileNames& n, const CompactProgress* progress) {
  BufferedFile sorted = {}, copy = {}, objects = {};
  i32 status = FSOpenBuf(volume, folder, n.cm2, &sorted, kSortedBuffer, 1);
  if (status != 0) {
    ReportCompactFailure("FSOpenBuf()", status);
    return status;
  }
  status = hcreate(volume, folder, n.cm3, kVeldranCreator, kObjFileType);
  if (status == 0) status = FSOpenBuf(volume, folder, n.cm3, &copy, kCopyBuffer, 1);
  if (status == 0) status = FSOpenBuf(volume, folder, n.obj, &objects, kObjectReadBuffer, 1);
  if (status != 0) ReportCompactFailure("FSOpenBuf()", status);
  const i32 count = sorted.fileLength / kSummaryRecordSize;
  i32 written = 0;
  uint8_t record[kSummaryRecordSize];
  uint8_t piece[kCopyPiece];
  for (i32 i = 0; status == 0 && i < count; ++i) {
    if (progress && (count - i < 10 || i % 100 == 0)) {
      i16 percent = (i16)((double)i * 100 / count);
      if (progress->percent) progress->percent(percent);
      if (progress->stopRequested && progress->stopRequested(percent)) {
        status = kCompactStopped;
        break;
      }
    }
    i32 size = kSummaryRecordSize;
    status = SetFPosBuf(&sorted, i * kSummaryRecordSize);
    if (status == 0) status = FSReadBuf(&sorted, &size, record);
    if (status != 0) {
      ReportCompactFailure("FSReadBuf()", status);
      break;
    }
    const i32 from = GetBE32(record);
    PutBE32(record, written);
    size = kSummaryRecordSize;
    status = FSWriteAtBuf(&sorted, &size, record, i * kSummaryRecordSize);
    if (status != 0) {
      ReportCompactFailure("FSWriteBuf()", status);
      break;
    }
    uint8_t lengthWord[4];
    size = 4;
    status = SetFPosBuf(&objects, from);
    if (status == 0) status = FSReadBuf(&objects, &size, lengthWord);
    i32 length = GetBE32(lengthWord);
    // A record that runs past the end of the .OBJ would copy garbage: stop.
    if (status == 0 && (length <= 0 || (double)from + 4 + length > objects.fileLength)) status = -123;
    if (status != 0) {
      ReportCompactFailure("FSReadBuf()", status);
      break;
    }
    size = 4;
    status = FSWriteBuf(&copy, &size, lengthWord);
    for (i32 left = length; status == 0 && left > 0;) {
      i32 take = left < kCopyPiece ? left : kCopyPiece;
      size = take;
      status = FSReadBuf(&objects, &size, piece);
      if (status == 0) status = FSWriteBuf(&copy, &size, piece);
      left -= take;
    }
    if (status != 0) {
      ReportCompactFailure("FSWriteBuf()", status);
      break;
    }
    written += 4 + length;
  }
  if (status == 0) status = Fault(kCompactCopy);
  if (status == 0) {
    status = FlushBuffered(&sorted);
    if (status == 0) status = FlushBuffered(&copy);
    if (status == 0) status = Fault(kCompactFlush);
    if (status != 0) ReportCompactFailure("FSFlush()", status);
  }
  if (sorted.ref) FSCloseBuf(&sorted);
  if (copy.ref) FSCloseBuf(&copy);
  if (objects.ref) FSCloseBuf(&objects);
  return status;
}

i32 Rename(VolumeIndex volume, DirRef folder, const char* from, const char* to, i32 step) {
  i32 status = Fault(step);
  if (status == 0) status = hrename(volume, folder, from, to);
  return status;
}

// Moves the new files in and keeps the originals as backups until both new
// files are in; otherwise undoes what was done. The order is what a start
// after a crash reads: the .CB1 is made first and goes last, so while it
// is there a swap was under way; while a .CM2 or .CM3 is left beside it
// the originals (and the .SM2 that describes their order, kept as .CB3)
// can still be put back; once both new files are in, only the new .SM2
// and the deletion of the backups are left to finish.
i32 SwapInCompactedFiles(VolumeIndex volume, DirRef folder, const LayerFileNames& n) {
  i32 status = Rename(volume, folder, n.sum, n.sumBackup, kCompactBackupSum);
  if (status != 0) return status;
  status = Rename(volume, folder, n.obj, n.objBackup, kCompactBackupObj);
  if (status != 0) {
    hrename(volume, folder, n.sumBackup, n.sum);
    return status;
  }
  const bool hadSm2 = ItemExists(volume, folder, n.sm2) != 0;
  if (hadSm2) status = hrename(volume, folder, n.sm2, n.sm2Backup);
  if (status == 0) status = Rename(volume, folder, n.cm2, n.sum, kCompactInstallSum);
  if (status != 0) {
    if (hadSm2 && ItemExists(volume, folder, n.sm2Backup)) hrename(volume, folder, n.sm2Backup, n.sm2);
    hrename(volume, folder, n.objBackup, n.obj);
    hrename(volume, folder, n.sumBackup, n.sum);
    return status;
  }
  status = Rename(volume, folder, n.cm3, n.obj, kCompactInstallObj);
  if (status != 0) {
    hrename(volume, folder, n.sum, n.cm2);
    if (hadSm2) hrename(volume, folder, n.sm2Backup, n.sm2);
    hrename(volume, folder, n.objBackup, n.obj);
    hrename(volume, folder, n.sumBackup, n.sum);
    return status;
  }
  return 0;
}

// The new .SM2 of the new .SUM (none when it holds no full block).
i32 WriteNewBlockBounds(VolumeIndex volume, DirRef folder, const LayerFileNames& n) {
  BlockBoundsBuild build = {};
  i32 status = BeginBlockBounds(&build);
  if (status == 0) status = BuildBlockBoundsOfFile(volume, folder, n.sum, &build);
  if (status == 0) status = Fault(kCompactBlockBounds);
  if (status == 0) status = WriteBlockBoundsFile(volume, folder, n.sm2, build);
  EndBlockBounds(&build);
  return status;
}

// The backups go once the new files are in: the .CB1 last, since while it
// is there a start takes the swap for unfinished.
void DeleteBackups(VolumeIndex volume, DirRef folder, const LayerFileNames& n) {
  for (const char* name : {n.objBackup, n.sm2Backup, n.sumBackup}) DeleteIfPresent(volume, folder, name);
}

}  // namespace

CompactFaultProc InstallCompactFault(CompactFaultProc fault) {
  CompactFaultProc old = gFault;
  gFault = fault;
  return old;
}

CompactRecovery RecoverInterruptedCompaction(VolumeIndex volume, DirRef folder, const char* baseName) {
  LayerFileNames n;
  MakeNames(baseName, &n);
  auto has = [&](const char* name) { return ItemExists(volume, folder, name) != 0; };
  CompactRecovery done = kCompactNothingLeft;
  if (has(n.sumBackup)) {
    if (has(n.cm2) || has(n.cm3)) {
      // The new files are not both in: the originals take their names again.
      if (has(n.objBackup)) {
        DeleteIfPresent(volume, folder, n.obj);
        hrename(volume, folder, n.objBackup, n.obj);
      }
      DeleteIfPresent(volume, folder, n.sum);
      hrename(volume, folder, n.sumBackup, n.sum);
      if (has(n.sm2Backup)) {
        DeleteIfPresent(volume, folder, n.sm2);
        hrename(volume, folder, n.sm2Backup, n.sm2);
      }
      done = kCompactUndone;
    } else {
      // Both new files are in: what is left is the new .SM2 and the backups.
      if (!has(n.sm2)) WriteNewBlockBounds(volume, folder, n);
      DeleteBackups(volume, folder, n);
      done = kCompactFinished;
    }
  } else {
    // Left-overs of a swap whose .SUM backup is gone already.
    const char* pairs[2][2] = {{n.objBackup, n.obj}, {n.sm2Backup, n.sm2}};
    for (auto& p : pairs) {
      if (!has(p[0])) continue;
      if (!has(p[1]))
        hrename(volume, folder, p[0], p[1]);
      else
        hdelete(volume, folder, p[0]);
      done = kCompactLeftOversRemoved;
    }
  }
  for (const char* name : {n.cm1, n.cm2, n.cm3, n.nn2, n.nn3}) {
    if (!has(name)) continue;
    hdelete(volume, folder, name);
    if (done == kCompactNothingLeft) done = kCompactLeftOversRemoved;
  }
  return done;
}

i32 IsCompactionLeftOver(const char* name) {
  const char* dot = strrchr(name, '.');
  if (!dot) return 0;
  for (const char* ext : {".CB1", ".CB2", ".CB3", ".CM1", ".CM2", ".CM3", ".NN2", ".NN3"})
    if (_stricmp(dot, ext) == 0) return 1;
  return 0;
}

i32 CompactLayerFileSet(VolumeIndex volume, DirRef folder, const char* baseName, const CompactProgress* progress) {
  LayerFileNames n;
  MakeNames(baseName, &n);
  MakeFullPath(volume, folder, n.sum, gReportedFile);
  RecoverInterruptedCompaction(volume, folder, baseName);
  char text[256];
  if (progress && progress->status) progress->status(GetMessageString(kMsgRemovingDeleted, text));  // "Removing deleted objects."
  // The live records of the .SUM into .CM1, then .CM1 sorted into .CM2.
  RecordFileJob filter;
  filter.srcFolder = folder;
  filter.srcVolume = volume;
  filter.srcName = n.sum;
  filter.dstFolder = folder;
  filter.dstVolume = volume;
  filter.dstName = n.cm1;
  filter.creator = kVeldranCreator;
  filter.type = kSumFileType;
  filter.recordSize = kSummaryRecordSize;
  filter.keep = KeepLiveRecord;
  filter.percent = progress ? progress->percent : nullptr;
  RecordFileJob sort = filter;
  sort.srcName = n.cm1;
  sort.dstName = n.cm2;
  sort.keep = nullptr;
  sort.compare = CompareSpatially;
  sort.status = progress ? progress->status : nullptr;
  i32 status = Fault(kCompactFilter);
  if (status == 0) status = FilterRecordFile(filter);
  if (status == 0) status = Fault(kCompactSort);
  if (status == 0) status = SortRecordFile(sort);
  if (status != 0 && status != kCompactStopped) ReportCompactFailure("SortRecordFile()", status);
  if (status == 0) {
    if (progress && progress->status) progress->status(GetMessageString(kCopyingMessage, text));
    status = CopyObjectsInOrder(volume, folder, n, progress);
  }
  if (status == 0) {
    status = SwapInCompactedFiles(volume, folder, n);
    if (status != 0) ReportCompactFailure("hrename()", status);
  }
  if (status == 0) {
    // The old .SM2 (now .CB3) described the old order; a new one that
    // cannot be written leaves none, and the layer file is walked record
    // by record.
    if (progress && progress->status) progress->status(GetMessageString(kMsgCreatingSM2Index, text));  // "Creating 'SM2' index."
    status = WriteNewBlockBounds(volume, folder, n);
    // Both new files are in: a backup that cannot go now is finished by the next start.
    if (Fault(kCompactDeleteBackups) == 0) DeleteBackups(volume, folder, n);
  }
  DeleteTemporaries(volume, folder, n);
  return status;
}

std::string TakeCompactionTemporariesLeft() {
  std::string left;
  left.swap(gTemporariesLeft);
  return left;
}
