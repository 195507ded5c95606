// Partners under load, with the real OSKE_32 and the test partner program
// in other processes: requests beyond the ten places of the incoming queue
// wait in the library, and four partners sending as fast as the library
// takes their requests all get their answers, in order, without a box.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "partner_host.h"
#include "partners/incoming_queue.h"
#include "partners/message_text.h"
#include "support/alert_script.h"
#include "toolbox/dialogs/modal_depth.h"

namespace {

// The main window's 250 ms timer: drains the queue and notes how full the
// queue ever was.
int gMostQueued = 0;
int gDrainTicks = 0;

void CALLBACK DrainTick(HWND, UINT, UINT_PTR, DWORD) {
  if (CountIACMessages() > gMostQueued) gMostQueued = CountIACMessages();
  ++gDrainTicks;
  ProcessIACQueue();
}

class PartnerLoad : public PartnerHostTest {
 protected:
  void SetUp() override {
    PartnerHostTest::SetUp();
    gMostQueued = 0;
    gDrainTicks = 0;
    gHostWakeups = 0;
  }
  void TearDown() override {
    while (ModalStepDepth()) LeaveModalStep();
    KillTimer(window_, kDrainTimer);
    PartnerHostTest::TearDown();
  }
  void StartDrainTimer() { SetTimer(window_, kDrainTimer, 250, DrainTick); }

