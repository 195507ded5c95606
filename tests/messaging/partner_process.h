// A partner program started for a test, driven line by line through pipes.
// While the test waits for an answer it keeps its own message loop going,
// so its windows answer what partners send them.
#pragma once

#include <windows.h>

#include <string>

// Dispatches this thread's messages for the milliseconds given.
void PumpMessagesFor(DWORD milliseconds);

class PartnerProcess {
 public:
  PartnerProcess();
  ~PartnerProcess();
  PartnerProcess(const PartnerProcess&) = delete;
  PartnerProcess& operator=(const PartnerProcess&) = delete;

  // True when the partner started and said it is ready.
  bool started() const { return started_; }
  DWORD processId() const { return processId_; }
  // Sends one command and waits for its answer ("TIMEOUT" when none came).
  std::string Call(const std::string& command, DWORD timeoutMs = 15000);
  // Sends a command without waiting; Answer() collects its line.
  void Post(const std::string& command);
  std::string Answer(DWORD timeoutMs = 15000);
  // Ends the process at once, as a crash would.
  void Kill();

 private:
  bool started_ = false;
  DWORD processId_ = 0;
  HANDLE process_ = nullptr;
  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
  std::string pending_;
};

// The folder of the test executable, with a trailing backslash.
std::string TestFolder();
