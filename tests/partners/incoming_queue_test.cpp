#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "partners/incoming_queue.h"
#include "toolbox/dialogs/abort_poll.h"

namespace {

std::string Message(const std::string& code, const std::string& sign = "PART") {
  const char s = (char)kPartnerFieldSeparator;
  return "MSSG" + std::string(1, s) + code + s + "SIGN" + s + sign + s;
}

std::vector<std::string> gHandled;

class IncomingQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    gHandled.clear();
    SetPartnerListCreated(1);
    InstallPartnerDispatcher([](const char* message) -> i32 {
      gHandled.push_back(message);
      return (i32)gHandled.size();
    });
  }
  void TearDown() override {
    ProcessIACQueue();
    InstallPartnerDispatcher(nullptr);
    InstallPartnerPollHooks(nullptr);
  }
};

TEST_F(IncomingQueue, OnlyMapChangingCommandsCount) {
  EXPECT_EQ(IsMapChangingMessageQueued(), 0) << "empty queue";
  QueueIncomingMessage(Message("SRCH").c_str());
  QueueIncomingMessage(Message("MAP").c_str());   // "MAP" without its blank is another code
  QueueIncomingMessage(Message("show").c_str());  // codes are compared exactly
  EXPECT_EQ(IsMapChangingMessageQueued(), 0);
  QueueIncomingMessage(Message("MAP ").c_str());
  EXPECT_EQ(IsMapChangingMessageQueued(), 1);
  EXPECT_EQ(CountIncomingMessages(), 4) << "the test changes nothing";
}

TEST_F(IncomingQueue, KeyValuesAreReadBetweenSeparators) {
  std::string message = Message("SHOW", "VLD1");
  char value[16];
  ASSERT_EQ(GetPartnerKeyValue(message.c_str(), "SIGN", value, sizeof value), 1);
  EXPECT_STREQ(value, "VLD1");
  EXPECT_EQ(GetPartnerKeyValue(message.c_str(), "XTRA", value, sizeof value), 0);
  EXPECT_EQ(GetPartnerKeyValue("MSSG", "MSSG", value, sizeof value), 0) << "a key without its value";
}

TEST_F(IncomingQueue, ProcessingHandsOnEveryMessageInOrderAndOrsTheResults) {
  QueueIncomingMessage(Message("SRCH").c_str());
  QueueIncomingMessage(Message("SHOW").c_str());
  EXPECT_EQ(ProcessIACQueue(), 1 | 2);
  ASSERT_EQ(gHandled.size(), 2u);
  EXPECT_EQ(gHandled[0], Message("SRCH"));
  EXPECT_EQ(CountIncomingMessages(), 0);

  SetPartnerListCreated(0);
  EXPECT_EQ(ProcessIACQueue(), -1);
}

TEST_F(IncomingQueue, QueueHoldsTenMessages) {
  for (int i = 1; i <= 10; i++) {
    EXPECT_EQ(QueueIncomingMessage(Message("SRCH", "P" + std::to_string(i)).c_str()), 0) << "message " << i;
  }
  EXPECT_EQ(CountIncomingMessages(), 10);
  EXPECT_EQ(QueueIncomingMessage(Message("SHOW").c_str()), -1) << "the eleventh message";
  EXPECT_EQ(CountIncomingMessages(), 10);
  ProcessIACQueue();
  ASSERT_EQ(gHandled.size(), 10u);
  EXPECT_EQ(gHandled.back(), Message("SRCH", "P10")) << "the ten kept are the first ten";
}

int gInvalidated = 0;

TEST_F(IncomingQueue, UserCancelPollHandlesAWaitingMapChange) {
  InstallPartnerPolls([]() { gInvalidated++; });
  QueueIncomingMessage(Message("DELO").c_str());
  ResetAbortPollThrottle();
  EXPECT_EQ(CheckUserCancel(), kPollStop);
  EXPECT_EQ(gHandled.size(), 1u);
  EXPECT_EQ(gInvalidated, 1);
  EXPECT_EQ(CountIncomingMessages(), 0);
}

}  // namespace
