// The layer table: one LayerRecord per layer of the run, index 0 the top
// layer. Lookups by ID and by name, the ID-to-index cache, whether a layer
// is shown at the current scale, the lock tests that choose the layer for
// new objects, and sorted copies for the dialogs. Adding, deleting and
// loading layers live in layer_lists.h.
#pragma once
#include "store/tables/layer_record.h"
#include "toolbox/memory/memory.h"

constexpr i32 kFirstRunID = 1000;
constexpr u8 kNoAlternateFont = 100;

// The table: a handle of LayerRecords back to back and their count, for
// reading. Both change only through the functions below, which keep the
// count equal to the records the handle holds.
extern const Handle& LayerList;
extern const i32& LayerCount;

// Makes list (count records) the table; returns the table it replaces, the
// caller's to dispose (0 when there was none). The ID cache is dropped.
Handle ReplaceLayerTable(Handle list, i32 count);
// Inserts a copy of rec at index (0..LayerCount); the table is made when
// there is none. 0, or memFullErr with the table unchanged (the caller reports).
i32 InsertLayerRecord(i32 index, const LayerRecord& rec);
// Removes the record at index and lowers the count; 0, or -1 with the
// table unchanged (the caller reports).
i32 RemoveLayerRecord(i32 index);
// Keeps the first count records (the caller has moved the kept ones there).
void KeepFirstLayers(i32 count);
// The same two on another table (a copy the Layer List edits): its handle
// (made when 0) and its count, kept together.
i32 InsertLayerRecordIn(Handle* list, i32* count, i32 index, const LayerRecord& rec);
void KeepFirstLayersIn(Handle list, i32* count, i32 kept);

// The record at index (no check), for reading. Records are written only
// through EditLayerAt, so a search for that one name finds every writer.
const LayerRecord* LayerAt(i32 index);
// The record at index (no check) for writing.
LayerRecord* EditLayerAt(i32 index);
// The layer at index (no check) takes one of the four lock states of layer_lock.h.
void SetLayerLockState(i32 index, i32 lockState);

// Lookups: an index into LayerList, or -1.
i32 LayerIDToIndex(i32 layerID);                                     // through the ID cache, verified; scans on a miss
char* LayerIDToName(i32 layerID, char* out);                         // the name (empty when not found); returns out
i32 LayerNameToIndex(const char* name);                              // first layer of that name under collation
i32 LayerNameToID(const char* name);                                 // its layer ID, or -1
i32 LayerNameToIndexIn(const char* name, Handle layers, i32 count);  // the same in another table
i32 LayerIDToIndexIn(i32 layerID, Handle layers, i32 count);         // by ID in another table (a scan)
void RebuildLayerIDCache();                                          // after every change of order or membership
void DisposeLayerIDCache();                                          // drops the cache (tables freed)

// Display tests.
i32 IsLayerShown(i32 index);                   // 1 when drawn at the current scale
i32 AreLayerNamesShown(i32 scale, i32 index);  // 1 when names are drawn at that scale
i32 IsLayerGraphicsOverride(i32 layerID);      // 1 when the layer's graphics replace the objects'
void ShowLayerAlways(i32 index);               // a hidden layer becomes always shown

// Lock and protection tests.
i32 IsLayerLockedForDelete(i32 index);            // 1 when its objects may not be deleted
i32 IsProtectedLayer(i32 layerID, i32 renaming);  // 1 when the layer may not be deleted (or renamed)
i32 IsProtectedLayerRecord(const LayerRecord& rec, i32 renaming);  // the same for a record of any table
i32 ChooseEditLayer();                            // first unlocked own layer, or -1 after an alert
i32 ChooseImportLayer();  // unlocked, else locked own layer, else a new "untitled"; -1 on failure

// Sorted copies of the table (new handles, the caller's to dispose; 0 after a report).
Handle SortLayersByName();
Handle SortLayersByShownPlusName(i32* shownCount);
Handle SortLayersByUnlockedPlusName(i32* unlockedCount, i32 excludedLayerID);
