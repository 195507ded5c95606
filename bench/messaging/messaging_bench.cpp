// Round trips between two processes through OSKE_32: the timing side sends
// a message, the echo side takes it on its wake-up and sends it back, and
// the time until the timing side holds the answer is one round trip. A bare
// PostMessage ping-pong between the same two windows shows what the system
// itself costs. Every answer is checked against what was sent, so a lost,
// reordered or damaged message shows in the table.
//
//   messaging_bench.exe [rounds]     (default 2000 short rounds; long ones are a quarter)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_roles.h"
#include "tests/messaging/test_messages.h"

namespace {

constexpr DWORD kAnswerTimeoutMs = 5000;
constexpr int kWarmUpRounds = 50;

struct Figures {
  std::vector<double> microseconds;
  std::vector<double> sendMicroseconds;  // the sending call alone
  int lost = 0;
  int wrong = 0;  // out of order or not the text that was sent
};

double Elapsed(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  static LARGE_INTEGER frequency = {};
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  return (double)(to.QuadPart - from.QuadPart) * 1e6 / (double)frequency.QuadPart;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t at = (size_t)(fraction * (double)(values.size() - 1) + 0.5);
  return values[at];
}

// Waits for a window message of the given number, dispatching the others
// (the library's hidden window has its timer). False at the timeout.
bool WaitForMessage(UINT wanted, MSG* got, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    while (PeekMessageA(got, nullptr, 0, 0, PM_REMOVE)) {
      if (got->message == wanted) return true;
      DispatchMessageA(got);
    }
    DWORD waited = GetTickCount() - start;
    if (waited >= timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - waited, QS_ALLINPUT);
  }
}

// One message there and back: true when an answer came before the timeout.
bool OskeRoundTrip(const OskeApi& oske, int seq, int length, Figures* figures, bool counted) {
  const std::string text = MakeTestMessage(kTimingSignature, seq, length);
  LARGE_INTEGER start, sent, end;
  QueryPerformanceCounter(&start);
  if (oske.Send(kEchoSignature, text.c_str(), 0, kTimingSignature, 0) != 0) {
    ++figures->lost;
    return false;
  }
  QueryPerformanceCounter(&sent);
  std::string answer;
  MSG message;
  // A wake-up may be a late one for an answer already taken.
  while (answer.empty()) {
    if (!WaitForMessage(kBenchWakeup, &message, kAnswerTimeoutMs)) {
      ++figures->lost;
      return false;
    }
    answer = FetchWholeMessage(oske, kTimingSignature);
  }
  QueryPerformanceCounter(&end);
  if (answer != MakeTestMessage(kEchoSignature, seq, length)) ++figures->wrong;
  if (counted) {
    figures->microseconds.push_back(Elapsed(start, end));
    figures->sendMicroseconds.push_back(Elapsed(start, sent));
  }
  return true;
}

bool BareRoundTrip(HWND echoWindow, int seq, Figures* figures, bool counted) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  PostMessageA(echoWindow, kBarePing, (WPARAM)seq, 0);
  MSG message;
  if (!WaitForMessage(kBarePing, &message, kAnswerTimeoutMs)) {
    ++figures->lost;
    return false;
  }
  QueryPerformanceCounter(&end);
  if ((int)message.wParam != seq) ++figures->wrong;
  if (counted) figures->microseconds.push_back(Elapsed(start, end));
  return true;
}

// The median also as a multiple of the bare ping-pong's, which the load
// of the machine moves less than the times themselves.
void PrintRow(const char* kind, const Figures& figures, int rounds, double bareMedian) {
  double median = Percentile(figures.microseconds, 0.5);
  printf("%-30s %8d %10.0f %10.0f %8.1f %10.0f %6d %10d\n", kind, rounds, median,
         Percentile(figures.microseconds, 0.99), bareMedian > 0 ? median / bareMedian : 1.0,
         Percentile(figures.sendMicroseconds, 0.5), figures.lost, figures.wrong);
}

// The three load averages of the machine, read through Wine's view of the
// Unix root.
std::string MachineLoad() {
  char text[128] = "";
  DWORD got = 0;
  HANDLE file = CreateFileA("Z:\\proc\\loadavg", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ReadFile(file, text, sizeof text - 1, &got, nullptr);
    CloseHandle(file);
  }
  text[got] = 0;
  std::string load(text);
  size_t third = 0;
  for (int blanks = 0; third < load.size() && blanks < 3; ++third)
    if (load[third] == ' ') ++blanks;
  load.resize(third ? third - 1 : 0);
  return load.empty() ? "unknown" : load;
}

// The floor under a long round trip: the library writes one file per long
// message and the receiver reads and removes it, so a long round trip (a
// message each way) cannot be faster than a bare one that carries a file
// each way between the same two processes, made with the same calls.
bool FloorRoundTrip(HWND echoWindow, int seq, const std::string& text, Figures* figures, bool counted) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  if (!WriteFloorFile(FloorFilePath(true), text)) {
    ++figures->lost;
    return false;
  }
  PostMessageA(echoWindow, kFilePing, (WPARAM)seq, 0);
  MSG message;
  if (!WaitForMessage(kFilePing, &message, kAnswerTimeoutMs)) {
    ++figures->lost;
    return false;
  }
  std::string answer = TakeFloorFile(FloorFilePath(false));
  QueryPerformanceCounter(&end);
  if ((int)message.wParam != seq || answer != text) ++figures->wrong;
  if (counted) figures->microseconds.push_back(Elapsed(start, end));
  return true;
}

