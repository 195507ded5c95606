/*
 * Puts one run of neighbouring collected rows with equal name keys into full order the first time
 * a row of it is asked for. CompleteLocalSCSort finds the ends of the run, SortRun orders a copy
 * of it, and the flag set afterwards makes later calls for those rows return at once. Both ways of
 * sorting end in CompareRunSortKeys, on keys that BuildRunSortKey fills from the object file.
 * SearchStopped is the shared signal to give up: key building, comparing and Esc polling set it,
 * and SortRun reads it before it writes anything back.
 */
#include "exchange/search/run_sort.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "exchange/search/name_key_order.h"
#include "exchange/search/row_merge_sort.h"
#include "render/hit_test/distance_selection.h"
#include "store/tables/file_cache.h"
#include "store/tables/store_hooks.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kSortCaller = "CompleteLocalSCSort()";

// Not reset between sorts, so polls fall on every hundredth comparison overall and a short run may
// pass without one.
u32 gCompareCalls = 0;

void PollEveryHundred() {
  if ((gCompareCalls++ % 100) == 0 && CheckCancelKeys()) NoteSearchStopped();
}

i32 Sign(i32 c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

i32 ComparePositions(const CollectionEntry* a, const CollectionEntry* b) {
  return a->position < b->position ? -1 : (a->position > b->position ? 1 : 0);
}

int CompareRowsByReading(const void* a, const void* b, void*) {
  return CompareCollectedNames((const CollectionEntry*)a, (const CollectionEntry*)b);
}

int CompareKeys(const void* a, const void* b, void*) {
  PollEveryHundred();
  return CompareRunSortKeys((const RunSortKey*)a, (const RunSortKey*)b);
}

int CompareRowIDs(const void* a, const void* b, void*) {
  const CollectionEntry* x = (const CollectionEntry*)a;
  const CollectionEntry* y = (const CollectionEntry*)b;
  i32 ka[3] = {x->mapID, x->layerID, x->position}, kb[3] = {y->mapID, y->layerID, y->position};
  return CompareIDTriples(ka, kb);
}

// Sorts rows[first..last) into the order of the full comparison; false when given up.
bool SortRun(CollectionEntry* rows, i32 count) {
  // The sort works on a copy, so a run given up halfway leaves the caller's rows in their old
  // order.
  std::vector<CollectionEntry> run(rows, rows + count);
  if (count <= kShortRunRows) {
    if (!MergeSortRows(run.data(), run.size(), sizeof(CollectionEntry), &CompareRowsByReading, nullptr)) {
      ReportTechError(kSortCaller, "MyNewHandleClear()", memFullErr);
      NoteSearchStopped();
    }
  } else {
    std::vector<RunSortKey> keys;
    keys.resize((size_t)count);
    // Rows are put in map, layer and position order first, so that the key building below reads
    // each object file from front to back.
    MergeSortRows(run.data(), run.size(), sizeof(CollectionEntry), &CompareRowIDs, nullptr);
    for (i32 i = 0; i < count && !SearchStopped; ++i) {
      if (i % 100 == 0 && CheckCancelKeys()) NoteSearchStopped();
      keys[(size_t)i].row = run[(size_t)i];
      if (BuildRunSortKey(&keys[(size_t)i]) != 0) NoteSearchStopped();
    }
    if (!SearchStopped && !MergeSortRows(keys.data(), keys.size(), sizeof(RunSortKey), &CompareKeys, nullptr)) {
      ReportTechError(kSortCaller, "MyNewHandleClear()", memFullErr);
      NoteSearchStopped();
    }
    // After a stop some keys may be unfilled and their rows blank; that reaches only the copy,
    // because the check below returns before the rows are overwritten.
    for (i32 i = 0; i < count; ++i) run[(size_t)i] = keys[(size_t)i].row;
  }
  if (SearchStopped) return false;
  std::memcpy(rows, run.data(), (size_t)count * sizeof(CollectionEntry));
  return true;
}

}  // namespace

