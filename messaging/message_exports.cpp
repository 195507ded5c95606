// Sending, fetching and peeking at messages.
#include <string.h>

#include "messaging/bridge16.h"
#include "messaging/message_files.h"
#include "messaging/message_values.h"
#include "messaging/oske_exports.h"
#include "messaging/queueing.h"
#include "messaging/registry.h"
#include "messaging/shared_block.h"
#include "messaging/table_access.h"
#include "messaging/waking.h"

namespace {

// A message may name as its sender (SIGN) only a signature that the
// calling process holds: receivers answer to SIGN. Under the tables' lock.
bool SenderMayUseText(const char* text) {
  char sender[64];
  if (!GetSenderSignature(text, sender, sizeof sender)) return true;
  return IsRegisteredByCaller(sender) != 0;
}

// Copies at most n characters and fills the rest of the n bytes with NUL.
void CopyWithFill(char* buffer, const char* text, size_t textLength, size_t n) {
  size_t copy = textLength < n ? textLength : n;
  memcpy(buffer, text, copy);
  if (copy < n) memset(buffer + copy, 0, n - copy);
}

// The sender's folder from a greeting's PATH, when the sender is the
// caller and has none yet. Under the tables' lock.
void RecordGreetingFolder(const char* text) {
  char sign[6];
  char path[kFolderSize];
  GetMessageParam("SIGN", text, sign, sizeof sign);
  GetMessageParam("PATH", text, path, sizeof path);
  if (IsRegisteredByCaller(sign)) RecordSenderFolder(sign, path);
}

// The target's registration, for sending; null when it has none. Looking
// at another program's window costs a round trip to the system for each
// one, so the windows are looked at only where that decides what happens
// before the text is queued: in a full table, whose room a program that
// ended may hold, and for a target that is never woken. Elsewhere a target
// that ended is found out when its wake-up cannot be posted. Under the
// tables' lock.
const AppRegistration* FindRegistrationForSending(const char* target) {
  if (IsMessageSlotUsed(kMessageSlotCount - 1)) PruneDeadAppsOncePerHold();
  const AppRegistration* app = FindRegistration(target);
  if (app && app->wakeupMessage == 0) {
    PruneDeadAppsOncePerHold();
    app = FindRegistration(target);
  }
  return app;
}

}  // namespace

LONG WINAPI OESendMessage(const char* target, const char* text, LONG queueIfUnregistered, const char* startValue1,
                          LONG startValue2) {
  BusyScope busy;
  if (!target || !text) return -5;
  // A slot keeps 4 characters of its target and the bridge carries 4: any
  // other name would reach, or be dropped as, another program.
  if (!IsFourCharacterSignature(target)) {
    FailureBeep();
    return -1;
  }
  Wakeup wakeup;
  bool wake = false;
  bool registered = false;
  HWND targetWindow = nullptr;
  int result = -1;
  {
    // One stretch under the lock for everything that reads the tables.
    TableAccess access;
    if (!access.held()) return -1;
    if (!SenderMayUseText(text)) {
      access.Release();
      FailureBeep();
      return -1;
    }
    if (IsGreetingMessage(text)) RecordGreetingFolder(text);
    const AppRegistration* app = FindRegistrationForSending(target);
    if (app) {
      registered = true;
      targetWindow = WindowFromStored(app->appWindow);
      result = QueueForWaking(target, text, &wakeup, &wake);
    }
  }
  if (registered) {
    // Posted after unlocking, so that the woken receiver finds the tables free.
    if (result == 0 && wake && PostWakeupQuietly(wakeup)) return 0;
    if (result == 0 && !wake) return 0;  // never woken: its window was looked at
    if (IsWindow(targetWindow)) {
      if (result == 0) ThrottledFailureBeep();
      return result;
    }
    // The target ended without unregistering: the prune that a look at
    // every window would have made first takes it, its messages and this
    // one away, and the text goes where it would have gone then.
    TableAccess again;
    if (!again.held()) return -1;
    PruneDeadApps();
    if (FindRegistration(target)) return result;  // taken over meanwhile
  }
  // Only a target that is not registered here can run on the 16-bit side
  // (its counterpart learns from the hidden windows who runs here), so
  // only then is it asked, outside the tables' lock, as it may be slow.
  if (IsRunningOn16BitSide(target)) return SendTo16BitSide(target, text);
  if (queueIfUnregistered == 0) return 1003;
  TableAccess again;
  if (!again.held()) return -1;
  result = QueueMessage(target, text);
  if (result == 0) {
    DropMessagesFor(target);
    result = -1;
  }
  return result;
}

LONG WINAPI OEGetNextMessageLength(const char* signature) {
  TableAccess access;
  if (!access.held()) return 0;
  int slot = FindOldestMessageSlot(signature);
  return slot < 0 ? 0 : (LONG)MessageLength(slot);
}

LONG WINAPI OEGetNextMessage(const char* signature, char* buffer, LONG length) {
  TableAccess access;
  DWORD n = buffer && length > 0 ? (DWORD)length : 0;
  if (n > 0) buffer[0] = '\0';
  if (!access.held()) return 0;
  for (int slot = 0; slot < kMessageSlotCount; ++slot) {
    if (!IsSlotAddressedTo(slot, signature)) continue;
    const QueuedMessage& message = gShared.slots[slot];
    if (!message.inFile) {
      if (n > 0) CopyWithFill(buffer, message.text, strnlen(message.text, kSlotTextSize), n);
      FreeMessageSlot(slot);
      return 1;
    }
    // The file is opened only here, once, to be read and removed. One that
    // is gone or empty can never be read; it is dropped (as the length
    // query drops it) rather than hide the receiver's later messages.
    DWORD got = 0;
    int status = TakeMessageFile(buffer, message.text, message.fileSize, n, &got);
    ClearMessageSlot(slot);
    if (status == 0) return 1;
    FailureBeep();
  }
  return 0;
}

LONG WINAPI OEPeekMessage(LONG index, const char* signature, char* buffer, LONG length, LONG offset) {
  TableAccess access;
  bool anyTarget = !signature || strlen(signature) < 4;
  if (buffer && length > 0) buffer[0] = '\0';
  if (!access.held()) return 0;
  int found = -1;
  LONG count = 0;
  for (int slot = 0; slot < kMessageSlotCount && found < 0; ++slot) {
    if (!IsMessageSlotUsed(slot)) continue;
    if (!anyTarget && !IsSlotAddressedTo(slot, signature)) continue;
    if (count++ == index) found = slot;
  }
  if (found < 0) return 0;
  if (length == 0) return (LONG)MessageLength(found);
  if (length < 0 || !buffer) return 0;
  const QueuedMessage& message = gShared.slots[found];
  DWORD from = offset > 0 ? (DWORD)offset : 0;
  if (message.inFile) {
    DWORD got = ReadMessageFileAt(buffer, message.text, message.fileSize, from, (DWORD)length);
    if (got < (DWORD)length) memset(buffer + got, 0, (DWORD)length - got);
  } else {
    size_t textLength = strnlen(message.text, kSlotTextSize);
    if (from < textLength)
      CopyWithFill(buffer, message.text + from, textLength - from, (size_t)length);
    else
      memset(buffer, 0, (size_t)length);
  }
  return (LONG)strnlen(buffer, (size_t)length);
}
