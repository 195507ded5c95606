#include "messaging/queueing.h"

#include <string.h>

#include "messaging/message_files.h"
#include "messaging/registry.h"
#include "messaging/shared_block.h"
#include "messaging/table_access.h"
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

}  // namespace

int StoreMessageInFile(int slot, const char* text) {
  TableAccess access;
  if (!access.held()) return -1;
  QueuedMessage& message = gShared.slots[slot];
  PruneDeadApps();
  char target[kSlotTargetSize];
  CopyText(target, message.target, sizeof target);
  bool targetRegistered = IsAppRegistered(target) != 0;
  DWORD length = (DWORD)strlen(text);
  char folder[kFolderSize];
  char path[kPathLimit + 1];
  bool stored = false;
  for (int kind = 1; kind <= 6 && !stored; ++kind) {
    switch (kind) {
      case 1:
        GetMessageFilesFolder(folder);
        stored = TryMessageFolder(folder, slot, text, length, path) == 0;
        break;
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
  PublishSlotText(message, path, strlen(path));
  return 0;
}

int QueueMessage(const char* target, const char* text) {
  TableAccess access;
  if (!access.held()) return -1;
  size_t length = text ? strlen(text) : 0;
  if (length < (size_t)kShortestMessage) {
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
  if (slot >= kMessageSlotCount) {
    FailureBeep();
    return -1;
  }
  QueuedMessage& message = gShared.slots[slot];
  memset(&message, 0, sizeof message);
  for (int i = 0; i < 4 && target && target[i]; ++i) message.target[i] = target[i];
  if (length < (size_t)kLongMessageLength) {
    message.inFile = 0;
    PublishSlotText(message, text, length);
    return 0;
  }
  return StoreMessageInFile(slot, text);
}

int QueueAndWake(const char* target, const char* text) {
  TableAccess access;
  if (!access.held()) return -1;
  int result = QueueMessage(target, text);
  if (result == 0) WakeApp(target);
  return result;
}

int IsSlotAddressedTo(int slot, const char* signature) {
  if (!signature || !IsMessageSlotUsed(slot)) return 0;
  const QueuedMessage& message = gShared.slots[slot];
  return strncmp(message.target, signature, kSlotTargetSize) == 0;
}

unsigned long MessageLength(int slot) {
  const QueuedMessage& message = gShared.slots[slot];
  if (message.inFile) return GetFileSizeByName(message.text);
  return (unsigned long)strnlen(message.text, kSlotTextSize);
}

int FindOldestMessageSlot(const char* signature) {
  TableAccess access;
  if (!access.held()) return -1;
  for (int slot = 0; slot < kMessageSlotCount; ++slot) {
    if (!IsSlotAddressedTo(slot, signature)) continue;
    if (gShared.slots[slot].inFile && MessageLength(slot) == 0) {
      FailureBeep();
      FreeMessageSlot(slot);
      continue;
    }
    return slot;
  }
  return -1;
}