HANDLE StartEchoSide(HWND timingWindow) {
  std::string program = ProgramFolder() + "messaging_bench.exe";
  std::string commandLine = "\"" + program + "\" echo " + std::to_string((long long)(intptr_t)timingWindow);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return nullptr;
  CloseHandle(info.hThread);
  return info.hProcess;
}

int RunTimingSide(int shortRounds) {
  OskeApi oske;
  if (!LoadOske(&oske)) {
    printf("OSKE_32.dll did not load from %s\n", ProgramFolder().c_str());
    return 2;
  }
  HWND window = MakeBenchWindow("OSKE bench timing");
  if (!window || oske.RegisterWindow(kTimingSignature, window, nullptr, kBenchWakeup) != 0) {
    printf("registering %s failed\n", kTimingSignature);
    return 3;
  }
  HANDLE echo = StartEchoSide(window);
  MSG ready;
  if (!echo || !WaitForMessage(kEchoReady, &ready, 30000)) {
    printf("the echo side did not start\n");
    oske.Bye(kTimingSignature);
    return 4;
  }
  HWND echoWindow = (HWND)ready.wParam;

  const int longRounds = std::max(1, shortRounds / 4);
  const struct {
    const char* kind;
    int length;  // 0: bare PostMessage
    int rounds;
  } kinds[] = {
      {"bare PostMessage ping-pong", 0, shortRounds},
      {"short message (50 chars)", 50, shortRounds},
      {"long message (2,000 chars)", 2000, longRounds},
      {"long message (20,000 chars)", 20000, longRounds},
  };
  printf("OSKE_32 round trips between two processes (%d warm-up rounds each, not counted)\n", kWarmUpRounds);
  printf("machine load (1, 5, 15 min) at start: %s\n", MachineLoad().c_str());
  printf("%-30s %8s %10s %10s %8s %10s %6s %10s\n", "kind", "rounds", "median us", "p99 us", "x bare", "send us",
         "lost", "reordered");
  int seq = 0, oskeSent = 0, lostOrWrong = 0;
  double bareMedian = 0;
  struct FloorRow {
    int length;
    double median, floor;
  };
  std::vector<FloorRow> floors;
  for (const auto& kind : kinds) {
    Figures figures;
    Figures floor;
    const std::string floorText = MakeTestMessage(kTimingSignature, 0, kind.length);
    // A request with the kind's name in it, so that a trace of the server's
    // requests (WINEDEBUG=+server) splits by kind.
    GlobalFindAtomA(kind.kind);
    for (int round = -kWarmUpRounds; round < kind.rounds; ++round) {
      bool counted = round >= 0;
      if (kind.length == 0) {
        BareRoundTrip(echoWindow, round + kWarmUpRounds, &figures, counted);
        continue;
      }
      // Round by round beside it, so that a change of the load falls on both.
      if (kind.length >= 1500) FloorRoundTrip(echoWindow, round + kWarmUpRounds, floorText, &floor, counted);
      OskeRoundTrip(oske, seq++, kind.length, &figures, counted);
      ++oskeSent;
    }
    if (kind.length == 0) bareMedian = Percentile(figures.microseconds, 0.5);
    PrintRow(kind.kind, figures, kind.rounds, bareMedian);
    lostOrWrong += figures.lost + figures.wrong + floor.lost + floor.wrong;
    if (kind.length >= 1500)
      floors.push_back({kind.length, Percentile(figures.microseconds, 0.5), Percentile(floor.microseconds, 0.5)});
  }

  printf("\nthe floor under a long round trip: a bare round trip between the same two processes that carries\n"
         "one file each way (written, then read and removed), timed round by round beside it:\n");
  printf("%-30s %10s %10s %8s\n", "length", "median us", "floor us", "x floor");
  for (const FloorRow& row : floors)
    printf("%-30d %10.0f %10.0f %8.2f\n", row.length, row.median, row.floor,
           row.floor > 0 ? row.median / row.floor : 0.0);

  printf("\nwhere a long message's file time goes:\n");
  for (int length : {2000, 20000}) PrintFileSteps(length, longRounds);

  PostMessageA(echoWindow, kEchoStop, 0, 0);
  MSG report;
  bool reported = WaitForMessage(kEchoReport, &report, 10000);
  WaitForSingleObject(echo, 10000);
  CloseHandle(echo);
  oske.Bye(kTimingSignature);
  DestroyWindow(window);
  long taken = reported ? (long)report.wParam : -1, wrong = reported ? (long)report.lParam : -1;
  printf("echo side took %ld of %d messages, %ld out of order or damaged\n", taken, oskeSent, wrong);
  bool whole = reported && taken == oskeSent && wrong == 0 && lostOrWrong == 0;
  printf("%s\n", whole ? "no message lost or reordered" : "MESSAGES LOST OR REORDERED");
  printf("machine load (1, 5, 15 min) at end: %s\n", MachineLoad().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "echo") == 0) return RunEchoSide((HWND)(intptr_t)atoll(argv[2]));
  int rounds = argc >= 2 ? atoi(argv[1]) : 2000;
  int status = RunTimingSide(rounds > 0 ? rounds : 2000);
  fflush(stdout);
  return status;
}
