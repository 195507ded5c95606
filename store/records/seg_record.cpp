/*
 * Converts polyline and polygon vertices between memory and their stored big-endian form, whose
 * length follows from the attribute mask. SegRecordFromDisk reads any mask, and the two writers
 * produce the full or the short form. CarryAttributesForward fills in missing values between
 * reading and writing in full.
 */
#include "store/records/seg_record.h"

#include <cstring>

#include "store/records/big_endian.h"

int32_t SegRecordSize(int16_t mask) {
  uint32_t m = (uint16_t)mask & 0x7FFFu;
  int32_t n = 0;
  // Each pass clears the lowest set bit, so mask 0x8003 counts 2 and gives 18 bytes; bit 15 has no
  // stored value.
  for (; m; m &= m - 1) ++n;
  return kSegRecordBaseSize + 4 * n;
}

void ClampSegPoint(int32_t* x, int32_t* y) {
  if (*x > 359999998) *x = 359999999;
  if (*x <= 1) *x = 1;
  if (*y > 179999998) *y = 179999999;
  if (*y <= 1) *y = 1;
}

int32_t SegRecordFromDisk(const uint8_t* in, int32_t avail, AttributeRecord* rec) {
  if (avail < kSegRecordBaseSize) return -1;
  int16_t mask = GetBE16(in + 8);
  int32_t size = SegRecordSize(mask);
  // Both length checks come before rec is touched, so a -1 leaves it unchanged.
  if (size > avail) return -1;
  uint32_t x = (uint32_t)GetBE32(in);
  rec->partStart = (x & kPartStartBit) ? 1 : 0;
  rec->x = (int32_t)(x & ~kPartStartBit);
  rec->y = GetBE32(in + 4);
  rec->mask = mask;
  const uint8_t* p = in + kSegRecordBaseSize;
  for (int k = 0; k < kAttributeCount; ++k) {
    rec->values[k] = 0;
    if (!((uint16_t)mask & (1u << k))) continue;
    if (k < kInvisibleAttribute) {
      rec->values[k] = GetBE32(p);
      p += 4;
    } else {
      rec->values[k] = 1;
    }
  }
  return size;
}

void SegRecordToDisk(const AttributeRecord& rec, uint8_t* out) {
  // Bit 31 is cleared before clamping; left set, x would be negative and clamp to 1.
  int32_t x = rec.x & 0x7FFFFFFF, y = rec.y;
  ClampSegPoint(&x, &y);
  uint32_t sx = (uint32_t)x | (rec.partStart == 1 ? kPartStartBit : 0u);
  PutBE32(out, (int32_t)sx);
  PutBE32(out + 4, y);
  PutBE16(out + 8, rec.values[kInvisibleAttribute] ? (int16_t)0xFFFF : (int16_t)0x7FFF);
  for (int k = 0; k < kInvisibleAttribute; ++k) PutBE32(out + 10 + 4 * k, rec.values[k]);
}

int32_t SegRecordToDiskShort(const AttributeRecord& rec, uint8_t* out) {
  int32_t x = rec.x & 0x7FFFFFFF, y = rec.y;
  ClampSegPoint(&x, &y);
  uint32_t sx = (uint32_t)x | (rec.partStart == 1 ? kPartStartBit : 0u);
  PutBE32(out, (int32_t)sx);
  PutBE32(out + 4, y);
  PutBE16(out + 8, rec.mask);
  int32_t at = kSegRecordBaseSize;
  for (int k = 0; k < kInvisibleAttribute; ++k)
    if ((uint16_t)rec.mask & (1u << k)) {
      PutBE32(out + at, rec.values[k]);
      at += 4;
    }
  return at;
}

// The caller keeps carried from one vertex to the next. The mask is not changed, so
// SegRecordToDiskShort would leave out the filled values.
void CarryAttributesForward(AttributeRecord* rec, int32_t carried[kAttributeCount]) {
  if (rec->partStart) return;
  for (int k = 0; k < kInvisibleAttribute; ++k) {
    if ((uint16_t)rec->mask & (1u << k))
      carried[k] = rec->values[k];
    else
      rec->values[k] = carried[k];
  }
}
