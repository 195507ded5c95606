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

TEST_F(Slots, AReceiverWhoseMessagesFillTheTableCanStillAnswerInOrder) {
  PartnerProcess sender, bystander;
  ASSERT_TRUE(sender.started() && bystander.started());
  ASSERT_EQ(Register("RSC1"), 0);
  ASSERT_EQ(sender.Call("reg SSC1"), "0");
  ASSERT_EQ(bystander.Call("reg SSC2"), "0");
  ASSERT_EQ(sender.Call("sendmany RSC1 0 20 30 0 SSC1"), Repeat("0", 20));
  ASSERT_EQ(FetchWhole("RSC1"), MakeTestMessage("SSC1", 0, 30));
  ASSERT_EQ(FetchWhole("RSC1"), MakeTestMessage("SSC1", 1, 30));
  // Slots 0 and 1 are free, slot 19 is in use: full for a program with
  // nothing waiting, and for a new message to RSC1, whose messages reach
  // up to slot 19.
  EXPECT_EQ(bystander.Call("send SSC1 0 30 7 SSC2"), "-1");
  EXPECT_EQ(bystander.Call("send RSC1 0 30 7 SSC2"), "-1");
  // RSC1 answers its sender into the free slots, a long answer in the
  // file of its slot.
  const std::string first = MakeTestMessage("RSC1", 100, 40), second = MakeTestMessage("RSC1", 101, 1600);
  EXPECT_EQ(Oske().Send("SSC1", first.c_str(), 0, "TEST", 0), 0);
  EXPECT_EQ(Oske().Send("SSC1", second.c_str(), 0, "TEST", 0), 0);
  EXPECT_EQ(ReadWholeFile(MessageFilePath(1)), second);
  EXPECT_EQ(Oske().Send("SSC1", first.c_str(), 0, "TEST", 0), -1) << "no slot is left";
  // The sender, which now has answers waiting, gets no slot below the
  // messages of RSC1 either.
  EXPECT_EQ(sender.Call("send RSC1 0 30 20 SSC1"), "-1");
  EXPECT_EQ(sender.Call("fetch SSC1 -1"), "1 40 " + Hex(first + "X"));
  EXPECT_EQ(sender.Call("fetch SSC1 -1"), "1 1600 " + Hex(second + "X"));
  EXPECT_FALSE(FileExists(MessageFilePath(1)));
  for (int seq = 2; seq < 20; ++seq) ASSERT_EQ(FetchWhole("RSC1"), MakeTestMessage("SSC1", seq, 30));
  EXPECT_EQ(sender.Call("send RSC1 0 30 20 SSC1"), "0") << "an empty table takes messages from slot 0 again";
  EXPECT_EQ(Oske().Peek(0, "RSC1", nullptr, 0, 0), 30);
  EXPECT_EQ(FetchWhole("RSC1"), MakeTestMessage("SSC1", 20, 30));
}
