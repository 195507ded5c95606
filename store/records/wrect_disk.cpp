/*
 * Moves world rectangles between memory and their big-endian stored form, singly through the field
 * helpers or as a whole handle in place.
 */
#include "store/records/wrect_disk.h"

#include "store/records/big_endian.h"

void WRectFromDisk(const uint8_t* in, WRect* r) {
  r->xMin = GetBE32(in);
  r->yMin = GetBE32(in + 4);
  r->xMax = GetBE32(in + 8);
  r->yMax = GetBE32(in + 12);
}

void WRectToDisk(const WRect& r, uint8_t* out) {
  PutBE32(out, r.xMin);
  PutBE32(out + 4, r.yMin);
  PutBE32(out + 8, r.xMax);
  PutBE32(out + 12, r.yMax);
}

void SwapWRectList(Handle h) {
  if (!h || !*h) return;
  i32 count = GetHandleSize(h) / kWRectDiskSize;
  uint8_t* p = (uint8_t*)*h;
  // Reversing the bytes of each i32 is its own inverse.
  for (i32 i = 0; i < count * 4; ++i, p += 4) {
    // a and b save the front bytes before they are overwritten: 01 02 03 04 becomes 04 03 02 01.
    uint8_t a = p[0], b = p[1];
    p[0] = p[3];
    p[1] = p[2];
    p[2] = b;
    p[3] = a;
  }
}
