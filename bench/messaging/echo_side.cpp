#include "bench_roles.h"
#include "tests/messaging/test_messages.h"

namespace {

struct EchoCounts {
  long taken = 0;
  long wrong = 0;   // out of order or not the text that was sent
  int nextSeq = 0;  // the timing side numbers all its messages in one run
};

// The answer is the text signed by this side: the same length and the
// same filler, so it is made by changing the signature in place rather
// than built anew (a floor's file is written from a text at hand, too).
std::string SignedByEchoSide(std::string text) {
  const std::string from = std::string("\vSIGN\v") + kTimingSignature + "\v";
  const std::string to = std::string("\vSIGN\v") + kEchoSignature + "\v";
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Answers every waiting message with the same text signed by this side.
// Each is checked once its answer is on its way, so the check falls
// outside the round trip that the timing side measures.
void AnswerWaitingMessages(const OskeApi& oske, EchoCounts* counts) {
  for (;;) {
    std::string text = FetchWholeMessage(oske, kEchoSignature);
    if (text.empty()) return;
    oske.Send(kTimingSignature, SignedByEchoSide(text).c_str(), 0, kEchoSignature, 0);
    ++counts->taken;
    int seq = MessageSequence(text);
    if (seq != counts->nextSeq || text != MakeTestMessage(kTimingSignature, seq, (int)text.size())) ++counts->wrong;
    counts->nextSeq = seq + 1;
  }
}

}  // namespace

int RunEchoSide(HWND timingWindow) {
  OskeApi oske;
  if (!LoadOske(&oske)) return 2;
  HWND window = MakeBenchWindow("OSKE bench echo");
  if (!window || oske.RegisterWindow(kEchoSignature, window, nullptr, kBenchWakeup) != 0) return 3;
  PostMessageA(timingWindow, kEchoReady, (WPARAM)window, 0);
  EchoCounts counts;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == kBenchWakeup) {
      AnswerWaitingMessages(oske, &counts);
    } else if (message.message == kBarePing) {
      PostMessageA(timingWindow, kBarePing, message.wParam, 0);
    } else if (message.message == kFilePing) {
      WriteFloorFile(FloorFilePath(false), TakeFloorFile(FloorFilePath(true)));
      PostMessageA(timingWindow, kFilePing, message.wParam, 0);
    } else if (message.message == kEchoStop) {
      PostMessageA(timingWindow, kEchoReport, (WPARAM)counts.taken, (LPARAM)counts.wrong);
      break;
    } else {
      DispatchMessageA(&message);
    }
  }
  oske.Bye(kEchoSignature);
  DestroyWindow(window);
  return 0;
}
