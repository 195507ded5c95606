#include <gtest/gtest.h>

#include <string>

#include "toolbox/text/collation.h"

namespace {

struct OrderCase {
  const char* first;
  const char* second;
  i16 limit;
  i32 lineMode;
  i16 expected;
};

// Windows-1252: \xE9 e acute, \xE8 e grave, \xC9 E acute, \xE0 a grave,
// \xD1 N tilde, \xF1 n tilde, \x92 right single quote, \xA0 no-break space.
const OrderCase kOrderCases[] = {
    {"abc", "ABC", -1, 0, 0},
    {"abc", "abd", -1, 0, -1},
    {"abc", "abcd", -1, 0, -1},
    {"abcd", "abc", -1, 0, 1},
    {"", "", -1, 0, 0},
    {"", "a", -1, 0, -1},
    {"e", "\xE9", -1, 0, -1},  // plain before accented (level 1 before 3)
    {"\xE9", "e", -1, 0, 1},
    {"\xE8", "\xE9", -1, 0, -1},  // grave (2) before acute (3)
    {"\xE9"
     "a",
     "eb", -1, 0, -1},                 // base letters decide before accents
    {"caf\xE9", "CAF\xC9", -1, 0, 0},  // case of an accented letter does not matter
    {"r\xE9sum\xE9", "resume", -1, 0, 1},
    {"r\xE9sume", "resum\xE9", -1, 0, 1},  // the first accent difference decides
    {"NZ", "\xD1", -1, 0, -1},             // N tilde after every N ...
    {"\xF1", "O", -1, 0, -1},              // ... and before O
    {"\xD1", "\xF1", -1, 0, 0},
    {"abcX", "ABCY", 3, 0, 0},  // limit reached: equal
    {"\xE0", "a", 1, 0, 0},     // neither ends within the limit: no accent tie
    {"\xE0", "a", 2, 0, 1},
    {"O\x92Hara", "O'HARA", -1, 0, 0},  // right single quote is the apostrophe
    {"a\xA0"
     "b",
     "a b", -1, 0, 1},                       // no-break space sorts with the space, after it
    {"Roads\r\nRivers", "ROADS", -1, 1, 0},  // line mode: CR ends the text
    {"Roads\r\nRivers", "ROADS", -1, 0, 1},
    {"\xDF", "s", -1, 0, 1},  // sharp s weighs as one S, accented
    {"\xDF", "ss", -1, 0, -1},
};

class CollationOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CollationOrder, ComparesByBaseLetterThenFirstAccent) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(CompareCollated(c.first, c.second, c.limit, c.lineMode), c.expected)
      << '"' << c.first << "\" vs \"" << c.second << '"';
}

INSTANTIATE_TEST_SUITE_P(Table, CollationOrder, ::testing::ValuesIn(kOrderCases));

TEST(Collation, OrderIsAntisymmetricOverAllLetterPairs) {
  for (int a = 1; a < 256; ++a) {
    for (int b = 1; b < 256; ++b) {
      char ta[2] = {static_cast<char>(a), 0};
      char tb[2] = {static_cast<char>(b), 0};
      ASSERT_EQ(CompareCollated(ta, tb, -1, 0), -CompareCollated(tb, ta, -1, 0)) << a << " " << b;
    }
  }
}

TEST(Collation, OnlyTheTerminatorWeighsZero) {
  const CollationTable* t = GetCollationTable();
  EXPECT_EQ(t->entry[0].weight, 0.0f);
  for (int b = 1; b < 256; ++b) EXPECT_GT(t->entry[b].weight, 0.0f) << b;
}

TEST(Collation, LineModeLeavesTheTableAsItWas) {
  CompareCollated("a\rb", "a", -1, 1);
  EXPECT_EQ(CompareCollated("a\rb", "a", -1, 0), 1);
}

TEST(Uppercase, MapsAccentedLettersAndLeavesOthers) {
  const struct {
    unsigned char in, out;
  } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {224, 192}, {246, 214}, {248, 216}, {254, 222},
               {255, 159}, {156, 140}, {154, 138}, {247, 247}, {223, 223}, {'{', '{'}, {0, 0},     {200, 200}};
  for (const auto& c : cases) EXPECT_EQ(UppercaseChar(c.in), c.out) << int(c.in);
  char text[] =
      "Stra\xDF"
      "e \xE9t\xE9";
  EXPECT_STREQ(UppercaseText(text),
               "STRA\xDF"
               "E \xC9T\xC9");
}

TEST(ContainsNoCase, FindsSoughtTextInAnyCase) {
  EXPECT_EQ(ContainsNoCase("Main Street", "STREET"), 1);
  EXPECT_EQ(ContainsNoCase("Caf\xE9 Royal", "CAF\xC9"), 1);
  EXPECT_EQ(ContainsNoCase("Main Street", "Road"), 0);
  EXPECT_EQ(ContainsNoCase("anything", ""), 1);
  EXPECT_EQ(ContainsNoCase("", ""), 1);
  EXPECT_EQ(ContainsNoCase("", "a"), 0);
}

TEST(ContainsNoCase, LooksOnlyAtTheFirst255Characters) {
  std::string longText(300, 'x');
  longText.replace(280, 3, "END");
  EXPECT_EQ(ContainsNoCase(longText.c_str(), "end"), 0);
  longText.replace(250, 3, "MID");
  EXPECT_EQ(ContainsNoCase(longText.c_str(), "mid"), 1);
}

}  // namespace
