// The one "resize a handle or report" helper: a failure keeps the handle's
// data and size, is reported once as out of memory and gives memFullErr.
#include <gtest/gtest.h>

#include <cstring>

#include "support/alert_script.h"
#include "toolbox/memory/handle_resize.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"

namespace {

// Compared whole with the recorded alert, so a change of wording has to be made in both places.
const char kOutOfMemory[] =
    "Not enough memory to complete this operation.  You may want to quit other running programs.";

class HandleResize : public ::testing::Test {
 protected:
  void SetUp() override {
    h = MyNewHandle(4);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "abcd", 4);
  }
  void TearDown() override {
    // The limit outlives the test. Lifting it here also covers a test that stopped early at a
    // failed ASSERT.
    SetBlockSizeLimit(-1);
    DisposeHandle(h);
  }
  Handle h = nullptr;
};

TEST_F(HandleResize, GrowsAndShrinksWithoutAReport) {
  AlertScript alerts;
  ASSERT_EQ(ResizeHandleOrReport(h, 64, "Grow()"), 0);
  EXPECT_EQ(GetHandleSize(h), 64);
  EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
  ASSERT_EQ(ResizeHandleOrReport(h, 2, "Shrink()"), 0);
  EXPECT_EQ(GetHandleSize(h), 2);
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(HandleResize, FailureKeepsTheDataAndReportsOutOfMemoryOnce) {
  // The reserve has to exist before the failure, or finding it null at the end would prove
  // nothing.
  ASSERT_EQ(AllocateEmergencyReserve(), 0);
  AlertScript alerts;
  // A limit of 16 lies between the 4 bytes held and the 64 asked for, so growth fails every time
  // without using up real memory.
  SetBlockSizeLimit(16);
  EXPECT_EQ(ResizeHandleOrReport(h, 64, "Grow()"), memFullErr);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(GetHandleSize(h), 4);
  EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, kOutOfMemory);
  EXPECT_EQ(GetEmergencyReserve(), nullptr) << "the report releases the reserve";
}

TEST(HandleResizeNull, ANullHandleFailsWithTheSameReport) {
  AlertScript alerts;
  EXPECT_EQ(ResizeHandleOrReport(nullptr, 8, "Grow()"), memFullErr);
  ReportHandleResizeFailure("Refused()");
  // Each of the two calls makes one report. The second may go to a box or to a bar text, so the
  // counts are added and only the first is read as a box.
  ASSERT_EQ(alerts.boxes.size() + alerts.barTexts.size(), 2u);
  EXPECT_EQ(alerts.boxes[0].text, kOutOfMemory);
}

}  // namespace