// The caller sets key->row first. On a failed read the key is left partly filled and ready is not
// set, so it must not be compared.
i32 BuildRunSortKey(RunSortKey* key) {
  const CollectionEntry& r = key->row;
  i32 mi, fi;
  i32 status = AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi);
  BufferedFile* f = CurrentObjFile();
  u8 cfcc[4] = {0, 0, 0, 0};
  i32 flag = 0;
  if (status == 0) status = FSGetObjectCFCC(f, r.position, cfcc);
  if (status == 0) status = FSGetObjectPlace2(f, r.position, &key->place, &flag);
  if (status == 0) status = FSGetObjectName(f, r.position, key->prefix, key->name, nullptr);
  if (status != 0) return status;
  CFCCToText(cfcc, key->cfcc);
  std::snprintf(key->cutName, sizeof key->cutName, "%s", key->name);
  char* brace = std::strstr(key->cutName, " {");
  key->cut = brace != nullptr;
  if (brace) *brace = 0;
  key->ready = 1;
  return 0;
}

i32 CompareRunSortKeys(const RunSortKey* a, const RunSortKey* b) {
  i32 c = CompareCollated(a->cutName, b->cutName, -1, 0);
  if (!c) c = CompareCollated(a->prefix, b->prefix, -1, 0);
  // Whole names matter only when one was cut: "Oak {1}" and "Oak {2}" both cut to "Oak" and tie
  // until here. With neither cut, the first comparison has already covered the whole names.
  if (!c && (a->cut || b->cut)) c = CompareCollated(a->name, b->name, -1, 0);
  if (!c && a->place != b->place) c = a->place < b->place ? -1 : 1;
  if (!c) c = CompareCollated(a->cfcc, b->cfcc, -1, 0);
  if (!c) c = ComparePositions(&a->row, &b->row);
  return Sign(c);
}

i32 CompareCollectedNames(const CollectionEntry* a, const CollectionEntry* b) {
  PollEveryHundred();
  // Once stopped, no more objects are read; the sort still needs an answer for each remaining
  // pair, and position gives a consistent one.
  if (SearchStopped) return ComparePositions(a, b);
  RunSortKey ka = {}, kb = {};
  ka.row = *a;
  kb.row = *b;
  if (BuildRunSortKey(&ka) != 0 || BuildRunSortKey(&kb) != 0) {
    NoteSearchStopped();
    return ComparePositions(a, b);
  }
  return CompareRunSortKeys(&ka, &kb);
}

void CompleteLocalSCSort(HWND dialog, i32 row) {
  i32 n = CountCollectedObjects();
  if (row < 0 || row >= n) return;
  CollectionEntry* rows = EditCollectionRows();
  if (rows[row].flags & kCollectedRunSorted) return;
  // Rows with an empty name key are not sorted among themselves, only marked as done.
  if (!rows[row].nameKey[0]) {
    rows[row].flags |= kCollectedRunSorted;
    return;
  }
  // The run grows both ways from the row while the keys compare equal; a row with a negative
  // position ends it.
  i32 first = row, last = row + 1;
  while (first > 0 && rows[first - 1].position >= 0 && CompareNameKeys(&rows[first - 1], &rows[row]) == 0) --first;
  while (last < n && rows[last].position >= 0 && CompareNameKeys(&rows[last], &rows[row]) == 0) ++last;
  SetWatchCursor();
  // A search that was stopped keeps its note; this run is given up only on its own failure.
  i32 searchWasStopped = SearchStopped;
  // A note left standing would make SortRun give up before doing any work.
  ClearSearchStopped();
  SortRun(rows + first, last - first);
  if (searchWasStopped) NoteSearchStopped();
  InitCursor();
  if (SearchStopped && dialog) ShowWindow(GetDlgItem(dialog, kSortStoppedNoteItem), SW_SHOW);
  rows = EditCollectionRows();
  // A run that was given up is marked too, so drawing its rows again does not start the same reads
  // once more.
  for (i32 i = first; i < last; ++i) rows[i].flags |= kCollectedRunSorted;
}
