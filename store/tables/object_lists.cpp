/*
 * Keeps three lists of map objects for the run: the selection, the search collection and the
 * intersections, each a resizable handle of fixed-size rows keyed by map, layer and position.
 * Single adds and removals resize a list at once, while bulk mode skips the duplicate check and
 * leaves it to one sort and sweep at the end. Mass removals work in two steps: rows are first
 * marked with -1 in their IDs, then the kept ones are moved together and the handle shrunk.
 * Drawing, font and pending-object work goes out through hooks that may be absent. Lists can be
 * null, which counts as empty.
 */
#include "store/tables/object_lists.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/store_hooks.h"
#include "store/tables/store_test_seams.h"
#include "store/tables/undo_list.h"
#include "toolbox/memory/handle_resize.h"
#include "toolbox/memory/tech_error.h"

// The lists of the run and their flags; this file is their only writer.
struct ObjectLists {
  // Rows of ObjectRef, kObjectRefSize each; the two lists below hold the larger CollectionEntry,
  // so a size from one kind must not be used on the other.
  Handle selection;
  Handle collection;
  Handle intersections;
  // Plain flags, not counters: after two begins, the first end already leaves bulk mode.
  i32 bulkSelecting;
  i32 bulkCollecting;
  // Nonzero keeps AddSelectedObject and RemoveAllSelectedObjects from calling their tag hooks; the
  // list itself changes all the same.
  i32 tagsOff;
  // Read by ValidateObjectLists, which then also drops selected objects that a search of their
  // layer did not collect.
  i16 hideUncollected;
  // Follows its object when RenumberCollectedObject changes the object's IDs; all -1 means none is
  // chosen.
  ObjectRef chosenCollected;
};
static ObjectLists gLists = {nullptr, nullptr, nullptr, 0, 0, 0, 0, {-1, -1, -1}};

// References to the fields of gLists, not copies: a handle replaced there is seen here at once,
// and readers cannot assign through them.
const Handle& SelectionList = gLists.selection;
const Handle& SearchCollection = gLists.collection;
const Handle& IntersectionList = gLists.intersections;
const i32& SelectionTagsOff = gLists.tagsOff;
const i16& HideUncollectedObjects = gLists.hideUncollected;
const ObjectRef& ChosenCollectedObject = gLists.chosenCollected;

// Bulk mode of each list (only this file reads it).
static i32& BulkSelecting = gLists.bulkSelecting;
static i32& BulkCollecting = gLists.bulkCollecting;

// The old handle is handed back undisposed, so the caller must keep or dispose it. The chosen
// object and the cached layer row are left as they were; a caller that goes on to use
// FindCollectedLayerCached has to reset it first.
Handle ReplaceSearchCollection(Handle rows) {
  Handle old = gLists.collection;
  gLists.collection = rows;
  return old;
}

Handle ReplaceIntersectionList(Handle rows) {
  Handle old = gLists.intersections;
  gLists.intersections = rows;
  return old;
}

// These give a raw pointer into the handle's block, or null without a list. It holds only until
// the list is next resized or replaced, as either may move the rows.
ObjectRef* EditSelectionRows() { return gLists.selection ? (ObjectRef*)*gLists.selection : nullptr; }
CollectionEntry* EditCollectionRows() { return gLists.collection ? (CollectionEntry*)*gLists.collection : nullptr; }
CollectionEntry* EditIntersectionRows() {
  return gLists.intersections ? (CollectionEntry*)*gLists.intersections : nullptr;
}

// Sets the length in rows, making the handle first if there is none. Gives 0 or memFullErr; the
// caller fills the rows.
static i32 SetRowCount(Handle* list, i32 rows) {
  if (!*list) *list = MyNewHandle(0);
  if (!*list) return memFullErr;
  // Each search empties the collection and fills it again.
  MySetHandleSizeInRoom(*list, rows * kCollectionEntrySize);
  return MemError() != 0 ? memFullErr : 0;
}
i32 SetCollectionRowCount(i32 rows) { return SetRowCount(&gLists.collection, rows); }
i32 SetIntersectionRowCount(i32 rows) { return SetRowCount(&gLists.intersections, rows); }

