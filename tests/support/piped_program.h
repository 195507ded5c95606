// A helper program started for a test and driven line by line through
// pipes: each command is one line in, each answer one line out. While the
// test waits for an answer it keeps this thread's messages flowing, so its
// windows answer what the program sends them. Every wait has a time limit.
#pragma once

#include <windows.h>

#include <string>

// Dispatches this thread's messages for the milliseconds given.
void PumpMessagesFor(DWORD milliseconds);

// The folder of the test executable, with a trailing backslash.
std::string TestFolder();

class PipedProgram {
 public:
  PipedProgram() = default;
  // Asks the program to exit, and ends it when it does not within 5 s.
  ~PipedProgram();
  PipedProgram(const PipedProgram&) = delete;
  PipedProgram& operator=(const PipedProgram&) = delete;

  // Starts the program with the command line in the folder (null: as
  // CreateProcess does); true when it said "ready" within 20 s.
  bool Start(const std::string& program, const std::string& commandLine, const char* folder);
  bool started() const { return started_; }
  DWORD processId() const { return processId_; }
  // Sends one command and waits for its answer ("TIMEOUT" when none came,
  // "GONE" when the program ended).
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
