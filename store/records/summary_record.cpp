/*
 * Converts a summary record between memory and its 32 stored bytes: position at 0, rectangle at 4,
 * ID at 20, name key at 28.
 */
#include "store/records/summary_record.h"

#include "store/records/big_endian.h"
#include "store/records/wrect_disk.h"

namespace {

void CopyNameKey(const uint8_t* src, uint8_t* dst) {
  int i = 0;
  // A key that fills the field has no closing zero.
  for (; i < kNameKeySize && src[i] != 0; ++i) dst[i] = src[i];
  for (; i < kNameKeySize; ++i) dst[i] = 0;
}

}  // namespace

void SummaryRecordFromDisk(const uint8_t* in, SummaryRecord* rec) {
  rec->position = GetBE32(in);
  WRectFromDisk(in + 4, &rec->rect);
  ObjectIDFromDisk(in + 20, &rec->id);
  CopyNameKey(in + 28, rec->nameKey);
}

void SummaryRecordToDisk(const SummaryRecord& rec, uint8_t* out) {
  PutBE32(out, rec.position);
  WRectToDisk(rec.rect, out + 4);
  ObjectIDToDisk(rec.id, out + 20);
  CopyNameKey(rec.nameKey, out + 28);
}

int IsSummaryRecordDeleted(const SummaryRecord& rec) { return rec.position < 0; }

// The complement lets position 0 be marked deleted too: 0 becomes -1, and 100 becomes -101 and
// back.
int32_t SummaryRecordPosition(const SummaryRecord& rec) { return rec.position < 0 ? ~rec.position : rec.position; }