void SetSelectionTagsOff(i32 off) { gLists.tagsOff = off; }
void SetHideUncollectedObjects(i16 hide) { gLists.hideUncollected = hide; }
void SetChosenCollectedObject(ObjectRef ref) { gLists.chosenCollected = ref; }

namespace {

// An empty record means no hooks; each call tests its own member first, so a partly filled record
// works too.
ObjectListHooks gHooks = {};
// The last layer asked of FindCollectedLayerCached and the row found for it, -1 for no row.
i32 gCachedLayerID = -1;
i32 gCachedLayerRow = -1;

// Marked rows still count until they are compacted away. A null handle gives 0, which keeps the
// loops below from dereferencing it.
i32 Count(Handle h, i32 size) { return h ? GetHandleSize(h) / size : 0; }
ObjectRef* Refs() { return (ObjectRef*)*SelectionList; }
CollectionEntry* Rows(Handle h) { return (CollectionEntry*)*h; }

// The collection keeps the layer ID in 16 bits, so it is widened before it is compared with the
// caller's 32-bit one.
bool SameRow(const CollectionEntry& e, i32 mapID, i32 layerID, i32 position) {
  return e.mapID == mapID && (i32)e.layerID == layerID && e.position == position;
}

void EraseTags(i32 mapID, i32 layerID, i32 position) {
  if (gHooks.eraseSelectionTags) gHooks.eraseSelectionTags(mapID, layerID, position);
}

i32 ShiftDown() {
  // A test can supply the key state; otherwise the high bit of GetKeyState tells that Shift is
  // down.
  return gStoreTestSeams.shiftKeyDown ? gStoreTestSeams.shiftKeyDown() : (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// Shrinks a list after its kept entries were moved to the front; a failed
// shrink leaves the old tail behind them.
i32 ShrinkTo(Handle h, i32 count, i32 size, const char* me) {
  return ResizeHandleOrReport(h, count * size, me) == noErr ? noErr : kFailed;
}

// Closes the gap, then shrinks. With 5 rows and index 1, the 3 rows behind move down by one and
// the list is cut to 4; for the last row, 0 bytes move. The index must be in range, which the
// callers make sure of. Order is kept.
i32 RemoveAt(Handle h, i32 index, i32 size, const char* me) {
  i32 n = Count(h, size);
  char* base = *h;
  BlockMove(base + (index + 1) * size, base + index * size, (n - index - 1) * size);
  return ShrinkTo(h, n - 1, size, me);
}

// One -1 among the three IDs is enough to make a row dead, though marking sets all three.
bool IsDeadRef(const ObjectRef& r) { return r.mapID == -1 || r.layerID == -1 || r.position == -1; }
bool IsDeadRow(const CollectionEntry& e) { return e.mapID == -1 || e.layerID == -1 || e.position == -1; }
void MarkRef(ObjectRef* r) { r->mapID = r->layerID = r->position = -1; }
void MarkRow(CollectionEntry* e) {
  e->mapID = -1;
  e->layerID = -1;
  e->position = -1;
}

// Moves the live rows to the front in their old order. Since kept never passes i, no row is
// overwritten before it has been read. The handle is resized only if a row was dropped.
void CompactRows(Handle h, const char* me) {
  if (!h) return;
  i32 n = Count(h, kCollectionEntrySize), kept = 0;
  CollectionEntry* rows = Rows(h);
  for (i32 i = 0; i < n; ++i)
    if (!IsDeadRow(rows[i])) rows[kept++] = rows[i];
  if (kept != n) ShrinkTo(h, kept, kCollectionEntrySize, me);
}

// A linear search for the first match; -1 when there is none or the list is null.
i32 FindRow(Handle h, i32 mapID, i32 layerID, i32 position) {
  i32 n = Count(h, kCollectionEntrySize);
  const CollectionEntry* rows = n ? Rows(h) : nullptr;
  for (i32 i = 0; i < n; ++i)
    if (SameRow(rows[i], mapID, layerID, position)) return i;
  return -1;
}

// Replaces a list's handle by a new empty one; the list is null when that fails.
void ClearList(Handle* list, const char* me) {
  // The old handle is disposed, not emptied, so a copy of it held elsewhere is no longer valid
  // after a clear.
  if (*list) DisposeHandle(*list);
  *list = MyNewHandle(0);
  if (!*list) ReportTechError(me, "MyNewHandle()", MemError());
}

// Reads an ObjectRef as three consecutive i32 values, so its map, layer and position must stay in
// that order and of that width.
int CompareRefs(const void* a, const void* b) { return CompareIDTriples((const i32*)a, (const i32*)b); }

int CompareRows(const void* a, const void* b) {
  const CollectionEntry* x = (const CollectionEntry*)a;
  const CollectionEntry* y = (const CollectionEntry*)b;
  // A CollectionEntry has a 16-bit layer ID and so cannot be read as three i32 values; the key is
  // built field by field.
  i32 ka[3] = {x->mapID, x->layerID, x->position}, kb[3] = {y->mapID, y->layerID, y->position};
  return CompareIDTriples(ka, kb);
}

// Marks the rows of every list that the test names; the selection lost
// entries when the result is true.
typedef bool (*RowTest)(i32 mapID, i32 layerID, void* data);

// Only marks, so that row numbers stay put during the walk; the caller compacts afterwards. Rows
// already dead are passed over, and the test never sees an ID of -1.
bool MarkListRows(Handle h, RowTest test, void* data) {
  bool any = false;
  i32 n = Count(h, kCollectionEntrySize);
  for (i32 i = 0; i < n; ++i) {
    CollectionEntry* e = Rows(h) + i;
    if (!IsDeadRow(*e) && test(e->mapID, e->layerID, data)) {
      MarkRow(e);
      any = true;
    }
  }
  return any;
}

void DropFromAllLists(RowTest test, void* data) {
  if (MarkListRows(SearchCollection, test, data)) RemoveInvalidCollectedObjects();
  bool lost = false;
  i32 n = CountSelectedObjects();
  for (i32 i = 0; i < n; ++i) {
    ObjectRef* r = Refs() + i;
    if (!IsDeadRef(*r) && test(r->mapID, r->layerID, data)) {
      MarkRef(r);
      lost = true;
    }
  }
  if (lost) {
    RemoveInvalidSelectedObjects();
    // The message may still show a count of the selection that no longer holds.
    StoreSetMessageText("");
  }
  if (MarkListRows(IntersectionList, test, data)) RemoveInvalidIntersectedObjects();
}

struct MapOrLayer {
  i32 mapID, layerID;
};

// Either match is enough. Since dead rows are not tested, passing -1 for one ID limits the removal
// to the other: {-1, 7} takes layer 7 in every map.
bool IsOfMapOrLayer(i32 mapID, i32 layerID, void* data) {
  const MapOrLayer* m = (const MapOrLayer*)data;
  return mapID == m->mapID || layerID == m->layerID;
}

// A map that can no longer be found counts as marked, so its rows go as well.
bool IsOfMarkedMap(i32 mapID, i32, void*) {
  i32 mi = MapIDToIndex(mapID);
  return mi < 0 || MapAt(mi)->mark != 0;
}

// A map and layer a row may name: both exist, the map is in use and holds
// a layer file of the layer.
bool NamesLiveLayerFile(i32 mapID, i32 layerID) {
  i32 mi = MapIDToIndex(mapID);
  if (mi < 0 || !MapAt(mi)->inUse) return false;
  if (LayerIDToIndex(layerID) < 0) return false;
  return LayerIDToFileIndex(mi, layerID) >= 0;
}

}  // namespace

// The record is copied, so the caller's need not outlive the call; null takes all hooks out.
void InstallObjectListHooks(const ObjectListHooks* hooks) { gHooks = hooks ? *hooks : ObjectListHooks{}; }
ObjectListHooks InstalledObjectListHooks() { return gHooks; }
HOOK_RECORD_ENTRY(ObjectListHooks, OBJECT_LIST_HOOK_MEMBERS, gHooks, gHooks = ObjectListHooks{})

i32 CreateObjectLists() {
  Handle* lists[3] = {&gLists.selection, &gLists.collection, &gLists.intersections};
  // Lists that already exist keep their rows, so a second call does no harm. After a failure the
  // lists made so far stay, and a later call makes the others.
  for (Handle* list : lists) {
    if (*list) continue;
    *list = MyNewHandle(0);
    if (!*list) return memFullErr;
  }
  return noErr;
}

void DisposeObjectLists() {
  Handle* lists[3] = {&gLists.selection, &gLists.collection, &gLists.intersections};
  for (Handle* list : lists) {
    if (*list) DisposeHandle(*list);
    *list = nullptr;
  }
  // The flags and the cache are reset with the lists, so that lists made later don't start in bulk
  // mode or with a row number of the old collection.
  BulkSelecting = BulkCollecting = 0;
  gCachedLayerID = gCachedLayerRow = -1;
  gLists.chosenCollected = NoObjectRef();
}

// The first differing field decides: (2, 9, 1) comes before (3, 0, 0), whatever layer and position
// say. Comparing rather than subtracting avoids overflow.
i32 CompareIDTriples(const i32* a, const i32* b) {
  for (int i = 0; i < 3; ++i) {
    if (a[i] < b[i]) return -1;
    if (a[i] > b[i]) return 1;
  }
  return 0;
}

// ---- The selection ----

i32 CountSelectedObjects() { return Count(SelectionList, kObjectRefSize); }

void ShowSelectionCount() {
  char text[64];
  i32 n = CountSelectedObjects();
  snprintf(text, sizeof text, n == 1 ? "%ld object selected" : "%ld objects selected", (long)n);
  StoreSetMessageText(text);
}

// Until EndSelectingObjects, adds don't look for duplicates, which spares a walk of the whole list
// for each object; the list may hold an object twice meanwhile.
void BeginSelectingObjects() { BulkSelecting = 1; }

void EndSelectingObjects() {
  BulkSelecting = 0;
  RemoveSelectedDuplicates();
}

void SortSelectedObjects() {
  i32 n = CountSelectedObjects();
  if (n >= 2) qsort(Refs(), (size_t)n, sizeof(ObjectRef), &CompareRefs);
}

// Sorting brings equal entries together, so comparing each with the last kept one is enough: A A B
// B becomes A B. The order in which objects were selected is lost, even when no duplicate is
// found.
void RemoveSelectedDuplicates() {
  i32 n = CountSelectedObjects();
  if (n < 2) return;
  SortSelectedObjects();
  ObjectRef* refs = Refs();
  i32 kept = 1;
  for (i32 i = 1; i < n; ++i)
    if (CompareRefs(&refs[i], &refs[kept - 1]) != 0) refs[kept++] = refs[i];
  if (kept != n) ShrinkTo(SelectionList, kept, kObjectRefSize, "RemoveSelectedDuplicates()");
}

// Gives 1 when the request was dealt with, which does not prove that the object is now selected,
// and 0 after a failure.
i32 AddSelectedObject(i32 mapID, i32 layerID, i32 position) {
  const char* me = "AddSelectedObject()";
  if (!BulkSelecting && IsObjectSelected(mapID, layerID, position)) {
    // Adding a selected object again with Shift down deselects it and erases its tags; without
    // Shift nothing changes. Bulk mode bypasses this toggle.
    if (ShiftDown()) RemoveSelectedObject(mapID, layerID, position, 1);
    return 1;
  }
  i32 li = LayerIDToIndex(layerID);
  if (li < 0) {
    ReportTechError(me, "LayerIDToIndex()", kFailed);
    return 0;
  }
  // An object of a hidden layer is quietly left out, and that is no error.
  if (!IsLayerShown(li)) return 1;
  if (!SelectionList) gLists.selection = MyNewHandle(0);
  i32 n = CountSelectedObjects();
  // The room must be there before the new row is written; n is still the old count and so the
  // index of that row.
  if (ResizeHandleOrReport(SelectionList, (n + 1) * kObjectRefSize, me) != noErr) return 0;
  MakeObjectRef(Refs() + n, mapID, layerID, position);
  if (!SelectionTagsOff && gHooks.drawSelectionTags) gHooks.drawSelectionTags(mapID, layerID, position);
  // Font names lie in slots of 32 bytes: number 2 starts at byte 64. The 33rd byte ends a name
  // that fills its slot. A layer without a valid alternate font passes an empty name to the hook.
  char font[33] = "";
  u8 alternate = LayerAt(li)->alternateFont;
  if (alternate != kNoAlternateFont && alternate < AlternateFontCount) {
    memcpy(font, *AlternateFontList + 32 * alternate, 32);
    font[32] = 0;
  }
  if (gHooks.setSymbolFont) gHooks.setSymbolFont(font);
  return 1;
}

// Changes the first match in place, so the list may be out of ID order afterwards. An object that
// is not selected is no error.
i32 RenumberSelectedObject(i32 oldMapID, i32 oldLayerID, i32 oldPosition, i32 newMapID, i32 newLayerID,
                           i32 newPosition) {
  i32 n = CountSelectedObjects();
  for (i32 i = 0; i < n; ++i) {
    ObjectRef* r = Refs() + i;
    if (r->mapID == oldMapID && r->layerID == oldLayerID && r->position == oldPosition) {
      MakeObjectRef(r, newMapID, newLayerID, newPosition);
      break;
    }
  }
  return noErr;
}

// An ID of -1 matches everything: (-1, 7, -1) asks whether an object of layer 7 is selected in
// some map.
i32 IsObjectSelected(i32 mapID, i32 layerID, i32 position) {
  i32 n = CountSelectedObjects();
  for (i32 i = 0; i < n; ++i) {
    const ObjectRef& r = Refs()[i];
    if ((mapID == -1 || r.mapID == mapID) && (layerID == -1 || r.layerID == layerID) &&
        (position == -1 || r.position == position))
      return 1;
  }
  return 0;
}

i32 RemoveSelectedObject(i32 mapID, i32 layerID, i32 position, i32 erase) {
  i32 n = CountSelectedObjects();
  for (i32 i = 0; i < n; ++i) {
    const ObjectRef& r = Refs()[i];
    if (r.mapID != mapID || r.layerID != layerID || r.position != position) continue;
    // The tags go while the object is still in the list, and only if its map and layer still exist
    // for the hook to work with.
    if (erase && MapIDToIndex(mapID) >= 0 && LayerIDToIndex(layerID) >= 0) EraseTags(mapID, layerID, position);
    return RemoveAt(SelectionList, i, kObjectRefSize, "RemoveSelectedObject()");
  }
  return noErr;
}

void RemoveInvalidSelectedObjects() {
  i32 n = CountSelectedObjects(), kept = 0;
  if (!n) return;
  ObjectRef* refs = Refs();
  for (i32 i = 0; i < n; ++i)
    if (!IsDeadRef(refs[i])) refs[kept++] = refs[i];
  if (kept != n) ShrinkTo(SelectionList, kept, kObjectRefSize, "RemoveInvalidSelectedObjects()");
}

void RemoveAllSelectedObjects() {
  // The hook runs before the list is cleared, so it can still read which objects carry tags.
  if (!SelectionTagsOff && gHooks.eraseAllSelectionTags && CountSelectedObjects()) gHooks.eraseAllSelectionTags();
  ClearList(&gLists.selection, "RemoveAllSelectedObjects()");
}

// Stops at the first nonzero result and returns it. A proc that adds or removes selected objects
// needs copy set: the count is taken once at the start, and the live list could shrink below it.
i32 ForEachSelectedObject(SelectedObjectProc proc, void* data, i32 copy) {
  i32 n = CountSelectedObjects();
  Handle list = SelectionList;
  if (copy && list) {
    // HandToHand puts a duplicate's handle in the local variable, so the disposal at the end hits
    // the copy and not the selection.
    i32 err = HandToHand(&list);
    if (err) {
      ReportTechError("ForEachSelectedObject()", "MyNewHandle()", err);
      return err;
    }
  }
  i32 result = 0;
  for (i32 i = 0; i < n && !result; ++i) {
    ObjectRef r = ((ObjectRef*)*list)[i];
    result = proc(r.mapID, r.layerID, r.position, data);
  }
  if (copy && list) DisposeHandle(list);
  return result;
}

// ---- The search collection ----

i32 CountCollectedObjects() { return Count(SearchCollection, kCollectionEntrySize); }

void BeginCollectingObjects() { BulkCollecting = 1; }

void EndCollectingObjects() {
  BulkCollecting = 0;
  RemoveSCDuplicates();
}

// Outside bulk mode an object already collected keeps its first key and flags, and the result is
// still 1. The key is exactly 4 bytes and need not end in a zero.
i32 AddCollectedObject(i32 mapID, i32 layerID, i32 position, const char* key, i16 flags) {
  if (!BulkCollecting && FindCollectedObject(mapID, layerID, position) != -1) return 1;
  i32 n = CountCollectedObjects();
  if (!SearchCollection) gLists.collection = MyNewHandle(0);
  if (ResizeHandleOrReport(SearchCollection, (n + 1) * kCollectionEntrySize, "AddCollectedObject()") != noErr) return 0;
  CollectionEntry* e = Rows(SearchCollection) + n;
  e->mapID = mapID;
  e->layerID = (i16)layerID;
  e->flags = flags;
  e->position = position;
  memcpy(e->nameKey, key ? key : "\0\0\0\0", 4);
  return 1;
}

i32 RemoveCollectedObject(i32 mapID, i32 layerID, i32 position, char* keyOut) {
  i32 i = FindCollectedObject(mapID, layerID, position);
  if (i < 0) return noErr;
  // Copied before the removal, which moves the next row over this one. When the object is not
  // collected, keyOut is left untouched.
  if (keyOut) memcpy(keyOut, Rows(SearchCollection)[i].nameKey, 4);
  return RemoveAt(SearchCollection, i, kCollectionEntrySize, "RemoveCollectedObject()");
}

i32 UncollectObject(i32 mapID, i32 layerID, i32 position) {
  return RemoveCollectedObject(mapID, layerID, position, nullptr);
}

i32 RemoveCollectedObjectI(i32 index) {
  if (index < 0 || index >= CountCollectedObjects()) return kFailed;
  return RemoveAt(SearchCollection, index, kCollectionEntrySize, "RemoveCollectedObjectI()");
}

void RemoveInvalidCollectedObjects() { CompactRows(SearchCollection, "RemoveInvalidCollectedObjects()"); }

void ClearSearchCollection() { ClearList(&gLists.collection, "ClearSearchCollection()"); }

// The count is read afresh on each pass, so the proc may shorten the list; if it removes the
// current row, the next one slides into its place and is not visited.
i32 ForEachCollectedObject(CollectedObjectProc proc, void* data) {
  for (i32 i = 0; i < CountCollectedObjects(); ++i) {
    CollectionEntry e = Rows(SearchCollection)[i];
    if (IsDeadRow(e)) continue;
    // The IDs and flags come from a copy, but the key points into the live row, so it is good only
    // until the collection is resized.
    i32 result = proc(e.mapID, e.layerID, e.position, Rows(SearchCollection)[i].nameKey, e.flags, data);
    if (result) return result;
  }
  return 0;
}

i32 ForEachObjectInList(Handle list, SelectedObjectProc proc, void* data) {
  i32 n = Count(list, kCollectionEntrySize);
  for (i32 i = 0; i < n; ++i) {
    CollectionEntry e = Rows(list)[i];
    // Alias rows are passed over, so the proc is not called for them.
    if (e.flags & kCollectedAliasRow) continue;
    i32 result = proc(e.mapID, e.layerID, e.position, data);
    if (result) return result;
  }
  return 0;
}

i32 FindCollectedLayer(i32 layerID) {
  i32 n = CountCollectedObjects();
  for (i32 i = 0; i < n; ++i)
    if ((i32)Rows(SearchCollection)[i].layerID == layerID) return i;
  return -1;
}

// Remembers one layer, which pays when many objects of the same layer follow each other; a miss is
// remembered too. Adding or removing rows does not clear it, so call with reset after the
// collection changes and before a new run of lookups.
i32 FindCollectedLayerCached(i32 layerID, i32 reset) {
  if (reset) {
    gCachedLayerID = gCachedLayerRow = -1;
    return -1;
  }
  if (layerID == gCachedLayerID) return gCachedLayerRow;
  gCachedLayerID = layerID;
  gCachedLayerRow = FindCollectedLayer(layerID);
  return gCachedLayerRow;
}

i32 FindCollectedObject(i32 mapID, i32 layerID, i32 position) {
  return FindRow(SearchCollection, mapID, layerID, position);
}

i32 FindObjectInList(i32 mapID, i32 layerID, i32 position, Handle list) {
  return FindRow(list, mapID, layerID, position);
}

namespace {
PendingObjectHooks gPendingHooks = {};
}  // namespace

void InstallPendingObjectHooks(const PendingObjectHooks* hooks) { gPendingHooks = hooks ? *hooks : PendingObjectHooks{}; }
PendingObjectHooks InstalledPendingObjectHooks() { return gPendingHooks; }
HOOK_RECORD_ENTRY(PendingObjectHooks, PENDING_OBJECT_HOOK_MEMBERS, gPendingHooks, gPendingHooks = PendingObjectHooks{})

i32 RenumberCollectedObject(i32 oldMapID, i32 oldLayerID, i32 oldPosition, i32 newMapID, i32 newLayerID,
                            i32 newPosition) {
  ObjectRef oldRef, newRef;
  MakeObjectRef(&oldRef, oldMapID, oldLayerID, oldPosition);
  MakeObjectRef(&newRef, newMapID, newLayerID, newPosition);
  Handle lists[2] = {SearchCollection, IntersectionList};
  for (Handle list : lists) {
    i32 i = FindRow(list, oldMapID, oldLayerID, oldPosition);
    if (i < 0) continue;
    // Tested before the row is rewritten; the chosen object moves along only if it is found in the
    // collection.
    if (list == SearchCollection && EqualObjectRefs(ChosenCollectedObject, oldRef)) gLists.chosenCollected = newRef;
    CollectionEntry* e = Rows(list) + i;
    // Key and flags stay with the row; only the IDs change, and the row keeps its place, so the
    // list may need sorting again.
    e->mapID = newMapID;
    e->layerID = (i16)newLayerID;
    e->position = newPosition;
  }
  // Called even when neither list held the object, as pending objects are kept apart from these
  // lists.
  if (gPendingHooks.renumber) gPendingHooks.renumber(oldMapID, oldLayerID, oldPosition, newMapID, newLayerID, newPosition);
  return noErr;
}

namespace {

// Whether the collection's rows are strictly in ID order (one search's
// rows usually are), which the sort would leave as they are and which
// holds no row twice.
bool CollectionStrictlyOrdered(i32 n) {
  // Needs a list that exists; both callers return first when n is below 2.
  const CollectionEntry* rows = Rows(SearchCollection);
  for (i32 i = 1; i < n; ++i) {
    const CollectionEntry &a = rows[i - 1], &b = rows[i];
    if (a.mapID != b.mapID) {
      if (a.mapID > b.mapID) return false;
    } else if (a.layerID != b.layerID) {
      // A later field counts only while the earlier ones are equal: (1, 2, 5), (1, 3, 1) is in
      // order, while (1, 2, 5) twice fails at the position test.
      if (a.layerID > b.layerID) return false;
    } else if (a.position >= b.position) {
      return false;
    }
  }
  return true;
}

}  // namespace

void SortSCByIDs() {
  i32 n = CountCollectedObjects();
  if (n < 2 || CollectionStrictlyOrdered(n)) return;
  qsort(Rows(SearchCollection), (size_t)n, sizeof(CollectionEntry), &CompareRows);
}

void RemoveSCDuplicates() {
  i32 n = CountCollectedObjects();
  // The check is one pass without moving a row, and strict order already proves that there are no
  // duplicates, so the usual case ends here.
  if (n < 2 || CollectionStrictlyOrdered(n)) return;
  qsort(Rows(SearchCollection), (size_t)n, sizeof(CollectionEntry), &CompareRows);
  CollectionEntry* rows = Rows(SearchCollection);
  i32 kept = 1;
  // Rows are equal by IDs alone. qsort does not keep the order of equal rows, so if duplicates
  // differ in key or flags, which of them stays is not settled.
  for (i32 i = 1; i < n; ++i)
    if (CompareRows(&rows[i], &rows[kept - 1]) != 0) rows[kept++] = rows[i];
  if (kept != n) ShrinkTo(SearchCollection, kept, kCollectionEntrySize, "RemoveSCDuplicates()");
}

// ---- The intersection list ----

i32 CountIntersectedObjects() { return Count(IntersectionList, kCollectionEntrySize); }

i32 IsObjectIntersected(i32 mapID, i32 layerID, i32 position) {
  return FindRow(IntersectionList, mapID, layerID, position) >= 0;
}

i32 RemoveIntersectedObject(i32 mapID, i32 layerID, i32 position) {
  i32 i = FindRow(IntersectionList, mapID, layerID, position);
  if (i < 0) return noErr;
  return RemoveAt(IntersectionList, i, kCollectionEntrySize, "RemoveIntersectedObject()");
}

void RemoveInvalidIntersectedObjects() { CompactRows(IntersectionList, "RemoveInvalidIntersectedObjects()"); }

void ClearIntersectionList() { ClearList(&gLists.intersections, "ClearIntersectionList()"); }

// ---- All three ----

void ClearAllObjectLists() {
  SetUndoNothing();
  RemoveAllSelectedObjects();
  ClearSearchCollection();
  ClearIntersectionList();
}

// Pass -1 for the ID that is not meant; live rows never hold it. The pending-object hook gets both
// IDs as given.
i32 RemoveMapOrLayerFromLists(i32 mapID, i32 layerID) {
  MapOrLayer m = {mapID, layerID};
  DropFromAllLists(&IsOfMapOrLayer, &m);
  if (gPendingHooks.remove) gPendingHooks.remove(mapID, layerID);
  return noErr;
}

// Works from the marks in the map table, so they must still be set when this is called.
i32 RemoveMarkedMapsFromLists() {
  DropFromAllLists(&IsOfMarkedMap, nullptr);
  return noErr;
}

// The collection is put right first, because the test of the selection below looks objects up in
// it.
i32 ValidateObjectLists() {
  bool any = false;
  i32 n = CountCollectedObjects();
  for (i32 i = 0; i < n; ++i) {
    CollectionEntry* e = Rows(SearchCollection) + i;
    if (!IsDeadRow(*e) && !NamesLiveLayerFile(e->mapID, e->layerID)) {
      MarkRow(e);
      any = true;
    }
  }
  if (any) RemoveInvalidCollectedObjects();
  // Compacting may have moved the rows or removed a layer's last one, so the cached answer must go
  // before the next loop asks.
  FindCollectedLayerCached(0, 1);

  any = false;
  n = CountSelectedObjects();
  for (i32 i = 0; i < n; ++i) {
    ObjectRef* r = Refs() + i;
    if (IsDeadRef(*r)) continue;
    bool drop = !NamesLiveLayerFile(r->mapID, r->layerID) || !IsLayerShown(LayerIDToIndex(r->layerID));
    // Hiding applies only to layers with at least one collected row. If layer 4 has some and (1,
    // 4, 9) is not among them, that object is dropped; if layer 5 has none, its selected objects
    // stay.
    if (!drop && HideUncollectedObjects && FindCollectedLayerCached(r->layerID, 0) != -1)
      drop = FindCollectedObject(r->mapID, r->layerID, r->position) == -1;
    if (drop) {
      MarkRef(r);
      any = true;
    }
  }
  // Leaves no cached row behind for a later caller, who may ask after the collection has changed.
  FindCollectedLayerCached(0, 1);
  if (any) {
    StoreSetMessageText("");
    RemoveInvalidSelectedObjects();
  }
  return 1;
}
