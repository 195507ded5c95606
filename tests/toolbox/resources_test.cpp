#include <windows.h>
#include <gtest/gtest.h>
#include <string>

// The string table is linked into every test executable.
TEST(Resources, TechnicalErrorTextIsInTheStringTable) {
  char text[256] = {};
  int n = LoadStringA(GetModuleHandleA(nullptr), 1003, text, sizeof text);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(text), "Sorry.  A technical error occurred:\n\n%s returned %ld in %s.");
}
