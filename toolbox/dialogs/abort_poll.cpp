#include "toolbox/dialogs/abort_poll.h"

#include <windows.h>
#include <dde.h>

#include "toolbox/glue/event_record.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"

namespace {

PartnerPollHooks gHooks = {nullptr, nullptr, nullptr};
DWORD gLastPoll = 0;
bool gPolledOnce = false;
i32 gPolls = 0;  // polls that looked at the queue, for the tests

bool ThrottleSaysWait() {
  DWORD now = GetTickCount();
  if (!IsInBackground() && gPolledOnce && now - gLastPoll < (DWORD)kAbortPollInterval) return true;
  gLastPoll = now;
  gPolledOnce = true;
  return false;
}

bool HasPendingClick() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE) ||
         PeekMessageA(&msg, nullptr, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_NOREMOVE);
}

// Walks the pending key messages in order. Ctrl counts as held when it is
// down now or a queued Ctrl key-down comes before the key.
i32 LookAtKeys(bool removeAll) {
  i32 result = kPollGoOn;
  bool ctrl = CmdKeyDown() != 0;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) {
    bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    bool isCtrl = msg.wParam == VK_CONTROL || msg.wParam == VK_LCONTROL || msg.wParam == VK_RCONTROL;
    if (isCtrl && (down || up)) ctrl = down;
    bool ctrlKey = down && ctrl && !isCtrl;
    if (ctrlKey && !removeAll) return kPollStop;  // stays queued for the command it is
    if (ctrlKey || (down && msg.wParam == VK_ESCAPE)) result = kPollStop;
    PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
  }
  return result;
}

i32 Poll(bool full) {
  if (ThrottleSaysWait()) return kPollGoOn;
  ++gPolls;
  MSG msg;
  // Lets the system deliver messages sent to the program's windows.
  PeekMessageA(&msg, nullptr, WM_DDE_FIRST, WM_DDE_LAST, PM_NOREMOVE);
  i32 result = kPollGoOn;
  if (full) {
    if (gHooks.isMapChangingMessageQueued && gHooks.isMapChangingMessageQueued()) {
      result = kPollStop;
      if (gHooks.processQueue) gHooks.processQueue();
      if (gHooks.invalidateMap) gHooks.invalidateMap();
    }
    if (HasPendingClick()) result = kPollStop;
  }
  if (LookAtKeys(!full) == kPollStop) result = kPollStop;
  HWND main = GetMainWindow();
  if (IsInBackground() && main && HasUpdateRegion(main)) result = kPollRepaint;
  return result;
}

}  // namespace

void InstallPartnerPollHooks(const PartnerPollHooks* hooks) {
  gHooks = hooks ? *hooks : PartnerPollHooks{nullptr, nullptr, nullptr};
}

PartnerPollHooks InstalledPartnerPollHooks() { return gHooks; }
HOOK_RECORD_ENTRY(PartnerPollHooks, PARTNER_POLL_HOOK_MEMBERS, gHooks, gHooks = PartnerPollHooks{})

i32 CheckCancelKeys() { return Poll(false); }

i32 CheckUserCancel() { return Poll(true); }

void ResetAbortPollThrottle() { gPolledOnce = false; }

i32 CountAbortPolls() { return gPolls; }
