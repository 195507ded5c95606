/*
 * Checks the small copy and trim helpers, a pair lookup and two swaps, mostly on fixed-width or
 * delimited text. Each test calls the helpers on local buffers, so the tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "toolbox/text/text_copy.h"

namespace {

TEST(TextCopy, TrimsTrailingBlanksAndLeadingSpaces) {
  char t[] = "  name \r\n ";
  EXPECT_STREQ(TrimTrailingBlanks(t), "  name");
  char d[32];
  CopyTrimmed(d, "   Main St  \r\n");
  EXPECT_STREQ(d, "Main St");
  CopyTrimmed(d, "    ");
  EXPECT_STREQ(d, "");
}

TEST(TextCopy, CountedCopiesOfFixedWidthFields) {
  char d[32];
  CopyNChars(d, "ABCDEFG", 3);
  EXPECT_STREQ(d, "ABC");
  CopyNCharsTrimmed(d, "  AB  CD", 6);  // two leading spaces count against n
  EXPECT_STREQ(d, "AB");
  CopyNCharsTrimmed(d, "     ", 5);
  EXPECT_STREQ(d, "");
}

TEST(TextCopy, CopiesToADelimiter) {
  char d[16];
  CopyToDelimiter(d, "key=value", '=');
  EXPECT_STREQ(d, "key");
  CopyToDelimiter(d, "novalue", '=');
  EXPECT_STREQ(d, "novalue");

  // The filler makes a missing terminator visible: the byte after the four copied ones must still
  // be 'Z'.
  std::memset(d, 'Z', sizeof d);
  CopyNToDelimiter(d, "ABCDEF", ',', 4);
  EXPECT_EQ(std::memcmp(d, "ABCDZ", 5), 0);  // exactly n bytes: left unterminated
  CopyNToDelimiter(d, "AB,CD", ',', 4);
  EXPECT_STREQ(d, "AB");
}

TEST(TextCopy, StripsAndReplacesCharacters) {
  char d[16];
  StripChars("(555) 123-4567", "()- ", d);
  EXPECT_STREQ(d, "5551234567");
  char t[] = "a\"b\"c";
  ReplaceChar(t, '"', '\'');
  EXPECT_STREQ(t, "a'b'c");
}

TEST(TextCopy, LooksUpPairsAndSwapsValues) {
  // Key 12 appears twice and the first entry wins. Zero is returned for a missing key, and a count
  // of 3 hides the fourth entry, -5.
  const KeyValuePair table[] = {{1, 10}, {12, 13}, {12, 99}, {-5, 7}};
  EXPECT_EQ(LookupPair(12, table, 4), 13);
  EXPECT_EQ(LookupPair(-5, table, 4), 7);
  EXPECT_EQ(LookupPair(3, table, 4), 0);
  EXPECT_EQ(LookupPair(-5, table, 3), 0);
  i16 a = 1, b = -2;
  SwapShorts(&a, &b);
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, 1);
  i32 c = 100000, e = -7;
  SwapLongs(&c, &e);
  EXPECT_EQ(c, -7);
  EXPECT_EQ(e, 100000);
}

}  // namespace
