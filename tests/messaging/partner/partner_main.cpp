// A partner program for the messaging tests and the partner workflow: loads
// OSKE_32.dll (the copy beside it, else by name),
// owns one window, and runs the commands that arrive one per line on its
// standard input, answering each with one line on its standard output.
// It keeps its message loop running meanwhile, as a real partner does.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "box_watcher.h"
#include "oske_binding.h"
#include "test_messages.h"

namespace {

OskeApi sOske;
HWND sWindow = nullptr;
LONG sWakes = 0;
CRITICAL_SECTION sInputLock;
std::deque<std::string> sInput;
HANDLE sInputReady = nullptr;

LRESULT CALLBACK PartnerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kTestWakeup) {
    ++sWakes;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

DWORD WINAPI ReadInput(LPVOID) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  std::string line;
  char c;
  DWORD got = 0;
  while (ReadFile(in, &c, 1, &got, nullptr) && got == 1) {
    if (c == '\r') continue;
    if (c != '\n') {
      line.push_back(c);
      continue;
    }
    EnterCriticalSection(&sInputLock);
    sInput.push_back(line);
    LeaveCriticalSection(&sInputLock);
    SetEvent(sInputReady);
    line.clear();
  }
  // The test is gone: end as a program that crashed would.
  EnterCriticalSection(&sInputLock);
  sInput.push_back("exit");
  LeaveCriticalSection(&sInputLock);
  SetEvent(sInputReady);
  return 0;
}

void Reply(const std::string& text) {
  std::string line = text + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), (DWORD)line.size(), &written, nullptr);
}

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

const char* OrNull(const std::string& text) { return text == "-" ? nullptr : text.c_str(); }

std::string Number(long value) { return std::to_string(value); }

// Sends with retries while the table is full, for the racing senders.
std::string Burst(const std::string& target, int count, const std::string& sign) {
  int retries = 0;
  DWORD deadline = GetTickCount() + 180000;
  for (int seq = 0; seq < count; ++seq) {
    std::string text = MakeTestMessage(sign, seq, RaceMessageLength(seq));
    for (;;) {
      LONG result = sOske.Send(target.c_str(), text.c_str(), 0, "PARTNER", 0);
      if (result == 0) break;
      if (result != -1 || GetTickCount() > deadline) return "failed " + Number(seq) + " " + Number(result);
      ++retries;
      Pump();
      Sleep(0);
    }
  }
  return "sent " + Number(count) + " " + Number(retries);
}

