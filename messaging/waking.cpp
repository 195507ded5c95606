/*
 * Turns a program's registration into a posted message that wakes it. GetWakeup copies the
 * registered window, message and values into a Wakeup while the tables' lock is held, and
 * CollectWaitingWakeups does so for each slot in use. PostWakeup and WakeAppsWithMessages then
 * work from those copies alone, so they need no shared data once the lock is given up.
 */
#include "messaging/waking.h"

#include <string.h>

#include "messaging/registry.h"
#include "messaging/shared_block.h"

namespace {

constexpr DWORD kBeepInterval = 8000;
DWORD sLastBeep = 0;

}  // namespace

void FailureBeep() { MessageBeep(MB_ICONHAND); }

void ThrottledFailureBeep() {
  DWORD now = GetTickCount();
  // After a beep at tick 10000, a failure at 18000 stays silent and one at 18001 beeps. The second
  // test lets the beep through once the tick count has wrapped to a smaller value.
  if (now - sLastBeep > kBeepInterval || now < sLastBeep) {
    sLastBeep = now;
    FailureBeep();
  }
}

void StripAmpersands(char* text) {
  char* out = text;
  for (const char* in = text; *in; ++in)
    if (*in != '&') *out++ = *in;
  *out = '\0';
}

int EqualMenuTitles(char* a, char* b) {
  StripAmpersands(a);
  StripAmpersands(b);
  return strcmp(a, b) == 0;
}

// Bar position 0 is never looked at. The values are zero-based positions: wordValue 2 with
// longValue 0 means the third entry of the matching menu, and with longValue 1 the second item of
// the submenu which that entry opens. Comparing strips the title in place.
unsigned short FindMenuCommandID(HWND window, char* title, unsigned short wordValue, long longValue) {
  HMENU bar = GetMenu(window);
  if (!bar) return 0;
  for (int position = 1; position <= 14; ++position) {
    char item[64];
    if (GetMenuStringA(bar, position, item, sizeof item, MF_BYPOSITION) <= 0) continue;
    if (!EqualMenuTitles(item, title)) continue;
    HMENU submenu = GetSubMenu(bar, position);
    if (!submenu) return 0;
    if (longValue == 0) return (unsigned short)GetMenuItemID(submenu, wordValue);
    HMENU inner = GetSubMenu(submenu, wordValue);
    return inner ? (unsigned short)GetMenuItemID(inner, (int)longValue) : 0;
  }
  return 0;
}

bool GetWakeup(const char* signature, Wakeup* out) {
  if (!signature || !signature[0]) return false;
  AppRegistration* app = FindRegistration(signature);
  if (!app || app->appWindow == 0 || app->wakeupMessage == 0) return false;
  out->window = WindowFromStored(app->appWindow);
  out->message = app->wakeupMessage;
  out->wordValue = app->wordValue;
  out->longValue = (LPARAM)app->longValue;
  out->menuTitle[0] = '\0';
  if (app->wakeupMessage == WM_COMMAND) {
    // The lookup strips the registered title for good, as it always has.
    StripAmpersands(app->menuTitle);
    CopyText(out->menuTitle, app->menuTitle, sizeof out->menuTitle);
  }
  return true;
}

int PostWakeupQuietly(Wakeup& wakeup) {
  int posted = 0;
  // The registered values only locate the menu item here; the message carries the item's id
  // instead, and an id of 0 posts nothing.
  if (wakeup.message == WM_COMMAND) {
    unsigned short id =
        FindMenuCommandID(wakeup.window, wakeup.menuTitle, (unsigned short)wakeup.wordValue, (long)wakeup.longValue);
    if (id != 0) posted = PostMessageA(wakeup.window, WM_COMMAND, id, 0) ? 1 : 0;
  } else {
    posted = PostMessageA(wakeup.window, wakeup.message, wakeup.wordValue, wakeup.longValue) ? 1 : 0;
  }
  return posted;
}

int PostWakeup(Wakeup& wakeup) {
  int posted = PostWakeupQuietly(wakeup);
  if (!posted) ThrottledFailureBeep();
  return posted;
}

void CollectWaitingWakeups(WaitingWakeups* out) {
  out->count = 0;
  for (int slot = 0; slot < kMessageSlotCount; ++slot) {
    if (!IsMessageSlotUsed(slot)) continue;
    int at = out->count++;
    CopyText(out->target[at], gShared.slots[slot].target, kSlotTargetSize);
    out->wakeable[at] = GetWakeup(out->target[at], &out->wakeup[at]);
  }
}

void WakeAppsWithMessages(WaitingWakeups& waiting) {
  // Only the first target that fails is skipped at its later slots.
  const char* failing = nullptr;
  for (int at = 0; at < waiting.count; ++at) {
    const char* target = waiting.target[at];
    if (failing && strcmp(target, failing) == 0) continue;
    // A target that is not wakeable counts as failed without a beep. With A, B, A, C waiting and A
    // and B failing, the tries are A, B, C.
    if (waiting.wakeable[at] && PostWakeup(waiting.wakeup[at])) return;
    if (!failing && target[0]) failing = target;
  }
}
