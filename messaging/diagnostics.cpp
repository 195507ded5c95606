/*
 * Builds two reports from the shared tables, queued messages and registered programs, and shows
 * them in message boxes. Each display export first checks that the hidden window exists, then has
 * its text built under the tables' lock, which ends with the builder, and only then opens the box.
 * The busy counter stays raised until the box is closed. A timed wait, two cursor setters and
 * direct access to the busy counter complete the exports.
 */
#include "messaging/diagnostics.h"

#include <stdio.h>
#include <string.h>

#include "messaging/oske_exports.h"
#include "messaging/registry.h"
#include "messaging/shared_block.h"
#include "messaging/table_access.h"

// The longest result, -2147483648, needs 12 bytes with its terminator, so the 16 in AppendNumber
// are enough.
void NumToDecimalText(long value, char* out) { sprintf(out, "%ld", (long)(int32_t)value); }

namespace {

// The buffer must already hold a terminated string, which is why both builders start by emptying
// it. Once it is full, further text is dropped.
void Append(char* out, size_t size, const char* text) {
  size_t n = strlen(out);
  if (n + 1 < size) CopyText(out + n, text, size - n);
}

void AppendNumber(char* out, size_t size, long value) {
  char number[16];
  NumToDecimalText(value, number);
  Append(out, size, number);
}

// When no hidden window exists anywhere, says what is left of it.
void CheckMessageWindowsExist() {
  if (FindWindowA("OSKE_32", nullptr)) return;
  const char* text = FindWindowA(nullptr, "OSKE_32") ? "OSKE_32 class is gone, but title is alive"
                                                     : "OSKE_32 class and title are gone";
  MessageBoxA(nullptr, text, "DLL ERROR", MB_OK);
}

}  // namespace

void BuildEventsText(long shownCounter, char* out, size_t size) {
  out[0] = '\0';
  Append(out, size, "gInMyRoutines = ");
  AppendNumber(out, size, shownCounter);
  Append(out, size, "\r\n__ ToSIG___MSSG____________\r\n");
  TableAccess access;
  for (int slot = 0; slot < kMessageSlotCount; ++slot) {
    Append(out, size, ": ");
    if (access.held() && IsMessageSlotUsed(slot)) {
      const QueuedMessage& message = gShared.slots[slot];
      // Keeps the first 36 characters. For a message stored in a file, text holds the file's path,
      // so the row shows the start of that path.
      char start[37];
      CopyText(start, message.text, sizeof start);
      Append(out, size, message.target);
      Append(out, size, " : ");
      Append(out, size, start);
      Append(out, size, "...");
    }
    Append(out, size, "\r\n");
  }
}

void BuildAppsText(long shownCounter, char* out, size_t size) {
  out[0] = '\0';
  TableAccess access;
  if (access.held()) PruneDeadApps();
  Append(out, size, "gInMyRoutines = ");
  AppendNumber(out, size, shownCounter);
  Append(out, size, "\r\n\r\n");
  Append(out, size, "i : signature : window : &window : timer ID : OSKE32 w : wakeupMessage : WORD : LONG\r\n\r\n");
  for (int i = 0; i < kRegistrationCount; ++i) {
    AppendNumber(out, size, i);
    Append(out, size, " : ");
    const AppRegistration& app = gShared.apps[i];
    if (access.held() && app.appWindow) {
      char signature[kSignatureSize];
      CopyText(signature, app.signature, sizeof signature);
      // The order must match the heading row. The second value is the address of the record as
      // this process sees it.
      const long values[] = {(long)(int32_t)app.appWindow,
                             (long)(int32_t)(intptr_t)&app,
                             (long)(int32_t)app.timerId,
                             (long)(int32_t)app.hiddenWindow,
                             (long)(int32_t)app.wakeupMessage,
                             (long)app.wordValue,
                             (long)app.longValue};
      Append(out, size, signature);
      for (long value : values) {
        Append(out, size, " : ");
        AppendNumber(out, size, value);
      }
    }
    Append(out, size, "\r\n");
  }
}

LONG WINAPI OEDisplayOSKEEvents() {
  BusyScope busy;
  CheckMessageWindowsExist();
  static char text[kDisplayTextSize];
  BuildEventsText(gShared.inMyRoutines - 1, text, sizeof text);
  return MessageBoxA(nullptr, text, "Archived events", MB_OK);
}

LONG WINAPI OEDisplayApps() {
  BusyScope busy;
  CheckMessageWindowsExist();
  static char text[kDisplayTextSize];
  BuildAppsText(gShared.inMyRoutines - 1, text, sizeof text);
  return MessageBoxA(nullptr, text, "Registered 32 Bit Apps", MB_OK);
}

LONG WINAPI OEWaitMilliseconds(LONG milliseconds) {
  DWORD start = GetTickCount();
  DWORD end = start + (DWORD)milliseconds;
  DWORD now = start;
  // A sum past 32 bits ends the wait at once, as a negative argument normally does: start 5000
  // with -1 gives 4999.
  if (end < start) return (LONG)now;
  while (now < end) {
    MSG message;
    // Looking without removing lets messages sent by other threads be handled, while posted ones
    // stay queued for the caller's own loop.
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    DWORD left = end - now;
    // Sleeps at most 10 ms per round, less when input arrives; 25 ms left takes about three
    // rounds.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 10 ? left : 10, QS_ALLINPUT);
    now = GetTickCount();
    if (now < start) break;  // the counter wrapped
  }
  return (LONG)now;
}

namespace {

// The caller's cursor becomes a standard one; the previous one, as a number.
LONG ShowStandardCursor(LPCSTR which) {
  HCURSOR cursor = LoadCursorA(nullptr, which);
  if (!cursor) return 0;
  return (LONG)(intptr_t)SetCursor(cursor);
}

}  // namespace

LONG WINAPI OESetWatchCursor() { return ShowStandardCursor(IDC_WAIT); }
LONG WINAPI OEInitCursor() { return ShowStandardCursor(IDC_ARROW); }

// Each call needs a matching OEDecrement_gInMyRoutines, or the busy count stays raised.
void WINAPI OEIncrement_gInMyRoutines() { RaiseBusy(); }
void WINAPI OEDecrement_gInMyRoutines() { LowerBusy(); }
