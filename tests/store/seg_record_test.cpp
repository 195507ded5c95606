/*
 * Checks the disk form of one vertex and the rules for its attribute values. A record is a
 * ten-byte head, made of x with the part flag in its top bit, y and a 16-bit mask, all big-endian,
 * then four bytes for each set mask bit below 15. Reading returns the bytes used or -1, writing
 * produces the full 70-byte form, and points are clamped on the way out. Carrying values forward
 * must visit the vertices in order, because each call passes its result on through one shared
 * array.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "store/records/seg_record.h"

// 0x0600 sets two bits, so 10 + 2 * 4 = 18. Bit 15 is the invisible flag and has no value behind
// it, so 0x8000 stays at 10 and 0xFFFF at 70.
TEST(SegRecord, SizeCountsMaskBitsBelowFifteen) {
  struct Case {
    uint16_t mask;
    int32_t size;
  } cases[] = {{0x0000, 10}, {0x0003, 18}, {0x8000, 10}, {0x7FFF, 70}, {0xFFFF, 70}, {0x0600, 18}};
  for (const Case& c : cases) EXPECT_EQ(SegRecordSize((int16_t)c.mask), c.size) << std::hex << c.mask;
}

TEST(SegRecord, ReadsPartFlagPointAndValuesInBitOrder) {
  // x = 0x80000010 (part start, x 16), y 32, mask 0x8201: TLID 7, ZCL 12345, invisible.
  const uint8_t disk[] = {0x80, 0, 0, 0x10, 0, 0, 0, 0x20, 0x82, 0x01, 0, 0, 0, 7, 0, 0, 0x30, 0x39};
  AttributeRecord rec;
  ASSERT_EQ(SegRecordFromDisk(disk, sizeof disk, &rec), 18);
  EXPECT_EQ(rec.partStart, 1);
  EXPECT_EQ(rec.x, 16);
  EXPECT_EQ(rec.y, 32);
  EXPECT_EQ((uint16_t)rec.mask, 0x8201);
  EXPECT_EQ(rec.values[kAttrTLID], 7);
  EXPECT_EQ(rec.values[kAttrZCL], 12345);
  EXPECT_EQ(rec.values[kAttrINVIS], 1);
  // The record was not initialised, so the reader itself must zero the values whose mask bit is
  // clear.
  EXPECT_EQ(rec.values[kAttrCFCC], 0);
}

// The first call has the whole head, but mask 0x0003 asks for two values and the last byte is
// missing. The second, with 9 bytes, ends inside the mask.
TEST(SegRecord, TruncatedVertexIsRefused) {
  const uint8_t disk[] = {0, 0, 0, 1, 0, 0, 0, 1, 0x00, 0x03, 0, 0, 0, 1, 0, 0, 0};  // 17 of 18
  AttributeRecord rec;
  EXPECT_EQ(SegRecordFromDisk(disk, sizeof disk, &rec), -1);
  EXPECT_EQ(SegRecordFromDisk(disk, 9, &rec), -1);
}

TEST(SegRecord, FullFormIsSeventyBytesMaskFollowsInvisibleFlag) {
  AttributeRecord rec{};
  rec.partStart = 0;
  rec.x = 0;          // clamps to 1
  rec.y = 200000000;  // clamps to 179,999,999
  for (int k = 0; k < 15; ++k) rec.values[k] = k + 1;
  uint8_t out[kFullSegRecordSize];
  SegRecordToDisk(rec, out);
  // 0x0ABA94FF is 179,999,999, the clamped y. The mask 0x7FFF announces all fifteen values,
  // whatever they hold.
  const uint8_t head[10] = {0, 0, 0, 1, 0x0A, 0xBA, 0x94, 0xFF, 0x7F, 0xFF};
  EXPECT_EQ(0, memcmp(out, head, 10));
  for (int k = 0; k < 15; ++k) {
    // Values are big-endian, so a small one shows in the last of its four bytes.
    EXPECT_EQ(out[10 + 4 * k + 3], k + 1);
  }
  rec.values[kAttrINVIS] = 1;
  rec.partStart = 1;
  SegRecordToDisk(rec, out);
  EXPECT_EQ(out[0], 0x80);
  EXPECT_EQ(out[8], 0xFF);
  EXPECT_EQ(out[9], 0xFF);

  AttributeRecord back;
  ASSERT_EQ(SegRecordFromDisk(out, sizeof out, &back), kFullSegRecordSize);
  EXPECT_EQ(back.partStart, 1);
  EXPECT_EQ(back.x, 1);
  EXPECT_EQ(back.y, 179999999);
  for (int k = 0; k < 15; ++k) EXPECT_EQ(back.values[k], k + 1);
  EXPECT_EQ(back.values[kAttrINVIS], 1);
}

// Both axes start at 1, not 0; the upper limits are 359,999,999 for x and 179,999,999 for y, and
// points on a limit stay put.
TEST(SegRecord, ClampKeepsPointsInsideTheWorld) {
  struct Case {
    int32_t x, y, cx, cy;
  } cases[] = {{0, 200000000, 1, 179999999},
               {359999999, 179999998, 359999999, 179999998},
               {359999999 + 1, -5, 359999999, 1},
               {2, 2, 2, 2}};
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y;
    ClampSegPoint(&x, &y);
    EXPECT_EQ(x, c.cx);
    EXPECT_EQ(y, c.cy);
  }
}

// The mask, not the value, tells a missing attribute from a zero. A present zero also replaces the
// carried value, so the 100 of the second vertex does not reach the fourth.
TEST(FullFormConversion, MissingValuesRepeatByMaskPresentZerosStay) {
  // A street of one part: start, then three segment vertices.
  std::vector<AttributeRecord> v(4);
  for (auto& r : v) r = AttributeRecord{};
  v[0].partStart = 1;
  v[0].mask = 0x0001;
  v[0].values[kAttrTLID] = 99;  // a part start's values are its own
  v[1].mask = (int16_t)((1 << kAttrTLID) | (1 << kAttrSAL) | (1 << kAttrZCL) | 0x8000);
  v[1].values[kAttrTLID] = 10;
  v[1].values[kAttrSAL] = 100;
  v[1].values[kAttrZCL] = 12345;
  v[1].values[kAttrINVIS] = 1;
  v[2].mask = (int16_t)((1 << kAttrSAL) | (1 << kAttrZCL));
  v[2].values[kAttrSAL] = 0;  // a real address of 0
  v[2].values[kAttrZCL] = 0;  // and a real ZIP of 0
  v[3].mask = 0;              // nothing of its own

  int32_t carried[kAttributeCount] = {};
  for (auto& r : v) CarryAttributesForward(&r, carried);

  EXPECT_EQ(v[0].values[kAttrTLID], 99);
  EXPECT_EQ(v[1].values[kAttrTLID], 10);
  EXPECT_EQ(v[2].values[kAttrTLID], 10);  // missing: carried
  EXPECT_EQ(v[2].values[kAttrSAL], 0);    // present zero: kept
  EXPECT_EQ(v[2].values[kAttrZCL], 0);
  EXPECT_EQ(v[3].values[kAttrTLID], 10);
  EXPECT_EQ(v[3].values[kAttrSAL], 0);  // the zero seen last is what repeats
  EXPECT_EQ(v[3].values[kAttrZCL], 0);
  EXPECT_EQ(v[1].values[kAttrINVIS], 1);
  EXPECT_EQ(v[2].values[kAttrINVIS], 0);  // invisibility is never carried
  EXPECT_EQ(v[3].values[kAttrINVIS], 0);
}
