/*
 * Grows and shrinks tables of fixed-size records held in one handle, and finds a record's index
 * from its run ID. The two record functions change only the bytes; the caller keeps the count and
 * must adjust it after a 0. Lookups try the cache first and fall back to a scan, so a stale or
 * absent cache costs time, not correctness.
 */
#include "store/tables/record_table.h"

#include <cstring>

#include "store/tables/layer_table.h"

i32 AppendTableRecord(Handle* table, i32 count, i32 recordSize) {
  i32 size = (count + 1) * recordSize;
  if (!*table) {
    *table = MyNewHandle(size);
    return *table ? 0 : -1;
  }
  MySetHandleSize(*table, size);
  if (MemError() != 0) return -1;
  memset(*(*table) + count * recordSize, 0, (size_t)recordSize);
  return 0;
}

i32 RemoveTableRecord(Handle table, i32 index, i32 recordSize) {
  i32 count = table ? GetHandleSize(table) / recordSize : 0;
  if (index < 0 || index >= count) return -1;
  // A shrink that fails after the move would leave the removed record's
  // place taken by a copy of the last; the record is kept until the handle
  // has its new size.
  Ptr removed = MyNewPtr(recordSize);
  if (!removed) return -1;
  char* base = *table;
  memcpy(removed, base + index * recordSize, (size_t)recordSize);
  // With 4 records of 10 bytes and index 1, bytes 20 to 39 move to 10; a failed shrink moves them
  // back and restores bytes 10 to 19 from the copy.
  BlockMove(base + (index + 1) * recordSize, base + index * recordSize, (count - index - 1) * recordSize);
  MySetHandleSize(table, (count - 1) * recordSize);
  i32 status = 0;
  if (MemError() != 0) {
    // The block may have moved during the resize call, so its address is read again.
    base = *table;
    BlockMove(base + index * recordSize, base + (index + 1) * recordSize, (count - index - 1) * recordSize);
    memcpy(base + index * recordSize, removed, (size_t)recordSize);
    status = -1;
  }
  DisposePtrBlock(removed);
  return status;
}

void DisposeIDIndexCache(IDIndexCache* cache) {
  if (cache->entries) DisposeHandle(cache->entries);
  cache->entries = 0;
  cache->entryCount = 0;
  cache->builtForCount = -1;
}

void RebuildIDIndexCache(IDIndexCache* cache, i32 nextID, i32 count, RecordIDProc keyAt) {
  DisposeIDIndexCache(cache);
  // For nextID 1003 this gives 3 slots, for IDs 1000 to 1002.
  i32 entries = nextID - kFirstRunID;
  if (entries <= 0) return;
  Handle h = MyNewHandle(entries * (i32)sizeof(i32));
  if (!h) return;  // lookups scan
  i32* slot = reinterpret_cast<i32*>(*h);
  for (i32 i = 0; i < count; ++i) {
    i32 k = keyAt(i) - kFirstRunID;
    if (k >= 0 && k < entries) slot[k] = i;
  }
  cache->entries = h;
  cache->entryCount = entries;
  cache->builtForCount = count;
}

i32 LookUpIDIndex(IDIndexCache* cache, i32 key, i32 nextID, i32 count, RecordIDProc keyAt) {
  if (cache->entries && cache->builtForCount == count && key >= kFirstRunID && key <= nextID) {
    i32 k = key - kFirstRunID;
    if (k < cache->entryCount) {
      i32 index = reinterpret_cast<i32*>(*cache->entries)[k];
      // The key is compared again because records can be replaced or reordered without the count
      // changing.
      if (index >= 0 && index < count && keyAt(index) == key) return index;
    }
  }
  DisposeIDIndexCache(cache);
  for (i32 i = 0; i < count; ++i)
    if (keyAt(i) == key) return i;
  return -1;
}
