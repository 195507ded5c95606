/*
 * Grows, narrows and looks up the rows of SearchCollection. A walk's rows gather in a RowBatch,
 * which borrows the shared scratch vector and passes full blocks to AppendCollectedRows.
 * Membership tests run on copies sorted by IDLess, so each takes a binary search instead of a
 * scan. The RowBatch destructor does not append, so a walk must end with its own Flush.
 */
#include "exchange/search/collection_rows.h"

#include <algorithm>
#include <cstring>

#include "toolbox/memory/tech_error.h"

namespace {

constexpr size_t kBatchRows = 4096;

// Flags and nameKey take no part: two rows with the same map, layer and position count as the same
// object. The sort and the binary search must both use this order.
bool IDLess(const CollectionEntry& a, const CollectionEntry& b) {
  if (a.mapID != b.mapID) return a.mapID < b.mapID;
  if (a.layerID != b.layerID) return a.layerID < b.layerID;
  return a.position < b.position;
}

bool ResizeCollection(i32 n, const char* caller) {
  if (SetCollectionRowCount(n) != 0) {
    ReportTechError(caller, "MySetHandleSize()", memFullErr);
    return false;
  }
  return true;
}

}  // namespace

bool GrowCollection(i32 n, const char* caller) { return ResizeCollection(n, caller); }
bool ShrinkCollection(i32 n, const char* caller) { return ResizeCollection(n, caller); }

i32 AppendCollectedRows(const CollectionEntry* rows, i32 n, const char* caller) {
  if (n <= 0) return 0;
  i32 old = CountCollectedObjects();
  if (!ResizeCollection(old + n, caller)) return -1;
  // The row pointer is taken only after the resize, which may move the handle's block.
  std::memcpy(EditCollectionRows() + old, rows, (size_t)n * sizeof(CollectionEntry));
  return 0;
}

std::vector<CollectionEntry>& RowScratch() {
  static std::vector<CollectionEntry> scratch;
  return scratch;
}

void ReleaseRowScratch() { std::vector<CollectionEntry>().swap(RowScratch()); }

RowBatch::RowBatch() {
  rows.swap(RowScratch());
  rows.clear();
}

RowBatch::~RowBatch() {
  // Rows still waiting here are dropped; the swap gives their memory back to the scratch for the
  // next batch.
  rows.clear();
  rows.swap(RowScratch());
}

// Each append copies every row already collected: a block at least as
// large as the collection keeps a walk's copying in proportion to its rows.
size_t RowBatch::FirstBlock() const {
  // With 500 rows collected and nothing reserved a block is 4096 rows; with 10,000 collected it is
  // 10,000.
  return std::max(std::max(kBatchRows, reserved), (size_t)CountCollectedObjects());
}

void RowBatch::Reserve(size_t n) {
  reserved = n;
  block = 0;
  rows.reserve(n);
}

bool RowBatch::Flush(const char* caller) {
  // A failure sticks: later calls return at once, so it is reported a single time.
  if (failed) return false;
  if (AppendCollectedRows(rows.data(), (i32)rows.size(), caller) != 0) failed = true;
  rows.clear();
  reserved = 0;
  block = 0;
  return !failed;
}

void SortedRowsOf(Handle list, std::vector<CollectionEntry>* out) {
  i32 n = list && *list ? GetHandleSize(list) / kCollectionEntrySize : 0;
  const CollectionEntry* rows = n ? (const CollectionEntry*)*list : nullptr;
  out->assign(rows, rows + n);
  std::sort(out->begin(), out->end(), &IDLess);
}

void SortedCollectionCopy(std::vector<CollectionEntry>* out) { SortedRowsOf(SearchCollection, out); }

bool IsRowInSortedRows(const std::vector<CollectionEntry>& rows, i32 mapID, i32 layerID, i32 position) {
  CollectionEntry probe = {mapID, (i16)layerID, 0, position, {0, 0, 0, 0}};
  return std::binary_search(rows.begin(), rows.end(), probe, &IDLess);
}

bool IsLayerFileCollected(i32 mapID, i32 layerID) {
  i32 n = CountCollectedObjects();
  const CollectionEntry* rows = n ? (const CollectionEntry*)*SearchCollection : nullptr;
  for (i32 i = 0; i < n; ++i)
    if (rows[i].mapID == mapID && rows[i].layerID == (i16)layerID) return true;
  return false;
}

void KeepRowsInList(Handle list) {
  std::vector<CollectionEntry> wanted;
  SortedRowsOf(list, &wanted);
  i32 n = CountCollectedObjects(), kept = 0;
  CollectionEntry* rows = n ? EditCollectionRows() : nullptr;
  // Kept rows slide down in order. If rows 1 and 3 of five go, rows 0, 2 and 4 land at 0, 1 and 2;
  // kept never passes i, so no unread row is overwritten.
  for (i32 i = 0; i < n; ++i)
    if (IsRowInSortedRows(wanted, rows[i].mapID, rows[i].layerID, rows[i].position)) rows[kept++] = rows[i];
  if (kept != n) ShrinkCollection(kept, "RunSearch()");
}
