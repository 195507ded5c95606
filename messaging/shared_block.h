// The block of memory that every process loading OSKE_32 sees: the registry
// of running programs and the table of queued messages. Every field has a
// fixed width, so the 32-bit and the 64-bit builds agree on the layout;
// window handles are kept as 32-bit values (the system shares window
// handles between 32-bit and 64-bit processes in that width).
#pragma once

#include <windows.h>
#include <stdint.h>

constexpr int kRegistrationCount = 8;
constexpr int kMessageSlotCount = 20;
constexpr int kSignatureSize = 32;
constexpr int kMenuTitleSize = 32;
constexpr int kFolderSize = 256;
constexpr int kSlotTargetSize = 5;
constexpr int kSlotTextSize = 1504;
// Texts of this length or longer go into a message file.
constexpr int kLongMessageLength = 1500;
constexpr int kShortestMessage = 10;
// Processes whose raises of the busy counter are tracked, so that the raises
// of a process that ends inside a routine can be taken back.
constexpr int kBusyLedgerCount = 32;

struct AppRegistration {
  uint32_t appWindow;      // 0 marks a free record
  uint32_t wakeupMessage;  // 0: never woken; 273: menu-command wake-up
  uint16_t wordValue;
  uint16_t reserved;
  int32_t longValue;
  char menuTitle[kMenuTitleSize];
  char signature[kSignatureSize];
  char folder[kFolderSize];
  uint32_t hiddenWindow;
  uint32_t timerId;
};

struct QueuedMessage {
  char target[kSlotTargetSize];  // exactly 4 characters and a NUL
  char reserved[3];
  int32_t inFile;            // 1: text holds the full path of the message file
  char text[kSlotTextSize];  // in use exactly when text[0] is not NUL
  // Added after the fields sibling programs know: the size of the message
  // file, written with it, so that no reader has to open the file for it.
  uint32_t fileSize;
};

struct BusyLedgerEntry {
  uint32_t processId;   // 0 marks a free entry
  volatile LONG count;  // this process's raises not yet lowered
  uint32_t startLow;    // creation time of the process, so that a
  uint32_t startHigh;   // reused process id is not taken for it
};

// The tables' lock: the thread that holds it (0 when free), and its
// process. It lives in the shared block, so that taking and giving it up
// costs no call to the system unless another process holds it.
struct TableLockWord {
  volatile LONG ownerThread;
  uint32_t ownerProcess;
};

struct SharedBlock {
  volatile LONG inMyRoutines;  // gInMyRoutines
  volatile LONG entryCount;
  uint32_t libraryInstance;
  AppRegistration apps[kRegistrationCount];
  QueuedMessage slots[kMessageSlotCount];
  BusyLedgerEntry busyLedger[kBusyLedgerCount];
  TableLockWord tableLock;
};

static_assert(sizeof(AppRegistration) == 344, "registration layout");
static_assert(offsetof(QueuedMessage, text) == 12, "message slot layout");
static_assert(sizeof(QueuedMessage) == 1520, "message slot layout");
static_assert(sizeof(BusyLedgerEntry) == 16, "ledger layout");
static_assert(offsetof(SharedBlock, apps) == 12, "shared block layout");
static_assert(offsetof(SharedBlock, slots) == 12 + 8 * 344, "shared block layout");
static_assert(sizeof(SharedBlock) == 12 + 8 * 344 + 20 * 1520 + 32 * 16 + 8, "shared block layout");

// The one shared block (a shared data section of the library).
extern SharedBlock gShared;

// A stored window handle as a window, and back (sign-extended, as the
// system does for 64-bit processes).
inline HWND WindowFromStored(uint32_t value) { return (HWND)(intptr_t)(int32_t)value; }
inline uint32_t StoredFromWindow(HWND window) { return (uint32_t)(uintptr_t)window; }
