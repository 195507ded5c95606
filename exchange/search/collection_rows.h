// Bulk work on SearchCollection rows that the searches share: appending
// many rows with one resize, growing and shrinking the handle with the
// failure reported once, and ID-ordered copies for fast membership tests.
#pragma once
#include <cstring>
#include <vector>

#include "store/tables/object_lists.h"

// Appends rows with one resize; 0, or -1 after a report naming caller.
i32 AppendCollectedRows(const CollectionEntry* rows, i32 n, const char* caller);
// Resizes the collection to n rows; false after a report naming caller.
bool GrowCollection(i32 n, const char* caller);
bool ShrinkCollection(i32 n, const char* caller);

// Rows gathered during a walk and appended in blocks. Every growth of the
// collection copies all its rows: a walk that knows how many rows it can
// find at most reserves them and is appended in one block.
struct RowBatch {
  std::vector<CollectionEntry> rows;  // the shared RowScratch while the batch lives
  size_t reserved = 0;  // no append before this many rows, until the next Flush
  size_t block = 0;     // the rows appended at once, worked out at the first Add after a Flush
  bool failed = false;
  RowBatch();
  ~RowBatch();
  RowBatch(const RowBatch&) = delete;
  RowBatch& operator=(const RowBatch&) = delete;
  void Reserve(size_t n);
  // A row, false once an append has failed. Written field by field in its
  // place: a row built on the stack and copied whole is read back before
  // its narrow stores have landed, a stall at each row of a large result.
  bool Add(i32 mapID, i16 layerID, i16 flags, i32 position, const char* nameKey) {
    if (failed) return false;
    CollectionEntry& r = rows.emplace_back();
    r.mapID = mapID;
    r.layerID = layerID;
    r.flags = flags;
    r.position = position;
    std::memcpy(r.nameKey, nameKey, sizeof r.nameKey);
    if (!block) block = FirstBlock();
    return rows.size() < block || Flush("AddCollectedObject()");
  }
  bool Flush(const char* caller);

 private:
  size_t FirstBlock() const;
};

// Room that the searches and the key sort reuse from one search to the
// next (empty between uses): a fresh block of some megabytes costs a page
// fault for each of its pages when first written, more than the work on
// the rows themselves. One user at a time.
std::vector<CollectionEntry>& RowScratch();
// Hands the room back to the system (memory is short).
void ReleaseRowScratch();

// The rows (any CollectionEntry handle) ordered by (map ID, layer ID, position).
void SortedRowsOf(Handle list, std::vector<CollectionEntry>* out);
void SortedCollectionCopy(std::vector<CollectionEntry>* out);
bool IsRowInSortedRows(const std::vector<CollectionEntry>& rows, i32 mapID, i32 layerID, i32 position);
// 1 when a row names the layer file.
bool IsLayerFileCollected(i32 mapID, i32 layerID);
// Removes every collection row that the list does not hold, in one pass.
void KeepRowsInList(Handle list);
