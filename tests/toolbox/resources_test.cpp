#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "resources/message_numbers.h"
#include "toolbox/text/resource_strings.h"

// The string table is linked into every test executable.
TEST(Resources, TechnicalErrorTextIsInTheStringTable) {
  char text[256] = {};
  int n = LoadStringA(GetModuleHandleA(nullptr), 1003, text, sizeof text);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(text), "Sorry.  A technical error occurred:\n\n%s returned %ld in %s.");
}

// Every named message number has its string, and no number has two names.
TEST(Resources, EveryNamedMessageNumberHasItsString) {
  struct Row {
    const char* name;
    int number;
  };
#define VELDRAN_MESSAGE_ROW(name, number) {#name, number},
  const Row rows[] = {VELDRAN_MESSAGE_NUMBERS(VELDRAN_MESSAGE_ROW)};
#undef VELDRAN_MESSAGE_ROW
  std::set<int> numbers;
  for (const Row& row : rows) {
    char text[256] = {};
    EXPECT_GT(LoadStringA(GetModuleHandleA(nullptr), 25000 + row.number, text, sizeof text), 0)
        << row.name << " = " << row.number << " has no string " << 25000 + row.number;
    EXPECT_TRUE(numbers.insert(row.number).second) << row.number << " has a second name, " << row.name;
  }
  EXPECT_GT(numbers.size(), 200u);
}

// A text asked again is the one the string table holds, however often and
// whichever way it is asked; a number without a string stays empty.
TEST(Resources, ATextAskedAgainIsTheStringTablesOwn) {
  const struct {
    i16 list, index;
    const char* text;  // null: no string
  } cases[] = {
      {kSortTextList, 3, "Sorry.  A technical error occurred:\n\n%s returned %ld in %s."},
      {kNumberTextList, kDecimalSeparatorIndex, "."},
      {kSortTextList, 3, "Sorry.  A technical error occurred:\n\n%s returned %ld in %s."},
      {(i16)30000, 1234, nullptr},
      {(i16)30000, 1234, nullptr},
  };
  for (int round = 0; round < 3; ++round)
    for (const auto& c : cases) {
      char text[kResourceStringSize + 1];
      std::memset(text, 'x', sizeof text);
      const i32 n = GetIndStringQuiet(text, c.list, c.index);
      const std::string expected = c.text ? c.text : "";
      EXPECT_EQ(std::string(text), expected) << c.list << "+" << c.index;
      EXPECT_EQ(n, (i32)expected.size()) << c.list << "+" << c.index;
    }
  for (int round = 0; round < 2; ++round) {
    char text[kResourceStringSize + 1];
    EXPECT_STREQ(GetMessageString(kMsgSortingCollection, text), "Sorting search collection (%ld objects).");
  }
}
