/*
 * Exercises the accessors for one object record in an .OBJ file. A test opens a byte image as a
 * file, calls FSGet or FSSet functions on the record at position 0, and checks the values or the
 * resulting bytes. The record has a fixed part of 67 bytes, then a prefix and a name, each behind
 * a length byte, then a part that depends on the type. The two lengths add up to the field's
 * capacity even when the name is shorter, so a new name does not shift the type part. Refused
 * calls return -1 and leave a message, which AlertScript collects.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/alert_script.h"
#include "store/records/object_file.h"
#include "support/store_fixture.h"
#include "toolbox/files/safe_file_name.h"

namespace {

// A POINT with the prefix "N" and the 10-character name "Main Store", laid
// out byte by byte from the record's table.
const uint8_t kPointRecord[] = {
    0x00, 0x00, 0x00, 0x4E,                                         //  0 length 78 (82 - 4)
    'O',  'W',  'N',  'R',                                          //  4 key 1
    'E',  'D',  'I',  'T',                                          //  8 key 2
    '0',  '0',  '0',  '4',  '2',                                    // 12 key 3
    0xD5, 0xA1, 0xB2, 0xC3,                                         // 17 modification time
    0x00, 0x00, 0x00, 0x03,                                         // 21 version flags
    0x03,                                                           // 25 POINT
    0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x05,                 // 26 object ID
    0x0A, 0xBA, 0x95, 0x00, 0x05, 0x5D, 0x4A, 0x80,                 // 34 rect: (180,000,000, 90,000,000)
    0x0A, 0xBA, 0x95, 0x01, 0x05, 0x5D, 0x4A, 0x81,                 //    to (180,000,001, 90,000,001)
    0x00, 0x00, 0xFA, 0x00,                                         // 50 digitisation scale 64,000
    'X',  '0',  '0',  0x00,                                         // 54 CFCC
    0x80, 0x00, 0x00, 0x05,                                         // 58 place 5, in more places
    0x03, 0xFF, 0x80, 0x00,                                         // 62 colour word
    0x02,                                                           // 66 alias count
    0x01, 'N',                                                      // 67 prefix
    0x0A, 'M',  'a',  'i',  'n',  ' ',  'S',  't',  'o', 'r', 'e',  // 69 name
    0x03, 0xCF,                                                     // 80 colour 16, dot size 3; symbol 207
};

std::vector<uint8_t> PointRecord() { return std::vector<uint8_t>(kPointRecord, kPointRecord + sizeof kPointRecord); }

// A record of the given type with an empty name field of `capacity` bytes
// and a type part of `typePart` bytes; version flags 3.
std::vector<uint8_t> EmptyRecord(uint8_t type, int capacity, int typePart) {
  // The 69 bytes are the fixed part and the two length bytes. A POINT with capacity 11 and a
  // 2-byte type part comes to 82, so its length field holds 78.
  Bytes r(69 + capacity + typePart);
  r.Put32(0, (uint32_t)(r.b.size() - 4)).Put32(21, 3).Put8(25, type);
  // The spare room counts as name: prefix length 0 and name length equal to the capacity, over
  // zero bytes. The lengths thus tell later writes how much fits.
  r.Put8(67, 0).Put8(68, (uint8_t)capacity);
  return r.b;
}

class ObjectFile : public StoreFileTest {};

}  // namespace

TEST_F(ObjectFile, ReadsEveryFieldOfAPointRecord) {
  Open(PointRecord());
  i32 length;
  ASSERT_EQ(FSGetObjectLength(file(), 0, &length), 0);
  EXPECT_EQ(length, 78);
  char k1[5], k2[5], k3[6];
  u32 time;
  ASSERT_EQ(FSGetObjectKeys(file(), 0, k1, k2, k3, &time), 0);
  EXPECT_STREQ(k1, "OWNR");
  EXPECT_STREQ(k2, "EDIT");
  EXPECT_STREQ(k3, "00042");
  EXPECT_EQ(time, 0xD5A1B2C3u);
  u8 type;
  ASSERT_EQ(FSGetObjectType(file(), 0, &type), 0);
  EXPECT_EQ(type, kObjectPoint);
  ObjectID id;
  ASSERT_EQ(FSGetObjectID(file(), 0, &id), 0);
  EXPECT_EQ(id.word0, 0x2Cu);
  EXPECT_EQ(id.word1, 5u);
  WRect r;
  ASSERT_EQ(FSGetObjectWorldRect(file(), 0, &r), 0);
  EXPECT_EQ(r.xMin, 180000000);
  EXPECT_EQ(r.yMin, 90000000);
  EXPECT_EQ(r.xMax, 180000001);
  EXPECT_EQ(r.yMax, 90000001);
  i32 scale, place, flag, word;
  ASSERT_EQ(FSGetObjectDigitizationScale(file(), 0, &scale), 0);
  EXPECT_EQ(scale, 64000);
  u8 cfcc[4];
  char cfccText[4];
  ASSERT_EQ(FSGetObjectCFCC(file(), 0, cfcc), 0);
  EXPECT_STREQ(CFCCToText(cfcc, cfccText), "X00");
  // The top bit of the place word comes back as a separate flag: 0x80000005 gives place 5 and flag
  // 1.
  ASSERT_EQ(FSGetObjectPlace2(file(), 0, &place, &flag), 0);
  EXPECT_EQ(place, 5);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(FSGetObjectNoLongerStateCounty(file(), 0, &word), 0);
  EXPECT_EQ((u32)word, 0x03FF8000u);
  u32 colour;
  i32 inUse;
  // Same word as the call above, split up: the bytes FF 80 00 are red, green and blue and come
  // back in COLORREF order as 0x000080FF, while the leading 03 yields the in-use flag.
  ASSERT_EQ(FSGetObjectRGB(file(), 0, &colour, &inUse), 0);
  EXPECT_EQ(colour, 0x000080FFu);
  EXPECT_EQ(inUse, 1);
  u8 aliases;
  ASSERT_EQ(FSGetObjectAliasCount(file(), 0, &aliases), 0);
  EXPECT_EQ(aliases, 2);
  i32 after;
  ASSERT_EQ(FSGetObjectAfterNameOffset(file(), 0, &after), 0);
  EXPECT_EQ(after, 80);
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize], full[kObjectFullNameSize];
  i16 spare = -1;
  ASSERT_EQ(FSGetObjectName(file(), 0, prefix, name, &spare), 0);
  EXPECT_STREQ(prefix, "N");
  EXPECT_STREQ(name, "Main Store");
  EXPECT_EQ(spare, 0);
  ASSERT_EQ(FSGetObjectFullName(file(), 0, full), 0);
  EXPECT_STREQ(full, "N Main Store");
  ObjectGraphics g = {};
  ASSERT_EQ(FSGetObjectGraphics(file(), 0, &g), 0);
  // Colour and size share the byte 0x03. Colour sits in the high four bits, where 16 does not fit
  // and is stored as 0; the low four give size 3.
  EXPECT_EQ(g.v[kGraphicsColor], 16);
  EXPECT_EQ(g.v[kGraphicsSize], 3);
  EXPECT_EQ(g.v[kGraphicsSymbol], 207);
  i32 reserved = 9;
  EXPECT_EQ(FSGetObjectReserved(file(), 0, &reserved), 0);
  EXPECT_EQ(reserved, 0);
}

TEST_F(ObjectFile, WritingEveryFieldBuildsTheSameBytes) {
  // Same capacity (1 + 10) and type part as the table's record, so the sizes agree at 82 bytes and
  // the final comparison covers the whole record.
  std::vector<uint8_t> blank = EmptyRecord(kObjectPoint, 11, 2);
  blank[21 + 3] = 0;  // version flags written below
  Open(blank);
  ASSERT_EQ(FSSetObjectLength(file(), 0, 78), 0);
  ASSERT_EQ(FSSetObjectKeys(file(), 0, "OWNR", "EDIT", "00042", 0xD5A1B2C3u), 0);
  ASSERT_EQ(FSSetObjectVersionFlags(file(), 0, 3), 0);
  ASSERT_EQ(FSSetObjectType(file(), 0, kObjectPoint), 0);
  ASSERT_EQ(FSSetObjectID(file(), 0, ObjectID{0x2C, 5}), 0);
  WRect r;
  SetWRect(&r, 180000000, 90000000, 180000001, 90000001);
  ASSERT_EQ(FSSetObjectWorldRect(file(), 0, r), 0);
  ASSERT_EQ(FSSetObjectDigitizationScale(file(), 0, 64000), 0);
  const u8 cfcc[4] = {'X', '0', '0', 0};
  ASSERT_EQ(FSSetObjectCFCC(file(), 0, cfcc), 0);
  ASSERT_EQ(FSSetObjectPlace(file(), 0, (i32)0x80000005u), 0);
  ASSERT_EQ(FSSetObjectAliasCount(file(), 0, 2), 0);
  // A call with null texts and a capacity of 11 sets up the field; the next one passes capacity 0
  // and fits its texts into what is there.
  ASSERT_EQ(FSSetObjectName(file(), 0, nullptr, nullptr, 11), 0);
  ASSERT_EQ(FSSetObjectName(file(), 0, "N", "Main Store", 0), 0);
  ObjectGraphics g = {};
  g.v[kGraphicsColor] = 16;
  g.v[kGraphicsSize] = 3;
  g.v[kGraphicsSymbol] = 207;
  ASSERT_EQ(FSSetObjectGraphics(file(), 0, g), 0);
  // Writes the raw word. FSSetObjectRGB would also replace the colour number in the graphics,
  // which is already set to 16.
  ASSERT_EQ(FSSetObjectNoLongerStateCounty(file(), 0, (i32)0x03FF8000u), 0);
  EXPECT_EQ(Contents(), PointRecord());
}

TEST_F(ObjectFile, CustomColourSetsNearestPaletteNumberAndClearKeepsColour) {
  // The nearest colour of the palette, given as the number objects store,
  // which differs from the palette's own index for indexes 12-15.
  struct {
    // In COLORREF order, red in the lowest byte: 0x0000F0F0 is red plus green, hence yellow.
    u32 colour;
    i16 number;
  } cases[] = {
      {0x00000000u, 1},   // black
      {0x0000F0F0u, 16},  // near yellow (index 16)
      {0x000000F0u, 14},  // near red (index 15)
      {0x00800000u, 15},  // navy (index 12)
      {0x00800080u, 12},  // purple (index 13)
      {0x00F000F0u, 13},  // near magenta (index 14)
      {0x0000C000u, 9},   // nearest bright green (index 9)
  };
  for (const auto& c : cases) {
    Open(PointRecord());
    ASSERT_EQ(FSSetObjectRGB(file(), 0, c.colour), 0);
    ObjectGraphics g = {};
    ASSERT_EQ(FSGetObjectGraphics(file(), 0, &g), 0);
    EXPECT_EQ(g.v[kGraphicsColor], c.number) << std::hex << c.colour;
  }
  Open(PointRecord());
  ASSERT_EQ(FSSetObjectRGB(file(), 0, 0x000000FFu), 0);  // pure red
  u32 colour;
  i32 inUse;
  ASSERT_EQ(FSGetObjectRGB(file(), 0, &colour, &inUse), 0);
  EXPECT_EQ(colour, 0x000000FFu);
  EXPECT_EQ(inUse, 1);
  ObjectGraphics g = {};
  ASSERT_EQ(FSGetObjectGraphics(file(), 0, &g), 0);
  EXPECT_EQ(g.v[kGraphicsColor], 14);
  EXPECT_EQ(g.v[kGraphicsSymbol], 207);  // the rest of the graphics stays
  // Clearing removes just the in-use mark; the colour itself stays in the word, so a reader must
  // look at inUse before using it.
  ASSERT_EQ(FSClearObjectRGBInUse(file(), 0), 0);
  ASSERT_EQ(FSGetObjectRGB(file(), 0, &colour, &inUse), 0);
  EXPECT_EQ(colour, 0x000000FFu);
  EXPECT_EQ(inUse, 0);
}

TEST_F(ObjectFile, NameWritesKeepTheFieldCapacity) {
  Open(EmptyRecord(kObjectRect, 20, 2));
  // 3 + 17 fills the 20 bytes to the last one; 3 + 18 = 21 is refused below. The second length
  // byte follows the prefix, at 68 + 3 = 71.
  ASSERT_EQ(FSSetObjectName(file(), 0, "Old", "Seventeen chars!!", 0), 0);
  std::vector<uint8_t> bytes = Contents();
  EXPECT_EQ(bytes[67], 3);
  EXPECT_EQ(bytes[71], 17);

  Open(bytes);
  {
    AlertScript alerts;
    EXPECT_EQ(FSSetObjectName(file(), 0, "Old", "Eighteen chars!!!!", 0), -1);
    ASSERT_EQ(alerts.boxes.size(), 1u);
    EXPECT_EQ(alerts.boxes[0].text, "Technical Error: New name/prefix too long in FSSetObjectName().");
  }
  EXPECT_EQ(Contents(), bytes);  // nothing written

  Open(bytes);
  // Double quotes are stored as apostrophes. The eight characters leave 20 - 8 = 12 spare.
  ASSERT_EQ(FSSetObjectName(file(), 0, "", "Say \"hi\"", 0), 0);
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  i16 spare;
  ASSERT_EQ(FSGetObjectName(file(), 0, prefix, name, &spare), 0);
  EXPECT_STREQ(prefix, "");
  EXPECT_STREQ(name, "Say 'hi'");
  EXPECT_EQ(spare, 12);
  i32 after;
  ASSERT_EQ(FSGetObjectAfterNameOffset(file(), 0, &after), 0);
  EXPECT_EQ(after, 89);  // the boundary moved, the capacity did not
}

// An empty name makes the prefix irrelevant: "NE" is dropped for "untitled". With an empty prefix
// no space is put in front of the name.
TEST_F(ObjectFile, FullNameOfAnEmptyNameIsUntitled) {
  Open(EmptyRecord(kObjectRect, 10, 2));
  ASSERT_EQ(FSSetObjectName(file(), 0, "NE", "", 0), 0);
  char full[kObjectFullNameSize];
  ASSERT_EQ(FSGetObjectFullName(file(), 0, full), 0);
  EXPECT_STREQ(full, "untitled");
  ASSERT_EQ(FSSetObjectName(file(), 0, "", "Lake", 0), 0);
  ASSERT_EQ(FSGetObjectFullName(file(), 0, full), 0);
  EXPECT_STREQ(full, "Lake");
}

TEST_F(ObjectFile, UnreadableVersionRefusesTypeButNotID) {
  std::vector<uint8_t> rec = PointRecord();
  // Byte 24 is the low byte of the version flags; 3 without the readable bit leaves 2. Type and
  // graphics are then refused, while the ID can still be fetched.
  rec[24] = 2;  // editable, not readable
  Open(rec);
  AlertScript alerts;
  u8 type = 0;
  EXPECT_EQ(FSGetObjectType(file(), 0, &type), -1);
  ObjectGraphics g = {};
  EXPECT_EQ(FSGetObjectGraphics(file(), 0, &g), -1);
  ASSERT_EQ(alerts.boxes.size(), 1u);  // the second goes to the message bar
  EXPECT_NE(alerts.boxes[0].text.find("cannot be read by this version of VELDRAN"), std::string::npos);
  ObjectID id;
  EXPECT_EQ(FSGetObjectID(file(), 0, &id), 0);
}

TEST_F(ObjectFile, TextRecordPacksGraphicsAndPadsText) {
  // TEXT: graphics at N, font at N + 1, style at N + 3, capacity at N + 4, text from N + 6.
  std::vector<uint8_t> rec = EmptyRecord(kObjectText, 0, 6 + 8);
  Bytes b;
  b.b = rec;
  b.Put16(69 + 4, 8);
  Open(b.b);
  ObjectGraphics g = {};
  g.v[kGraphicsColor] = 5;
  g.v[kGraphicsFrame] = 1;
  g.v[kGraphicsFont] = 3;
  g.v[kGraphicsTextStyle] = 1;
  ASSERT_EQ(FSSetObjectGraphics(file(), 0, g), 0);
  char text[kObjectTextBufferSize] = "8 \"char";  // exactly the capacity
  ASSERT_EQ(FSSetObjectText(file(), 0, text, 0), 0);
  EXPECT_EQ(text[0], 0);  // the caller's text is emptied
  std::vector<uint8_t> bytes = Contents();
  // 0x51 holds colour 5 and frame 1; font 3 and capacity 8 take two bytes each. The text's seven
  // characters and terminator use all 8 bytes. The comparison below stops at 13 bytes, just before
  // the terminator.
  const uint8_t expected[14] = {0x51, 0x00, 0x03, 0x01, 0x00, 0x08, '8', ' ', '\'', 'c', 'h', 'a', 'r', 0};
  ASSERT_EQ(bytes.size(), 69u + 14u);
  EXPECT_EQ(0, memcmp(&bytes[69], expected, 13));
  Open(bytes);
  i16 spare = -1;
  ASSERT_EQ(FSGetObjectText(file(), 0, text, &spare), 0);
  EXPECT_STREQ(text, "8 'char");
  EXPECT_EQ(spare, 1);

  AlertScript alerts;
  // Nine characters against a capacity of 8. The caller's buffer is emptied after a successful
  // write but kept on refusal, so the text is not lost.
  char tooLong[kObjectTextBufferSize] = "nine char";
  EXPECT_EQ(FSSetObjectText(file(), 0, tooLong, 0), -1);
  EXPECT_STREQ(tooLong, "nine char");  // untouched on refusal
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, "Technical Error: New text too long in FSSetObjectText().");
}

// A stored name is read as stored when a file of the map's folder may have
// it; one that could leave the folder is refused (read as no name).
TEST_F(ObjectFile, PictureNameIsABareNameEndedInItsField) {
  struct Case {
    std::string stored;
    std::string read;
  } cases[] = {
      {"harbour.bmp", "harbour.bmp"},
      {std::string(32, 'P'), std::string(31, 'P')},  // no terminator in the field
      {"my photo.bmp", "my photo.bmp"},
      {"a+b=c;d.bmp", "a+b=c;d.bmp"},
      {".harbour.bmp", ".harbour.bmp"},
      {"harbour.bmp.", "harbour.bmp."},
      {"..\\..\\windows\\win.ini", ""},
      {"C:\\maps\\x.bmp", ""},
      {"\\\\server\\share\\x.bmp", ""},
      {"sub\\x.bmp", ""},
      {"x.bmp:hidden", ""},
      {"CON", ""},
      {"lpt1.bmp", ""},
      {"..", ""},
  };
  for (const Case& c : cases) {
    Bytes b;
    // The 33 bytes are one graphics byte and a 32-byte name field, so the name starts at 70.
    // Thirty-two 'P' fill the field and are read as 31 plus a terminator.
    b.b = EmptyRecord(kObjectPicture, 0, 33);
    b.PutText(69 + 1, c.stored);
    Open(b.b);
    char name[kPictFileFieldSize];
    // A refused name is not an error: the status stays 0 and the name comes back empty. The
    // refused cases hold a path separator or a colon, are ".." itself, or are Windows device names
    // such as CON and LPT1, even with an extension.
    ASSERT_EQ(FSGetObjectPICTFile(file(), 0, name), 0) << c.stored;
    EXPECT_EQ(std::string(name), c.read) << c.stored;
  }
}

TEST_F(ObjectFile, AliasHasNoGraphicsAndKeepsTheCallersValues) {
  Bytes b;
  b.b = EmptyRecord(kObjectAlias, 4, 0);
  b.Put32(34, 0x2C).Put32(38, 5);  // target ID in the rect field
  Open(b.b);
  ObjectGraphics g;
  // Nines mark what the getter leaves alone: for an alias it sets v[1] to v[3] to 1 and touches no
  // other entry.
  for (int i = 0; i < 8; ++i) g.v[i] = 9;
  ASSERT_EQ(FSGetObjectGraphics(file(), 0, &g), 0);
  EXPECT_EQ(g.v[0], 9);
  EXPECT_EQ(g.v[1], 1);
  EXPECT_EQ(g.v[2], 1);
  EXPECT_EQ(g.v[3], 1);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(g.v[i], 9);
  // An alias has no graphics byte to write, so this succeeds and the record, with the target's ID
  // in its rect field, stays as it was.
  ASSERT_EQ(FSSetObjectGraphics(file(), 0, g), 0);
  WRect r;
  ASSERT_EQ(FSGetObjectWorldRect(file(), 0, &r), 0);
  EXPECT_EQ(r.xMin, 0x2C);
  EXPECT_EQ(r.yMin, 5);
  EXPECT_EQ(Contents(), b.b);
}

TEST_F(ObjectFile, CapacitiesTheLengthBytesCannotHoldAreRefused) {
  std::vector<uint8_t> rec = EmptyRecord(kObjectText, 0, 6 + 10);
  Open(rec);
  AlertScript alerts;
  EXPECT_EQ(FSSetObjectName(file(), 0, nullptr, nullptr, 200), -1);
  EXPECT_EQ(FSSetObjectName(file(), 0, nullptr, nullptr, -3), -1);
  char text[kObjectTextBufferSize] = "";
  EXPECT_EQ(FSSetObjectText(file(), 0, text, 300), -1);
  EXPECT_EQ(alerts.boxes.size() + alerts.barTexts.size(), 3u);
  EXPECT_EQ(Contents(), rec);
}

TEST_F(ObjectFile, WideNameFieldStaysReadableAfterAWrite) {
  // A field of 200 bytes (written by an older copy): each length byte holds at most 127.
  Bytes b;
  b.b = EmptyRecord(kObjectRect, 200, 2);
  // Split 100 + 100, with the second length byte behind the prefix at 168. After the write an
  // empty prefix still has to account for at least 200 - 127 = 73 bytes, or the type part would no
  // longer be found at 269.
  b.Put8(67, 100).Put8(68 + 100, 100);
  Open(b.b);
  ASSERT_EQ(FSSetObjectName(file(), 0, "", "Short", 0), 0);
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  ASSERT_EQ(FSGetObjectName(file(), 0, prefix, name, nullptr), 0);
  EXPECT_STREQ(prefix, "");
  EXPECT_STREQ(name, "Short");
  i32 after;
  ASSERT_EQ(FSGetObjectAfterNameOffset(file(), 0, &after), 0);
  EXPECT_EQ(after, 69 + 200);
}

TEST_F(ObjectFile, DamagedTextAndNameFieldsFailCleanly) {
  struct Case {
    const char* what;
    int capacityAt;  // offset of the stored text capacity
    uint16_t capacity;
    int prefixLength, nameLength;
  } cases[] = {
      {"negative text capacity", 69 + 4, 0xFFF0, 0, 0},
      {"text capacity beyond the record", 69 + 4, 4000, 0, 0},
      {"negative name length", 69 + 4, 8, 0, 0x80},
      {"name past the record", 69 + 4, 8, 0, 120},
  };
  // 0xFFF0 is -16 as a signed 16-bit number, 0x80 is -128 as a signed byte, and a name of 120
  // would end at 69 + 120 = 189 in a record of 83 bytes.
  for (const Case& c : cases) {
    Bytes b;
    b.b = EmptyRecord(kObjectText, 0, 6 + 8);
    b.Put16(c.capacityAt, c.capacity).Put8(67, (uint8_t)c.prefixLength).Put8(68, (uint8_t)c.nameLength);
    Open(b.b);
    AlertScript alerts;
    char text[kObjectTextBufferSize];
    // Filled with 'x' so that strlen stays in bounds only if the getter puts in a terminator even
    // when it fails.
    memset(text, 'x', sizeof text);
    i32 status = FSGetObjectText(file(), 0, text, nullptr);
    EXPECT_LT(strlen(text), (size_t)kObjectTextBufferSize) << c.what;
    char write[kObjectTextBufferSize] = "abc";
    i32 writeStatus = FSSetObjectText(file(), 0, write, 0);
    EXPECT_EQ(status, -1) << c.what;  // damage, never the bytes after the record
    EXPECT_EQ(writeStatus, -1) << c.what;
    EXPECT_GE(alerts.boxes.size() + alerts.barTexts.size(), 1u) << c.what;
    Close();
  }
}

TEST_F(ObjectFile, PictureRecordWrittenThroughTheAccessors) {
  Open(EmptyRecord(kObjectPicture, 5, 33));
  ASSERT_EQ(FSSetObjectName(file(), 0, "", "Quay", 0), 0);
  ObjectGraphics g = {};
  g.v[kGraphicsFrame] = 1;
  ASSERT_EQ(FSSetObjectGraphics(file(), 0, g), 0);
  ASSERT_EQ(FSSetObjectPICTFile(file(), 0, "harbour.bmp"), 0);
  Bytes e;
  e.b = EmptyRecord(kObjectPicture, 5, 33);
  // The name length is 5, the capacity, though "Quay" has four letters; the frame byte then falls
  // at 69 + 5 = 74 and the file name at 75.
  e.Put8(68, 5).PutText(69, "Quay").Put8(74, 1).PutText(75, "harbour.bmp");
  std::vector<uint8_t> bytes = Contents();
  EXPECT_EQ(bytes, e.b);
  Open(bytes);
  char name[kPictFileFieldSize];
  ASSERT_EQ(FSGetObjectPICTFile(file(), 0, name), 0);
  EXPECT_STREQ(name, "harbour.bmp");
  ASSERT_EQ(FSGetObjectGraphics(file(), 0, &g), 0);
  EXPECT_EQ(g.v[kGraphicsFrame], 1);
}
