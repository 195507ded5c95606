#include "store/records/summary_file.h"

#include "store/records/typed_io.h"
#include "toolbox/memory/tech_error.h"

i32 FSSetSummaryRecord(BufferedFile* f, i32 offset, SummaryRecord rec) {
  const char* me = "FSSetSummaryRecord()";
  i32 err = SetFPosBuf(f, offset);
  if (err) {
    ReportTechError(me, "SetFPosBuf()", err);
    return err;
  }
  err = FSWriteSummaryRecordBuf(f, rec);
  if (err) ReportTechError(me, "FSWriteBuf()", err);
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
  if (b >= entries) return 0;
  WRect* entry = (WRect*)*blocks + b;
  if (rect.xMin >= entry->xMin && rect.yMin >= entry->yMin && rect.xMax <= entry->xMax && rect.yMax <= entry->yMax)
    return 0;
  *entry = UnionWRect(*entry, rect);
  return 1;
}
