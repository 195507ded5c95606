#include "partners/incoming_queue.h"

#include <cstring>

#include "partners/dispatcher.h"
#include "partners/friend_list.h"
#include "partners/friend_files.h"
#include "partners/library_binding.h"
#include "partners/sharing_menu.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/modal_depth.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kFetchCaller = "HandleIACMessage()";

typedef LONG(WINAPI* LengthProc)(const char*);
typedef LONG(WINAPI* FetchProc)(const char*, char*, LONG);

Handle gQueue[kIncomingQueueSize];
bool gFetching = false;
bool gDraining = false;

// Clears its flag however the guarded step ends.
struct GuardFlag {
  explicit GuardFlag(bool* flag) : flag_(flag) { *flag_ = true; }
  ~GuardFlag() { *flag_ = false; }
  bool* flag_;
};

Handle TakeFirst() {
  Handle first = gQueue[0];
  memmove(&gQueue[0], &gQueue[1], sizeof(gQueue[0]) * (kIncomingQueueSize - 1));
  gQueue[kIncomingQueueSize - 1] = nullptr;
  return first;
}

// A message too long to keep is still taken, so it blocks nobody behind it.
void DropNextMessage(FetchProc fetch) {
  char none[1] = {0};
  fetch(kVeldranSignature, none, 0);
}

i32 PollSeesMapChange() { return AreIACDrainsHeld() ? 0 : IsMapChangingMessageQueued(); }

i32 PollDrainsQueue() { return ProcessIACQueue(); }

}  // namespace

void ClearIACQueue() { memset(gQueue, 0, sizeof gQueue); }

i32 EnqueueIACMessage(Handle message) {
  for (Handle& place : gQueue) {
    if (!place) {
      place = message;
      return 0;
    }
  }
  SysBeep(1);
  DisposeHandle(message);
  return kFailed;
}

namespace {

// Takes the library's next message into the queue: 1 taken, 0 nothing
// waits, -1 on a failure.
i32 FetchOneMessage(LengthProc length, FetchProc fetch) {
  LONG n = length(kVeldranSignature);
  if (n <= 0) return 0;
  if (!fetch) {
    SysBeep(1);
    return kFailed;
  }
  if (n > kMaxIACMessageLength) {
    DropNextMessage(fetch);
    SysBeep(1);
    return kFailed;
  }
  Handle message = MyNewHandle(n + 1);
  if (!message) {
    ReportTechError(kFetchCaller, "MyNewHandle()", memFullErr);
    return kFailed;
  }
  if (fetch(kVeldranSignature, *message, n) == 0) {
    DisposeHandle(message);
    StopAlert("IAC message promised but not available.");
    return kFailed;
  }
  (*message)[n] = 0;
  EnqueueIACMessage(message);
  return 1;
}

}  // namespace

i32 FetchIACMessagesWhileRoom() {
  if (gFetching) return 0;
  GuardFlag guard(&gFetching);
  LengthProc length = (LengthProc)(void*)LookupIACProc("OEGetNextMessageLength");
  FetchProc fetch = (FetchProc)(void*)LookupIACProc("OEGetNextMessage");
  if (!length) {
    SysBeep(1);
    return kFailed;
  }
  // A message the library accepted is never dropped here: with all places
  // taken it waits in the library, whose timer wakes the program again, and
  // the drain takes it as soon as a place is free.
  while (CountIACMessages() < kIncomingQueueSize) {
    i32 taken = FetchOneMessage(length, fetch);
    if (taken <= 0) return taken;
  }
  return 0;
}

i32 HandleIACMessage(WPARAM, LPARAM) { return FetchIACMessagesWhileRoom(); }

namespace {

// The drain's refill: silent without the library, which then beeps only
// where a wake-up or a send asked for it.
void RefillFromLibrary() {
  if (LookupIACProc("OEGetNextMessageLength")) FetchIACMessagesWhileRoom();
}

}  // namespace

i32 AreIACDrainsHeld() { return ModalStepDepth() > 0 || IsProgressDialogOpen() ? 1 : 0; }

i32 ProcessIACQueue() {
  if (!FriendList) return kFailed;
  if (gDraining || AreIACDrainsHeld()) return 0;
  GuardFlag guard(&gDraining);
  i32 partnersBefore = CountFriends();
  i32 result = 0;
  // Each freed place takes the next message waiting in the library, so a
  // burst flows through the ten places; the drain gives the program back
  // to its user after a while and goes on at the next tick.
  DWORD start = GetTickCount();
  for (;;) {
    if (!gQueue[0]) RefillFromLibrary();
    if (!gQueue[0] || GetTickCount() - start > kDrainTimeBudgetMs) break;
    Handle message = TakeFirst();
    result |= DispatchIACMessage(*message);
    DisposeHandle(message);
    RefillFromLibrary();
  }
  for (i32 i = 0; i < partnersBefore && FriendList; i++) {
    FriendRecord* partner = GetFriend(i);
    if (!partner || !partner->pendingChoice || !IACAppIsRunning(partner->SIGN)) continue;
    i16 choice = partner->pendingChoice;
    DoFriendMenuItem(choice);
    if ((partner = GetFriend(i)) != nullptr) partner->pendingChoice = 0;
    ShowInMessageBar("");
  }
  return result;
}

i32 IsMapChangingMessageQueued() {
  for (Handle message : gQueue) {
    if (!message) break;
    if (IsMapChangingMessage(*message)) return 1;
  }
  return 0;
}

i32 CountIACMessages() {
  i32 n = 0;
  while (n < kIncomingQueueSize && gQueue[n]) n++;
  return n;
}

const char* PeekIACMessage(i32 place) {
  return place >= 0 && place < kIncomingQueueSize && gQueue[place] ? *gQueue[place] : nullptr;
}

i32 InitialBackgroundState() { return 0; }

void InstallPartnerPolls(void (*invalidateMap)()) {
  PartnerPollHooks hooks = {PollSeesMapChange, PollDrainsQueue, invalidateMap};
  InstallPartnerPollHooks(&hooks);
}
