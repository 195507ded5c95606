/*
 * Runs the integer and decimal field checkers over short typed texts. Both rewrite the caller's
 * buffer in place and return 1 when the text could stay as typed, else 0, so each case compares
 * flag and buffer together. The decimal separator is shared program state, which the decimal
 * tests' fixture puts back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "toolbox/text/decimal_text.h"
#include "toolbox/dialogs/number_fields.h"

namespace {

struct FieldCase {
  const char* in;
  const char* out;
  i32 valid;
};

// The cut counts characters, not digits: "12345678x9" is cut to "12345678x" and then loses the x,
// so its final 9 never counts.
TEST(NumberFields, IntegerFieldKeepsDigitsOfTheFirstNine) {
  const FieldCase cases[] = {
      {"123", "123", 1},
      {"12a3", "123", 0},
      {"", "0", 0},
      {"abc", "0", 0},
      {"-5", "5", 0},
      {"123456789", "123456789", 1},
      {"1234567890", "123456789", 0},
      {"12345678x9", "12345678", 0},
      {" 7 ", "7", 0},
      {"3.5", "35", 0},
  };
  for (const FieldCase& c : cases) {
    char buf[32];
    std::strcpy(buf, c.in);
    EXPECT_EQ(CheckIntegerField(buf), c.valid) << '"' << c.in << '"';
    EXPECT_STREQ(buf, c.out) << '"' << c.in << '"';
  }
}

class DecimalFieldTest : public ::testing::Test {
 protected:
  // Runs after a failed test too, so a comma set in one test cannot reach the next.
  void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(DecimalFieldTest, KeepsDigitsAndTheFirstSeparatorOfTheFirstEleven) {
  const FieldCase cases[] = {
      {"3.5", "3.5", 1},
      {"12", "12", 1},
      {".5", ".5", 1},
      {"1.2.3", "1.23", 0},
      {"", "0.0", 0},
      {"x", "0.0", 0},
      {"12345678.12", "12345678.12", 1},
      {"12345678.123", "12345678.12", 0},
      {"-1.5", "1.5", 0},
      {"3,5", "35", 0},
  };
  for (const FieldCase& c : cases) {
    char buf[32];
    std::strcpy(buf, c.in);
    EXPECT_EQ(CheckDecimalField(buf), c.valid) << '"' << c.in << '"';
    EXPECT_STREQ(buf, c.out) << '"' << c.in << '"';
  }
}

TEST_F(DecimalFieldTest, UsesTheProgramsSeparator) {
  SetDecimalSeparator(',');
  char a[32] = "3,5";
  EXPECT_EQ(CheckDecimalField(a), 1);
  EXPECT_STREQ(a, "3,5");
  char b[32] = "3.5";
  EXPECT_EQ(CheckDecimalField(b), 0);
  EXPECT_STREQ(b, "35");
  char c[32] = "";
  EXPECT_EQ(CheckDecimalField(c), 0);
  EXPECT_STREQ(c, "0,0");
}

}  // namespace
