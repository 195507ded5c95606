// The messaging tests' partner program, started from a folder of the test's
// choosing (the library beside it is the one both sides load) and driven
// line by line through pipes, while this thread's messages keep flowing.
#pragma once
#include <windows.h>

#include <string>

// Dispatches this thread's messages for the milliseconds given.
void PumpFor(DWORD milliseconds);

class PartnerProgram {
 public:
  // Starts the program with the command line in the folder (null: as
  // CreateProcess does); true when it said it is ready.
  bool Start(const std::string& program, const std::string& commandLine, const char* folder);
  ~PartnerProgram();

  std::string Call(const std::string& command, DWORD timeoutMs = 15000);
  // Fetches for the signature until a message comes ("none" after the time).
  std::string WaitForMessage(const std::string& signature, DWORD timeoutMs = 10000);

 private:
  void Post(const std::string& command);
  std::string Answer(DWORD timeoutMs);

  HANDLE process_ = nullptr;
  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
  std::string pending_;
};
