/*
 * Converts a group row between memory and its stored bytes: three names at offsets 0, 32 and 64,
 * then the flag as a big-endian number at 96.
 */
#include "store/tables/group_record.h"

#include "store/records/big_endian.h"

void GroupRecordFromDisk(const uint8_t* in, GroupRecord* rec) {
  CopyTextFieldIn(rec->name, in, 31);
  CopyTextFieldIn(rec->firstLayer, in + 32, 31);
  CopyTextFieldIn(rec->lastLayer, in + 64, 31);
  rec->collapsed = GetBE32(in + 96) != 0 ? 1 : 0;
}

void GroupRecordToDisk(const GroupRecord& rec, uint8_t* out) {
  CopyTextFieldOut(out, rec.name, 31);
  CopyTextFieldOut(out + 32, rec.firstLayer, 31);
  CopyTextFieldOut(out + 64, rec.lastLayer, 31);
  PutBE32(out + 96, rec.collapsed);
}
