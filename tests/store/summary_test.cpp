/*
 * Checks the 32-byte summary record as it is stored, the typed big-endian reads and writes, and
 * the bounds kept for each block of 1000 records. The format tests convert one sample record to
 * and from a fixed byte image. The SummaryFile tests send that record, and single values, through
 * a buffered file and compare the raw contents. The block tests work on handles alone, so those
 * that allocate one call InitWindowsHandles() first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "store/records/summary_file.h"
#include "store/records/typed_io.h"
#include "store/records/wrect_disk.h"
#include "support/store_fixture.h"

namespace {

SummaryRecord Sample() {
  SummaryRecord s;
  s.position = 0x1234;
  SetWRect(&s.rect, 180000000, 90000000, 180500000, 90250000);
  s.id = ObjectID{0x2C, 5};
  MakeNameKey("Ab", s.nameKey);
  return s;
}

const uint8_t kSampleBytes[32] = {
    0x00, 0x00, 0x12, 0x34,                          // position
    0x0A, 0xBA, 0x95, 0x00, 0x05, 0x5D, 0x4A, 0x80,  // x min, y min
    0x0A, 0xC2, 0x36, 0x20, 0x05, 0x61, 0x1B, 0x10,  // x max, y max
    0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x05,  // ID
    'A',  'b',  0x00, 0x00,                          // name key
};

class SummaryFile : public StoreFileTest {};

}  // namespace

TEST(SummaryRecordFormat, ByteExactBothWays) {
  uint8_t out[kSummaryRecordSize];
  // The 0xEE fill makes any byte the conversion leaves unwritten show up in the comparison.
  memset(out, 0xEE, sizeof out);
  SummaryRecordToDisk(Sample(), out);
  EXPECT_EQ(0, memcmp(out, kSampleBytes, 32));
  SummaryRecord s;
  SummaryRecordFromDisk(kSampleBytes, &s);
  EXPECT_EQ(s.position, 0x1234);
  EXPECT_EQ(s.rect.xMax, 180500000);
  EXPECT_EQ(s.rect.yMax, 90250000);
  EXPECT_EQ(s.id.word0, 0x2Cu);
  EXPECT_EQ(0, memcmp(s.nameKey, "Ab\0\0", 4));
}

TEST(SummaryRecordFormat, NameKeyStopsAtItsFirstZero) {
  uint8_t in[32];
  memcpy(in, kSampleBytes, 32);
  in[28] = 'X';
  in[29] = 0;
  in[30] = 'Q';  // behind the end of the key text
  SummaryRecord s;
  SummaryRecordFromDisk(in, &s);
  EXPECT_EQ(0, memcmp(s.nameKey, "X\0\0\0", 4));
}

TEST(SummaryRecordFormat, DeletedRecordStoresComplementOfPosition) {
  SummaryRecord s = Sample();
  // The complement keeps position 0 usable: ~0 is -1, whose sign marks the deletion, while
  // negating 0 would still read as live.
  s.position = ~0;  // the object at position 0, deleted
  uint8_t out[32];
  SummaryRecordToDisk(s, out);
  EXPECT_EQ(out[0], 0xFF);
  EXPECT_EQ(out[3], 0xFF);
  SummaryRecord back;
  SummaryRecordFromDisk(out, &back);
  EXPECT_EQ(back.position, -1);
  EXPECT_TRUE(IsSummaryRecordDeleted(back));
  EXPECT_EQ(SummaryRecordPosition(back), 0);
  s.position = ~0x1234;
  EXPECT_EQ(SummaryRecordPosition(s), 0x1234);
  s.position = 0x1234;
  EXPECT_FALSE(IsSummaryRecordDeleted(s));
}

TEST_F(SummaryFile, RecordsWrittenAtTheirOffsetsReadBack) {
  Open(std::vector<uint8_t>(64, 0));
  SummaryRecord s = Sample();
  ASSERT_EQ(FSSetSummaryRecord(file(), 32, s), 0);
  s.position = ~s.position;
  ASSERT_EQ(FSSetSummaryRecord(file(), 64, s), 0);  // appended
  SummaryRecord back;
  ASSERT_EQ(FSGetSummaryRecord(file(), 64, &back), 0);
  EXPECT_EQ(back.position, ~0x1234);
  std::vector<uint8_t> bytes = Contents();
  ASSERT_EQ(bytes.size(), 96u);
  EXPECT_EQ(0, memcmp(&bytes[32], kSampleBytes, 32));
  // The top byte of ~0x1234, which is 0xFFFFEDCB, comes first on disk.
  EXPECT_EQ(bytes[64], 0xFF);
}

TEST_F(SummaryFile, TypedIOWritesBigEndianAndLeavesTheValue) {
  Open({});
  i32 v;
  memcpy(&v, "\x01\x02\x03\x04", 4);
  ASSERT_EQ(FSWriteLongBuf(file(), &v), 0);
  // A write that swapped the bytes in place would leave v reversed here.
  EXPECT_EQ(0, memcmp(&v, "\x01\x02\x03\x04", 4));
  i16 s = 0x0506;
  ASSERT_EQ(FSWriteShortBuf(file(), &s), 0);
  i32 at = 0x0A0B0C0D;
  // The ID written next still lands at byte 6, behind the short, so this write does not leave the
  // file position at 4.
  ASSERT_EQ(FSWriteLongAtBuf(file(), &at, 0), 0);  // back over the first value, then on
  ASSERT_EQ(FSWriteObjectIDBuf(file(), ObjectID{1, 2}), 0);
  std::vector<uint8_t> bytes = Contents();
  const uint8_t expected[] = {0x0A, 0x0B, 0x0C, 0x0D, 0x05, 0x06, 0, 0, 0, 1, 0, 0, 0, 2};
  ASSERT_EQ(bytes.size(), sizeof expected);
  EXPECT_EQ(0, memcmp(bytes.data(), expected, sizeof expected));
}

TEST_F(SummaryFile, FailedReadLeavesTheBytesUnconverted) {
  Open({0x01, 0x02});
  i32 v = 0;
  // Only two of the four bytes exist; they stay in file order because the swap is skipped on an
  // error.
  EXPECT_EQ(FSReadLongBuf(file(), &v), -39);
  EXPECT_EQ(0, memcmp(&v, "\x01\x02\x00\x00", 4));
}

TEST(BlockBounds, BlockOfARecordIsItsOffsetOver32000) {
  EXPECT_EQ(SummaryBlockOfOffset(0), 0);
  // Record 999 ends at byte 32000 and is the last of block 0; record 1000 opens block 1.
  EXPECT_EQ(SummaryBlockOfOffset(999 * 32), 0);
  EXPECT_EQ(SummaryBlockOfOffset(1000 * 32), 1);
  EXPECT_EQ(SummaryBlockOfOffset(2500 * 32), 2);
}

TEST(BlockBounds, WidensOnlyAnExistingEntryThatDoesNotHoldTheRect) {
  ASSERT_EQ(InitWindowsHandles(), 0);
  Handle blocks = MyNewHandle(3 * 16);
  WRect* e = (WRect*)*blocks;
  for (int i = 0; i < 3; ++i) SetWRect(&e[i], 100, 100, 200, 200);
  WRect inside, outside;
  SetWRect(&inside, 120, 120, 180, 180);
  SetWRect(&outside, 150, 150, 250, 190);
  EXPECT_EQ(WidenBlockBounds(blocks, 2500 * 32, inside), 0);
  // Offset 2500 * 32 falls in block 2. Only xMax grows, from 200 to 250; yMax stays 200, as the
  // rect ends at 190.
  EXPECT_EQ(WidenBlockBounds(blocks, 2500 * 32, outside), 1);
  EXPECT_EQ(e[2].xMax, 250);
  EXPECT_EQ(e[2].yMax, 200);
  EXPECT_EQ(e[1].xMax, 200);
  MySetHandleSize(blocks, 2 * 16);  // records from 2000 on form the partial block
  // Resizing may move the block, so the pointer is taken from the handle again.
  e = (WRect*)*blocks;
  SetWRect(&outside, 0, 0, 10, 10);
  // Entry 2 is gone, so nothing is widened although the rect lies outside.
  EXPECT_EQ(WidenBlockBounds(blocks, 2500 * 32, outside), 0);
  DisposeHandle(blocks);
}

TEST(BlockBounds, SwapWRectListConvertsEveryRectBothWays) {
  ASSERT_EQ(InitWindowsHandles(), 0);
  Handle h = MyNewHandle(32);
  uint8_t* p = (uint8_t*)*h;
  WRect a, b;
  SetWRect(&a, 1, 2, 3, 4);
  SetWRect(&b, 0x01020304, 5, 6, 7);
  WRectToDisk(a, p);
  WRectToDisk(b, p + 16);
  SwapWRectList(h);
  WRect* r = (WRect*)*h;
  EXPECT_TRUE(EqualWRects(r[0], a));
  EXPECT_TRUE(EqualWRects(r[1], b));
  // The swap is its own inverse: a second call restores the disk order.
  SwapWRectList(h);
  EXPECT_EQ(p[16], 0x01);
  EXPECT_EQ(p[19], 0x04);
  DisposeHandle(h);
}
