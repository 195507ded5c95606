#include "messaging/bridge16.h"

#include <stdio.h>
#include <string.h>

#include "messaging/message_files.h"
#include "messaging/queueing.h"
#include "messaging/registry.h"
#include "messaging/table_access.h"
#include "messaging/waking.h"

HWND Find16BitPartnerWindow() { return FindWindowA("OSKE_16", nullptr); }

namespace {

// The counterpart's window as last found by this process. Each lookup is a
// walk of the system's windows; the window found stays valid until it is
// destroyed, which a failed request to it shows.
HWND volatile sCounterpart = nullptr;

HWND CounterpartWindow() {
  HWND window = sCounterpart;
  if (!window) sCounterpart = window = Find16BitPartnerWindow();
  return window;
}

// Sends one request to the counterpart; false when there is none or it
// does not answer. A kept window that is gone is looked for once more, so
// a counterpart that started again is reached at its new window.
bool AskCounterpart(WPARAM request, const char* signature, UINT timeoutMs, DWORD_PTR* answer) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool kept = sCounterpart != nullptr;
    HWND window = CounterpartWindow();
    if (!window) return false;
    if (SendMessageTimeoutA(window, kBridgeMessage, request, (LPARAM)SignatureToLong(signature),
                            SMTO_ABORTIFHUNG | SMTO_NORMAL, timeoutMs, answer))
      return true;
    // A hung counterpart keeps its window; only a lost one is looked for.
    if (IsWindow(window)) return false;
    InterlockedCompareExchangePointer((PVOID volatile*)&sCounterpart, nullptr, window);
    if (!kept) return false;
  }
  return false;
}

}  // namespace

void GetTransferFilePath(const char* name, char* out) {
  char folder[kPathLimit + 1];
  GetWindowsFolder(folder);
  size_t n = strlen(folder);
  snprintf(out, MAX_PATH, "%s%s%s", folder, n && folder[n - 1] == '\\' ? "" : "\\", name);
}

int IsRunningOn16BitSide(const char* signature) {
  DWORD_PTR answer = 0;
  if (!AskCounterpart(kBridgeAskRunning, signature, kBridgeQueryTimeoutMs, &answer)) return 0;
  return answer != 0 ? 1 : 0;
}

int SendTo16BitSide(const char* signature, const char* text) {
  if (!CounterpartWindow()) return -1;
  char path[MAX_PATH];
  GetTransferFilePath("OSKE_16.PAS", path);
  // The counterpart would otherwise read a stale or partial file.
  if (WriteTextFile(text, (DWORD)strlen(text), path) != 0) return 1002;
  DWORD_PTR answer = 0;
  if (!AskCounterpart(kBridgeTakeText, signature, kBridgeSendTimeoutMs, &answer)) return -1;
  return (int)(LONG)answer;
}

int TakeTransferFile(uint32_t signatureValue) {
  char signature[8];
  LongToSignature(signatureValue, signature);
  char path[MAX_PATH];
  GetTransferFilePath("OSKE_32.PAS", path);
  HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1001;
  LARGE_INTEGER end = {}, zero = {};
  DWORD size = 0;
  if (SetFilePointerEx(file, zero, &end, FILE_END) && end.QuadPart > 0 && end.QuadPart < 0x7FFFFFFE)
    size = (DWORD)end.QuadPart;
  SetFilePointerEx(file, zero, nullptr, FILE_BEGIN);
  char* text = size ? (char*)NewLockedBlock((size_t)size + 1) : nullptr;
  if (!text) {
    CloseHandle(file);
    return 1001;
  }
  DWORD got = size;
  ReadFileChunked(file, &got, text);  // a read error queues what was read
  text[got] = '\0';
  CloseHandle(file);
  DeleteFileA(path);
  Wakeup wakeup;
  bool wake = false;
  int result = -1;
  {
    TableAccess access;
    if (access.held()) result = QueueForWaking(signature, text, &wakeup, &wake);
  }
  DisposeLockedBlock(text);
  if (wake) PostWakeup(wakeup);
  return result;
}
