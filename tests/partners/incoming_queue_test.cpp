/*
 * Follows incoming messages from the library's own store through HandleIACMessage into a queue of
 * ten places, and from there to ProcessIACQueue, which runs them in order of arrival. A modal step
 * holds back the running of messages but not their fetching. Most tests send VER? queries, because
 * the replies show which messages ran; a number in XTRA shows their order. The queue, the modal
 * depth, the friend list and the poll hooks are shared between tests, so the fixture cleans them
 * up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_library.h"
#include "partners/dispatcher.h"
#include "partners/friend_list.h"
#include "partners/incoming_queue.h"
#include "support/alert_script.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/modal_depth.h"

namespace {

class IncomingQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearIACQueue();
    ASSERT_EQ(CreateFriendList(), 0);
    // PART counts as running, so the replies to its messages can be sent.
    library_.running.insert("PART");
    SetReplyXTRA("");
  }
  void TearDown() override {
    while (ModalStepDepth()) LeaveModalStep();
    // The modal steps are left and the list is restored first, because ProcessIACQueue runs
    // nothing inside a modal step and fails without a list.
    if (!FriendList) CreateFriendList();
    ProcessIACQueue();
    DisposeFriendList();
    InstallPartnerPollHooks(nullptr);
  }
  // Every fetch the library's wake-ups would bring.
  void WakeFor(const std::vector<std::string>& texts) {
    // One wake-up per message. The result is ignored because a wake-up that finds the queue full
    // is part of some tests.
    for (const std::string& text : texts) {
      library_.incoming.push_back(text);
      HandleIACMessage(0, 0);
    }
  }
  // The codes of the VER! replies sent, by XTRA, in order.
  std::vector<std::string> AnsweredXTRAs() {
    std::vector<std::string> xtras;
    for (const SentMessage& m : library_.sent) {
      char xtra[100] = "";
      GetIACParam(m.text.c_str(), "XTRA", xtra, 99, 0);
      xtras.push_back(xtra);
    }
    return xtras;
  }

  FakeLibrary library_;
};

TEST_F(IncomingQueue, TenWaitDuringADialogTheOthersStayInTheLibraryAndAllRunInOrderAfter) {
  std::vector<std::string> texts;
  // Three more than the queue has places for.
  for (int i = 0; i < 13; i++) texts.push_back(Request("VER?", "PART", std::to_string(i)));
  EnterModalStep();  // a dialog of the program is up
  WakeFor(texts);
  EXPECT_EQ(CountIACMessages(), 10);
  EXPECT_EQ(library_.incoming.size(), 3u) << "what has no place stays in the library, nothing is dropped";
  EXPECT_EQ(HandleIACMessage(0, 0), 0) << "a later wake-up with every place taken fetches nothing";
  EXPECT_EQ(library_.incoming.size(), 3u);
  EXPECT_EQ(ProcessIACQueue(), 0) << "no drain inside the dialog";
  EXPECT_TRUE(library_.sent.empty());
  EXPECT_EQ(CountIACMessages(), 10);
  LeaveModalStep();

  // The freed places take the waiting messages during the drain.
  EXPECT_EQ(ProcessIACQueue(), 0);
  EXPECT_EQ(CountIACMessages(), 0);
  EXPECT_TRUE(library_.incoming.empty());
  std::vector<std::string> expected;
  for (int i = 0; i < 13; i++) expected.push_back(std::to_string(i));
  // Numbers 0 to 12 in sequence prove that the three late messages joined behind the first ten.
  EXPECT_EQ(AnsweredXTRAs(), expected);
}

TEST_F(IncomingQueue, OneWakeUpTakesEveryWaitingMessageThatHasAPlace) {
  for (int i = 0; i < 12; i++) library_.incoming.push_back(Request("VER?", "PART", std::to_string(i)));
  EXPECT_EQ(HandleIACMessage(0, 0), 0);
  EXPECT_EQ(CountIACMessages(), 10);
  EXPECT_EQ(library_.incoming.size(), 2u);
  // Index 9 is the last of the ten places and holds message 9, so the queue counts from 0 with the
  // oldest first.
  EXPECT_EQ(std::string(PeekIACMessage(9)), Request("VER?", "PART", "9"));
}

TEST_F(IncomingQueue, AFailedFetchLeavesTheNextOneWorking) {
  AlertScript script;
  library_.incoming.push_back(Request("VER?"));
  // The library announces a message but fails to hand it over. The message stays in the store,
  // which is why the second fetch can still get it.
  library_.promiseWithoutMessage = true;
  EXPECT_EQ(HandleIACMessage(0, 0), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "IAC message promised but not available.");
  EXPECT_EQ(CountIACMessages(), 0);

  EXPECT_EQ(HandleIACMessage(0, 0), 0) << "the fetch guard was cleared";
  ASSERT_EQ(CountIACMessages(), 1);
  EXPECT_EQ(std::string(PeekIACMessage(0)), Request("VER?")) << "the text is whole and terminated";
}

TEST_F(IncomingQueue, AnOversizedMessageIsTakenAndDropped) {
  library_.incoming.push_back(Request("VER?"));
  // One over the limit. The refused message must still leave the library, as it would otherwise
  // stay at the front of the store.
  library_.announcedLength = kMaxIACMessageLength + 1;
  EXPECT_EQ(HandleIACMessage(0, 0), -1);
  EXPECT_EQ(CountIACMessages(), 0);
  EXPECT_TRUE(library_.incoming.empty()) << "taken, so the messages behind it still come";
  library_.announcedLength = -1;
  library_.incoming.push_back(Request("VER?"));
  EXPECT_EQ(HandleIACMessage(0, 0), 0);
  EXPECT_EQ(CountIACMessages(), 1);
}

TEST_F(IncomingQueue, WithoutTheLibraryOrThePartnerListNothingHappens) {
  library_.missing = {"OEGetNextMessageLength"};
  library_.incoming.push_back(Request("VER?"));
  EXPECT_EQ(HandleIACMessage(0, 0), -1);
  EXPECT_EQ(CountIACMessages(), 0);

  library_.missing.clear();
  // The message that stayed in the library during the failed call is fetched now.
  HandleIACMessage(0, 0);
  DisposeFriendList();
  EXPECT_EQ(ProcessIACQueue(), -1);
  EXPECT_EQ(CountIACMessages(), 1) << "kept until the list exists";
  ASSERT_EQ(CreateFriendList(), 0);
}

int gInvalidated = 0;

// During drawing, only a queued message that changes the map is worth stopping for. A lone VER?
// stays queued and drawing goes on; once a SHOW joins it, both run, the map is invalidated once
// and the poll tells the drawing to stop.
TEST_F(IncomingQueue, TheDrawingPollDrainsOnlyForAMapChange) {
  InstallPartnerPolls([]() { gInvalidated++; });
  gInvalidated = 0;
  WakeFor({Request("VER?", "PART", "first")});
  // Polls are throttled, so the throttle is reset to make the next CheckUserCancel really look at
  // the queue.
  ResetAbortPollThrottle();
  EXPECT_EQ(CheckUserCancel(), kPollGoOn) << "a query waits for the timer";
  EXPECT_EQ(CountIACMessages(), 1);

  // A SHOW of nothing: it changes the map, yet shows no alert.
  const std::initializer_list<std::pair<std::string, std::string>> empty = {{"OPTN", "NONOTFOUNDALERT"}, {"LST2", ""}};
  WakeFor({Request("SHOW", "PART", "second", empty)});
  ResetAbortPollThrottle();
  EXPECT_EQ(CheckUserCancel(), kPollStop);
  EXPECT_EQ(CountIACMessages(), 0) << "the whole queue ran, the query before the change included";
  EXPECT_EQ(AnsweredXTRAs(), std::vector<std::string>{"first"});
  EXPECT_EQ(gInvalidated, 1);

  WakeFor({Request("SHOW", "PART", "", empty)});
  EnterModalStep();
  ResetAbortPollThrottle();
  EXPECT_EQ(CheckUserCancel(), kPollGoOn) << "inside a modal step the change waits";
  LeaveModalStep();
  EXPECT_EQ(CountIACMessages(), 1);
}

// The comparison is exact in case and padding: "MAP " counts, "MAP" and "map " do not. A null
// message or one without a code changes nothing.
TEST_F(IncomingQueue, MapChangingCodesAreExactFourBytes) {
  struct Case {
    std::string code;
    int changes;
  } cases[] = {{"DRW-", 1}, {"DRW+", 0}, {"MAP ", 1}, {"MAP", 0},  {"map ", 0},
               {"SHOW", 1}, {"show", 0}, {"TRNG", 0}, {"VIEW", 1}, {"VER?", 0}};
  for (const Case& c : cases) EXPECT_EQ(IsMapChangingMessage(Request(c.code).c_str()), c.changes) << c.code;
  EXPECT_EQ(IsMapChangingMessage(nullptr), 0);
  EXPECT_EQ(IsMapChangingMessage(Fields({{"SIGN", "PART"}}).c_str()), 0);
  EXPECT_EQ(IsMapChangingMessageQueued(), 0);
  WakeFor({Request("VER?"), Request("MAP ")});
  EXPECT_EQ(IsMapChangingMessageQueued(), 1);
  EXPECT_EQ(CountIACMessages(), 2) << "asking changes nothing";
  // TearDown runs whatever is still queued, so these two are removed first.
  ClearIACQueue();  // bare codes without their keys, not meant to run
}

}  // namespace
