#include <gtest/gtest.h>

#include "toolbox/progress_dialog.h"

namespace {

TEST(ProgressDialog, SamePercentTwiceDrawsOnce) {
  OpenProgressDialog("Please wait...", nullptr);
  SetProgressPercent(37);
  SetProgressPercent(37);
  EXPECT_EQ(CountProgressDraws(), 1);
  EXPECT_EQ(GetProgressPercent(), 37);
  CloseProgressDialog(nullptr);
}

TEST(ProgressDialog, TextModes) {
  OpenProgressDialog("Compacting", nullptr);
  EXPECT_STREQ(GetProgressText(0), "Compacting");
  SetProgressPercent(50);
  SetProgressText("Layer Roads", 1);
  EXPECT_STREQ(GetProgressText(1), "Layer Roads");
  EXPECT_EQ(GetProgressPercent(), 0);
  SetProgressText("Step", 2);
  SetProgressText("Layer Rivers", 1);
  EXPECT_STREQ(GetProgressText(2), "");  // a new first line clears the second
  SetProgressPercent(20);
  ShowProgressStatus("Sorting");
  EXPECT_STREQ(GetProgressText(2), "Sorting");
  EXPECT_EQ(GetProgressPercent(), 0);
  CloseProgressDialog(nullptr);
  EXPECT_EQ(IsProgressDialogOpen(), 0);
}

TEST(ProgressDialog, StopCountsOnlyWhileOpenAndEndsWithIt) {
  PressProgressStop();
  EXPECT_EQ(ProgressStopRequested(), 0);
  OpenProgressDialog("Please wait...", nullptr);
  EXPECT_EQ(PollProgressDialog(5601, 10), 0);
  PressProgressStop();
  EXPECT_EQ(ProgressStopRequested(), 1);
  EXPECT_EQ(PollProgressDialog(5601, 20), 1);
  CloseProgressDialog(nullptr);
  EXPECT_EQ(ProgressStopRequested(), 0);
  OpenProgressDialog("Again", nullptr);
  EXPECT_EQ(ProgressStopRequested(), 0);
  CloseProgressDialog(nullptr);
}

}  // namespace
