// Registering, unregistering and asking whether a program runs.
#include <string.h>

#include "messaging/bridge16.h"
#include "messaging/message_window.h"
#include "messaging/oske_exports.h"
#include "messaging/registry.h"
#include "messaging/shared_block.h"
#include "messaging/table_access.h"
#include "messaging/waking.h"

namespace {

void ShowSignatureTakenBox(const char* signature) {
  char text[200 + kSignatureSize];
  strcpy(text,
         "This application will not be able to communicate with other applications.  "
         "Another application has already registered with the signature: ");
  strncat(text, signature, kSignatureSize - 1);
  MessageBoxA(nullptr, text, "OSKE_32 Message", MB_OK);
}

// Gives a new registration its hidden window and timer. The window is made
// outside the tables' lock; the record is found again afterwards.
void AttachMessageWindow(const char* signature, uint32_t appWindow) {
  // The window belongs to this process, so it takes this process's own
  // instance handle: the shared copy is only the last loader's (and, from
  // a 64-bit process, cut to 32 bits); it serves for the title.
  HWND hidden = CreateMessageWindow(LibraryInstanceOfProcess());
  UINT_PTR timer = hidden ? SetTimer(hidden, kMessageTimerId, kMessageTimerPeriod, nullptr) : 0;
  TableAccess access;
  if (access.held()) {
    for (AppRegistration& app : gShared.apps) {
      if (app.appWindow == appWindow && AppSignatureIs(app, signature) && app.hiddenWindow == 0) {
        app.hiddenWindow = StoredFromWindow(hidden);
        app.timerId = (uint32_t)timer;
        return;
      }
    }
  }
  // The registration went away meanwhile.
  if (hidden) DestroyWindow(hidden);
}

}  // namespace

LONG WINAPI OERegister(const char* signature, HWND window, const char* ignoredName, LONG ignoredValue,
                       const char* ignoredText, const char* menuTitle, const char* folder, UINT wakeupMessage,
                       WORD wordValue, LONG longValue) {
  // Only the caller's own window: another process's window would receive
  // the caller's wake-ups and be answered for.
  if (!window || !IsWindowOfCallingProcess(window)) {
    FailureBeep();
    return -1;
  }
  // A slot stores four characters of its target and senders are refused
  // any other length: a registration under another length could never
  // receive a message.
  if (!IsFourCharacterSignature(signature)) {
    FailureBeep();
    return -1;
  }
  uint32_t stored = StoredFromWindow(window);
  TableAccess access;
  if (!access.held()) return -1;
  AppRegistration* fill = nullptr;
  AppRegistration* firstFree = nullptr;
  for (AppRegistration& app : gShared.apps) {
    if (app.appWindow == 0 && !firstFree) firstFree = &app;
    if (!AppSignatureIs(app, signature)) continue;
    if (app.appWindow == 0 || !IsWindow(WindowFromStored(app.appWindow))) {
      memset(&app, 0, sizeof app);
      fill = &app;
      break;
    }
    if (app.appWindow == stored) {
      CopyText(app.menuTitle, menuTitle, kMenuTitleSize);
      app.wakeupMessage = wakeupMessage;
      app.wordValue = wordValue;
      app.longValue = longValue;
      return 0;
    }
    access.Release();  // no box while other processes wait for the tables
    ShowSignatureTakenBox(signature);
    return -1;
  }
  if (!fill) fill = firstFree;
  if (!fill) return -1;
  fill->appWindow = stored;
  CopyText(fill->signature, signature, kSignatureSize);
  CopyText(fill->menuTitle, menuTitle, kMenuTitleSize);
  fill->wakeupMessage = wakeupMessage;
  fill->wordValue = wordValue;
  fill->longValue = longValue;
  if (folder) CopyText(fill->folder, folder, kFolderSize);
  fill->hiddenWindow = 0;
  fill->timerId = 0;
  access.Release();
  AttachMessageWindow(signature, stored);
  return 0;
}

LONG WINAPI OEExpressRegistration(const char* signature, HWND window, LONG value, const char* folder,
                                  const char* menuTitle, WORD wordValue, LONG longValue) {
  OERegister(signature, window, nullptr, 0, nullptr, menuTitle, folder, WM_COMMAND, wordValue, longValue);
  return 0;
}

LONG WINAPI OEBye(const char* signature) {
  if (!signature) return 0;
  HWND hiddenWindows[kRegistrationCount] = {};
  UINT_PTR timers[kRegistrationCount] = {};
  int hiddenCount = 0;
  {
    TableAccess access;
    if (!access.held()) return 0;
    bool heldByOthers = false;
    for (AppRegistration& app : gShared.apps) {
      if (!AppSignatureIs(app, signature)) continue;
      HWND appWindow = WindowFromStored(app.appWindow);
      HWND hidden = WindowFromStored(app.hiddenWindow);
      // A program takes back only its own registrations (or one whose
      // window is gone, which the next prune would remove anyway).
      bool own = IsWindowOfCallingProcess(appWindow) || IsWindowOfCallingProcess(hidden) || !app.appWindow ||
                 !IsWindow(appWindow);
      if (!own) {
        heldByOthers = true;
        continue;
      }
      if (hidden && IsWindowOfCallingProcess(hidden)) {
        hiddenWindows[hiddenCount] = hidden;
        timers[hiddenCount++] = app.timerId;
      }
      memset(&app, 0, sizeof app);
    }
    // The messages belong to whoever still holds the signature.
    if (!heldByOthers) DropMessagesFor(signature);
  }
  for (int i = 0; i < hiddenCount; ++i) {
    if (!IsWindow(hiddenWindows[i])) continue;
    if (timers[i]) KillTimer(hiddenWindows[i], timers[i]);
    DestroyWindow(hiddenWindows[i]);
  }
  return 0;
}

LONG WINAPI OEAppIsRunning(const char* signature) {
  {
    TableAccess access;
    if (access.held() && IsAppRegistered(signature)) return 1;
  }
  return IsRunningOn16BitSide(signature) ? 1 : 0;
}
