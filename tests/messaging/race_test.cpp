// Two senders in other processes send as fast as they can while this
// process fetches: every message arrives once, whole and in order.
#include <map>

#include "messaging_fixture.h"

using Racing = MessagingTest;

TEST_F(Racing, TwoSendersInTightLoopsLoseAndCorruptNothing) {
  constexpr int kPerSender = 150;
  PartnerProcess first, second;
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(second.started());
  ASSERT_EQ(Register("RRA1"), 0);
  ASSERT_EQ(first.Call("reg SRA1"), "0");
  ASSERT_EQ(second.Call("reg SRA2"), "0");
  first.Post("burst RRA1 " + std::to_string(kPerSender) + " SRA1");
  second.Post("burst RRA1 " + std::to_string(kPerSender) + " SRA2");

  std::map<std::string, int> nextSeq = {{"SRA1", 0}, {"SRA2", 0}};
  int received = 0, bad = 0;
  DWORD start = GetTickCount(), lastArrival = start;
  while (received < 2 * kPerSender && GetTickCount() - start < 90000) {
    LONG length = Oske().GetNextMessageLength("RRA1");
    if (length == 0) {
      if (GetTickCount() - lastArrival > 5000) break;  // the senders gave up
      PumpMessagesFor(1);
      continue;
    }
    lastArrival = GetTickCount();
    std::string text(length + 1, '\0');
    ASSERT_EQ(Oske().GetNextMessage("RRA1", &text[0], length), 1);
    text.resize(length);
    ++received;
    // SIGN and XTRA say who sent it and its number; the rest must follow.
    size_t sign = text.find("\vSIGN\v"), xtra = text.find("\vXTRA\v");
    if (sign == std::string::npos || xtra == std::string::npos) {
      ++bad;
      continue;
    }
    std::string sender = text.substr(sign + 6, 4);
    int seq = atoi(text.c_str() + xtra + 6);
    if (!nextSeq.count(sender) || seq != nextSeq[sender] ||
        text != MakeTestMessage(sender, seq, RaceMessageLength(seq))) {
      ++bad;
      continue;
    }
    ++nextSeq[sender];
  }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(received, 2 * kPerSender);
  EXPECT_EQ(nextSeq["SRA1"], kPerSender);
  EXPECT_EQ(nextSeq["SRA2"], kPerSender);
  const std::string firstAnswer = first.Answer(), secondAnswer = second.Answer();
  EXPECT_EQ(Words(firstAnswer).at(0), "sent") << firstAnswer;
  EXPECT_EQ(Words(secondAnswer).at(0), "sent") << secondAnswer;
  RecordProperty("answers", firstAnswer + " / " + secondAnswer);
  EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(CountMessageFiles(), 0);
}
