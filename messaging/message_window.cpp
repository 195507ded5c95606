/*
 * Creates the hidden window and does the work its messages ask for. A timer message runs a step
 * that prunes and collects wake-ups under the tables' lock, then wakes the receivers after giving
 * it up. A bridge message gets its answer as the window procedure's result, and other messages
 * take the default handling.
 */
#include "messaging/message_window.h"

#include <stdio.h>

#include "messaging/bridge16.h"
#include "messaging/registry.h"
#include "messaging/shared_block.h"
#include "messaging/table_access.h"
#include "messaging/waking.h"

HWND CreateMessageWindow(HINSTANCE instance) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = MessageWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "OSKE_32";
  RegisterClassA(&windowClass);  // fails harmlessly when already registered
  char title[32];
  // The handle prints as a signed number: 0xFFFF0000 gives -65536.
  snprintf(title, sizeof title, "OSKE_32 %ld", (long)(int32_t)gShared.libraryInstance);
  return CreateWindowExA(0, "OSKE_32", title, 0x4000, 0, 0, 30, 30, nullptr, nullptr, instance, nullptr);
}

void RunTimerStep() {
  RepairBusyOfEndedProcesses();
  // A tick never waits for another process: it comes again in 2 seconds.
  if (!LockTables(0)) return;
  // A count below 0 would fail the idle test and hold off the pruning and waking.
  if (gShared.inMyRoutines < 0) InterlockedExchange(&gShared.inMyRoutines, 0);
  bool idle = gShared.inMyRoutines == 0;
  WaitingWakeups waiting;
  if (idle) {
    PruneDeadApps();
    CollectWaitingWakeups(&waiting);
  }
  UnlockTables();
  if (idle) WakeAppsWithMessages(waiting);
}

LRESULT CALLBACK MessageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    RunTimerStep();
  } else if (message == kBridgeMessage) {
    if (wParam == kBridgeAskRunning) {
      char signature[8];
      LongToSignature((uint32_t)lParam, signature);
      TableAccess access;
      // When the lock is not obtained the answer is 0, the same as for a program that is not
      // running.
      return access.held() ? IsAppRegistered(signature) : 0;
    }
    if (wParam == kBridgeTakeText) return (LRESULT)(LONG)TakeTransferFile((uint32_t)lParam);
    return -1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
