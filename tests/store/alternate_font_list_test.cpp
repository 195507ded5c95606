// The alternate-font list grows one 32-byte name at a time; without memory
// the list stays as it was and the failure is reported once.
#include <gtest/gtest.h>

#include <cstring>

#include "store/tables/layer_lists.h"
#include "support/alert_script.h"
#include "toolbox/memory/memory.h"

namespace {

class AlternateFonts : public ::testing::Test {
 protected:
  void TearDown() override {
    SetBlockSizeLimit(-1);
    DisposeAlternateFonts();
  }
};

TEST_F(AlternateFonts, NamesAreKeptInOrderAndAFailedGrowthKeepsTheList) {
  AlertScript alerts;
  ASSERT_EQ(AddAlternateFont("Wingdings"), 0);
  ASSERT_EQ(AddAlternateFont("A name much longer than the thirty-one characters"), 1);
  EXPECT_STREQ(*AlternateFontList + 32, "A name much longer than the thi");

  SetBlockSizeLimit(2 * 32);
  EXPECT_EQ(AddAlternateFont("Symbol"), -1);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(AlternateFontCount, 2);
  ASSERT_EQ(GetHandleSize(AlternateFontList), 2 * 32);
  EXPECT_STREQ(*AlternateFontList, "Wingdings");
  EXPECT_EQ(alerts.boxes.size(), 1u);
}

}  // namespace
