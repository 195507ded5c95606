/*
 * Fixes the byte layout of stored layer, group and user records. The bytes are laid out by hand at
 * their offsets, turned into the struct in memory and, for most records, written back and
 * compared. Building them without the converters matters, since a wrong offset made both in
 * reading and in writing would cancel out in a plain round trip. Output buffers start as 0xEE, so
 * a byte the writer skips shows up as a difference.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "store/tables/group_record.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_record.h"
#include "store/records/user_header.h"

namespace {

// Stored numbers have their high byte first: 1004 becomes 00 00 03 EC. The vector must already
// reach at + 4, as nothing here makes it grow.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = (uint8_t)(v >> 24);
  b[at + 1] = (uint8_t)(v >> 16);
  b[at + 2] = (uint8_t)(v >> 8);
  b[at + 3] = (uint8_t)v;
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = (uint8_t)(v >> 8);
  b[at + 1] = (uint8_t)v;
}

// A LAYERS2.VDN record laid out by hand from the file's table.
std::vector<uint8_t> StreetsLayerBytes() {
  std::vector<uint8_t> b(kLayerRecordSize, 0);
  memcpy(&b[0], "Streets", 7);
  Put32(b, 32, 1004);
  Put16(b, 36, 3);
  Put32(b, 38, 500);
  Put32(b, 42, 262144000);
  Put32(b, 46, 64000);
  Put32(b, 50, 512000);
  b[54] = 2;     // not in the legend
  b[55] = 1;     // locked
  b[56] = 0xFF;  // a stored -1
  const uint16_t g[8] = {51, 1, 1, 1, 2, 3, 0, 1};
  // Eight values of two bytes fill 58 to 73, right up to the next field at 74.
  for (int i = 0; i < 8; ++i) Put16(b, 58 + 2 * i, g[i]);
  Put16(b, 74, 1);
  memcpy(&b[76], "A41", 3);
  b[80] = 1;
  b[81] = 0;
  Put16(b, 82, 1);
  // The colour lies past the end of the old form of the record, which is why the old reader has
  // none to give.
  b[84] = 0x10;
  b[85] = 0x20;
  b[86] = 0x30;
  return b;
}

}  // namespace

TEST(LayerRecordFormat, ReadsEveryFieldOfTheStoredRecord) {
  std::vector<uint8_t> b = StreetsLayerBytes();
  LayerRecord r;
  // Filled with a value no field should have, so a field the reader forgets cannot pass as zero.
  // This matters for alternateFont and groupMark below, which are expected to be 0.
  memset(&r, 0x5A, sizeof r);
  LayerRecordFromDisk(b.data(), &r);
  EXPECT_STREQ(r.name, "Streets");
  EXPECT_EQ(r.layerID, 1004);
  EXPECT_EQ(r.showMode, 3);
  EXPECT_EQ(r.lowScale, 500);
  EXPECT_EQ(r.highScale, 262144000);
  EXPECT_EQ(r.nameScale, 64000);
  EXPECT_EQ(r.dotScale, 512000);
  EXPECT_EQ(r.flags, 2);
  EXPECT_EQ(r.lockState, kLockOwnLocked);
  EXPECT_EQ(r.temporary, -1);  // one-byte flags are sign-extended
  EXPECT_EQ(r.defaultGraphics.v[0], 51);
  EXPECT_EQ(r.defaultGraphics.v[5], 3);
  EXPECT_EQ(r.commonGraphics, 1);
  EXPECT_STREQ(r.defaultCFCC, "A41");
  EXPECT_EQ(r.searchFlag, 1);
  EXPECT_EQ(r.savedSearchFlag, 1);
  EXPECT_EQ(r.colour[0], 0x10);
  EXPECT_EQ(r.colour[2], 0x30);
  EXPECT_EQ(r.alternateFont, 0);
  EXPECT_EQ(r.groupMark, 0);
}

TEST(LayerRecordFormat, WritesBackByteIdentical) {
  std::vector<uint8_t> b = StreetsLayerBytes();
  LayerRecord r;
  LayerRecordFromDisk(b.data(), &r);
  std::vector<uint8_t> out(kLayerRecordSize, 0xEE);
  LayerRecordToDisk(r, out.data());
  EXPECT_EQ(out, b);
}

TEST(LayerRecordFormat, OldFormHasNoColour) {
  std::vector<uint8_t> b = StreetsLayerBytes();
  // Cutting the record short gives a valid old one, because the fields the two forms share have
  // the same offsets.
  b.resize(kOldLayerRecordSize);
  LayerRecord r;
  LayerRecordFromOldDisk(b.data(), &r);
  EXPECT_STREQ(r.name, "Streets");
  EXPECT_EQ(r.savedSearchFlag, 1);
  EXPECT_EQ(r.colour[0] | r.colour[1] | r.colour[2], 0);
}

TEST(LayerRecordFormat, FullNameFieldStillEndsInMemory) {
  std::vector<uint8_t> b = StreetsLayerBytes();
  memset(&b[0], 'N', 32);  // no terminator in the file
  LayerRecord r;
  LayerRecordFromDisk(b.data(), &r);
  // The 32nd character gives way to the terminator.
  EXPECT_EQ(strlen(r.name), 31u);
}

TEST(GroupRecordFormat, ReadsNamesAndNormalisesTheFlag) {
  std::vector<uint8_t> b(kGroupRecordSize, 0);
  memcpy(&b[0], "Roads", 5);
  memcpy(&b[32], "Highways", 8);
  memcpy(&b[64], "Streets", 7);
  // Any value but zero means collapsed. 256 is a telling choice because its low byte is 0, so a
  // reader that looked at that byte alone would get it wrong.
  Put32(b, 96, 256);
  GroupRecord g;
  GroupRecordFromDisk(b.data(), &g);
  EXPECT_STREQ(g.name, "Roads");
  EXPECT_STREQ(g.firstLayer, "Highways");
  EXPECT_STREQ(g.lastLayer, "Streets");
  EXPECT_EQ(g.collapsed, 1);

  std::vector<uint8_t> out(kGroupRecordSize, 0xEE);
  GroupRecordToDisk(g, out.data());
  // The writer stores the normalised 1 and not the 256 that was read, so the expected bytes are
  // changed to match.
  Put32(b, 96, 1);
  EXPECT_EQ(out, b);
}

TEST(UserHeaderFormat, FieldsAtTheirOffsetsAndAlwaysTerminated) {
  std::vector<uint8_t> b(kUserHeaderSize, 0);
  memcpy(&b[0], "Guest", 5);
  Put16(b, 48, 1);
  memcpy(&b[50], "USER", 4);
  UserHeader h;
  UserHeaderFromDisk(b.data(), &h);
  EXPECT_STREQ(h.name, "Guest");
  EXPECT_STREQ(h.password, "");
  EXPECT_EQ(h.access, 1);
  EXPECT_STREQ(h.code, "USER");
  std::vector<uint8_t> out(kUserHeaderSize, 0xEE);
  UserHeaderToDisk(h, out.data());
  EXPECT_EQ(out, b);

  memset(b.data(), 'X', kUserHeaderSize);  // a damaged header without any zero
  UserHeaderFromDisk(b.data(), &h);
  // A copy that ran on to the next zero byte would go through the fields that follow; each string
  // is cut to its own field instead.
  EXPECT_EQ(strlen(h.name), 31u);
  EXPECT_EQ(strlen(h.password), 15u);
  EXPECT_EQ(strlen(h.code), 4u);
}
