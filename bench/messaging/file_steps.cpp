// Where a long message's time goes on each side, call by call: the calls
// the library makes to hand a message over in a file and to take it back,
// beside the one file written and then read and removed that a long
// message cannot do without. Each call is timed by itself in this process,
// in the message-files folder, round after round.
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_roles.h"
#include "tests/messaging/test_messages.h"

namespace {

constexpr int kStepWarmUp = 20;

double StepElapsed(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  static LARGE_INTEGER frequency = {};
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  return (double)(to.QuadPart - from.QuadPart) * 1e6 / (double)frequency.QuadPart;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One row per call of a sequence, each with its times over the rounds.
class StepTimes {
 public:
  void Start() {
    at_ = 0;
    QueryPerformanceCounter(&last_);
  }
  // Ends the step under way.
  void Step(const char* name) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (at_ == names_.size()) {
      names_.push_back(name);
      times_.emplace_back();
    }
    if (counted_) times_[at_].push_back(StepElapsed(last_, now));
    ++at_;
    QueryPerformanceCounter(&last_);
  }
  void Count(bool counted) { counted_ = counted; }
  double Total() const {
    double total = 0;
    for (const auto& t : times_) total += Median(t);
    return total;
  }
  void Print(const char* side) const {
    for (size_t i = 0; i < names_.size(); ++i) printf("  %-10s %-44s %8.0f\n", side, names_[i], Median(times_[i]));
  }

 private:
  std::vector<const char*> names_;
  std::vector<std::vector<double>> times_;
  size_t at_ = 0;
  bool counted_ = false;
  LARGE_INTEGER last_ = {};
};

HANDLE CreateForWriting(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenToTake(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// One file written, then read and removed, call by call. As the library
// makes it (asLibrary), the receiver also asks for the file's attributes
// when it asks for the length, and reads through a work buffer of at most
// 10,000 bytes.
void FileSequence(bool asLibrary, const std::string& path, const std::string& text, std::vector<char>& buffer,
                  StepTimes* sender, StepTimes* receiver) {
  DWORD done = 0;
  sender->Start();
  HANDLE file = CreateForWriting(path);
  sender->Step("create");
  WriteFile(file, text.data(), (DWORD)text.size(), &done, nullptr);
  sender->Step("write");
  CloseHandle(file);
  sender->Step("close");

  receiver->Start();
  if (asLibrary) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    receiver->Step("attributes (length query)");
  }
  file = OpenToTake(path);
  receiver->Step("open to read and remove");
  LARGE_INTEGER size;
  GetFileSizeEx(file, &size);
  receiver->Step("size");
  if (asLibrary) {
    DWORD work = (DWORD)std::min<size_t>(text.size(), 10000);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, work);
    char* block = (char*)GlobalLock(memory);
    receiver->Step("work buffer");
    for (size_t at = 0; at < text.size(); at += done) {
      DWORD ask = (DWORD)std::min<size_t>(text.size() - at, work);
      if (!ReadFile(file, block, ask, &done, nullptr) || done == 0) break;
      memcpy(buffer.data() + at, block, done);
    }
    receiver->Step("read (through the work buffer)");
    GlobalUnlock(memory);
    GlobalFree(memory);
  } else {
    ReadFile(file, buffer.data(), (DWORD)text.size(), &done, nullptr);
    receiver->Step("read");
  }
  CloseHandle(file);
  receiver->Step("close (removes it)");
}

}  // namespace

void PrintFileSteps(int length, int rounds) {
  char folder[MAX_PATH + 1] = "";
  GetWindowsDirectoryA(folder, sizeof folder);
  const std::string path = std::string(folder) + "\\OSKE_32_MessageFiles\\OSKEsteps.MSG";
  const std::string text(length, 'x');
  std::vector<char> buffer(length);
  StepTimes library[2], floor[2], building;
  for (int round = -kStepWarmUp; round < rounds; ++round) {
    bool counted = round >= 0;
    for (StepTimes* times : {&library[0], &library[1], &floor[0], &floor[1], &building}) times->Count(counted);
    // Alternated, so that a change of the machine's load falls on both.
    FileSequence(true, path, text, buffer, &library[0], &library[1]);
    FileSequence(false, path, text, buffer, &floor[0], &floor[1]);
    building.Start();
    std::string made = MakeTestMessage(kTimingSignature, round, length);
    building.Step("build the benchmark's text");
  }
  printf("\n%d characters, each call by itself (median us over %d rounds):\n", length, rounds);
  printf("  %-10s %-44s %8s\n", "side", "call", "us");
  printf("  the library's calls:\n");
  library[0].Print("sender");
  library[1].Print("receiver");
  printf("  %-55s %8.0f\n", "  sum", library[0].Total() + library[1].Total());
  printf("  one file written, then read and removed:\n");
  floor[0].Print("sender");
  floor[1].Print("receiver");
  printf("  %-55s %8.0f\n", "  sum", floor[0].Total() + floor[1].Total());
  building.Print("bench");
}
