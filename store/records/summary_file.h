// The summary file (.SUM): 32-byte SummaryRecords back to back, record k
// at byte 32 k, no header; and the block bounds of the .SM2 file, one
// WRect per full block of 1000 summary records.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/summary_record.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/memory/memory.h"

constexpr i32 kSummaryBlockRecords = 1000;
constexpr i32 kSummaryBlockBytes = kSummaryBlockRecords * kSummaryRecordSize;

// Seeks to offset and writes one record; failures are reported here.
i32 FSSetSummaryRecord(BufferedFile* f, i32 offset, SummaryRecord rec);

// Told of each record FSSetSummaryRecord writes into a file it watches: its
// offset, what the write replaced (null for a record appended) and what it wrote; after is
// null when the write failed or the old record could not be read, so the
// watcher no longer knows the file.
struct SummaryWriteWatch {
  i32 (*watches)(const BufferedFile* f);
  void (*wrote)(const BufferedFile* f, i32 offset, const SummaryRecord* before, const SummaryRecord* after);
};
void InstallSummaryWriteWatch(const SummaryWriteWatch* watch);  // null removes it

// Seeks to offset and reads one record; failures are reported here.
i32 FSGetSummaryRecord(BufferedFile* f, i32 offset, SummaryRecord* rec);

// The block that a summary record at offset belongs to.
i32 SummaryBlockOfOffset(i32 offset);

// Widens the block entry of a summary record at offset (rects in memory
// order) to hold rect. Returns 1 when the entry changed; 0 when the block
// has no entry (a last, partial block) or already holds the rect.
i32 WidenBlockBounds(Handle blocks, i32 offset, const WRect& rect);
