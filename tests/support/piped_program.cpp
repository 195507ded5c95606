/*
 * Runs a child process with its standard input and output on two pipes and exchanges newline-ended
 * lines with it. Start makes the pipes and the process, then reads the greeting through the same
 * Answer that later serves Call. Answer cuts lines from pending_, which keeps bytes read past the
 * last newline, so answers come back in the order the child wrote them.
 */
#include "support/piped_program.h"

void PumpMessagesFor(DWORD milliseconds) {
  // The unsigned difference from this start stays right when the tick count wraps to zero.
  DWORD start = GetTickCount();
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    // Sleeps at most 5 ms, less when a message arrives, so the loop does not spin.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  } while (GetTickCount() - start < milliseconds);
}

std::string TestFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  folder.resize(folder.rfind('\\') + 1);
  return folder;
}

bool PipedProgram::Start(const std::string& program, const std::string& commandLine, const char* folder) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE childIn = nullptr, childOut = nullptr;
  if (!CreatePipe(&childIn, &input_, &inherit, 0)) return false;
  if (!CreatePipe(&output_, &childOut, &inherit, 0)) {
    CloseHandle(childIn);
    return false;
  }
  // The test's own ends must not be inherited: a child holding a write end of its own input would
  // never see that pipe close.
  SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childIn;
  startup.hStdOutput = childOut;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info = {};
  std::string line = commandLine;
  BOOL made = CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, folder, &startup, &info);
  // While the test held childOut too, the output pipe would not break at the child's exit and
  // Answer could not return "GONE".
  CloseHandle(childIn);
  CloseHandle(childOut);
  if (!made) return false;
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  processId_ = info.dwProcessId;
  started_ = Answer(20000) == "ready";
  return started_;
}

PipedProgram::~PipedProgram() {
  if (process_) {
    Post("exit");
    if (WaitForSingleObject(process_, 5000) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
    // TerminateProcess only starts the ending; this waits for it, and returns at once after a
    // normal exit.
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
  }
  if (input_) CloseHandle(input_);
  if (output_) CloseHandle(output_);
}

void PipedProgram::Post(const std::string& command) {
  std::string line = command + "\n";
  DWORD written = 0;
  if (input_) WriteFile(input_, line.data(), (DWORD)line.size(), &written, nullptr);
}

std::string PipedProgram::Answer(DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    DWORD available = 0;
    // Peeking first matters because ReadFile on an empty pipe would block, stopping both the
    // message pump and the time limit.
    if (!output_ || !PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr)) return "GONE";
    if (available) {
      char chunk[4096];
      DWORD got = 0;
      if (!ReadFile(output_, chunk, available < sizeof chunk ? available : sizeof chunk, &got, nullptr)) return "GONE";
      pending_.append(chunk, got);
      continue;
    }
    if (GetTickCount() - start > timeoutMs) return "TIMEOUT";
    PumpMessagesFor(1);
  }
}

std::string PipedProgram::Call(const std::string& command, DWORD timeoutMs) {
  Post(command);
  return Answer(timeoutMs);
}

void PipedProgram::Kill() {
  // The handle stays open after a kill; the destructor closes it.
  if (!process_) return;
  TerminateProcess(process_, 1);
  WaitForSingleObject(process_, 5000);
}
