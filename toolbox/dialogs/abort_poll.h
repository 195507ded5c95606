// The abort polls of long loops. There is one thread: drawing, hit-testing
// and the other long loops call a poll that looks at the message queue for
// Esc, a key pressed with Ctrl, a mouse click and a waiting partner message
// that changes the map. A poll looks at most every 500 ms, and at every
// call while another application is active.
#pragma once
#include "toolbox/glue/hook_records.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kAbortPollInterval = 500,  // milliseconds between two polls that look
  kPollGoOn = 0,
  kPollStop = 1,    // the user asked to stop, or partner messages were handled
  kPollRepaint = 2  // in the background, and the main window needs repainting
};

// What the polls need of partner messaging and of the map window above the
// toolbox; partners and the shell install them. Null entries do nothing.
#define PARTNER_POLL_HOOK_MEMBERS(CALL_UP, DEFAULTED)                                          \
  CALL_UP(i32, isMapChangingMessageQueued, ()) /* 1 when a queued partner message changes the map */ \
  CALL_UP(i32, processQueue, ())               /* handles the whole queue of partner messages */     \
  CALL_UP(void, invalidateMap, ())             /* marks the map for a complete redraw */

struct PartnerPollHooks {
  PARTNER_POLL_HOOK_MEMBERS(HOOK_MEMBER, HOOK_MEMBER_DEFAULTED)
};
void InstallPartnerPollHooks(const PartnerPollHooks* hooks);  // null removes them
PartnerPollHooks InstalledPartnerPollHooks();

i32 CheckCancelKeys();  // removes pending keys; 1 for Esc or a Ctrl key among them
i32 CheckUserCancel();  // the full poll: partners, clicks, keys (a Ctrl key stays queued)
// Makes the next poll look whatever the time (the throttle is per program).
void ResetAbortPollThrottle();
// The polls that looked at the message queue since the program began.
i32 CountAbortPolls();
