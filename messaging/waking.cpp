#include "messaging/waking.h"

#include <string.h>

#include "messaging/registry.h"
#include "messaging/shared_block.h"
#include "messaging/table_access.h"

namespace {

constexpr DWORD kBeepInterval = 8000;
DWORD sLastBeep = 0;

}  // namespace

void FailureBeep() { MessageBeep(MB_ICONHAND); }

void ThrottledFailureBeep() {
  DWORD now = GetTickCount();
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

int WakeApp(const char* signature) {
  TableAccess access;
  if (!access.held() || !signature || !signature[0]) return 0;
  AppRegistration* found = nullptr;
  for (AppRegistration& app : gShared.apps) {
    if (app.signature[0] && strncmp(app.signature, signature, kSignatureSize) == 0) {
      found = &app;
      break;
    }
  }
  if (!found || found->appWindow == 0 || found->wakeupMessage == 0) return 0;
  HWND window = WindowFromStored(found->appWindow);
  int posted = 0;
  if (found->wakeupMessage == WM_COMMAND) {
    unsigned short id = FindMenuCommandID(window, found->menuTitle, found->wordValue, found->longValue);
    if (id != 0) posted = PostMessageA(window, WM_COMMAND, id, 0) ? 1 : 0;
  } else {
    posted = PostMessageA(window, found->wakeupMessage, found->wordValue, (LPARAM)found->longValue) ? 1 : 0;
  }
  if (!posted) ThrottledFailureBeep();
  return posted;
}

void WakeAppsWithMessages() {
  TableAccess access;
  if (!access.held()) return;
  char failing[kSlotTargetSize] = "";
  for (int slot = 0; slot < kMessageSlotCount; ++slot) {
    if (!IsMessageSlotUsed(slot)) continue;
    char target[kSlotTargetSize];
    CopyText(target, gShared.slots[slot].target, sizeof target);
    if (failing[0] && strcmp(target, failing) == 0) continue;
    if (WakeApp(target)) return;
    if (!failing[0]) CopyText(failing, target, sizeof failing);
  }
}
