#include "toolbox/dialogs/escape_key.h"

#include "toolbox/dialogs/help_window.h"

namespace {

const char kWatchedProperty[] = "VeldranEscapeWatch";
const char kHelpTargetProperty[] = "VeldranHelpKeyTarget";
HHOOK gFilterHook = nullptr;
i32 gWatchCount = 0;
bool gInHelpKeys = false;  // the help window's keys are being handled

// The system's dialog loops hand every message to this filter before their
// own keyboard handling (IsDialogMessage calls it first).
LRESULT CALLBACK EscapeFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_DIALOGBOX && lParam) {
    MSG* msg = (MSG*)lParam;
    // While a dialog waits, its loop gets the keys of the help window open
    // beside it, and its dialog handling passes over another window's keys:
    // they are the help window's own, as in the program's loop (Esc closes
    // it, Tab moves on). The help window's own dialog handling comes back
    // through here and goes on past.
    if (!gInHelpKeys && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
      gInHelpKeys = true;
      i32 taken = HandleHelpWindowMessage(msg);
      gInHelpKeys = false;
      if (taken) return 1;
    }
    if ((msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_ESCAPE && msg->hwnd) {
      HWND dialog = GetAncestor(msg->hwnd, GA_ROOT);
      if (dialog && GetPropA(dialog, kWatchedProperty)) {
        if (msg->message == WM_KEYDOWN) SendMessageA(dialog, kEscapeKeyMessage, 0, 0);
        return 1;  // taken: the system does not turn it into IDCANCEL
      }
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && msg->hwnd) {
      HWND dialog = GetAncestor(msg->hwnd, GA_ROOT);
      if (dialog && GetPropA(dialog, kWatchedProperty)) {
        // Posted: the help window opens after the key has left the dialog.
        PostMessageA(dialog, kHelpKeyMessage, 0, 0);
        return 1;
      }
      HWND target = dialog ? (HWND)GetPropA(dialog, kHelpTargetProperty) : nullptr;
      if (target) {
        PostMessageA(target, kHelpKeyMessage, 0, 0);
        return 1;
      }
    }
  }
  return CallNextHookEx(gFilterHook, code, wParam, lParam);
}

void HoldFilter() {
  if (gWatchCount++ == 0 && !gFilterHook) {
    gFilterHook = SetWindowsHookExA(WH_MSGFILTER, EscapeFilter, nullptr, GetCurrentThreadId());
  }
}

void ReleaseFilter() {
  if (gWatchCount > 0 && --gWatchCount == 0 && gFilterHook) {
    UnhookWindowsHookEx(gFilterHook);
    gFilterHook = nullptr;
  }
}

}  // namespace

void BeginEscapeWatch(HWND dialog) {
  SetPropA(dialog, kWatchedProperty, (HANDLE)1);
  HoldFilter();
}

void EndEscapeWatch(HWND dialog) {
  if (dialog) RemovePropA(dialog, kWatchedProperty);
  ReleaseFilter();
}

void BeginHelpKeyWatch(HWND dialog, HWND target) {
  SetPropA(dialog, kHelpTargetProperty, (HANDLE)target);
  HoldFilter();
}

void EndHelpKeyWatch(HWND dialog) {
  if (!dialog || !RemovePropA(dialog, kHelpTargetProperty)) return;
  ReleaseFilter();
}
