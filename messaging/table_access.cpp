#include "messaging/table_access.h"

#include "messaging/shared_block.h"

namespace {

HINSTANCE sInstance = nullptr;
// How often the thread that holds the tables' lock has taken it; only that
// thread touches it.
int sLockDepth = 0;
// Counts this process's takes of the lock (not the nested ones).
unsigned sLockHolds = 0;
int sLedgerIndex = -1;

bool ProcessStartTime(HANDLE process, uint32_t* low, uint32_t* high) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return false;
  *low = created.dwLowDateTime;
  *high = created.dwHighDateTime;
  return true;
}

// True while the process that claimed the entry still runs.
bool LedgerOwnerRuns(const BusyLedgerEntry& entry) {
  DWORD pid = entry.processId;
  if (pid == 0) return false;
  if (pid == GetCurrentProcessId()) return true;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  uint32_t low = 0, high = 0;
  bool runs = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE && ProcessStartTime(process, &low, &high) &&
              low == entry.startLow && high == entry.startHigh;
  CloseHandle(process);
  return runs;
}

// Takes the raises of one entry back from the counter and frees the entry.
void SettleLedgerEntry(BusyLedgerEntry& entry, DWORD pid) {
  LONG left = InterlockedExchange(&entry.count, 0);
  if (left > 0) InterlockedExchangeAdd(&gShared.inMyRoutines, -left);
  InterlockedCompareExchange((volatile LONG*)&entry.processId, 0, (LONG)pid);
}

int ClaimLedgerEntry() {
  uint32_t low = 0, high = 0;
  ProcessStartTime(GetCurrentProcess(), &low, &high);
  DWORD self = GetCurrentProcessId();
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < kBusyLedgerCount; ++i) {
      BusyLedgerEntry& entry = gShared.busyLedger[i];
      if (InterlockedCompareExchange((volatile LONG*)&entry.processId, (LONG)self, 0) == 0) {
        entry.count = 0;
        entry.startLow = low;
        entry.startHigh = high;
        return i;
      }
    }
    // All taken: make room from processes that ended, then try once more.
    RepairBusyOfEndedProcesses();
  }
  return -1;
}

}  // namespace

int AttachLibraryToProcess(HINSTANCE instance) {
  sInstance = instance;
  if (sLedgerIndex < 0) sLedgerIndex = ClaimLedgerEntry();
  return 0;
}

void DetachLibraryFromProcess() {
  if (sLedgerIndex >= 0) SettleLedgerEntry(gShared.busyLedger[sLedgerIndex], GetCurrentProcessId());
  sLedgerIndex = -1;
  // A process that ends holding the lock (inside a routine, on another
  // thread) leaves it to be taken over.
  TableLockWord& lock = gShared.tableLock;
  LONG owner = lock.ownerThread;
  if (owner && lock.ownerProcess == GetCurrentProcessId()) {
    lock.ownerProcess = 0;
    InterlockedCompareExchange(&lock.ownerThread, 0, owner);
  }
}

HINSTANCE LibraryInstanceOfProcess() { return sInstance; }

void RaiseBusy() {
  InterlockedIncrement(&gShared.inMyRoutines);
  if (sLedgerIndex >= 0) InterlockedIncrement(&gShared.busyLedger[sLedgerIndex].count);
}

void LowerBusy() {
  InterlockedDecrement(&gShared.inMyRoutines);
  if (sLedgerIndex < 0) return;
  volatile LONG* count = &gShared.busyLedger[sLedgerIndex].count;
  for (;;) {
    LONG now = *count;
    if (now <= 0) return;  // lowering what another process raised
    if (InterlockedCompareExchange(count, now - 1, now) == now) return;
  }
}

void RepairBusyOfEndedProcesses() {
  for (int i = 0; i < kBusyLedgerCount; ++i) {
    BusyLedgerEntry& entry = gShared.busyLedger[i];
    DWORD pid = entry.processId;
    if (pid != 0 && !LedgerOwnerRuns(entry)) SettleLedgerEntry(entry, pid);
  }
}

namespace {

// True while the thread exists (or cannot be asked about).
bool ThreadRuns(DWORD threadId) {
  HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, threadId);
  if (!thread) return GetLastError() == ERROR_ACCESS_DENIED;
  bool runs = WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
  CloseHandle(thread);
  return runs;
}

constexpr DWORD kOwnerCheckMs = 50;

}  // namespace

bool LockTables(DWORD timeoutMs) {
  TableLockWord& lock = gShared.tableLock;
  LONG self = (LONG)GetCurrentThreadId();
  if (lock.ownerThread == self) {
    ++sLockDepth;
    return true;
  }
  DWORD start = GetTickCount(), lastCheck = start;
  for (unsigned tries = 0;; ++tries) {
    if (InterlockedCompareExchange(&lock.ownerThread, self, 0) == 0) {
      lock.ownerProcess = GetCurrentProcessId();
      sLockDepth = 1;
      ++sLockHolds;
      return true;
    }
    DWORD now = GetTickCount();
    if (now - start >= timeoutMs) return false;
    // A holder that ended inside a routine never gives the lock up. Slot
    // texts are written first byte last, so the tables never hold half a
    // message.
    if (now - lastCheck >= kOwnerCheckMs) {
      lastCheck = now;
      LONG owner = lock.ownerThread;
      if (owner && !ThreadRuns((DWORD)owner)) InterlockedCompareExchange(&lock.ownerThread, 0, owner);
    }
    // Holders keep it for microseconds: spin briefly, then give the
    // processor to them.
    if (tries < 64)
      YieldProcessor();
    else if (tries < 4096)
      SwitchToThread();
    else
      Sleep(1);
  }
}

unsigned CurrentLockHold() { return sLockDepth > 0 ? sLockHolds : 0; }

void UnlockTables() {
  TableLockWord& lock = gShared.tableLock;
  if (lock.ownerThread != (LONG)GetCurrentThreadId() || --sLockDepth > 0) return;
  lock.ownerProcess = 0;
  InterlockedExchange(&lock.ownerThread, 0);
}
