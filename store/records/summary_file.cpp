/*
 * Reads and writes summary records by byte offset and keeps the rectangle of a block wide enough
 * for the records in it. One installed watcher, shared by all files, can follow the writes:
 * FSSetSummaryRecord fetches the old record, writes the new one, then hands both over.
 */
#include "store/records/summary_file.h"

#include "store/records/typed_io.h"
#include "toolbox/memory/tech_error.h"

namespace {

SummaryWriteWatch gWatch = {};

// The record a write at offset replaces; 0 appended, 1 read, -1 unreadable.
// Its own failures are the watcher's business, not the user's: no report.
i32 ReadReplacedRecord(BufferedFile* f, i32 offset, SummaryRecord* rec) {
  if (offset < 0 || offset + kSummaryRecordSize > f->fileLength) return 0;
  if (SetFPosBuf(f, offset) || FSReadSummaryRecordBuf(f, rec)) return -1;
  return 1;
}

}  // namespace

void InstallSummaryWriteWatch(const SummaryWriteWatch* watch) { gWatch = watch ? *watch : SummaryWriteWatch{}; }

i32 FSSetSummaryRecord(BufferedFile* f, i32 offset, SummaryRecord rec) {
  const char* me = "FSSetSummaryRecord()";
  bool watched = gWatch.wrote && gWatch.watches && gWatch.watches(f);
  SummaryRecord before;
  // The old record has to be fetched before the write replaces it. That read moves the file
  // position, so the seek below is needed although both use the same offset.
  i32 replaced = watched ? ReadReplacedRecord(f, offset, &before) : 0;
  i32 err = SetFPosBuf(f, offset);
  if (err) {
    ReportTechError(me, "SetFPosBuf()", err);
  } else {
    err = FSWriteSummaryRecordBuf(f, rec);
    if (err) ReportTechError(me, "FSWriteBuf()", err);
  }
  if (watched) gWatch.wrote(f, offset, replaced == 1 ? &before : nullptr, err || replaced < 0 ? nullptr : &rec);
  return err;
}

i32 FSGetSummaryRecord(BufferedFile* f, i32 offset, SummaryRecord* rec) {
  const char* me = "FSGetSummaryRecord()";
  i32 err = SetFPosBuf(f, offset);
  if (err) {
    ReportTechError(me, "SetFPosBuf()", err);
    return err;
  }
  err = FSReadSummaryRecordBuf(f, rec);
  if (err) ReportTechError(me, "FSReadBuf()", err);
  return err;
}

i32 SummaryBlockOfOffset(i32 offset) { return offset / kSummaryBlockBytes; }

i32 WidenBlockBounds(Handle blocks, i32 offset, const WRect& rect) {
  if (!blocks || offset < 0) return 0;
  i32 entries = GetHandleSize(blocks) / (i32)sizeof(WRect);
  i32 b = SummaryBlockOfOffset(offset);
  // With 2500 records there are two entries: record 2400 lies at byte 76800, in block 2, and has
  // no entry to widen.
  if (b >= entries) return 0;
  WRect* entry = (WRect*)*blocks + b;
  if (rect.xMin >= entry->xMin && rect.yMin >= entry->yMin && rect.xMax <= entry->xMax && rect.yMax <= entry->yMax)
    return 0;
  *entry = UnionWRect(*entry, rect);
  return 1;
}
