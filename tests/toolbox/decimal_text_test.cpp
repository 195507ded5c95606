/*
 * Checks how number texts swap the decimal point for the program's separator and back, how such
 * texts are drawn, and how doubles are rounded. The separator is one setting shared by the whole
 * program, so each text test sets the one it needs before converting or drawing.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/drawing_canvas.h"
#include "toolbox/text/decimal_text.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/memory/status.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"

namespace {

// Puts the full stop back after each test, so a comma set here can't leak into later tests that
// format numbers.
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
  // The point before "x" stays, while the one before 9 changes although no digit stands in front
  // of it.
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

TEST_F(DecimalText, DrawNumberStringDrawsTheLocalisedText) {
  DrawingCanvas canvas(100, 30);
  ASSERT_TRUE(canvas.ok());
  QDTextSize(12);
  SetDecimalSeparator(',');
  // Measured with the comma already in place: the pen starts at 5 and must advance by the width of
  // the localised text.
  const i32 localised = QDTextWidth("3,25");
  QDMoveTo(5, 20);
  DrawNumberString("3.25");
  EXPECT_EQ(QDCurrentPortRecord()->penH, 5 + localised);
  EXPECT_GT(canvas.CountDrawn(), 0);
  // The caller's text stays as it was: the localising is done on a copy.
  const char* stored = "3.25";
  DrawNumberString(stored);
  EXPECT_STREQ(stored, "3.25");
  // Far longer than any short number, and wider than the canvas: the pen must still end at the
  // full width, so the text may not be cut.
  std::string longText(300, '1');
  longText[10] = '.';
  QDMoveTo(0, 20);
  DrawNumberString(longText.c_str());
  EXPECT_EQ(QDCurrentPortRecord()->penH, QDTextWidth(longText.c_str()));
}

// Differs from rounding halves to even, which would turn 2.5 into 2 and 0.5 into 0.
TEST(RoundToNearest, RoundsHalvesAwayFromZero) {
  const struct {
    double in, out;
  } cases[] = {{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-2.49, -2},         {0.0, 0},
               {0.5, 1}, {-0.5, -1}, {7.0, 7},  {1e9 + 0.5, 1e9 + 1}};
  for (const auto& c : cases) EXPECT_EQ(RoundToNearest(c.in), c.out) << c.in;
}

}  // namespace
