/*
 * Builds and stores one bounding rectangle for each full block of summary records. A build runs
 * from BeginBlockBounds through UpdateSM2Bounds, called once per record in file order, to
 * WriteBlockBoundsFile, and EndBlockBounds frees it after success or failure. The number of
 * finished blocks is not stored but follows from the size of the sm2Bounds handle.
 */
#include "store/compaction/block_bounds.h"

#include <cstring>

#include "store/records/wrect_disk.h"
#include "store/tables/layer_lists.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr i32 kReadRecords = 512;  // records read at a time

i32 FinishedBlocks(const BlockBoundsBuild& build) {
  return build.sm2Bounds ? GetHandleSize(build.sm2Bounds) / (i32)sizeof(WRect) : 0;
}

}  // namespace

i32 IsLiveSummaryRecord(const SummaryRecord& rec) { return rec.position >= 0; }

i32 BeginBlockBounds(BlockBoundsBuild* build) {
  build->blockBounds = EmptyWRect;
  build->sm2Bounds = MyNewHandle(0);
  if (!build->sm2Bounds) {
    ReportTechError("BeginBlockBounds()", "MyNewHandle()", memFullErr);
    return memFullErr;
  }
  return 0;
}

// index is the record's place in the file, counted from 0. Deleted and alias records do not widen
// the block but still count towards its 1000. With 2500 records, indexes 999 and 1999 each file a
// block, and the last 500 stay in the open block and get no entry.
i32 UpdateSM2Bounds(const SummaryRecord& rec, i32 index, BlockBoundsBuild* build) {
  // An all-zero rectangle is left out because it would stretch the block's bounds to the origin.
  if (IsLiveSummaryRecord(rec) && !EqualWRects(rec.rect, ZeroWRect))
    build->blockBounds = UnionWRect(build->blockBounds, rec.rect);
  if ((index + 1) % kBlockRecords != 0) return 0;
  i32 count = FinishedBlocks(*build);
  MySetHandleSize(build->sm2Bounds, (count + 1) * (i32)sizeof(WRect));
  if (MemError() != 0) {
    ReportTechError("UpdateSM2Bounds()", "MySetHandleSize()", memFullErr);
    return memFullErr;
  }
  ((WRect*)*build->sm2Bounds)[count] = build->blockBounds;
  build->blockBounds = EmptyWRect;
  return 0;
}

// Clearing the handle makes a second call harmless, as is a call after BeginBlockBounds failed.
void EndBlockBounds(BlockBoundsBuild* build) {
  if (build->sm2Bounds) DisposeHandle(build->sm2Bounds);
  build->sm2Bounds = nullptr;
}

// Needs a build that BeginBlockBounds has started. After a failure it still holds the blocks
// finished so far, and the caller must free it.
i32 BuildBlockBoundsOfFile(VolumeIndex volume, DirRef folder, const char* sumName, BlockBoundsBuild* build) {
  BufferedFile file = {};
  i32 status = FSOpenBuf(volume, folder, sumName, &file, kReadRecords * kSummaryRecordSize, 1);
  if (status != 0) {
    ReportTechError("BuildBlockBoundsOfFile()", "FSOpenBuf()", status);
    return status;
  }
  // The division drops a cut-off record at the end of the file.
  i32 n = file.fileLength / kSummaryRecordSize;
  uint8_t bytes[kSummaryRecordSize];
  for (i32 i = 0; i < n && status == 0; ++i) {
    i32 count = kSummaryRecordSize;
    status = FSReadBuf(&file, &count, bytes);
    if (status != 0) {
      ReportTechError("BuildBlockBoundsOfFile()", "FSReadBuf()", status);
      break;
    }
    SummaryRecord rec;
    SummaryRecordFromDisk(bytes, &rec);
    status = UpdateSM2Bounds(rec, i, build);
  }
  FSCloseBuf(&file);
  return status;
}

i32 WriteBlockBoundsFile(VolumeIndex volume, DirRef folder, const char* sm2Name, const BlockBoundsBuild& build) {
  i32 count = FinishedBlocks(build);
  if (count == 0) {
    // An older file would describe blocks that no longer exist, and walks by area could skip
    // records on its word.
    if (ItemExists(volume, folder, sm2Name)) hdelete(volume, folder, sm2Name);
    return 0;
  }
  Handle bytes = MyNewHandle(count * kBlockBoundsEntrySize);
  if (!bytes) {
    ReportTechError("WriteBlockBoundsFile()", "MyNewHandle()", memFullErr);
    return memFullErr;
  }
  // Converted into a separate buffer, so the build keeps its rectangles in memory form; 3 blocks
  // make 48 bytes on disk.
  BlockBoundsToDisk((const WRect*)*build.sm2Bounds, count, (uint8_t*)*bytes);
  FileContents contents;
  contents.volume = volume;
  contents.folder = folder;
  contents.name = sm2Name;
  contents.creator = kVeldranCreator;
  contents.type = kSM2FileType;
  contents.count = count * kBlockBoundsEntrySize;
  contents.handle = bytes;
  i32 status = WriteFileContents(contents);
  DisposeHandle(bytes);
  if (status != 0) ReportTechError("WriteBlockBoundsFile()", "WriteFileContents()", status);
  return status;
}

// The caller provides room for count rectangles in out and count * 16 bytes in in; neither is
// checked here.
void BlockBoundsFromDisk(const uint8_t* in, i32 count, WRect* out) {
  for (i32 i = 0; i < count; ++i) WRectFromDisk(in + i * kBlockBoundsEntrySize, &out[i]);
}

void BlockBoundsToDisk(const WRect* in, i32 count, uint8_t* out) {
  for (i32 i = 0; i < count; ++i) WRectToDisk(in[i], out + i * kBlockBoundsEntrySize);
}
