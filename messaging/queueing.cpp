#include "messaging/queueing.h"

#include <string.h>

#include "messaging/message_files.h"
#include "messaging/registry.h"
#include "messaging/shared_block.h"
#include "messaging/waking.h"

namespace {

// Fills the slot with everything but the text's first byte, then that
// byte: a reader in another process never sees half a message.
void PublishSlotText(QueuedMessage& message, const char* text, size_t length) {
  memcpy(message.text + 1, text + 1, length - 1);
  message.text[length] = '\0';
  MemoryBarrier();
  message.text[0] = text[0];
}

// Writes the file into one candidate folder. 0 when it took the message.
int TryMessageFolder(const char* folder, int slot, const char* text, DWORD length, char* path) {
  if (!folder[0] || strlen(folder) > (size_t)kPathLimit) return -1;
  if (MakeMessageFileName(folder, slot, path) != 0) return -1;
  return WriteTextFile(text, length, path);
}

// 1 when the calling process holds a registration with messages waiting.
bool CallerHasMessagesWaiting() {
  for (const AppRegistration& app : gShared.apps) {
    if (!app.appWindow || !IsFourCharacterSignature(app.signature)) continue;
    bool waiting = false;
    for (int slot = 0; slot < kMessageSlotCount && !waiting; ++slot) waiting = IsSlotAddressedTo(slot, app.signature);
    if (waiting && IsWindowOfCallingProcess(WindowFromStored(app.appWindow))) return true;
  }
  return false;
}

}  // namespace

int FindAnswerSlot(const char* target) {
  // A receiver whose messages fill the table has to answer them to get
  // them fetched by their senders in turn; if it could not, a burst of
  // requests would jam the table for good. Its answer takes a free slot,
  // but only above every message already waiting for that target, so each
  // target still gets its messages in the order they were sent.
  if (!CallerHasMessagesWaiting()) return -1;
  int above = -1;
  for (int slot = 0; slot < kMessageSlotCount; ++slot)
    if (IsSlotAddressedTo(slot, target)) above = slot;
  for (int slot = above + 1; slot < kMessageSlotCount; ++slot)
    if (!IsMessageSlotUsed(slot)) return slot;
  return -1;
}

int StoreMessageInFile(int slot, const char* text) {
  QueuedMessage& message = gShared.slots[slot];
  char target[kSlotTargetSize];
  CopyText(target, message.target, sizeof target);
  DWORD length = (DWORD)strlen(text);
  char folder[kFolderSize];
  char path[kPathLimit + 1];
  // The first folder does not depend on who is registered, so the prune
  // (a look at every program's window) waits until it has failed.
  GetMessageFilesFolder(folder);
  bool stored = TryMessageFolder(folder, slot, text, length, path) == 0;
  bool targetRegistered = false;
  if (!stored) {
    PruneDeadAppsOncePerHold();
    // A target that ended took this slot with its other messages.
    if (message.target[0] == '\0') return -1;
    targetRegistered = FindRegistration(target) != nullptr;
  }
  for (int kind = 2; kind <= 6 && !stored; ++kind) {
    switch (kind) {
      case 2:
      case 4:
        if (!targetRegistered) break;
        if (kind == 2)
          GetAppSubfolderForSignature(target, folder);
        else
          GetAppFolder(target, folder);
        stored = TryMessageFolder(folder, slot, text, length, path) == 0;
        break;
      case 3:
      case 5:
        for (int i = 0; i < kRegistrationCount && !stored; ++i) {
          const AppRegistration& app = gShared.apps[i];
          if (!app.folder[0]) continue;
          if (kind == 3)
            GetAppSubfolder(app.signature, app.folder, folder);
          else
            FolderOfPath(app.folder, folder);
          stored = TryMessageFolder(folder, slot, text, length, path) == 0;
        }
        break;
      case 6: {
        char windows[kPathLimit + 1];
        GetWindowsFolder(windows);
        if (strlen(windows) < 3) break;
        memcpy(folder, windows, 3);
        strcpy(folder + 3, "OSKE_32_MessageFiles");
        stored = TryMessageFolder(folder, slot, text, length, path) == 0;
        break;
      }
    }
  }
  if (!stored) {
    FailureBeep();
    return -1;
  }
  message.inFile = 1;
  message.fileSize = length;
  PublishSlotText(message, path, strlen(path));
  return 0;
}

int QueueMessage(const char* target, const char* text) {
  size_t length = text ? strlen(text) : 0;
  // A slot keeps 4 characters of the target: a longer or shorter name
  // would reach, or be fetched by, another program.
  if (!IsFourCharacterSignature(target) || length < (size_t)kShortestMessage) {
    FailureBeep();
    return -1;
  }
  int slot = 0;
  for (int i = kMessageSlotCount - 1; i >= 0; --i) {
    if (IsMessageSlotUsed(i)) {
      slot = i + 1;
      break;
    }
  }
  if (slot >= kMessageSlotCount) slot = FindAnswerSlot(target);
  if (slot < 0 || slot >= kMessageSlotCount) {
    FailureBeep();
    return -1;
  }
  QueuedMessage& message = gShared.slots[slot];
  memset(&message, 0, sizeof message);
  memcpy(message.target, target, 4);
  if (length < (size_t)kLongMessageLength) {
    message.inFile = 0;
    PublishSlotText(message, text, length);
    return 0;
  }
  return StoreMessageInFile(slot, text);
}

int QueueForWaking(const char* target, const char* text, Wakeup* wakeup, bool* wake) {
  int result = QueueMessage(target, text);
  *wake = result == 0 && GetWakeup(target, wakeup);
  return result;
}

int IsSlotAddressedTo(int slot, const char* signature) {
  return IsMessageSlotUsed(slot) && SlotTargetIs(gShared.slots[slot], signature);
}

unsigned long MessageLength(int slot) {
  const QueuedMessage& message = gShared.slots[slot];
  if (message.inFile) return message.fileSize;
  return (unsigned long)strnlen(message.text, kSlotTextSize);
}

int FindOldestMessageSlot(const char* signature) {
  for (int slot = 0; slot < kMessageSlotCount; ++slot) {
    if (!IsSlotAddressedTo(slot, signature)) continue;
    if (gShared.slots[slot].inFile && !IsFileWithContent(gShared.slots[slot].text)) {
      FailureBeep();
      FreeMessageSlot(slot);
      continue;
    }
    return slot;
  }
  return -1;
}
