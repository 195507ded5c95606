#include "toolbox/memory/memory.h"

#include <windows.h>
#include <cstring>

#include "toolbox/glue/system_glue.h"

namespace {

// Two pointers wide: the data behind it stays aligned for any scalar.
const size_t kBlockHeader = 2 * sizeof(void*);

HANDLE gBlockHeap = nullptr;
i32 gMemStatus = 0;
i32 gBlockSizeLimit = -1;

Ptr gSlotTable = nullptr;               // the current master-pointer table (a PtrBlock of slots)
Handle gFreeSlots[kFreeSlotCacheSize];  // 0 or the address of a free slot

// Committed when the heap is made. A block that does not fit the committed
// room costs the system a region mapped for it and unmapped when it is
// freed, milliseconds each for the file buffers and ring buffers of 64 KB
// to 1 MB that every drawing takes and gives back; with room committed up
// front they come from it and go back to it.
const SIZE_T kBlockHeapInitialSize = 16 << 20;

// The program's blocks live in a heap of their own, so a stray address
// handed to DisposePtrBlock is recognised as foreign.
HANDLE BlockHeap() {
  if (!gBlockHeap) gBlockHeap = HeapCreate(0, kBlockHeapInitialSize, 0);
  return gBlockHeap;
}

char* BlockBase(const void* p) { return (char*)p - kBlockHeader; }

void StoreSize(char* base, i32 size) { std::memcpy(base + kBlockHeader - 4, &size, 4); }

bool SizeAllowed(i32 size) {
  if (size < 0) return false;
  return gBlockSizeLimit < 0 || size <= gBlockSizeLimit;
}

i32 StartSlotTable() {
  Ptr table = MyNewPtr(kMasterPointerCount * (i32)sizeof(Ptr));
  if (!table) return kFailed;
  gSlotTable = table;
  Handle slots = (Handle)table;
  for (i32 i = 0; i < kFreeSlotCacheSize; i++) gFreeSlots[i] = &slots[i];
  return noErr;
}

Handle TakeCachedSlot() {
  for (i32 i = 0; i < kFreeSlotCacheSize; i++)
    if (gFreeSlots[i]) return gFreeSlots[i];
  return nullptr;
}

// Called with an empty cache: refills it with the first free slots of the
// table and returns the first of them.
Handle ScanForFreeSlots() {
  Handle slots = (Handle)gSlotTable;
  Handle first = nullptr;
  i32 cached = 0;
  for (i32 i = 0; i < kMasterPointerCount && cached < kFreeSlotCacheSize; i++) {
    if (slots[i]) continue;
    if (!first) first = &slots[i];
    gFreeSlots[cached++] = &slots[i];
  }
  return first;
}

void ForgetCachedSlot(Handle slot) {
  for (i32 i = 0; i < kFreeSlotCacheSize; i++) {
    if (gFreeSlots[i] == slot) {
      gFreeSlots[i] = nullptr;
      return;
    }
  }
}

}  // namespace

i32 InitWindowsHandles() { return StartSlotTable(); }

void DisposeWindowsHandles() {
  if (gSlotTable) DisposePtrBlock(gSlotTable);
  gSlotTable = nullptr;
  for (i32 i = 0; i < kFreeSlotCacheSize; i++) gFreeSlots[i] = nullptr;
}

namespace {

Ptr NewBlock(i32 size, DWORD flags) {
  HANDLE heap = BlockHeap();
  char* base = nullptr;
  if (heap && SizeAllowed(size)) base = (char*)HeapAlloc(heap, flags, (size_t)size + kBlockHeader);
  if (!base) {
    gMemStatus = kFailed;
    return nullptr;
  }
  gMemStatus = noErr;
  StoreSize(base, size);
  return base + kBlockHeader;
}

}  // namespace

Ptr MyNewPtr(i32 size) { return NewBlock(size, HEAP_ZERO_MEMORY); }

Ptr MyNewPtrClear(i32 size) { return MyNewPtr(size); }

i32 GetPtrSize(const void* p) {
  i32 size;
  std::memcpy(&size, (const char*)p - 4, 4);
  return size;
}

namespace {

// The bytes the heap gave the block, its size header included; 0 when unknown.
size_t BlockRoom(const void* p) {
  SIZE_T room = HeapSize(BlockHeap(), 0, BlockBase(p));
  return room == (SIZE_T)-1 ? 0 : (size_t)room;
}

}  // namespace

