#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/decimal_text.h"

namespace {

class DecimalText : public ::testing::Test {
 protected:
  void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(DecimalText, SeparatorComesFromTheStringTable) {
  char text[16] = {};
  ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), 1201, text, sizeof text), 0);
  SetDecimalSeparator(',');
  LoadDecimalSeparator();
  EXPECT_EQ(GetDecimalSeparator(), text[0]);
}

TEST_F(DecimalText, LocalizesOnlyPointsBeforeDigits) {
  SetDecimalSeparator(',');
  char a[] = "3.5 km. Done.";
  EXPECT_STREQ(LocalizeDecimalPoints(a), "3,5 km. Done.");
  char b[] = "1.25.x.9";
  EXPECT_STREQ(LocalizeDecimalPoints(b), "1,25.x,9");
  char c[] = "3,5 and 7,25";
  EXPECT_STREQ(DelocalizeDecimalPoints(c), "3.5 and 7.25");
}

TEST_F(DecimalText, FullStopSeparatorChangesNothing) {
  SetDecimalSeparator('.');
  char a[] = "3.5,7";
  EXPECT_STREQ(LocalizeDecimalPoints(a), "3.5,7");
  EXPECT_STREQ(DelocalizeDecimalPoints(a), "3.5,7");
}

TEST(RoundToNearest, RoundsHalvesAwayFromZero) {
  const struct {
    double in, out;
  } cases[] = {{2.5, 3},   {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {0.0, 0},
               {0.5, 1},   {-0.5, -1}, {7.0, 7},  {1e9 + 0.5, 1e9 + 1}};
  for (const auto& c : cases) EXPECT_EQ(RoundToNearest(c.in), c.out) << c.in;
}

}  // namespace