// Load from one partner: requests sent as fast as the library takes them
// (each refusal of a full table is offered again at once), the answers
// taken whenever they wait. Requests alternate VER? and CPT?, numbered in
// XTRA; an answer counts as in order when it is the next number with the
// matching reply code. Reports the counts and the round trips (from the
// accepted send to the taken answer) in microseconds.
std::string Load(const std::string& target, int count, const std::string& sign) {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  std::vector<LONGLONG> sentAt(count, 0);
  std::vector<double> trips;
  int sent = 0, answered = 0, inOrder = 0, refusals = 0, foundByPolling = 0;
  DWORD lastLook = GetTickCount();
  DWORD deadline = GetTickCount() + 180000;
  while (answered < count && GetTickCount() < deadline) {
    bool refused = false;
    if (sent < count) {
      char text[128];
      snprintf(text, sizeof text, "MSSG\v%s\vSIGN\v%s\vPSIG\vPRTC\vXTRA\v%d", sent % 2 ? "CPT?" : "VER?", sign.c_str(),
               sent);
      QueryPerformanceCounter(&now);
      LONG result = sOske.Send(target.c_str(), text, 0, "PARTNER", 0);
      if (result == 0) {
        sentAt[sent++] = now.QuadPart;
      } else if (result == -1) {
        ++refusals;
        refused = true;
      } else {
        return "failed " + Number(sent) + " " + Number(result);
      }
    }
    // Answers are looked for on the library's wake-ups, as a partner does,
    // and every half second besides; answers found only then are counted.
    bool woken = sWakes > 0;
    sWakes = 0;
    bool polling = !woken && GetTickCount() - lastLook > 500;
    if (woken || polling) lastLook = GetTickCount();
    while (woken || polling) {
      LONG length = sOske.GetNextMessageLength(sign.c_str());
      if (length <= 0) break;
      std::string reply(length + 1, '\0');
      if (!sOske.GetNextMessage(sign.c_str(), &reply[0], length)) break;
      QueryPerformanceCounter(&now);
      reply.resize(strlen(reply.c_str()));
      size_t xtra = reply.find("\vXTRA\v");
      int seq = xtra == std::string::npos ? -1 : atoi(reply.c_str() + xtra + 6);
      if (seq < 0 || seq >= sent) continue;
      const char* code = seq % 2 ? "MSSG\vCPT!" : "MSSG\vVER!";
      if (seq == answered && reply.compare(0, 9, code) == 0) ++inOrder;
      if (polling) ++foundByPolling;
      trips.push_back((double)(now.QuadPart - sentAt[seq]) * 1e6 / (double)frequency.QuadPart);
      ++answered;
    }
    Pump();
    if (refused || sent == count) MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  std::sort(trips.begin(), trips.end());
  auto at = [&](double fraction) { return trips.empty() ? 0.0 : trips[(size_t)(fraction * (trips.size() - 1) + 0.5)]; };
  char figures[160];
  snprintf(figures, sizeof figures, "answered %d inorder %d sent %d refusals %d polled %d median_us %.0f p99_us %.0f",
           answered, inOrder, sent, refusals, foundByPolling, at(0.5), at(0.99));
  return figures;
}

std::string Run(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  if (command == "reg") {
    std::string sig, folder = "-";
    in >> sig >> folder;
    return Number(sOske.RegisterWindow(sig.c_str(), sWindow, OrNull(folder), kTestWakeup));
  }
  if (command == "regother") {
    std::string sig;
    long long window = 0;
    in >> sig >> window;
    return Number(sOske.RegisterWindow(sig.c_str(), (HWND)(intptr_t)window, nullptr, kTestWakeup));
  }
  if (command == "send" || command == "sendmany") {
    std::string target, sign;
    int flag = 0, count = 1, length = 0, seq = 0;
    in >> target >> flag;
    if (command == "sendmany") in >> count;
    in >> length >> seq >> sign;
    std::string results;
    for (int i = 0; i < count; ++i) {
      std::string text = MakeTestMessage(sign, seq + i, length);
      if (i) results += " ";
      results += Number(sOske.Send(target.c_str(), text.c_str(), flag, "PARTNER", 0));
    }
    return results;
  }
  // Partner-core texts: "sendkv TARGET KEY=value|KEY=value" sends fields
  // joined by 0x0B ('_' in a key stands for a blank, "^r", "^n" and "^t" in
  // a value for a carriage return, a line feed and a tab); "fetchkv SIG"
  // prints the next message with '|' for each 0x0B and the same escapes for
  // line breaks (an answer is one line), or "none".
  if (command == "sendkv") {
    std::string target, fields;
    in >> target;
    std::getline(in >> std::ws, fields);
    std::string text;
    size_t start = 0;
    while (start <= fields.size()) {
      size_t end = fields.find('|', start);
      if (end == std::string::npos) end = fields.size();
      std::string field = fields.substr(start, end - start);
      size_t equals = field.find('=');
      std::string key = field.substr(0, equals);
      for (char& c : key) c = c == '_' ? ' ' : c;
      if (!text.empty()) text += '\x0B';
      std::string value = equals == std::string::npos ? "" : field.substr(equals + 1);
      for (const char* escape : {"^r\r", "^n\n", "^t\t"}) {
        for (size_t at = value.find(escape, 0, 2); at != std::string::npos; at = value.find(escape, at + 1, 2))
          value.replace(at, 2, 1, escape[2]);
      }
      text += key + '\x0B' + value;
      start = end + 1;
    }
    return Number(sOske.Send(target.c_str(), text.c_str(), 0, "PARTNER", 0));
  }
  if (command == "fetchkv") {
    std::string sig;
    in >> sig;
    LONG length = sOske.GetNextMessageLength(sig.c_str());
    if (length <= 0) return "none";
    std::string buffer(length + 1, '\0');
    sOske.GetNextMessage(sig.c_str(), &buffer[0], length);
    buffer.resize(strlen(buffer.c_str()));
    std::string shown;
    for (char c : buffer) shown += c == '\x0B' ? "|" : c == '\r' ? "^r" : c == '\n' ? "^n" : std::string(1, c);
    return shown;
  }
  if (command == "burst") {
    std::string target, sign;
    int count = 0;
    in >> target >> count >> sign;
    return Burst(target, count, sign);
  }
  if (command == "load") {
    std::string target, sign;
    int count = 0;
    in >> target >> count >> sign;
    return Load(target, count, sign);
  }
  if (command == "fetch") {
    std::string sig;
    long n = -1;
    in >> sig >> n;
    LONG length = sOske.GetNextMessageLength(sig.c_str());
    if (n < 0) n = length;
    std::vector<char> buffer(n + 1, 'X');
    LONG got = sOske.GetNextMessage(sig.c_str(), buffer.data(), n);
    return Number(got) + " " + Number(length) + " " + ToHex(buffer.data(), buffer.size());
  }
  if (command == "peek") {
    std::string sig;
    long index = 0, n = 0, offset = 0;
    in >> index >> sig >> n >> offset;
    std::vector<char> buffer(n > 0 ? n + 1 : 1, 'X');
    LONG result = sOske.Peek(index, OrNull(sig), buffer.data(), n, offset);
    return Number(result) + " " + ToHex(buffer.data(), buffer.size());
  }
  if (command == "running") {
    std::string sig;
    in >> sig;
    return Number(sOske.AppIsRunning(sig.c_str()));
  }
  if (command == "bye") {
    std::string sig;
    in >> sig;
    return Number(sOske.Bye(sig.c_str()));
  }
  if (command == "hold") {
    sOske.Increment();
    return "ok";
  }
  if (command == "unhold") {
    sOske.Decrement();
    return "ok";
  }
  if (command == "wakes") {
    LONG wakes = sWakes;
    sWakes = 0;
    return Number(wakes);
  }
  if (command == "library") {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(sOske.module, path, MAX_PATH);
    return path;
  }
  if (command == "window") return Number((long)(intptr_t)sWindow);
  if (command == "pid") return Number((long)GetCurrentProcessId());
  if (command == "destroy") {
    DestroyWindow(sWindow);
    return "ok";
  }
  if (command == "boxes") {
    std::string all;
    for (const std::string& box : TakeAnsweredBoxes()) all += box + "\t";
    return all;
  }
  if (command == "exit") ExitProcess(0);
  return "unknown " + command;
}

}  // namespace

