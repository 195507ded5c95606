/*
 * Moves typed values between memory and a buffered file through a small local byte array, so the
 * stored layout does not depend on the machine's byte order or struct padding. Reads pass through
 * ReadRaw and are converted only after success. Writes are converted first and then go out through
 * WriteRaw or, at a given position, FSWriteAtBuf.
 */
#include "store/records/typed_io.h"

#include <cstring>

#include "store/records/big_endian.h"
#include "store/records/wrect_disk.h"

namespace {

i32 ReadRaw(BufferedFile* f, i32 n, uint8_t* bytes, i32* got) {
  *got = n;
  i32 err = FSReadBuf(f, got, bytes);
  // The short and long readers use *got as a copy length into the caller's variable, so it is held
  // between 0 and n whatever the buffered read left there.
  if (*got < 0) *got = 0;
  if (*got > n) *got = n;
  return err;
}

i32 WriteRaw(BufferedFile* f, i32 n, const uint8_t* bytes) {
  // FSWriteBuf takes its count by pointer, so it gets a local one.
  i32 count = n;
  return FSWriteBuf(f, &count, bytes);
}

}  // namespace

i32 FSReadShortBuf(BufferedFile* f, i16* v) {
  uint8_t b[2];
  i32 got;
  i32 err = ReadRaw(f, 2, b, &got);
  if (err == 0)
    *v = GetBE16(b);
  else
    memcpy(v, b, (size_t)got);
  return err;
}

i32 FSWriteShortBuf(BufferedFile* f, const i16* v) {
  uint8_t b[2];
  PutBE16(b, *v);
  return WriteRaw(f, 2, b);
}

i32 FSReadLongBuf(BufferedFile* f, i32* v) {
  uint8_t b[4];
  i32 got;
  i32 err = ReadRaw(f, 4, b, &got);
  if (err == 0)
    *v = GetBE32(b);
  else
    memcpy(v, b, (size_t)got);
  return err;
}

i32 FSWriteLongBuf(BufferedFile* f, const i32* v) {
  uint8_t b[4];
  PutBE32(b, *v);
  return WriteRaw(f, 4, b);
}

i32 FSWriteLongAtBuf(BufferedFile* f, const i32* v, i32 pos) {
  uint8_t b[4];
  PutBE32(b, *v);
  i32 count = 4;
  return FSWriteAtBuf(f, &count, b, pos);
}

// The caller's own count is passed on, so any change FSWriteBuf makes to it reaches the caller.
i32 FSWriteBytesBuf(BufferedFile* f, i32* count, const void* bytes) { return FSWriteBuf(f, count, bytes); }

i32 FSReadObjectIDBuf(BufferedFile* f, ObjectID* id) {
  uint8_t b[kObjectIDSize];
  i32 got;
  i32 err = ReadRaw(f, kObjectIDSize, b, &got);
  // Unlike the number readers, a failed read leaves the caller's ID as it was; the rectangle and
  // summary record readers do the same.
  if (err == 0) ObjectIDFromDisk(b, id);
  return err;
}

i32 FSWriteObjectIDBuf(BufferedFile* f, const ObjectID& id) {
  uint8_t b[kObjectIDSize];
  ObjectIDToDisk(id, b);
  return WriteRaw(f, kObjectIDSize, b);
}

i32 FSReadWRectBuf(BufferedFile* f, WRect* r) {
  uint8_t b[kWRectDiskSize];
  i32 got;
  i32 err = ReadRaw(f, kWRectDiskSize, b, &got);
  if (err == 0) WRectFromDisk(b, r);
  return err;
}

i32 FSWriteWRectBuf(BufferedFile* f, const WRect& r) {
  uint8_t b[kWRectDiskSize];
  WRectToDisk(r, b);
  return WriteRaw(f, kWRectDiskSize, b);
}

i32 FSWriteWRectAtBuf(BufferedFile* f, const WRect& r, i32 pos) {
  uint8_t b[kWRectDiskSize];
  WRectToDisk(r, b);
  i32 count = kWRectDiskSize;
  return FSWriteAtBuf(f, &count, b, pos);
}

i32 FSReadSummaryRecordBuf(BufferedFile* f, SummaryRecord* rec) {
  uint8_t b[kSummaryRecordSize];
  i32 got;
  i32 err = ReadRaw(f, kSummaryRecordSize, b, &got);
  if (err == 0) SummaryRecordFromDisk(b, rec);
  return err;
}

i32 FSWriteSummaryRecordBuf(BufferedFile* f, const SummaryRecord& rec) {
  uint8_t b[kSummaryRecordSize];
  SummaryRecordToDisk(rec, b);
  return WriteRaw(f, kSummaryRecordSize, b);
}
