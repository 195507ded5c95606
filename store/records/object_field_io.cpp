/*
 * Moves single fields between a buffered file and memory, converting numbers from and to
 * big-endian order. The lower functions take an absolute file position and test no bounds. The
 * object functions take a record position plus an offset, read the record's length, refuse a field
 * that would cross the record's end, and then hand over to the lower ones. A failure is reported
 * at the step where it happens, so callers only pass the status on.
 */
#include "store/records/object_field_io.h"

#include <cstring>

#include "store/records/big_endian.h"
#include "store/records/store_messages.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/memory/tech_error.h"

namespace {

i32 Seek(BufferedFile* f, i32 pos, const char* caller) {
  i32 err = SetFPosBuf(f, pos);
  if (err) ReportTechError(caller, "SetFPosBuf()", err);
  return err;
}

}  // namespace

i32 ReadFieldBytes(BufferedFile* f, i32 pos, i32 n, void* dst, const char* caller) {
  // A field in the loaded window (nearly every one while an object is
  // built) is read from it, the position left after it as below.
  if (const char* at = FSPeekBuf(f, pos, n)) {
    // The constant size lets a compiler turn this common copy into a plain load; both branches
    // copy the same n bytes.
    if (n == 4)
      memcpy(dst, at, 4);
    else
      memcpy(dst, at, (size_t)n);
    return noErr;
  }
  i32 err = Seek(f, pos, caller);
  if (err) return err;
  i32 count = n;
  err = FSReadBuf(f, &count, dst);
  if (err) ReportTechError(caller, "FSReadBuf()", err);
  return err;
}

i32 WriteFieldBytes(BufferedFile* f, i32 pos, i32 n, const void* src, const char* caller) {
  i32 err = Seek(f, pos, caller);
  if (err) return err;
  i32 count = n;
  err = FSWriteBuf(f, &count, src);
  if (err) ReportTechError(caller, "FSWriteBuf()", err);
  return err;
}

// A big-endian number of n (2 or 4) bytes at pos.
static i32 ReadFieldNumber(BufferedFile* f, i32 pos, i32 n, i32* v, const char* caller) {
  uint8_t b[4];
  i32 err = ReadFieldBytes(f, pos, n, b, caller);
  // *v changes only after a successful read, so on failure the caller's old value stays.
  if (err == 0) *v = n == 4 ? GetBE32(b) : GetBE16(b);
  return err;
}

static i32 WriteFieldNumber(BufferedFile* f, i32 pos, i32 n, i32 v, const char* caller) {
  uint8_t b[4];
  if (n == 4)
    PutBE32(b, v);
  else
    PutBE16(b, v);
  return WriteFieldBytes(f, pos, n, b, caller);
}

i32 ReadFieldLong(BufferedFile* f, i32 pos, i32* v, const char* caller) {
  return ReadFieldNumber(f, pos, 4, v, caller);
}

i32 WriteFieldLong(BufferedFile* f, i32 pos, i32 v, const char* caller) {
  return WriteFieldNumber(f, pos, 4, v, caller);
}

i32 ReadFieldShort(BufferedFile* f, i32 pos, i16* v, const char* caller) {
  i32 wide = 0;
  i32 err = ReadFieldNumber(f, pos, 2, &wide, caller);
  // The cast gives the sign back however the two bytes were widened: FF FE ends as -2.
  if (err == 0) *v = (i16)wide;
  return err;
}

i32 WriteFieldShort(BufferedFile* f, i32 pos, i16 v, const char* caller) {
  return WriteFieldNumber(f, pos, 2, v, caller);
}

i32 ReadFieldByte(BufferedFile* f, i32 pos, u8* v, const char* caller) { return ReadFieldBytes(f, pos, 1, v, caller); }

i32 WriteFieldByte(BufferedFile* f, i32 pos, u8 v, const char* caller) {
  return WriteFieldBytes(f, pos, 1, &v, caller);
}

i32 ReadObjectRecordEnd(BufferedFile* f, i32 pos, i32* end, const char* caller) {
  i32 length;
  i32 err = ReadFieldLong(f, pos, &length, caller);
  if (err) return err;
  // Summed in 64 bits because a damaged length can pass the i32 range: position 0x7FFFFFF0 with
  // length 0x20 would wrap to a negative end. Position 100 with length 96 gives end 200, the first
  // byte after the record.
  if (length < 0 || (int64_t)pos + 4 + length > 0x7FFFFFFF) return ReportDamagedObjectRecord();
  *end = pos + 4 + length;
  return noErr;
}

i32 CheckFieldBeforeEnd(i32 fieldPos, i32 n, i32 end) {
  // A field may finish exactly at the end: with end 200, 4 bytes at 196 pass and 5 are refused.
  if (n < 0 || (int64_t)fieldPos + n > (int64_t)end) return ReportDamagedObjectRecord();
  return noErr;
}

static i32 CheckObjectField(BufferedFile* f, i32 pos, i32 offset, i32 n, const char* caller) {
  i32 end;
  // The length is read from the file at each call, so a new record needs its length stored before
  // its other fields can pass this check.
  i32 err = ReadObjectRecordEnd(f, pos, &end, caller);
  if (err) return err;
  return CheckFieldBeforeEnd(pos + offset, n, end);
}

i32 ReadObjectField(BufferedFile* f, i32 pos, i32 offset, i32 n, void* dst, const char* caller) {
  i32 err = CheckObjectField(f, pos, offset, n, caller);
  return err ? err : ReadFieldBytes(f, pos + offset, n, dst, caller);
}

i32 WriteObjectField(BufferedFile* f, i32 pos, i32 offset, i32 n, const void* src, const char* caller) {
  i32 err = CheckObjectField(f, pos, offset, n, caller);
  return err ? err : WriteFieldBytes(f, pos + offset, n, src, caller);
}

i32 ReadObjectLong(BufferedFile* f, i32 pos, i32 offset, i32* v, const char* caller) {
  i32 err = CheckObjectField(f, pos, offset, 4, caller);
  return err ? err : ReadFieldLong(f, pos + offset, v, caller);
}

i32 WriteObjectLong(BufferedFile* f, i32 pos, i32 offset, i32 v, const char* caller) {
  i32 err = CheckObjectField(f, pos, offset, 4, caller);
  return err ? err : WriteFieldLong(f, pos + offset, v, caller);
}

i32 ReportDamagedObjectRecord() {
  StopAlert(GetMessageString(kMsgDamagedObjectRecord, nullptr));
  return kFailed;
}
