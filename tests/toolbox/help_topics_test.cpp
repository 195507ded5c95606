/*
 * Checks that a marked-up help text is parsed into topics, and that topics are found by context
 * number, by keyword and through a sorted index. The tests share one small text with two topics,
 * parsed afresh for each test that needs it. Lookups return the position of a topic in the file,
 * or kHelpNotFound.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/dialogs/help_topics.h"

namespace {

// Keywords are divided by semicolons, so "help index" is one keyword of two words. The first topic
// has no context line and the second no level line.
const char kFixture[] =
    "VELDRAN HELP 1\r\n"
    "# a comment\r\n"
    ".topic Contents\r\n"
    ".keywords help index\r\n"
    ".level 0\r\n"
    "The first\r\n"
    "paragraph.\r\n"
    "\r\n"
    "- one item\r\n"
    "- two items\r\n"
    ".topic Polygon Position\r\n"
    ".context 2115 2116\r\n"
    ".keywords polygon; area of polygon ; perimeter\r\n"
    "Text.\r\n";

HelpFile Fixture() {
  HelpFile help;
  EXPECT_EQ(ReadHelpText(kFixture, strlen(kFixture), &help), noErr);
  return help;
}

TEST(HelpTopics, TopicsKeepTitleContextsKeywordsAndJoinedParagraphs) {
  HelpFile help = Fixture();
  ASSERT_EQ(help.topics.size(), 2u);
  EXPECT_EQ(help.topics[0].title, "Contents");
  EXPECT_EQ(help.topics[0].level, 0);
  // Neighbouring lines join with one space, a blank line stays as a paragraph break, and lines
  // starting with a dash keep their own line. The last line end is dropped.
  EXPECT_EQ(help.topics[0].text, "The first paragraph.\r\n\r\n- one item\r\n- two items");
  EXPECT_EQ(help.topics[1].contexts, (std::vector<i32>{2115, 2116}));
  // The title comes first as a keyword of its own, and the blanks around the semicolons are gone.
  EXPECT_EQ(help.topics[1].keywords,
            (std::vector<std::string>{"Polygon Position", "polygon", "area of polygon", "perimeter"}));
  EXPECT_EQ(help.topics[1].text, "Text.");
}

TEST(HelpTopics, ContextAndKeywordFindTheirTopicCaseAside) {
  HelpFile help = Fixture();
  const struct {
    i32 context;
    const char* key;
    i32 topic;
  } cases[] = {
      {2115, "polygon position", 1}, {2116, "  AREA OF POLYGON ", 1}, {0, "Help Index", 0},
      {2117, "polygon positions", kHelpNotFound}, {-1, "", kHelpNotFound},
  };
  for (const auto& c : cases) {
    // Rows with a context of 0 or -1 test the keyword alone.
    if (c.context > 0) EXPECT_EQ(FindHelpTopicByContext(help, c.context), c.topic) << c.context;
    EXPECT_EQ(FindHelpTopicByKeyword(help, c.key), c.topic) << c.key;
  }
}

TEST(HelpTopics, TheIndexIsSortedAndFoundByTheFirstLetters) {
  HelpFile help = Fixture();
  std::vector<HelpIndexEntry> index = BuildHelpIndex(help);
  // Two titles, one keyword of the first topic and three of the second make six entries.
  ASSERT_EQ(index.size(), 6u);
  EXPECT_EQ(index[0].keyword, "area of polygon");
  // Sorting ignores case; in plain byte order the capital C would come before "area of polygon".
  EXPECT_EQ(index[1].keyword, "Contents");
  EXPECT_EQ(index[5].keyword, "Polygon Position");
  i32 at = FindHelpIndexPrefix(index, "PER");
  ASSERT_NE(at, kHelpNotFound);
  EXPECT_EQ(index[(size_t)at].keyword, "perimeter");
  // An empty prefix fits any entry, so the first is returned.
  EXPECT_EQ(FindHelpIndexPrefix(index, ""), 0);
  EXPECT_EQ(FindHelpIndexPrefix(index, "zz"), kHelpNotFound);
}

TEST(HelpTopics, TextWithoutTheSignatureIsNotAHelpFile) {
  HelpFile help;
  const char other[] = "?_\x03\x00 a compiled help file";
  // The length is passed explicitly because the data has a zero byte after three characters, where
  // strlen would stop.
  EXPECT_EQ(ReadHelpText(other, sizeof other - 1, &help), kHelpNotHelpText);
  EXPECT_TRUE(help.topics.empty());
  EXPECT_EQ(LoadHelpFile("Z:\\no\\such\\VELDRAN.HLP", &help), kHelpFileMissing);
}

}  // namespace
