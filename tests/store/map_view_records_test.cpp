/*
 * Checks the fixed-size disk records of the map, layer and view tables. A byte image with fields
 * at known offsets is converted to a struct and inspected, and structs are converted back into a
 * buffer that is compared with the expected bytes. Output buffers start as 0xEE, so a padding byte
 * the writer skips shows up as a difference. Map structs start as 0x5A, so a field the reader
 * leaves unset cannot pass for a zero.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "store/tables/map_record.h"
#include "store/tables/view_record.h"
#include "support/store_fixture.h"

TEST(NameDotMapFormat, ReadsNameCodeAndUniversalByte) {
  Bytes b(kNameDotMapSize);
  // The 77 at offset 42 must not surface: mapID still reads as -1, and writing the record back
  // puts 0 there.
  b.PutText(0, "User\xD5s Map").Put32(42, 77).PutText(46, "12345").Put8(52, 'Y');
  MapRecord m;
  memset(&m, 0x5A, sizeof m);
  MapRecordFromDisk(b.b.data(), &m);
  EXPECT_STREQ(m.name, "User's Map");  // the Mac quote byte becomes an apostrophe
  EXPECT_STREQ(m.code, "12345");
  EXPECT_EQ(m.mapID, -1);
  EXPECT_EQ(m.inUse, 1);
  EXPECT_EQ(m.searchFlag, 0);
  EXPECT_EQ(m.workingFlag, 0);
  EXPECT_EQ(m.universal, 'Y');

  std::vector<uint8_t> out(kNameDotMapSize, 0xEE);
  MapRecordToDisk(m, out.data());
  Bytes e(kNameDotMapSize);
  e.PutText(0, "User's Map").PutText(46, "12345").Put8(52, 'Y');  // the i32 at 42 is written as 0
  EXPECT_EQ(out, e.b);
}

TEST(NameDotMapFormat, DefaultHeadAndFullLengthName) {
  MapRecord m;
  memset(&m, 0x5A, sizeof m);
  DefaultMapRecordHead(&m);
  EXPECT_STREQ(m.name, "");
  EXPECT_STREQ(m.code, "00000");
  EXPECT_EQ(m.mapID, -1);
  EXPECT_EQ(m.inUse, 1);
  EXPECT_EQ(m.universal, 0);
  Bytes b(kNameDotMapSize);
  // Bytes 0 to 45 are all 'M', so the name has no end mark of its own; the reader has to stop at
  // 41 characters and add the terminator.
  memset(b.b.data(), 'M', 46);  // no terminator before the code
  MapRecordFromDisk(b.b.data(), &m);
  EXPECT_EQ(strlen(m.name), 41u);
}

TEST(LayerFileImageFormat, ByteExactBothWays) {
  Bytes b(kLayerFileImageSize);
  b.PutText(0, "Streets").Put32(32, 100).Put32(36, 200).Put32(40, 300).Put32(44, 400).Put32(48, 17);
  LayerFileImage img;
  LayerFileImageFromDisk(b.b.data(), &img);
  EXPECT_STREQ(img.name, "Streets");
  EXPECT_EQ(img.bounds.xMin, 100);
  EXPECT_EQ(img.bounds.yMax, 400);
  EXPECT_EQ(img.objectCount, 17);
  std::vector<uint8_t> out(kLayerFileImageSize, 0xEE);
  LayerFileImageToDisk(img, out.data());
  EXPECT_EQ(out, b.b);
}

TEST(ExtraMapRecordFormat, PathAndNameInTheirFields) {
  std::vector<uint8_t> out(kExtraMapRecordSize, 0xEE);
  MakeExtraMapRecord("D:\\MAPS\\TOWN\\NAME.MAP", "Town", out.data());
  Bytes e(kExtraMapRecordSize);
  e.PutText(0, "D:\\MAPS\\TOWN\\NAME.MAP").PutText(256, "Town");
  EXPECT_EQ(out, e.b);
  std::string longPath(300, 'p');
  MakeExtraMapRecord(longPath.c_str(), "Town", out.data());
  EXPECT_EQ(out[254], 'p');
  EXPECT_EQ(out[255], 0);  // at most 255 characters
}

TEST(ViewRecordFormat, FieldsAtTheirOffsetsFlagsSignExtended) {
  Bytes b(kViewRecordSize);
  b.PutText(0, "Downtown").PutText(32, "Town");
  b.Put32(74, 1).Put32(78, 2).Put32(82, 3).Put32(86, 4);
  // The byte 255 at 95 must come out as -1, not 255, while the 1 at 94 stays 1.
  b.Put32(90, 0xFFFFFFFFu).Put8(94, 1).Put8(95, 255);
  b.PutText(96, "DOWNTOWN.VEW").Put16(128, 3).Put32(130, 0x00012345);
  ViewRecord v;
  ViewRecordFromDisk(b.b.data(), &v);
  EXPECT_STREQ(v.viewName, "Downtown");
  EXPECT_STREQ(v.mapName, "Town");
  EXPECT_EQ(v.rect.xMin, 1);
  EXPECT_EQ(v.rect.yMax, 4);
  EXPECT_EQ(v.bitmapMarker, -1);
  EXPECT_EQ(v.inUserFolder, 1);
  EXPECT_EQ(v.thirdFlag, -1);
  EXPECT_STREQ(v.fileName, "DOWNTOWN.VEW");
  EXPECT_EQ(v.volume, 3);
  EXPECT_EQ(v.dirRef, 0x12345);
  std::vector<uint8_t> out(kViewRecordSize, 0xEE);
  ViewRecordToDisk(v, out.data());
  EXPECT_EQ(out, b.b);
}

// A name edited in place to a shorter one (as the rename dialog leaves
// "Harbor" renamed "Bay") is stored zero-padded, with nothing of the old name.
TEST(ViewRecordFormat, TextFieldsAreStoredZeroPadded) {
  ViewRecord v = MakeEmptyView();
  // Seven bytes are copied: "Bay", its terminator, the leftover "or" and the literal's own zero. A
  // writer that copied the field whole would store the leftover at offsets 4 and 5.
  memcpy(v.viewName, "Bay\0or", 7);
  memcpy(v.mapName, "Town\0nd", 8);
  memcpy(v.fileName, "H.VEW\0.VEW", 11);
  std::vector<uint8_t> out(kViewRecordSize, 0xEE);
  ViewRecordToDisk(v, out.data());
  Bytes b(kViewRecordSize);
  b.PutText(0, "Bay").PutText(32, "Town");
  b.Put32(90, 0xFFFFFFFFu).PutText(96, "H.VEW");
  EXPECT_EQ(out, b.b);
}
