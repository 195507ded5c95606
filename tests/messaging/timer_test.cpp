// The hidden windows' 2-second timer wakes receivers again while their
// messages wait, keeps off while any process is busy in the library, and
// recovers when a busy process ends.
#include "messaging_fixture.h"

using TimerStep = MessagingTest;

namespace {

// Wake-ups the window gets within the time, fetching nothing.
int WakesWithin(TestWindow& window, DWORD milliseconds) {
  window.TakeWakes();
  PumpMessagesFor(milliseconds);
  return window.TakeWakes();
}

}  // namespace

TEST_F(TimerStep, WaitingMessagesAreWokenAgainUnlessABusyProgramHoldsTheCounter) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  ASSERT_EQ(Register("RTA1"), 0);
  ASSERT_EQ(partner.Call("reg STA1"), "0");
  window_.TakeWakes();
  ASSERT_EQ(partner.Call("send RTA1 0 40 1 STA1"), "0");
  PumpMessagesFor(100);
  EXPECT_GE(window_.TakeWakes(), 1);         // woken when queued
  EXPECT_GE(WakesWithin(window_, 2500), 1);  // and again by the timer

  EXPECT_EQ(partner.Call("hold"), "ok");
  EXPECT_EQ(WakesWithin(window_, 4200), 0);

  // The holder ends without lowering the counter: it is taken back.
  partner.Kill();
  EXPECT_GE(WakesWithin(window_, 4500), 1);

  // A counter lowered below 0 is repaired at the next tick.
  Oske().Decrement();
  EXPECT_GE(WakesWithin(window_, 4500), 1);
  EXPECT_EQ(FetchWhole("RTA1"), MakeTestMessage("STA1", 1, 40));
}
