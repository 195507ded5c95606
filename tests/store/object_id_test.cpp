/*
 * Checks how an object ID, held as two 32-bit words, converts to and from hexadecimal text and
 * big-endian disk bytes, and covers object references, four-byte name keys and newly made IDs
 * alongside. The tests feed literal values through a conversion and compare the words, text or
 * bytes that come out. Where a parser may leave a word untouched, the ID starts with non-zero
 * values, so a skipped write and a written zero look different.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/records/object_id.h"

TEST(ObjectID, TextIsSixteenUpperCaseDigitsWordZeroFirst) {
  char text[kObjectIDTextSize];
  EXPECT_STREQ(ObjectIDToText(ObjectID{0x2C, 5}, text), "0000002C00000005");
  EXPECT_STREQ(ObjectIDToText(ObjectID{0xDEADBEEFu, 0xFFFFFFFFu}, text), "DEADBEEFFFFFFFFF");
}

TEST(ObjectID, TextToObjectIDReadsTheFirstWordOfAText) {
  struct Case {
    const char* text;
    uint32_t word0, word1;
  } cases[] = {
      {"ABC", 0, 0xABC},
      {"1A2B", 0, 0x1A2B},
      {"0000002C00000005 MAIN STREET", 0x2C, 5},
      {"0000002c00000005", 0x2C, 5},
      {"deadbeefcafef00d", 0xDEADBEEFu, 0xCAFEF00Du},
      {" 0000002C00000005", 0, 0},  // a leading blank leaves an empty ID word
      {"", 0, 0},
      // Longer than 16 characters: the first 16 are the ID.
      {"0000000100000002FF", 1, 2},
  };
  for (const Case& c : cases) {
    // Both words start non-zero, so the expected zeros for "" and for the leading blank prove that
    // the parser wrote them. A short text fills the low end: "ABC" gives word0 0 and word1 0xABC.
    ObjectID id{0x11111111u, 0x22222222u};
    TextToObjectID(c.text, &id);
    EXPECT_EQ(id.word0, c.word0) << c.text;
    EXPECT_EQ(id.word1, c.word1) << c.text;
  }
}

TEST(ObjectID, HalfWithoutLeadingDigitLeavesItsWordAlone) {
  ObjectID id{7, 9};
  // The closing 1 is the seventeenth character, past the sixteen that form the ID, so it does not
  // reach word1.
  TextToObjectID("XYZ00000000000001", &id);  // first half "XYZ00000": no digit at its start
  EXPECT_EQ(id.word0, 7u);
  EXPECT_EQ(id.word1, 0u);  // "00000000" reads as 0
  id = ObjectID{7, 9};
  TextToObjectID("00000001ZZZZZZZZ", &id);
  EXPECT_EQ(id.word0, 1u);
  EXPECT_EQ(id.word1, 9u);
}

TEST(ObjectID, TextRoundTrips) {
  ObjectID a{0x89ABCDEFu, 0x01234567u}, b{};
  char text[kObjectIDTextSize];
  TextToObjectID(ObjectIDToText(a, text), &b);
  EXPECT_TRUE(EqualObjectIDs(a, b));
}

TEST(ObjectID, StoredBigEndianWordZeroFirst) {
  uint8_t disk[8];
  ObjectIDToDisk(ObjectID{0x01020304u, 0xA0B0C0D0u}, disk);
  const uint8_t expected[8] = {1, 2, 3, 4, 0xA0, 0xB0, 0xC0, 0xD0};
  EXPECT_EQ(0, memcmp(disk, expected, 8));
  ObjectID id{};
  ObjectIDFromDisk(disk, &id);
  EXPECT_EQ(id.word0, 0x01020304u);
  EXPECT_EQ(id.word1, 0xA0B0C0D0u);
}

TEST(ObjectRef, NoObjectIsMinusOneTriple) {
  ObjectRef r;
  MakeObjectRef(&r, 1001, 1002, 344);
  EXPECT_EQ(r.mapID, 1001);
  EXPECT_EQ(r.position, 344);
  EXPECT_FALSE(EqualObjectRefs(r, NoObjectRef()));
  MakeObjectRef(&r, -1, -1, -1);
  EXPECT_TRUE(EqualObjectRefs(r, NoObjectRef()));
}

TEST(NameKey, FirstFourCharactersZeroPadded) {
  uint8_t key[4];
  MakeNameKey("Elm Street", key);
  EXPECT_EQ(0, memcmp(key, "Elm ", 4));
  MakeNameKey("Ab", key);
  const uint8_t ab[4] = {'A', 'b', 0, 0};
  EXPECT_EQ(0, memcmp(key, ab, 4));
  MakeNameKey("", key);
  const uint8_t zero[4] = {};
  EXPECT_EQ(0, memcmp(key, zero, 4));
}

TEST(ObjectID, IDsOfOneRunDifferInWordOne) {
  ObjectID a, b;
  NewObjectID(&a);
  NewObjectID(&b);
  // The clock may move to the next second between the two calls, so consecutive numbers are
  // expected only when word0 matches.
  if (a.word0 == b.word0) {
    EXPECT_EQ(b.word1, a.word1 + 1);  // same second: consecutive
  }
  EXPECT_FALSE(EqualObjectIDs(a, b));
  EXPECT_EQ(a.word1 >> 16, b.word1 >> 16);  // one tick base for the run
  EXPECT_GT(a.word0, 2082816000u);          // a program time, past 1970
}
