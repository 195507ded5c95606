/*
 * Checks the two polls a long loop uses to learn that the user wants to stop: the key poll,
 * CheckCancelKeys, and the full poll, CheckUserCancel, which also minds clicks and partner
 * messages. A test posts messages to its own window, calls a poll, then peeks at the queue to see
 * what was taken and what was left. The throttle, the key state, the hooks and the background
 * source outlive a test, so SetUp and TearDown reset them, and a test resets the throttle before a
 * further poll that must look at once.
 */
#include <gtest/gtest.h>

#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/glue/system_glue.h"

namespace {

class AbortPoll : public ::testing::Test {
 protected:
  void SetUp() override {
    // Never shown; it is there to receive the posted messages.
    window_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    Drain();
    ResetAbortPollThrottle();
  }
  void TearDown() override {
    // Key messages taken from the queue move the thread's key state: no
    // test after this one may find Ctrl held.
    Key(WM_KEYUP, VK_CONTROL);
    Drain();
    // HoldCtrl writes the key table directly, with no message, so the table is cleared directly
    // too, left and right Ctrl included.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = keys[VK_RCONTROL] = 0;
    SetKeyboardState(keys);
    DestroyWindow(window_);
    // The hooks and the background flag are locals of the tests, so their addresses must not stay
    // installed.
    InstallPartnerPollHooks(nullptr);
    SetInBackgroundSource(nullptr);
  }
  // The long parameter is a repeat count of 1; a key-up also sets bits 30 and 31, as a real
  // release does.
  void Key(UINT message, WPARAM key) { PostMessageA(window_, message, key, message == WM_KEYUP ? 0xC0000001 : 1); }
  bool Pending(UINT first, UINT last) {
    MSG msg;
    return PeekMessageA(&msg, window_, first, last, PM_NOREMOVE) != 0;
  }
  // Looks at the first waiting key-down only, and leaves it in the queue.
  bool PendingKey(WPARAM key) {
    MSG msg;
    return PeekMessageA(&msg, window_, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && msg.wParam == key;
  }
  void Drain() {
    MSG msg;
    // The null window takes in the whole thread's queue.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND window_ = nullptr;
};

TEST_F(AbortPoll, LooksAtMostEvery500Milliseconds) {
  Key(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(CheckCancelKeys(), kPollStop);
  EXPECT_FALSE(Pending(WM_KEYFIRST, WM_KEYLAST)) << "the keys are taken";
  Key(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(CheckCancelKeys(), kPollGoOn) << "too soon: not even looked";
  EXPECT_TRUE(PendingKey(VK_ESCAPE));
  // Just past the interval. The Escape that the second poll left queued is what stops this one.
  Sleep(520);
  EXPECT_EQ(CheckUserCancel(), kPollStop);
}

TEST_F(AbortPoll, InTheBackgroundEveryPollLooks) {
  const int32_t background = 1;
  SetInBackgroundSource(&background);
  Key(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(CheckCancelKeys(), kPollStop);
  // No reset and no sleep before the second poll: in the foreground it would answer kPollGoOn.
  Key(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(CheckCancelKeys(), kPollStop);
}

void HoldCtrl(bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  // The high bit, 0x80, means the key is down.
  keys[VK_CONTROL] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

TEST_F(AbortPoll, CtrlKeyStaysQueuedForTheFullPollAndIsTakenByTheKeyPoll) {
  HoldCtrl(true);
  Key(WM_KEYDOWN, 'S');
  EXPECT_EQ(CheckUserCancel(), kPollStop);
  EXPECT_TRUE(PendingKey('S')) << "the Ctrl+S command is still to come";

  // The same S is still queued; without the reset this poll would go on without looking.
  ResetAbortPollThrottle();
  EXPECT_EQ(CheckCancelKeys(), kPollStop);
  EXPECT_FALSE(Pending(WM_KEYFIRST, WM_KEYLAST));
  HoldCtrl(false);

  ResetAbortPollThrottle();
  Key(WM_KEYDOWN, VK_CONTROL);
  Key(WM_KEYUP, VK_CONTROL);
  Key(WM_KEYDOWN, 'S');
  EXPECT_EQ(CheckUserCancel(), kPollGoOn) << "Ctrl alone, released, then a plain S";
  EXPECT_FALSE(Pending(WM_KEYFIRST, WM_KEYLAST)) << "plain keys are taken on the way";

  ResetAbortPollThrottle();
  Key(WM_KEYDOWN, VK_CONTROL);
  Key(WM_KEYDOWN, VK_OEM_PERIOD);
  EXPECT_EQ(CheckCancelKeys(), kPollStop) << "Ctrl+. pressed during the loop";
}

TEST_F(AbortPoll, PendingClickStopsOnlyTheFullPollAndStaysQueued) {
  PostMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(CheckCancelKeys(), kPollGoOn);
  ResetAbortPollThrottle();
  EXPECT_EQ(CheckUserCancel(), kPollStop);
  EXPECT_TRUE(Pending(WM_LBUTTONDOWN, WM_LBUTTONDOWN));
}

// The hook lambdas capture nothing, so they count in globals.
int gQueueRuns = 0;
int gInvalidations = 0;
int gMapChanging = 0;

TEST_F(AbortPoll, MapChangingPartnerMessageIsHandledAndStopsTheLoop) {
  // The comma expression counts the run and still returns 0.
  PartnerPollHooks hooks = {[]() -> i32 { return gMapChanging; }, []() -> i32 { return ++gQueueRuns, 0; },
                            []() { ++gInvalidations; }};
  InstallPartnerPollHooks(&hooks);
  gMapChanging = 0;
  EXPECT_EQ(CheckUserCancel(), kPollGoOn);
  EXPECT_EQ(gQueueRuns, 0);

  gMapChanging = 1;
  ResetAbortPollThrottle();
  EXPECT_EQ(CheckCancelKeys(), kPollGoOn) << "the key poll leaves partners alone";
  ResetAbortPollThrottle();
  EXPECT_EQ(CheckUserCancel(), kPollStop);
  EXPECT_EQ(gQueueRuns, 1);
  EXPECT_EQ(gInvalidations, 1);
}

}  // namespace
