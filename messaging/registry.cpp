/*
 * Keeps the registrations and message slots in the shared block, and holds small helpers for
 * texts, signatures and global memory. A registration lives as long as its window: pruning finds
 * records whose window is gone, closes their hidden window, frees their messages and zeroes the
 * record. Lookups compare whole signatures and hand out pointers into the shared table, so a
 * result is only good while the caller still holds the lock.
 */
#include "messaging/registry.h"

#include <string.h>

#include "messaging/shared_block.h"
#include "messaging/table_access.h"

void CopyText(char* out, const char* text, size_t size) {
  if (size == 0) return;
  // With size 5, "ABCDEFG" gives n = 4 and out becomes "ABCD".
  size_t n = text ? strnlen(text, size - 1) : 0;
  if (n) memcpy(out, text, n);
  out[n] = '\0';
}

// Counting stops at 5, so a longer text is refused without being read to its end.
int IsFourCharacterSignature(const char* signature) { return signature && strnlen(signature, 5) == 4; }

int SlotTargetIs(const QueuedMessage& message, const char* signature) {
  // The target holds 4 characters and its NUL: comparing 5 bytes compares
  // the whole texts.
  return signature && strncmp(message.target, signature, kSlotTargetSize) == 0;
}

int IsMessageSlotUsed(int slot) {
  if (slot < 0 || slot >= kMessageSlotCount) return 0;
  return gShared.slots[slot].text[0] != '\0';
}

void FreeMessageSlot(int slot) {
  if (slot < 0 || slot >= kMessageSlotCount) return;
  QueuedMessage& message = gShared.slots[slot];
  if (message.text[0] != '\0' && message.inFile) {
    // The path is stored in the slot's own text, so the file has to be deleted before the slot is
    // cleared.
    char path[kSlotTextSize];
    CopyText(path, message.text, sizeof path);
    DeleteFileA(path);
  }
  ClearMessageSlot(slot);
}

void ClearMessageSlot(int slot) {
  if (slot < 0 || slot >= kMessageSlotCount) return;
  QueuedMessage& message = gShared.slots[slot];
  // The first byte goes first: from then on the slot counts as free.
  message.text[0] = '\0';
  MemoryBarrier();
  memset(&message, 0, sizeof message);
}

void DropMessagesFor(const char* signature) {
  if (!signature) return;
  for (int slot = 0; slot < kMessageSlotCount; ++slot) {
    // The target alone decides, even when the text is still empty. A slot that StoreMessageInFile
    // is filling is thus cleared too, and it notices this by the empty target.
    if (SlotTargetIs(gShared.slots[slot], signature)) FreeMessageSlot(slot);
  }
}

namespace {
unsigned sPrunedInHold = 0;
}  // namespace

void PruneDeadAppsOncePerHold() {
  // While the lock is held nobody registers or leaves; a window that ends
  // in the meantime is pruned by the next call.
  unsigned hold = CurrentLockHold();
  // Hold 0 never counts as already pruned, so the starting value of sPrunedInHold cannot suppress
  // a prune.
  if (hold != 0 && hold == sPrunedInHold) return;
  PruneDeadApps();
}

void PruneDeadApps() {
  sPrunedInHold = CurrentLockHold();
  for (AppRegistration& app : gShared.apps) {
    if (app.appWindow == 0 || IsWindow(WindowFromStored(app.appWindow))) continue;
    // The hidden window went with a process that ended. A program that
    // only destroyed its window runs on, and its hidden window would run
    // its timer for nobody: it is closed, by its own thread.
    HWND hidden = WindowFromStored(app.hiddenWindow);
    if (hidden) {
      // DestroyWindow works only on the thread that created the window. Elsewhere WM_CLOSE reaches
      // MessageWindowProc, whose default handling destroys it.
      if (GetWindowThreadProcessId(hidden, nullptr) == GetCurrentThreadId())
        DestroyWindow(hidden);
      else
        PostMessageA(hidden, WM_CLOSE, 0, 0);
    }
    char signature[kSignatureSize];
    CopyText(signature, app.signature, sizeof signature);
    // Messages are dropped while the slot targets can still be matched to this signature; zeroing
    // the record first would lose it.
    DropMessagesFor(signature);
    memset(&app, 0, sizeof app);
  }
}

int AppSignatureIs(const AppRegistration& app, const char* signature) {
  return signature && app.signature[0] && strncmp(app.signature, signature, kSignatureSize) == 0;
}

AppRegistration* FindRegistration(const char* signature) {
  for (AppRegistration& app : gShared.apps)
    if (AppSignatureIs(app, signature)) return &app;
  return nullptr;
}

int IsAppRegistered(const char* signature) {
  PruneDeadApps();
  return FindRegistration(signature) ? 1 : 0;
}

int IsWindowOfCallingProcess(HWND window) {
  DWORD pid = 0;
  // A window that no longer exists has thread id 0 and so belongs to nobody here.
  if (!window || !GetWindowThreadProcessId(window, &pid)) return 0;
  return pid == GetCurrentProcessId();
}

int IsRegisteredByCaller(const char* signature) {
  if (!signature || !signature[0]) return 0;
  for (const AppRegistration& app : gShared.apps)
    if (app.appWindow && AppSignatureIs(app, signature) && IsWindowOfCallingProcess(WindowFromStored(app.appWindow)))
      return 1;
  return 0;
}

void FolderOfPath(const char* path, char* out) {
  CopyText(out, path, kFolderSize);
  // "C:\APPS\X.EXE" becomes "C:\APPS\"; a path without a backslash stays whole.
  char* last = strrchr(out, '\\');
  if (last) last[1] = '\0';
}

void GetAppFolder(const char* signature, char* out) {
  out[0] = '\0';
  const AppRegistration* app = FindRegistration(signature);
  if (app) FolderOfPath(app->folder, out);
}

void RecordSenderFolder(const char* signature, const char* path) {
  if (!signature || !path) return;
  for (AppRegistration& app : gShared.apps) {
    if (!AppSignatureIs(app, signature)) continue;
    if (app.folder[0]) return;
    CopyText(app.folder, path, kFolderSize);
  }
}

uint32_t SignatureToLong(const char* signature) {
  uint32_t value = 0;
  // "ABCD" becomes 0x44434241, and a shorter text leaves the upper bytes 0. The cast to uint8_t
  // keeps characters above 0x7F from spreading their sign into the higher bytes.
  for (int i = 0; i < 4 && signature && signature[i]; ++i) value |= (uint32_t)(uint8_t)signature[i] << (8 * i);
  return value;
}

void LongToSignature(uint32_t value, char* out) {
  // Writes 5 bytes in all, so out needs room for the NUL as well.
  for (int i = 0; i < 4; ++i) out[i] = (char)((value >> (8 * i)) & 0xFF);
  out[4] = '\0';
}

void* NewLockedBlock(size_t size) {
  // A movable block of size 0 would come back discarded, with no memory to lock, so at least 1
  // byte is requested.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  if (!memory) return nullptr;
  void* block = GlobalLock(memory);
  if (!block) GlobalFree(memory);
  return block;
}

void* NewLockedBlockClear(size_t size) {
  void* block = NewLockedBlock(size);
  if (block) memset(block, 0, size);
  return block;
}

void DisposeLockedBlock(void* block) {
  if (!block) return;
  // The handle is found again from the pointer, so callers keep only the pointer. The one unlock
  // matches the one lock taken in NewLockedBlock.
  HGLOBAL memory = GlobalHandle(block);
  if (!memory) return;
  GlobalUnlock(memory);
  GlobalFree(memory);
}
