#include "messaging/table_access.h"

#include "messaging/shared_block.h"

namespace {

constexpr char kTableMutexName[] = "OSKE_32_SharedTables";

HANDLE sTableMutex = nullptr;
HINSTANCE sInstance = nullptr;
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
  if (!sTableMutex) sTableMutex = CreateMutexA(nullptr, FALSE, kTableMutexName);
  if (sLedgerIndex < 0) sLedgerIndex = ClaimLedgerEntry();
  return sTableMutex ? 0 : -1;
}

void DetachLibraryFromProcess() {
  if (sLedgerIndex >= 0) SettleLedgerEntry(gShared.busyLedger[sLedgerIndex], GetCurrentProcessId());
  sLedgerIndex = -1;
  if (sTableMutex) CloseHandle(sTableMutex);
  sTableMutex = nullptr;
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

bool LockTables(DWORD timeoutMs) {
  if (!sTableMutex) return false;
  DWORD result = WaitForSingleObject(sTableMutex, timeoutMs);
  // WAIT_ABANDONED: the holder ended inside a routine. Slot texts are
  // written first byte last, so the tables never hold half a message.
  return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

void UnlockTables() {
  if (sTableMutex) ReleaseMutex(sTableMutex);
}
