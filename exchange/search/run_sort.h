// Sorting one run of equal name keys fully, when a row of it is drawn: by
// name cut at " {", prefix, whole name, place code, CFCC and position. A
// short run compares by reading both objects each time; a long one builds
// one key per row first, reading the objects in file order. Both orders
// are the same, and a failed read or Esc gives the run up unsorted.
#pragma once
#include <windows.h>

#include "store/records/object_file.h"
#include "store/tables/object_lists.h"

enum : i32 {
  kShortRunRows = 300,
  kSortStoppedNoteItem = 12,
};

struct RunSortKey {
  CollectionEntry row;
  i32 ready;
  i32 cut;  // the name held " {"
  i32 place;
  char cfcc[4];
  char prefix[kObjectNameBufferSize];
  char cutName[kObjectNameBufferSize];
  char name[kObjectNameBufferSize];
};

// Reads the row's object into the key; 0 or the read status.
i32 BuildRunSortKey(RunSortKey* key);
// -1, 0 or 1 over two built keys.
i32 CompareRunSortKeys(const RunSortKey* a, const RunSortKey* b);
// The full comparison by reading both objects; a failed read sets
// SearchStopped and orders by position.
i32 CompareCollectedNames(const CollectionEntry* a, const CollectionEntry* b);
// Sorts the run around row unless it is done, marks it done and shows the
// dialog's stopped note when the sort was given up (dialog may be null).
void CompleteLocalSCSort(HWND dialog, i32 row);