Ptr SetPtrSize(void* p, i32 newSize) {
  // A block that kept its room when it was cut grows back into it in place.
  if (SizeAllowed(newSize) && newSize > GetPtrSize(p) && (size_t)newSize + kBlockHeader <= BlockRoom(p)) {
    gMemStatus = noErr;
    StoreSize(BlockBase(p), newSize);
    return (Ptr)p;
  }
  char* base = nullptr;
  if (SizeAllowed(newSize)) base = (char*)HeapReAlloc(BlockHeap(), 0, BlockBase(p), (size_t)newSize + kBlockHeader);
  if (!base) {
    // The heap leaves the old block as it was.
    gMemStatus = kFailed;
    return (Ptr)p;
  }
  gMemStatus = noErr;
  StoreSize(base, newSize);
  return base + kBlockHeader;
}

void DisposePtrBlock(void* p) {
  HANDLE heap = BlockHeap();
  if (!p || !heap) return;
  if (!HeapValidate(heap, 0, BlockBase(p))) {
    SysBeep(1);
    return;
  }
  HeapFree(heap, 0, BlockBase(p));
}

namespace {

Handle NewHandleOf(i32 size, DWORD flags) {
  if (!gSlotTable && StartSlotTable() != noErr) {
    gMemStatus = kFailed;
    return nullptr;
  }
  Handle slot = TakeCachedSlot();
  if (!slot) slot = ScanForFreeSlots();
  if (!slot) {
    // The full table stays: its slots belong to live handles.
    if (StartSlotTable() != noErr) {
      gMemStatus = kFailed;
      return nullptr;
    }
    slot = (Handle)gSlotTable;
  }
  Ptr block = NewBlock(size, flags);
  if (!block) return nullptr;
  *slot = block;
  ForgetCachedSlot(slot);
  return slot;
}

}  // namespace

Handle MyNewHandle(i32 size) { return NewHandleOf(size, HEAP_ZERO_MEMORY); }

// A file's window is filled from the file before any of it is read, and
// zeroing it first cost a drawing about a microsecond per layer file.
Handle MyNewHandleUncleared(i32 size) { return NewHandleOf(size, 0); }

Handle MyNewHandleClear(i32 size) { return MyNewHandle(size); }

Handle MyTempNewHandle(i32 size) { return MyNewHandle(size); }

void MySetHandleSize(Handle h, i32 newSize) { *h = SetPtrSize(*h, newSize); }

void MySetHandleSizeInRoom(Handle h, i32 newSize) {
  // Wine hands a large block cut down to a few bytes back to the system and
  // maps and faults it in afresh when it grows again: milliseconds for a list
  // of 100,000 rows emptied and filled again by every search.
  if (SizeAllowed(newSize) && newSize <= GetPtrSize(*h)) {
    gMemStatus = noErr;
    StoreSize(BlockBase(*h), newSize);
    return;
  }
  MySetHandleSize(h, newSize);
}

i32 GetHandleSize(Handle h) { return GetPtrSize(*h); }

void DisposeHandle(Handle h) {
  if (!h) return;
  if (*h) DisposePtrBlock(*h);
  *h = nullptr;
  for (i32 i = 0; i < kFreeSlotCacheSize; i++) {
    if (!gFreeSlots[i]) {
      gFreeSlots[i] = h;
      return;
    }
  }
}

i32 HandToHand(Handle* h) {
  i32 size = GetHandleSize(*h);
  Handle copy = MyNewHandle(size);
  if (!copy) return kFailed;
  std::memcpy(*copy, **h, (size_t)size);
  *h = copy;
  return noErr;
}

void HLock(Handle h) {}

void HUnlock(Handle h) {}

void BlockMove(const void* source, void* destination, i32 count) {
  if (count > 0) std::memmove(destination, source, (size_t)count);
}

i32 MemError() { return gMemStatus; }

u32 GetFreePhysicalMemory() {
  if (!IsNotWin32s()) return kWin32sMemory;
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return status.ullAvailPhys > 0xFFFFFFFFull ? 0xFFFFFFFFu : (u32)status.ullAvailPhys;
}

i32 GetMemoryBudget() {
  if (!IsNotWin32s()) return kWin32sMemory;
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  // Both figures as unsigned 32-bit byte counts, as the 32-bit program sees them.
  u64 quarter = status.ullTotalPhys > 0xFFFFFFFFull ? 0xFFFFFFFFull : status.ullTotalPhys;
  quarter /= 4;
  u64 pageFile = status.ullAvailPageFile > 0xFFFFFFFFull ? 0xFFFFFFFFull : status.ullAvailPageFile;
  u64 budget = quarter < pageFile ? quarter : pageFile;
  if (budget > (u64)kMemoryBudgetCap) budget = kMemoryBudgetCap;
  return (i32)budget;
}

void SetBlockSizeLimit(i32 maxBytes) { gBlockSizeLimit = maxBytes; }
