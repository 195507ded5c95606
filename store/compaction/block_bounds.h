// The .SM2 block-bounds file of a layer file: one big-endian WRect per full
// block of 1000 summary records, holding every live, non-alias object of
// the block, so that walks by area can skip whole blocks.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/summary_record.h"
#include "toolbox/files/file_types.h"
#include "toolbox/memory/memory.h"

constexpr i32 kBlockRecords = 1000;
constexpr i32 kBlockBoundsEntrySize = 16;
constexpr u32 kSM2FileType = ('.' << 24) | ('S' << 16) | ('M' << 8) | '2';

// The bounds being built: the open block and the finished ones.
struct BlockBoundsBuild {
  WRect blockBounds;
  Handle sm2Bounds;  // WRects, one per finished block
};

i32 IsLiveSummaryRecord(const SummaryRecord& rec);  // 1 when the position is not negative

// Starts a build (a new empty handle); 0, or memFullErr after a report.
i32 BeginBlockBounds(BlockBoundsBuild* build);
// Widens the open block by a live non-alias record; after the last record
// of a block files it. 0, or a memory status after a report.
i32 UpdateSM2Bounds(const SummaryRecord& rec, i32 index, BlockBoundsBuild* build);
void EndBlockBounds(BlockBoundsBuild* build);  // frees the handle

// Builds the bounds of a .SUM file read from disk in file order; 0 or a status.
i32 BuildBlockBoundsOfFile(VolumeIndex volume, DirRef folder, const char* sumName, BlockBoundsBuild* build);

// Writes the finished blocks as the .SM2 (nothing when there are none,
// and an older .SM2 is deleted then); 0 or a status after a report.
i32 WriteBlockBoundsFile(VolumeIndex volume, DirRef folder, const char* sm2Name, const BlockBoundsBuild& build);

// The decoded entries of a .SM2 file's bytes (count entries into out).
void BlockBoundsFromDisk(const uint8_t* in, i32 count, WRect* out);
void BlockBoundsToDisk(const WRect* in, i32 count, uint8_t* out);
