// Serialising the processes that share the tables, and the busy counter
// gInMyRoutines that tells the hidden windows' timer steps to keep off.
#pragma once

#include <windows.h>

// Per-process set-up at load: claims this process's entry of the busy
// ledger. Returns 0.
int AttachLibraryToProcess(HINSTANCE instance);
// Per-process tear-down at unload: takes back this process's raises.
void DetachLibraryFromProcess();
// The library instance handle of this process (not the shared copy).
HINSTANCE LibraryInstanceOfProcess();

// Raises the busy counter (and this process's ledger entry).
void RaiseBusy();
// Lowers the busy counter (and this process's ledger entry, never below 0).
void LowerBusy();
// Takes back the raises of processes that ended without lowering them.
void RepairBusyOfEndedProcesses();

// Takes the inter-process lock of the tables, a word in the shared block;
// a wait of at most timeoutMs. A lock left by a thread that ended is taken
// over. Returns true when held. Recursive within a thread.
bool LockTables(DWORD timeoutMs);
void UnlockTables();
// A number for the current hold of the lock by this thread, the same for
// all of it and new at each take; 0 while it is not held.
unsigned CurrentLockHold();

constexpr DWORD kTableLockTimeoutMs = 10000;

// Raises the busy counter for a scope.
class BusyScope {
 public:
  BusyScope() { RaiseBusy(); }
  ~BusyScope() { LowerBusy(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// Raises the busy counter and holds the tables' lock for a scope; check
// held() before touching the tables. The lock is recursive within a thread.
class TableAccess {
 public:
  explicit TableAccess(DWORD timeoutMs = kTableLockTimeoutMs) { held_ = LockTables(timeoutMs); }
  ~TableAccess() { Release(); }
  bool held() const { return held_; }
  // Gives up the lock early (before a message box or a sent message).
  void Release() {
    if (held_) UnlockTables();
    held_ = false;
  }
  TableAccess(const TableAccess&) = delete;
  TableAccess& operator=(const TableAccess&) = delete;

 private:
  BusyScope busy_;
  bool held_;
};