  static constexpr UINT_PTR kDrainTimer = 77;
};

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// The machine's load as the system reports it (three averages).
std::string MachineLoad() {
  char text[128] = "";
  HANDLE file = CreateFileA("Z:\\proc\\loadavg", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD got = 0;
  if (file != INVALID_HANDLE_VALUE) {
    ReadFile(file, text, sizeof text - 1, &got, nullptr);
    CloseHandle(file);
  }
  text[got] = 0;
  std::istringstream in(text);
  std::string a, b, c;
  in >> a >> b >> c;
  return a.empty() ? "unknown" : a + " " + b + " " + c;
}

// "key value key value ..." as numbers by key.
long Figure(const std::string& report, const std::string& key) {
  std::istringstream in(report);
  std::string word;
  while (in >> word) {
    long value = 0;
    if (!(in >> value)) return -1;
    if (word == key) return value;
  }
  return -1;
}

TEST_F(PartnerLoad, RequestsBeyondTheTenPlacesWaitInTheLibraryWhoseTimerWakesForThem) {
  AlertScript script;
  ASSERT_EQ(InitIAC(), 0);
  auto partner = StartPartner();
  ASSERT_TRUE(partner);
  ASSERT_EQ(partner->Call("reg PLD1"), "0");
  EnterModalStep();  // a dialog of the program is up: nothing is dispatched
  for (int i = 0; i < 12; i++)
    ASSERT_EQ(partner->Call("sendkv VLD1 MSSG=VER?|SIGN=PLD1|PSIG=PRTC|XTRA=" + std::to_string(i)), "0") << i;
  PumpMessagesFor(300);
  EXPECT_EQ(CountIACMessages(), 10) << "the ten places are full";
  EXPECT_EQ(ProcessIACQueue(), 0);
  EXPECT_EQ(CountIACMessages(), 10) << "no drain inside the dialog";

  // The two others wait in the library, which keeps waking the program
  // for them every 2 seconds (its hidden windows' timers).
  const std::string waiting = "MSSG\vVER?\vSIGN\vPLD1\vPSIG\vPRTC\vXTRA\v10";
  EXPECT_EQ(Words(partner->Call("peek 0 VLD1 37 0")), (std::vector<std::string>{"37", Hex(waiting + "X")}))
      << "the eleventh request is still in the library";
  EXPECT_EQ(partner->Call("peek 1 VLD1 0 0").substr(0, 3), "37 ") << "and the twelfth";
  EXPECT_EQ(partner->Call("peek 2 VLD1 0 0").substr(0, 2), "0 ") << "and nothing else";
  gHostWakeups = 0;
  DWORD start = GetTickCount();
  while (gHostWakeups == 0 && GetTickCount() - start < 3000) PumpMessagesFor(20);
  DWORD firstWake = GetTickCount() - start;
  EXPECT_GE(gHostWakeups, 1) << "woken again within 3 s";
  EXPECT_LE(firstWake, 2600u);
  PumpMessagesFor(2200);
  EXPECT_GE(gHostWakeups, 2) << "and again 2 s later";
  EXPECT_EQ(CountIACMessages(), 10) << "a wake-up with every place taken fetches nothing";
  EXPECT_TRUE(script.boxes.empty());
  LeaveModalStep();

  // The drain takes the waiting ones into the freed places: all twelve
  // are answered, in order.
  EXPECT_EQ(ProcessIACQueue(), 0);
  EXPECT_EQ(CountIACMessages(), 0);
  for (int i = 0; i < 12; i++)
    EXPECT_EQ(partner->WaitForMessage("PLD1", 3000),
              "MSSG|VER!|SIGN|VLD1|PSIG|DRAN|XTRA|" + std::to_string(i) + "|VNUM|3.3.2");
  EXPECT_EQ(partner->WaitForMessage("PLD1", 300), "none");
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(PartnerLoad, FourPartnersSendingUnpacedGetEveryAnswerInOrderWithoutABox) {
  constexpr int kRequests = 500;
  AlertScript script;
  ASSERT_EQ(InitIAC(), 0);
  std::vector<std::unique_ptr<PartnerProgram>> partners;
  const char* signatures[] = {"PLA1", "PLA2", "PLA3", "PLA4"};
  for (const char* sign : signatures) {
    partners.push_back(StartPartner());
    ASSERT_TRUE(partners.back()) << sign;
    ASSERT_EQ(partners.back()->Call(std::string("reg ") + sign), "0");
  }
  StartDrainTimer();
  DWORD start = GetTickCount();
  for (size_t i = 0; i < partners.size(); i++)
    partners[i]->Post("load VLD1 " + std::to_string(kRequests) + " " + signatures[i]);
  // Answer() keeps this thread's messages flowing: the wake-ups and the
  // drain timer run meanwhile.
  std::vector<std::string> reports;
  for (auto& partner : partners) reports.push_back(partner->Answer(240000));
  DWORD elapsed = GetTickCount() - start;
  KillTimer(window_, kDrainTimer);

  long answered = 0, medianSum = 0, worstP99 = 0, refusals = 0, polled = 0;
  for (size_t i = 0; i < reports.size(); i++) {
    SCOPED_TRACE(std::string(signatures[i]) + ": " + reports[i]);
    EXPECT_EQ(Figure(reports[i], "answered"), kRequests);
    EXPECT_EQ(Figure(reports[i], "inorder"), kRequests) << "answers in the order of the requests";
    answered += Figure(reports[i], "answered");
    medianSum += Figure(reports[i], "median_us");
    worstP99 = std::max(worstP99, Figure(reports[i], "p99_us"));
    refusals += Figure(reports[i], "refusals");
    polled += Figure(reports[i], "polled");
    EXPECT_EQ(partners[i]->Call("boxes"), "") << "the library showed no box in the partner";
  }
  EXPECT_TRUE(script.boxes.empty()) << (script.boxes.empty() ? "" : script.boxes[0].text);
  EXPECT_LE(gMostQueued, (int)kIncomingQueueSize);
  printf(
      "[ figures  ] 4 partners x %d requests, unpaced: answered %ld of %d in %lu ms; round trip median %.1f ms "
      "(mean of the partners' medians), p99 %.1f ms (worst partner); %ld table-full refusals retried; %ld "
      "answers found by a partner's poll, not its wake-up; most queued %d; load %s\n",
      kRequests, answered, 4 * kRequests, (unsigned long)elapsed, medianSum / 4 / 1000.0, worstP99 / 1000.0, refusals,
      polled, gMostQueued, MachineLoad().c_str());
  RecordProperty("answered", (int)answered);
  RecordProperty("median_us", (int)(medianSum / 4));
  RecordProperty("p99_us", (int)worstP99);
}

}  // namespace
