// Operations on the registry and the message slots of the shared block.
// Those that touch the tables expect the caller to hold the tables' lock
// (TableAccess): each export takes it once around all its work, since
// every lock and unlock is a round trip to the system.
#pragma once

#include <windows.h>
#include <stdint.h>

struct AppRegistration;
struct QueuedMessage;

// 1 when the signature has exactly 4 characters, the only ones a message
// slot stores whole; else 0.
int IsFourCharacterSignature(const char* signature);
// 1 when the slot is addressed to exactly the signature (all of it).
int SlotTargetIs(const QueuedMessage& message, const char* signature);

// 1 when the slot (0-19) holds a message, else 0.
int IsMessageSlotUsed(int slot);
// Deletes the slot's message file (when it has one) and zeroes the slot.
void FreeMessageSlot(int slot);
// Zeroes the slot and leaves its file alone (already gone).
void ClearMessageSlot(int slot);
// Frees every slot addressed to the signature.
void DropMessagesFor(const char* signature);
// Removes every registration whose window no longer exists, with its messages.
void PruneDeadApps();
// The same, unless it already ran during this hold of the tables' lock.
void PruneDeadAppsOncePerHold();
// 1 when the registration holds the (non-empty) signature, else 0.
int AppSignatureIs(const AppRegistration& app, const char* signature);
// The first registration of the (non-empty) signature, or null; no prune.
AppRegistration* FindRegistration(const char* signature);
// Prunes, then 1 when a registration holds the (non-empty) signature, else 0.
int IsAppRegistered(const char* signature);
// 1 when the calling process holds a registration of the signature, else 0.
int IsRegisteredByCaller(const char* signature);
// The folder of the first registration of the signature (cut after its
// last backslash), or an empty text. out holds at least 256 characters.
void GetAppFolder(const char* signature, char* out);
// Copies the path and ends it just after its last backslash.
void FolderOfPath(const char* path, char* out);
// Sets the folder of the first registration of the signature, unless it
// already has one.
void RecordSenderFolder(const char* signature, const char* path);
// A signature as a 32-bit number (first character lowest), and back.
uint32_t SignatureToLong(const char* signature);
void LongToSignature(uint32_t value, char* out);
// 1 when the window belongs to the calling process, else 0.
int IsWindowOfCallingProcess(HWND window);

// Process memory from the global allocator, locked for its whole life.
void* NewLockedBlock(size_t size);
void* NewLockedBlockClear(size_t size);
void DisposeLockedBlock(void* block);

// Copies at most size - 1 characters and a NUL (size > 0); null is empty.
void CopyText(char* out, const char* text, size_t size);
