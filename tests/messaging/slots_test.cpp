// The order of the twenty message slots: a new message always takes the
// slot after the highest one in use. Long messages show their slot in the
// name of their file.
#include "messaging_fixture.h"

using Slots = MessagingTest;

namespace {

std::string Repeat(const std::string& word, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += (i ? " " : "") + word;
  return all;
}

}  // namespace

TEST_F(Slots, ANewMessageTakesTheSlotAfterTheHighestUsedOne) {
  PartnerProcess sender;
  ASSERT_TRUE(sender.started());
  ASSERT_EQ(Register("RSA1"), 0);
  ASSERT_EQ(sender.Call("reg SSA1"), "0");
  ASSERT_EQ(sender.Call("sendmany RSA1 0 3 40 0 SSA1"), "0 0 0");
  ASSERT_EQ(FetchWhole("RSA1"), MakeTestMessage("SSA1", 0, 40));
  // Slot 0 is free again, but slot 2 is the highest in use.
  const std::string longText = MakeTestMessage("SSA1", 3, 1600);
  ASSERT_EQ(sender.Call("send RSA1 0 1600 3 SSA1"), "0");
  EXPECT_FALSE(FileExists(MessageFilePath(0)));
  EXPECT_EQ(ReadWholeFile(MessageFilePath(3)), longText);
  // Receivers get their messages in the order they were sent.
  for (int seq = 1; seq <= 3; ++seq) EXPECT_EQ(FetchWhole("RSA1"), MakeTestMessage("SSA1", seq, seq == 3 ? 1600 : 40));
  EXPECT_FALSE(FileExists(MessageFilePath(3)));
}

TEST_F(Slots, TheTwentyFirstMessageIsRefusedAndSlotZeroReturnsOnlyWhenAllAreFetched) {
  PartnerProcess sender;
  ASSERT_TRUE(sender.started());
  ASSERT_EQ(Register("RSB1"), 0);
  ASSERT_EQ(sender.Call("reg SSB1"), "0");
  EXPECT_EQ(sender.Call("sendmany RSB1 0 20 30 0 SSB1"), Repeat("0", 20));
  EXPECT_EQ(sender.Call("send RSB1 0 30 20 SSB1"), "-1");
  for (int seq = 0; seq < 19; ++seq) ASSERT_EQ(FetchWhole("RSB1"), MakeTestMessage("SSB1", seq, 30));
  // Only slot 19 is in use: the table still counts as full.
  EXPECT_EQ(sender.Call("send RSB1 0 1500 21 SSB1"), "-1");
  EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 30);
  EXPECT_EQ(FetchWhole("RSB1"), MakeTestMessage("SSB1", 19, 30));
  EXPECT_EQ(sender.Call("send RSB1 0 1500 22 SSB1"), "0");
  EXPECT_EQ(ReadWholeFile(MessageFilePath(0)), MakeTestMessage("SSB1", 22, 1500));
  EXPECT_EQ(FetchWhole("RSB1"), MakeTestMessage("SSB1", 22, 1500));
}
