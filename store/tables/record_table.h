// The layer and map tables share one shape: fixed-size records back to back
// in one handle with a count beside it, and an ID-to-index cache whose entry
// k names the record of run ID 1000 + k. The cache is only a hint: a hit is
// checked against the table, and a miss drops it until the next rebuild.
#pragma once
#include "toolbox/memory/memory.h"

// Grows the table by one zeroed record at the end (made when table is 0);
// 0, or -1 with the table as it was.
i32 AppendTableRecord(Handle* table, i32 count, i32 recordSize);
// Removes the record at index, moving the later ones up and shrinking the
// handle; -1 for an index outside the handle or when the handle cannot be
// shrunk, with the table as it was.
i32 RemoveTableRecord(Handle table, i32 index, i32 recordSize);

struct IDIndexCache {
  Handle entries;  // i32 indexes, 0 until filled
  i32 entryCount;
  i32 builtForCount;  // the table's count when it was built; -1 none
};

// The run ID of the table's record at an index, as the cache keys it.
typedef i32 (*RecordIDProc)(i32 index);

void DisposeIDIndexCache(IDIndexCache* cache);
// Drops and rebuilds the cache for IDs below nextID; without memory there
// is no cache and lookups scan.
void RebuildIDIndexCache(IDIndexCache* cache, i32 nextID, i32 count, RecordIDProc keyAt);
// The index of the record whose key is key: the cache's answer when it was
// built for this count and the record there has the key, else (the cache
// dropped) the first record found by a scan; -1 when none.
i32 LookUpIDIndex(IDIndexCache* cache, i32 key, i32 nextID, i32 count, RecordIDProc keyAt);
