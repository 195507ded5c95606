/*
 * Checks text that grows inside a memory handle, and the line builder for plain character buffers.
 * The length in use is kept apart from the handle's size, which may include spare room, so the
 * tests look at both. A cap on block sizes provokes the allocation failures, and teardown lifts it
 * before freeing the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/alert_script.h"
#include "toolbox/memory/status.h"
#include "toolbox/text/charh.h"
#include "toolbox/memory/tech_error.h"

namespace {

class GrowingText : public ::testing::Test {
 protected:
  void TearDown() override {
    SetBlockSizeLimit(-1);
    if (text) DisposeHandle(text);
  }
  std::string Contents() const { return std::string(*text, used); }

  CHARH text = nullptr;
  // Starts at an impossible length, so a result of 0 shows that the first append sets it when
  // there is no handle yet.
  i32 used = -1;
};

TEST_F(GrowingText, EmptyTextOnNullHandleMakesOneByteHandle) {
  ASSERT_EQ(AddToCHARH(&text, &used, ""), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(GetHandleSize(text), 1);
  EXPECT_EQ((*text)[0], 0);
}

TEST_F(GrowingText, AppendsKeepTheTextTerminated) {
  ASSERT_EQ(AddToCHARH(&text, &used, "Main"), 0);
  ASSERT_EQ(AddLineToCHARH(&text, &used, " Street"), 0);
  ASSERT_EQ(AddToCHARH(&text, &used, "Elm"), 0);
  EXPECT_EQ(Contents(), "Main Street\r\nElm");
  EXPECT_EQ(std::string(*text), "Main Street\r\nElm");
}

TEST_F(GrowingText, GrowthReservesHundredTimesTheTextWithinBounds) {
  struct Case {
    int length;
    i32 growth;
  };
  // Growth is the text, its terminator and 100 times its length held between 1000 and 10000: 5 + 1
  // + 1000 = 1006, 200 + 1 + 10000 = 10201, 50 + 1 + 5000 = 5051.
  const Case cases[] = {{5, 1006}, {200, 10201}, {50, 5051}};
  for (const Case& c : cases) {
    CHARH h = nullptr;
    i32 n = 0;
    ASSERT_EQ(AddToCHARH(&h, &n, "abc"), 0);  // a full handle: size is used + 1
    ASSERT_EQ(GetHandleSize(h), 4);
    ASSERT_EQ(AddToCHARH(&h, &n, std::string(c.length, 'z').c_str()), 0);
    EXPECT_EQ(GetHandleSize(h) - 3, c.growth) << c.length;
    EXPECT_EQ(n, 3 + c.length);
    DisposeHandle(h);
  }
}

TEST_F(GrowingText, ShortOfTheReserveItGrowsToTheExactNeed) {
  ASSERT_EQ(AddToCHARH(&text, &used, "abc"), 0);
  // 3 + 5 letters and the terminator need 9 bytes; with the reserve it would be 1009.
  SetBlockSizeLimit(9);
  ASSERT_EQ(AddToCHARH(&text, &used, "defgh"), 0);
  EXPECT_EQ(GetHandleSize(text), 9);
  EXPECT_EQ(Contents(), "abcdefgh");
}

TEST_F(GrowingText, FailedGrowthReportsOutOfMemoryAndReturns108) {
  ASSERT_EQ(AllocateEmergencyReserve(), 0);
  ASSERT_EQ(AddToCHARH(&text, &used, "abc"), 0);
  // One byte short of the 9 needed, so even the exact size fails and the old text must survive.
  SetBlockSizeLimit(8);
  AlertScript alerts;
  EXPECT_EQ(AddToCHARH(&text, &used, "defgh"), memFullErr);
  EXPECT_EQ(Contents(), "abc");
  EXPECT_EQ(GetHandleSize(text), 4);
  EXPECT_EQ(GetEmergencyReserve(), nullptr);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text,
            "Not enough memory to complete this operation.  You may want to quit other running programs.");
  EXPECT_EQ(AddLineToCHARH(&text, &used, "defgh"), memFullErr) << "the line form passes the failure up";
}

TEST_F(GrowingText, FailedCreationReturns108WithoutReport) {
  // Six letters and a terminator need 7 bytes, so no handle can be made.
  SetBlockSizeLimit(3);
  AlertScript alerts;
  EXPECT_EQ(AddToCHARH(&text, &used, "abcdef"), memFullErr);
  EXPECT_EQ(text, nullptr);
  EXPECT_TRUE(alerts.boxes.empty());
  EXPECT_TRUE(alerts.barTexts.empty());
}

TEST(AppendLine, BuildsLinesAndRestartsOnAnEmptyBuffer) {
  char buffer[64] = "";
  AppendLine(buffer, "one");
  AppendLine(buffer, "two");
  EXPECT_EQ(std::string(buffer), "one\r\ntwo\r\n");
  buffer[0] = 0;
  EXPECT_EQ(AppendLine(buffer, "three"), buffer);
  EXPECT_EQ(std::string(buffer), "three\r\n");
  // The earlier buffer's text ended at offset 7; this one must continue after its own 4
  // characters.
  char other[64] = "head";
  AppendLine(other, "tail");
  EXPECT_EQ(std::string(other), "headtail\r\n") << "another buffer is measured afresh";
}

}  // namespace
