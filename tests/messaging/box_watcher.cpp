/*
 * Looks through the top-level windows every 30 milliseconds, records title and longest static text
 * of each visible dialog of this process, and sends it OK. The records are shared by the watching
 * thread and the caller of TakeAnsweredBoxes under one critical section, which StartBoxWatcher
 * sets up and which therefore has to run first.
 */
#include "box_watcher.h"

#include <windows.h>
#include <string.h>

namespace {

CRITICAL_SECTION sLock;
std::vector<std::string> sBoxes;
bool sStarted = false;

BOOL CALLBACK LongestStatic(HWND child, LPARAM param) {
  char className[32];
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, "Static") != 0) return TRUE;
  char text[8192];
  GetWindowTextA(child, text, sizeof text);
  std::string* best = reinterpret_cast<std::string*>(param);
  // A message box may have a static control for its icon too; keeping the longest text picks out
  // the message.
  if (strlen(text) > best->size()) *best = text;
  return TRUE;
}

BOOL CALLBACK AnswerBox(HWND window, LPARAM) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char className[32];
  GetClassNameA(window, className, sizeof className);
  if (pid != GetCurrentProcessId() || strcmp(className, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  char title[256];
  GetWindowTextA(window, title, sizeof title);
  std::string text;
  EnumChildWindows(window, LongestStatic, reinterpret_cast<LPARAM>(&text));
  EnterCriticalSection(&sLock);
  sBoxes.push_back(std::string(title) + "|" + text);
  LeaveCriticalSection(&sLock);
  DWORD_PTR ignored = 0;
  // The record is stored before the answer goes out, so it is there once the blocked box call
  // returns. The time limit keeps an unresponsive box from stopping the watcher for good.
  SendMessageTimeoutA(window, WM_COMMAND, IDOK, 0, SMTO_NORMAL, 2000, &ignored);
  return TRUE;
}

DWORD WINAPI WatchBoxes(LPVOID) {
  for (;;) {
    Sleep(30);
    EnumWindows(AnswerBox, 0);
  }
}

}  // namespace

void StartBoxWatcher() {
  if (sStarted) return;
  sStarted = true;
  InitializeCriticalSection(&sLock);
  CloseHandle(CreateThread(nullptr, 0, WatchBoxes, nullptr, 0, nullptr));
}

std::vector<std::string> TakeAnsweredBoxes() {
  EnterCriticalSection(&sLock);
  std::vector<std::string> boxes;
  boxes.swap(sBoxes);
  LeaveCriticalSection(&sLock);
  return boxes;
}
