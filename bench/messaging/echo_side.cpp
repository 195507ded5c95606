#include "bench_roles.h"
#include "tests/messaging/test_messages.h"

namespace {

struct EchoCounts {
  long taken = 0;
  long wrong = 0;   // out of order or not the text that was sent
  int nextSeq = 0;  // the timing side numbers all its messages in one run
};

// Answers every waiting message with the same text signed by this side.
void AnswerWaitingMessages(const OskeApi& oske, EchoCounts* counts) {
  for (;;) {
    std::string text = FetchWholeMessage(oske, kEchoSignature);
    if (text.empty()) return;
    ++counts->taken;
    int seq = MessageSequence(text);
    if (seq != counts->nextSeq || text != MakeTestMessage(kTimingSignature, seq, (int)text.size())) ++counts->wrong;
    counts->nextSeq = seq + 1;
    std::string answer = MakeTestMessage(kEchoSignature, seq, (int)text.size());
    oske.Send(kTimingSignature, answer.c_str(), 0, kEchoSignature, 0);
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
