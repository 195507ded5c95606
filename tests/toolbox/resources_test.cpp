#include <windows.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/message_numbers.h"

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
