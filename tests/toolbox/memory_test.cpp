/*
 * Checks the allocator behind handles and pointer blocks: sizes, resizing, failure, reuse of
 * slots, and disposal. A handle is the address of a slot that holds the block's address, so a
 * block may move while its handle stays the same. Allocation and resizing leave their outcome in
 * MemError, which is read right after the call. SetBlockSizeLimit makes failures repeatable, and
 * -1 lifts the limit again.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "toolbox/memory/memory.h"

namespace {

// Each test starts on a fresh slot table; the earlier table stays, with
// whatever handles other tests still hold in it.
class Memory : public ::testing::Test {
 protected:
  // Several tests compare slot addresses, which is only predictable when allocation starts at the
  // beginning of an unused table.
  void SetUp() override { ASSERT_EQ(InitWindowsHandles(), 0); }
  void TearDown() override { SetBlockSizeLimit(-1); }

  // The values wrap after 256 bytes. HoldsPattern uses the same cast, so the two agree at any
  // length.
  static void Fill(Handle h, char seed) {
    for (i32 i = 0; i < GetHandleSize(h); i++) (*h)[i] = (char)(seed + i);
  }
  static bool HoldsPattern(Handle h, i32 count, char seed) {
    for (i32 i = 0; i < count; i++)
      if ((*h)[i] != (char)(seed + i)) return false;
    return true;
  }
};

TEST_F(Memory, NewBlocksAreZeroFilledAndKnowTheirSize) {
  Handle h = MyNewHandle(300);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(MemError(), 0);
  EXPECT_EQ(GetHandleSize(h), 300);
  for (i32 i = 0; i < 300; i++) ASSERT_EQ((*h)[i], 0) << i;
  Ptr p = MyNewPtr(17);
  ASSERT_NE(p, nullptr);
  // 17 is no multiple of the pointer size, so this shows that the exact size is kept and not a
  // rounded one.
  EXPECT_EQ(GetPtrSize(p), 17);
  i32 stored;
  std::memcpy(&stored, p - 4, 4);
  EXPECT_EQ(stored, 17) << "the size sits in the 4 bytes before the data";
  EXPECT_EQ((reinterpret_cast<uintptr_t>(p) % sizeof(void*)), 0u) << "data stays pointer-aligned";
  DisposePtrBlock(p);
  DisposeHandle(h);
}

TEST_F(Memory, EmptyHandleHasSizeZero) {
  // An empty handle is still a real handle: null is kept for failure.
  Handle h = MyNewHandle(0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 0);
  DisposeHandle(h);
}

TEST_F(Memory, SlotsArePointerSized) {
  Handle a = MyNewHandle(8);
  Handle b = MyNewHandle(8);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Two allocations in a row take neighbouring slots, so the distance between the handles is the
  // size of one slot.
  EXPECT_EQ(reinterpret_cast<char*>(b) - reinterpret_cast<char*>(a), (ptrdiff_t)sizeof(void*));
  DisposeHandle(a);
  DisposeHandle(b);
}

TEST_F(Memory, ResizeKeepsLeadingBytesAndTheHandle) {
  Handle h = MyNewHandle(100);
  ASSERT_NE(h, nullptr);
  Fill(h, 'a');
  // The checks go through the handle afterwards, because an address read from it before the resize
  // may no longer be valid.
  MySetHandleSize(h, 200000);  // large enough to move the block
  ASSERT_EQ(MemError(), 0);
  EXPECT_EQ(GetHandleSize(h), 200000);
  EXPECT_TRUE(HoldsPattern(h, 100, 'a'));
  MySetHandleSize(h, 40);
  ASSERT_EQ(MemError(), 0);
  EXPECT_EQ(GetHandleSize(h), 40);
  EXPECT_TRUE(HoldsPattern(h, 40, 'a'));
  DisposeHandle(h);
}

TEST_F(Memory, AListCutInItsRoomGrowsBackWithoutMoving) {
  // 1.6 MB: a search collection of 100,000 rows, emptied and filled again.
  Handle h = MyNewHandle(1600000);
  ASSERT_NE(h, nullptr);
  Fill(h, 'r');
  // Kept to show that the block stays where it is while the size changes below its first 1,600,000
  // bytes.
  Ptr block = *h;
  for (i32 size : {0, 16, 800000, 1600000, 0, 1600000}) {
    MySetHandleSizeInRoom(h, size);
    ASSERT_EQ(MemError(), 0) << size;
    EXPECT_EQ(GetHandleSize(h), size);
    EXPECT_EQ(*h, block) << "moved at " << size;
  }
  // Past its room it grows as any block does, keeping its bytes.
  MySetHandleSizeInRoom(h, 100);
  // Fill goes by the current size, so only 100 bytes are written and only those are checked after
  // the growth.
  Fill(h, 's');
  MySetHandleSizeInRoom(h, 3200000);
  ASSERT_EQ(MemError(), 0);
  EXPECT_EQ(GetHandleSize(h), 3200000);
  EXPECT_TRUE(HoldsPattern(h, 100, 's'));
  // And the limit on a block's size still holds.
  SetBlockSizeLimit(1000);
  MySetHandleSizeInRoom(h, 900);
  EXPECT_EQ(MemError(), 0);
  MySetHandleSizeInRoom(h, 5000);
  EXPECT_EQ(MemError(), -1) << "within its room, but over the limit";
  EXPECT_EQ(GetHandleSize(h), 900);
  DisposeHandle(h);
}

TEST_F(Memory, FailedResizeKeepsDataAndSize) {
  Handle h = MyNewHandle(64);
  ASSERT_NE(h, nullptr);
  Fill(h, 'k');
  // After a failure the slot must still hold the old address, since the old block remains in use.
  Ptr before = *h;
  SetBlockSizeLimit(1000);
  MySetHandleSize(h, 5000);
  EXPECT_EQ(MemError(), -1);
  EXPECT_EQ(*h, before);
  EXPECT_EQ(GetHandleSize(h), 64);
  EXPECT_TRUE(HoldsPattern(h, 64, 'k'));
  MySetHandleSize(h, 900);
  EXPECT_EQ(MemError(), 0) << "a later resize within the limit succeeds and clears the status";
  DisposeHandle(h);
}

TEST_F(Memory, FailedAllocationReturnsZeroAndSetsStatus) {
  SetBlockSizeLimit(1000);
  // 1001 is one byte over the limit; the allocation of exactly 1000 below is granted, so the limit
  // itself is allowed.
  EXPECT_EQ(MyNewHandle(1001), nullptr);
  EXPECT_EQ(MemError(), -1);
  EXPECT_EQ(MyNewPtr(1001), nullptr);
  EXPECT_EQ(MemError(), -1);
  EXPECT_EQ(MyNewHandle(-5), nullptr) << "a negative size is never granted";
  Handle h = MyNewHandle(1000);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(MemError(), 0);
  DisposeHandle(h);
}

TEST_F(Memory, FailedAllocationLeavesTheSlotFree) {
  Handle first = MyNewHandle(4);
  DisposeHandle(first);
  SetBlockSizeLimit(10);
  // A failed allocation must give back any slot it took. Otherwise the next handle would get
  // another address than the first one had.
  EXPECT_EQ(MyNewHandle(100), nullptr);
  SetBlockSizeLimit(-1);
  Handle again = MyNewHandle(4);
  EXPECT_EQ(again, first);
  DisposeHandle(again);
}

TEST_F(Memory, DisposedSlotsBeyondTheCacheAreFoundByTheNextScan) {
  std::vector<Handle> handles;
  for (int i = 0; i < 20; i++) handles.push_back(MyNewHandle(16));
  Handle table = handles[0];
  for (int i = 0; i < 20; i++) ASSERT_EQ(handles[i], table + i) << "slots are taken in table order";
  for (Handle h : handles) DisposeHandle(h);  // ten go to the cache, ten only back to the table
  // Slots may come back in a different order, so both sides are compared as sets. Equal sets of 20
  // also show that no slot was handed out twice and none was lost.
  std::set<Handle> again;
  for (int i = 0; i < 20; i++) again.insert(MyNewHandle(16));
  EXPECT_EQ(again, std::set<Handle>(handles.begin(), handles.end()));
  for (Handle h : again) DisposeHandle(h);
}

TEST_F(Memory, FullTableStartsAnotherAndEarlierHandlesStayValid) {
  std::vector<Handle> handles;
  // Five more than one table holds, so the last five need a second table.
  for (int i = 0; i < kMasterPointerCount + 5; i++) {
    Handle h = MyNewHandle(4);
    ASSERT_NE(h, nullptr) << i;
    // The block is marked with its own number, which is read back after the resize to show that no
    // two handles share a block.
    std::memcpy(*h, &i, 4);
    handles.push_back(h);
  }
  Handle table = handles[0];
  for (int i = kMasterPointerCount; i < kMasterPointerCount + 5; i++)
    EXPECT_TRUE(handles[i] < table || handles[i] >= table + kMasterPointerCount)
        << "handle " << i << " is in a new table";
  EXPECT_EQ(std::set<Handle>(handles.begin(), handles.end()).size(), handles.size());
  for (int i = 0; i < (int)handles.size(); i++) {
    // Resizing goes over both tables, so handles from the full one must still work after the new
    // one was started.
    MySetHandleSize(handles[i], 4000);
    ASSERT_EQ(MemError(), 0);
    int stored;
    std::memcpy(&stored, *handles[i], 4);
    ASSERT_EQ(stored, i);
  }
  for (Handle h : handles) DisposeHandle(h);
}

TEST_F(Memory, HandToHandMakesAnIndependentCopy) {
  Handle original = MyNewHandle(50);
  Fill(original, 'q');
  // HandToHand replaces the variable it is given, so a second variable keeps the original for
  // comparison and disposal.
  Handle h = original;
  ASSERT_EQ(HandToHand(&h), 0);
  ASSERT_NE(h, original);
  EXPECT_EQ(GetHandleSize(h), 50);
  EXPECT_EQ(std::memcmp(*h, *original, 50), 0);
  DisposeHandle(original);
  // Checked after the original is gone, which would expose a copy that still shared its memory.
  EXPECT_TRUE(HoldsPattern(h, 50, 'q'));
  DisposeHandle(h);
}

TEST_F(Memory, HandToHandWithoutMemoryLeavesTheVariable) {
  Handle original = MyNewHandle(500);
  Handle h = original;
  SetBlockSizeLimit(100);
  EXPECT_EQ(HandToHand(&h), -1);
  EXPECT_EQ(h, original);
  SetBlockSizeLimit(-1);
  DisposeHandle(original);
}

// The heap of the process that holds the block starting at base, or null.
HANDLE HeapHolding(const void* base) {
  HANDLE heaps[64];
  DWORD n = GetProcessHeaps(64, heaps);
  // GetProcessHeaps returns the number of heaps there are, which can be more than the array holds,
  // so the index is also kept below 64.
  for (DWORD i = 0; i < n && i < 64; i++)
    if (HeapValidate(heaps[i], 0, base)) return heaps[i];
  return nullptr;
}

TEST_F(Memory, DisposingAForeignAddressFreesNothing) {
  const size_t header = 2 * sizeof(void*);  // the block header in front of the data
  Ptr mine = MyNewPtr(8);
  ASSERT_NE(mine, nullptr);
  std::memset(mine, 'm', 8);
  // The heap knows the block by its start, which lies in front of the data, so the header is
  // subtracted before asking.
  HANDLE blockHeap = HeapHolding(mine - header);
  ASSERT_NE(blockHeap, nullptr);

  // A live block of another heap, and memory of no heap at all.
  HANDLE processHeap = GetProcessHeap();
  char* foreign = (char*)HeapAlloc(processHeap, 0, 64);
  ASSERT_NE(foreign, nullptr);
  std::memset(foreign, 'f', 64);
  alignas(16) char onStack[64];
  std::memset(onStack, 's', sizeof onStack);
  // Adding the header makes the computed block start fall exactly on the foreign block, a valid
  // start in the wrong heap. The stack address below belongs to no heap.
  DisposePtrBlock(foreign + header);
  DisposePtrBlock(onStack + header);
  EXPECT_TRUE(HeapValidate(processHeap, 0, foreign)) << "the other heap's block is still allocated";
  EXPECT_EQ(std::string(foreign, 64), std::string(64, 'f'));
  EXPECT_EQ(std::string(onStack, 64), std::string(64, 's'));
  // The allocator's own block must come through both refused calls with its size and bytes intact.
  EXPECT_EQ(GetPtrSize(mine), 8);
  EXPECT_EQ(std::string(mine, 8), std::string(8, 'm'));
  HeapFree(processHeap, 0, foreign);

  // A block of its own is freed.
  DisposePtrBlock(mine);
  EXPECT_FALSE(HeapValidate(blockHeap, 0, mine - header));
}

TEST(BlockMove, OverlappingCopiesMatchACopyThroughATemporary) {
  struct Case {
    int source, destination, count;
  };
  // The first row moves data up onto itself: a simple forward copy would overwrite bytes 5 to 19
  // before reading them. The second moves down, the third stays in place, and the last two shift
  // by one byte up to the end of the buffer.
  const Case cases[] = {{0, 5, 20}, {5, 0, 20}, {3, 3, 10}, {0, 1, 31}, {1, 0, 31}};
  for (const Case& c : cases) {
    char buffer[32], expected[32], temporary[32];
    for (int i = 0; i < 32; i++) buffer[i] = expected[i] = (char)('A' + i);
    // The source is read completely before anything is written, so the expected result does not
    // depend on overlap.
    std::memcpy(temporary, expected + c.source, c.count);
    std::memcpy(expected + c.destination, temporary, c.count);
    BlockMove(buffer + c.source, buffer + c.destination, c.count);
    EXPECT_EQ(std::memcmp(buffer, expected, 32), 0) << c.source << " -> " << c.destination;
  }
}

// The smaller of a quarter of the physical memory and the free page file,
// both as 32-bit counts, and never above 8,000,000 bytes.
TEST(MemoryBudget, StaysWithinItsCap) {
  EXPECT_EQ(kMemoryBudgetCap, 8000000);
  MEMORYSTATUSEX status;
  // GlobalMemoryStatusEx fails unless the size of the structure is filled in beforehand.
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  // Larger amounts stop at 0xFFFFFFFF instead of wrapping. With 16 GB installed the quarter is
  // therefore 1,073,741,823 bytes, and the cap then brings the budget down to 8,000,000.
  auto as32 = [](DWORDLONG bytes) { return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFull : (unsigned long long)bytes; };
  unsigned long long expected = std::min(as32(status.ullTotalPhys) / 4, as32(status.ullAvailPageFile));
  expected = std::min(expected, 8000000ull);
  EXPECT_EQ(GetMemoryBudget(), (i32)expected);
  // The free memory moves a little between two readings.
  double freeNow = (double)as32(status.ullAvailPhys);
  // An eighth of the first reading is allowed as the difference.
  EXPECT_NEAR((double)GetFreePhysicalMemory(), freeNow, freeNow / 8);
}

}  // namespace
