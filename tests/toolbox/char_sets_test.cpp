/*
 * Checks the byte tables between Windows-1252 and Mac Roman, the text converters and the byte
 * swaps. Characters that both sets share are compared through the system's own code pages, so the
 * expected values do not come from the tables under test; the remaining high bytes are held to a
 * fixed list. The character tests start with initialised tables and recognition switched on, while
 * the swap test needs neither.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>

#include "toolbox/text/byte_order.h"
#include "toolbox/text/char_sets.h"

namespace {

// The Windows-1252 bytes that have no same-character partner in Mac Roman
// (or whose partner Windows-1252 lacks), with the Mac byte they are paired
// with.
const struct {
  u8 win, mac;
} kFixedPairs[] = {
    {129, 173}, {138, 176}, {141, 178}, {142, 179}, {143, 183}, {144, 184}, {154, 185}, {157, 186}, {158, 189},
    {164, 197}, {166, 198}, {173, 215}, {178, 218}, {179, 222}, {185, 223}, {188, 240}, {189, 245}, {190, 249},
    {208, 250}, {215, 251}, {221, 253}, {222, 254}, {240, 182}, {253, 255}, {254, 195},
};

bool IsFixedPair(int win) {
  for (const auto& p : kFixedPairs)
    if (p.win == win) return true;
  return false;
}

// The character of one byte in a code page, by the system's own tables.
wchar_t CharOf(UINT codePage, u8 b) {
  char in = static_cast<char>(b);
  wchar_t out = 0;
  // The length of 1 converts just this byte, so the input needs no terminator and the output has
  // room for one result.
  MultiByteToWideChar(codePage, 0, &in, 1, &out, 1);
  return out;
}

class CharSets : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCharacterTables();
    SetAutomaticCharacterSetRecognition(1);
  }
  // One test switches recognition off, so it goes back on here even when that test fails.
  void TearDown() override { SetAutomaticCharacterSetRecognition(1); }
};

TEST_F(CharSets, AllBytesRoundTripBothWays) {
  bool seen[256] = {};
  for (int b = 0; b < 256; ++b) {
    // Passing in both directions for every byte makes the tables exact inverses, so a round trip
    // loses nothing.
    EXPECT_EQ(MacToWinTable[WinToMacTable[b]], b) << b;
    EXPECT_EQ(WinToMacTable[MacToWinTable[b]], b) << b;
    EXPECT_FALSE(seen[WinToMacTable[b]]) << "two bytes map to " << int(WinToMacTable[b]);
    seen[WinToMacTable[b]] = true;
    if (b < 128) {
      EXPECT_EQ(WinToMacTable[b], b);
    }
  }
}

TEST_F(CharSets, SharedCharactersMapToTheSameCharacter) {
  // Checked against the system's code pages 1252 and 10000 (Mac Roman).
  int shared = 0;
  for (int w = 128; w < 256; ++w) {
    if (IsFixedPair(w)) continue;
    ++shared;
    EXPECT_EQ(CharOf(1252, static_cast<u8>(w)), CharOf(10000, WinToMacTable[w])) << w;
  }
  // The 128 high bytes less the 25 fixed pairs leave 103, so adding or dropping a pair shows up
  // here.
  EXPECT_EQ(shared, 103);
  EXPECT_EQ(WinToMacTable[128], 219);  // the euro sign
  EXPECT_EQ(WinToMacTable[233], 142);  // e acute
  EXPECT_EQ(WinToMacTable[146], 213);  // right single quote
  for (const auto& p : kFixedPairs) EXPECT_EQ(WinToMacTable[p.win], p.mac) << int(p.win);
}

TEST_F(CharSets, PlainLettersAreFlaggedInBothSets) {
  const u8 plainWin[] = {193, 225, 201, 233, 205, 237, 209, 241, 211, 243, 218, 250, 220, 252, 197, 229, 146};
  int winCount = 0, macCount = 0;
  for (int b = 128; b < 256; ++b) {
    winCount += PlainWinChars[b];
    macCount += PlainMacChars[b];
  }
  // Each flag counts as 1, so a sum equal to the 17 listed bytes, all checked below, leaves no
  // room for another flagged high byte.
  EXPECT_EQ(winCount, 17);
  EXPECT_EQ(macCount, 17);
  for (u8 w : plainWin) {
    EXPECT_EQ(PlainWinChars[w], 1) << int(w);
    EXPECT_EQ(PlainMacChars[WinToMacTable[w]], 1) << int(w);
    EXPECT_EQ(CharOf(1252, w), CharOf(10000, WinToMacTable[w])) << int(w);
  }
  for (int b = 0; b < 128; ++b) EXPECT_TRUE(PlainWinChars[b] && PlainMacChars[b]);
}

TEST_F(CharSets, MacToWindowsTextStopsAtLengthOrTerminator) {
  char t[] = "caf\x8E caf\x8E";
  // Length 4 ends just after the first \x8E, so the second stays a Mac byte.
  MacToWindowsText(t, 4);
  EXPECT_STREQ(t, "caf\xE9 caf\x8E");
  char u[] = "\x8E\0\x8E";
  // Length 3 reaches the last \x8E, but the zero at index 1 ends the conversion first.
  MacToWindowsText(u, 3);
  EXPECT_EQ(static_cast<u8>(u[0]), 0xE9);
  EXPECT_EQ(static_cast<u8>(u[2]), 0x8E);
}

TEST_F(CharSets, ConvertsOnlyTextThatReadsAsMac) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"caf\xE9", "caf\xE9"},        // Windows e acute: plain in Windows, left
      {"caf\x8E", "caf\xE9"},        // Mac e acute: converted
      {"Peque\x96o", "Peque\xF1o"},  // Mac n tilde
      {"O\xD5Hara", "O\x92Hara"},    // Mac right quote
      {"plain ASCII", "plain ASCII"},
      {"\x8E and \xE9", "\x8E and \xE9"},  // both sets' bytes: neither is all plain
      {"\xA9 1999", "\xA9 1999"},          // plain in neither set: left alone
      {"", ""},
  };
  for (const auto& c : cases) {
    char buf[64];
    std::strcpy(buf, c.in);
    ConvertMacTextIfNeeded(buf, sizeof buf);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
  // The same text was converted above with recognition on, so only the switch keeps it unchanged
  // here.
  SetAutomaticCharacterSetRecognition(0);
  char off[] = "caf\x8E";
  ConvertMacTextIfNeeded(off, sizeof off);
  EXPECT_STREQ(off, "caf\x8E");
}

TEST_F(CharSets, FixesTheMacApostropheOfTheUsersMapName) {
  char a[] = "User\xD5s Map";
  FixUserMapApostrophe(a);
  EXPECT_STREQ(a, "User's Map");
  char b[] = "USER\xD5S MAP";
  FixUserMapApostrophe(b);
  EXPECT_STREQ(b, "USER'S MAP");
  // The whole name has to match: one extra letter, or another first word, leaves the Mac byte in
  // place.
  char c[] = "User\xD5s Maps";
  FixUserMapApostrophe(c);
  EXPECT_STREQ(c, "User\xD5s Maps");
  char d[] = "Other\xD5s Map";
  FixUserMapApostrophe(d);
  EXPECT_STREQ(d, "Other\xD5s Map");
}

TEST(ByteOrder, ReversesBytes) {
  const u8 longBytes[4] = {1, 2, 3, 4};
  i32 v;
  // Copying through memory checks the order of the bytes themselves, whatever byte order the
  // machine uses for integers.
  std::memcpy(&v, longBytes, 4);
  i32 swapped = ByteSwapLong(v);
  u8 out[4];
  std::memcpy(out, &swapped, 4);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[1], 3);
  EXPECT_EQ(out[2], 2);
  EXPECT_EQ(out[3], 1);
  const u8 shortBytes[2] = {1, 2};
  i16 s;
  std::memcpy(&s, shortBytes, 2);
  i16 ss = ByteSwapShort(s);
  std::memcpy(out, &ss, 2);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 1);
  // Bytes 80 00 00 01 become 01 00 00 80; the set top bit must not spread as a sign.
  EXPECT_EQ(ByteSwapLong(static_cast<i32>(0x80000001u)), 0x01000080);
  EXPECT_EQ(ByteSwapShort(static_cast<i16>(0xFF00)), 0x00FF);
  EXPECT_EQ(ByteSwapShort(ByteSwapShort(-12345)), -12345);
}

}  // namespace
