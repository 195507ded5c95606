// Registering programs across processes: the eight records, signatures
// held by live windows, and what each process may do to the others.
#include "box_watcher.h"
#include "messaging_fixture.h"

using Registration = MessagingTest;

TEST_F(Registration, EightProgramsRegisterAndTheNinthIsRefused) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  for (const char* sig : {"TRA1", "TRA2", "TRA3", "TRA4"}) EXPECT_EQ(Register(sig), 0) << sig;
  for (const char* sig : {"PRA1", "PRA2", "PRA3", "PRA4"}) EXPECT_EQ(partner.Call(std::string("reg ") + sig), "0");
  EXPECT_EQ(partner.Call("reg PRA5"), "-1");
  EXPECT_EQ(Register("TRA5"), -1);
  for (const char* sig : {"TRA1", "TRA2", "TRA3", "TRA4", "PRA1", "PRA2", "PRA3", "PRA4"}) {
    EXPECT_EQ(Oske().AppIsRunning(sig), 1) << sig;
    EXPECT_EQ(partner.Call(std::string("running ") + sig), "1") << sig;
  }
  EXPECT_EQ(Oske().AppIsRunning("PRA5"), 0);
  EXPECT_EQ(Oske().AppIsRunning("TRA5"), 0);

  // Registering again with the same window only updates the record.
  EXPECT_EQ(Register("TRA1"), 0);

  // A program that ends without saying goodbye frees its records.
  partner.Kill();
  EXPECT_EQ(Oske().AppIsRunning("PRA1"), 0);
  EXPECT_EQ(Register("TRA5"), 0);
}

TEST_F(Registration, OnlyFourCharacterSignaturesAreRegistered) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  // A slot keeps four characters of its target and a sender is refused any
  // other length: such a registration could never receive a message.
  for (const char* sig : {"TRD", "TRD12", "TRD1TRD1", "T"}) {
    SCOPED_TRACE(sig);
    EXPECT_EQ(Register(sig), -1);
    EXPECT_EQ(partner.Call(std::string("reg ") + sig), "-1");
    EXPECT_EQ(Oske().AppIsRunning(sig), 0);
  }
  EXPECT_EQ(partner.Call("boxes"), "") << "refused without a box";
  EXPECT_EQ(Register("TRD1"), 0);
  EXPECT_EQ(partner.Call("running TRD1"), "1");
}

TEST_F(Registration, ASignatureHeldByALiveWindowIsRefusedWithABox) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  ASSERT_EQ(Register("TRB1"), 0);
  EXPECT_EQ(partner.Call("reg TRB1"), "-1");
  std::string boxes = partner.Call("boxes");
  EXPECT_NE(boxes.find("OSKE_32 Message|This application will not be able to communicate with other "
                       "applications.  Another application has already registered with the signature: TRB1"),
            std::string::npos)
      << boxes;
  // Messages for the signature still reach the first holder.
  EXPECT_EQ(partner.Call("reg PRB1"), "0");
  EXPECT_EQ(partner.Call("send TRB1 0 40 1 PRB1"), "0");
  EXPECT_EQ(FetchWhole("TRB1"), MakeTestMessage("PRB1", 1, 40));
}

TEST_F(Registration, AProgramMayNotRegisterOrUnregisterForAnother) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  ASSERT_EQ(Register("TRC1"), 0);
  // Another process's window would get the partner's wake-ups.
  std::string mine = std::to_string((long long)(intptr_t)window_.handle());
  EXPECT_EQ(partner.Call("regother PRC1 " + mine), "-1");
  EXPECT_EQ(partner.Call("regother PRC1 0"), "-1");
  EXPECT_EQ(Oske().AppIsRunning("PRC1"), 0);

  // Goodbye for someone else's signature leaves it and its messages alone.
  EXPECT_EQ(partner.Call("reg PRC2"), "0");
  EXPECT_EQ(partner.Call("send TRC1 0 30 5 PRC2"), "0");
  EXPECT_EQ(partner.Call("bye TRC1"), "0");
  EXPECT_EQ(Oske().AppIsRunning("TRC1"), 1);
  EXPECT_EQ(Oske().GetNextMessageLength("TRC1"), 30);

  // Its own goodbye removes its registration and the messages sent to it.
  EXPECT_EQ(Oske().Send("PRC2", MakeTestMessage("TRC1", 2, 50).c_str(), 0, "TEST", 0), 0);
  EXPECT_EQ(partner.Call("bye PRC2"), "0");
  EXPECT_EQ(Oske().AppIsRunning("PRC2"), 0);
  EXPECT_EQ(Oske().Peek(0, "PRC2", nullptr, 0, 0), 0);
  EXPECT_EQ(FetchWhole("TRC1"), MakeTestMessage("PRC2", 5, 30));
}

TEST_F(Registration, AProgramWhoseWindowIsGoneIsPrunedWithItsMessagesAndFiles) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  ASSERT_EQ(Register("TRD1"), 0);
  ASSERT_EQ(partner.Call("reg PRD1"), "0");
  const std::string longText = MakeTestMessage("TRD1", 1, 2000);
  ASSERT_EQ(Oske().Send("PRD1", MakeTestMessage("TRD1", 0, 20).c_str(), 0, "TEST", 0), 0);
  ASSERT_EQ(Oske().Send("PRD1", longText.c_str(), 0, "TEST", 0), 0);
  ASSERT_EQ(ReadWholeFile(MessageFilePath(1)), longText);

  ASSERT_EQ(HiddenWindowsOf(partner.processId()), 1);

  EXPECT_EQ(partner.Call("destroy"), "ok");
  EXPECT_EQ(Oske().AppIsRunning("PRD1"), 0);
  EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0);
  EXPECT_FALSE(FileExists(MessageFilePath(1)));
  // The partner runs on without its window: the library's hidden window
  // for it closes, and its timer with it.
  EXPECT_EQ(partner.Call("pid"), std::to_string(partner.processId()));
  EXPECT_EQ(HiddenWindowsOf(partner.processId()), 0);
  // The signature is free again.
  EXPECT_EQ(Register("PRD1"), 0);
}

TEST_F(Registration, ASignatureWhoseHolderWindowIsGoneIsTakenOverAtOnce) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  ASSERT_EQ(partner.Call("reg PRE1"), "0");
  ASSERT_EQ(partner.Call("destroy"), "ok");
  // No prune ran in between: the registration takes the record over.
  EXPECT_EQ(Register("PRE1"), 0);
  EXPECT_EQ(Oske().AppIsRunning("PRE1"), 1);
  EXPECT_TRUE(TakeAnsweredBoxes().empty());
}
