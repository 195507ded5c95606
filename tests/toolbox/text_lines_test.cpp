#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/text/text_lines.h"

namespace {

TEST(TextLines, CountsLinesAsBreaksNotFollowedByTheEnd) {
  // A break at the very end opens no new line, so "\n\n" has two lines, and empty text still
  // counts as one. LF followed by CR is two breaks, which gives "a\n\rb" three lines.
  const struct {
    const char* text;
    i32 lines;
  } cases[] = {{"", 1},        {"a", 1},          {"a\r\nb", 2}, {"a\r\n", 1}, {"a\n", 1},   {"a\n\nb", 3},
               {"a\rb\rc", 3}, {"a\r\n\r\nb", 3}, {"\n", 1},     {"\n\n", 2},  {"a\n\rb", 3}};
  for (const auto& c : cases) EXPECT_EQ(CountLines(c.text), c.lines) << c.text;
}

TEST(TextLines, GetLineReturnsLineWithoutItsBreak) {
  char buf[32];
  const char* text = "a\n\nb";
  EXPECT_STREQ(GetLine(text, 0, buf, sizeof buf), "a");
  EXPECT_STREQ(GetLine(text, 1, buf, sizeof buf), "");
  EXPECT_STREQ(GetLine(text, 2, buf, sizeof buf), "b");
  EXPECT_STREQ(GetLine(text, 3, buf, sizeof buf), "");
  EXPECT_STREQ(GetLine("one\r\ntwo\rthree", 1, buf, sizeof buf), "two");
  EXPECT_STREQ(GetLine("one\r\ntwo\rthree", 2, buf, sizeof buf), "three");
  EXPECT_STREQ(GetLine("a\r\n", 1, buf, sizeof buf), "");
}

TEST(TextLines, GetLineCutsALineToTheBuffer) {
  char buf[8];
  std::memset(buf, 'Z', sizeof buf);
  EXPECT_STREQ(GetLine("abcdefghijkl\nx", 0, buf, 5), "abcd");
  EXPECT_EQ(buf[5], 'Z');  // nothing written past the given size
}

TEST(TextLines, ReadingInSequenceMatchesGetLine) {
  std::string text;
  // Mixes both kinds of break, with LF alone after every third line. The text ends in a break, so
  // the count is 50 and not 51.
  for (int i = 0; i < 50; ++i) text += "line " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
  const i32 n = CountLines(text.c_str());
  ASSERT_EQ(n, 50);
  char expected[32], got[32];
  for (i32 i = 0; i < n; ++i) {
    GetLine(text.c_str(), i, expected, sizeof expected);
    GetLineInSequence(text.c_str(), i, got, sizeof got);
    EXPECT_STREQ(got, expected) << i;
  }
  // Asking for line 0 again restarts, with a new text.
  EXPECT_STREQ(GetLineInSequence("x\ry", 0, got, sizeof got), "x");
  EXPECT_STREQ(GetLineInSequence(nullptr, 1, got, sizeof got), "y");
}

TEST(TextLines, FindLineIgnoresCaseButNotAccents) {
  const char* text = "Roads\r\nRivers\r\nCaf\xE9s\r\nLakes";
  EXPECT_EQ(FindLine(text, "ROADS"), text);
  // Offsets include the two-byte breaks: "Roads" takes 7 bytes, "Rivers" 8 and the accented word
  // 7, so the lines start at 0, 7, 15 and 22.
  EXPECT_EQ(FindLine(text, "rivers"), text + 7);
  EXPECT_EQ(FindLine(text, "CAF\xC9S"), text + 15);
  EXPECT_EQ(FindLine(text, "Cafes"), nullptr);
  EXPECT_EQ(FindLine(text, "lakes"), text + 22);
  EXPECT_EQ(FindLine(text, "Road"), nullptr);
  EXPECT_EQ(FindLine(text, "Lakes and more"), nullptr);
}

TEST(TextLines, FindExactLineComparesBytes) {
  const char* text = "Roads\rROADS\r\nrivers";
  EXPECT_EQ(FindExactLine(text, "ROADS"), text + 6);
  EXPECT_EQ(FindExactLine(text, "rivers"), text + 13);
  EXPECT_EQ(FindExactLine(text, "Rivers"), nullptr);
  // Lines that end in LF alone are one line for the search.
  EXPECT_EQ(FindExactLine("a\nb", "b"), nullptr);
}

}  // namespace
