#include "partner_program.h"

void PumpFor(DWORD milliseconds) {
  DWORD start = GetTickCount();
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  } while (GetTickCount() - start < milliseconds);
}

bool PartnerProgram::Start(const std::string& program, const std::string& commandLine, const char* folder) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE childIn = nullptr, childOut = nullptr;
  if (!CreatePipe(&childIn, &input_, &inherit, 0) || !CreatePipe(&output_, &childOut, &inherit, 0)) return false;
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
  CloseHandle(childIn);
  CloseHandle(childOut);
  if (!made) return false;
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  return Answer(20000) == "ready";
}

PartnerProgram::~PartnerProgram() {
  if (process_) {
    Post("exit");
    if (WaitForSingleObject(process_, 5000) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
    CloseHandle(process_);
  }
  if (input_) CloseHandle(input_);
  if (output_) CloseHandle(output_);
}

void PartnerProgram::Post(const std::string& command) {
  std::string line = command + "\n";
  DWORD written = 0;
  if (input_) WriteFile(input_, line.data(), (DWORD)line.size(), &written, nullptr);
}

std::string PartnerProgram::Answer(DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    DWORD available = 0;
    if (!output_ || !PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr)) return "GONE";
    if (available) {
      char chunk[4096];
      DWORD got = 0;
      if (!ReadFile(output_, chunk, available < sizeof chunk ? available : sizeof chunk, &got, nullptr)) return "GONE";
      pending_.append(chunk, got);
      continue;
    }
    if (GetTickCount() - start > timeoutMs) return "TIMEOUT";
    PumpFor(1);
  }
}

std::string PartnerProgram::Call(const std::string& command, DWORD timeoutMs) {
  Post(command);
  return Answer(timeoutMs);
}

std::string PartnerProgram::WaitForMessage(const std::string& signature, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    std::string got = Call("fetchkv " + signature);
    if (got != "none" || GetTickCount() - start > timeoutMs) return got;
    PumpFor(20);
  }
}