int main() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  folder.resize(folder.rfind('\\') + 1);
  // A copy beside the program is the one the messaging tests share; without
  // one the partner finds the library by name as the family's programs do,
  // which reaches the copy VELDRAN keeps in the Windows folder.
  std::string beside = folder + "OSKE_32.dll";
  bool loaded = GetFileAttributesA(beside.c_str()) != INVALID_FILE_ATTRIBUTES ? sOske.Load(beside.c_str())
                                                                               : sOske.Load("OSKE_32.DLL");
  if (!loaded) {
    Reply("no library");
    return 1;
  }
  StartBoxWatcher();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = PartnerWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "OskeTestPartner";
  RegisterClassA(&windowClass);
  sWindow = CreateWindowExA(0, "OskeTestPartner", "OSKE test partner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                            nullptr, windowClass.hInstance, nullptr);
  InitializeCriticalSection(&sInputLock);
  sInputReady = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  CloseHandle(CreateThread(nullptr, 0, ReadInput, nullptr, 0, nullptr));
  Reply("ready");
  for (;;) {
    MsgWaitForMultipleObjects(1, &sInputReady, FALSE, 50, QS_ALLINPUT);
    Pump();
    for (;;) {
      EnterCriticalSection(&sInputLock);
      if (sInput.empty()) {
        LeaveCriticalSection(&sInputLock);
        break;
      }
      std::string line = sInput.front();
      sInput.pop_front();
      LeaveCriticalSection(&sInputLock);
      Reply(Run(line));
    }
  }
}
