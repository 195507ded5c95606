/*
 * Owns the live layer table, a handle of records with its count, and answers lookup, visibility
 * and lock questions about it. Other code reads it through const references and changes it through
 * the functions here. Lookups by ID on the live table go through an index cache, which is dropped
 * when the table is replaced; the variants that take a handle search linearly, because the cache
 * describes the live table alone. The sorts rearrange a copy that the caller receives, so the
 * order of the live table stays as it is.
 */
#include "store/tables/layer_table.h"

#include <algorithm>
#include <cstring>

#include "store/tables/layer_lists.h"
#include "store/tables/map_table.h"
#include "store/tables/record_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/collation.h"
#include "toolbox/memory/tech_error.h"
#include "store/tables/layer_lock.h"
#include "store/tables/redraw_flags.h"

// The one layer table of the run; this file is its only writer.
struct LayerTable {
  Handle list;
  i32 count;
};
static LayerTable gLayerTable = {0, 0};

const Handle& LayerList = gLayerTable.list;
const i32& LayerCount = gLayerTable.count;

static IDIndexCache gLayerIDCache = {0, 0, -1};

const LayerRecord* LayerAt(i32 index) { return reinterpret_cast<const LayerRecord*>(*LayerList) + index; }

LayerRecord* EditLayerAt(i32 index) { return reinterpret_cast<LayerRecord*>(*LayerList) + index; }

void SetLayerLockState(i32 index, i32 lockState) { EditLayerAt(index)->lockState = lockState; }

static i32 LayerIDAt(i32 index) { return LayerAt(index)->layerID; }

static i32 NamesEqual(const char* a, const char* b) { return CompareCollated(a, b, -1, 0) == 0; }

void DisposeLayerIDCache() { DisposeIDIndexCache(&gLayerIDCache); }

// The cache goes first because its indexes belong to the outgoing table. A zero handle forces the
// count to 0, so the loops over LayerCount never touch a missing table. The old handle is
// returned, not freed.
Handle ReplaceLayerTable(Handle list, i32 count) {
  Handle old = gLayerTable.list;
  DisposeLayerIDCache();
  gLayerTable.list = list;
  gLayerTable.count = list ? count : 0;
  return old;
}

// An index equal to the count appends. The record passed in must not lie in the same table, since
// growing the handle can move its block and leave the reference dangling.
i32 InsertLayerRecordIn(Handle* list, i32* count, i32 index, const LayerRecord& rec) {
  if (index < 0 || index > *count) return -1;
  if (AppendTableRecord(list, *count, (i32)sizeof(LayerRecord)) != 0) return memFullErr;
  // Taken only after the growth, which may have moved the block.
  LayerRecord* records = reinterpret_cast<LayerRecord*>(**list);
  // Opens the gap by shifting the tail one place up: with 5 records and index 2, records 2 to 4
  // move to 3 to 5. The ranges overlap, which BlockMove allows.
  BlockMove(records + index, records + index + 1, (*count - index) * (i32)sizeof(LayerRecord));
  records[index] = rec;
  *count += 1;
  return 0;
}

i32 InsertLayerRecord(i32 index, const LayerRecord& rec) {
  return InsertLayerRecordIn(&gLayerTable.list, &gLayerTable.count, index, rec);
}

i32 RemoveLayerRecord(i32 index) {
  LayerTable& t = gLayerTable;
  if (index < 0 || index >= t.count) return -1;
  if (RemoveTableRecord(t.list, index, (i32)sizeof(LayerRecord)) != 0) return -1;
  t.count -= 1;
  return 0;
}

// Cuts the tail off and can never lengthen the table: a negative number, or one not below the
// count, changes nothing.
void KeepFirstLayersIn(Handle list, i32* count, i32 kept) {
  if (kept < 0 || kept >= *count) return;
  *count = kept;
  MySetHandleSize(list, kept * (i32)sizeof(LayerRecord));
}

void KeepFirstLayers(i32 count) { KeepFirstLayersIn(gLayerTable.list, &gLayerTable.count, count); }

void RebuildLayerIDCache() {
  // LayerIDAt dereferences the table's handle, so a missing table is passed as 0 records.
  RebuildIDIndexCache(&gLayerIDCache, gSettings.NextLayerID, LayerList ? LayerCount : 0, LayerIDAt);
}

i32 LayerIDToIndex(i32 layerID) {
  if (!LayerList) return -1;
  return LookUpIDIndex(&gLayerIDCache, layerID, gSettings.NextLayerID, LayerCount, LayerIDAt);
}

// Searches from the front, so the first of any duplicate IDs wins; -1 when there is no table or no
// match.
i32 LayerIDToIndexIn(i32 layerID, Handle layers, i32 count) {
  if (!layers) return -1;
  const LayerRecord* rec = reinterpret_cast<const LayerRecord*>(*layers);
  for (i32 i = 0; i < count; ++i)
    if (rec[i].layerID == layerID) return i;
  return -1;
}

// The buffer needs room for 32 bytes, the full name field. An unknown ID leaves an empty string.
char* LayerIDToName(i32 layerID, char* out) {
  i32 index = LayerIDToIndex(layerID);
  out[0] = 0;
  if (index >= 0) strcpy(out, LayerAt(index)->name);
  return out;
}

i32 LayerNameToIndexIn(const char* name, Handle layers, i32 count) {
  if (!layers || !name) return -1;
  const LayerRecord* rec = reinterpret_cast<const LayerRecord*>(*layers);
  for (i32 i = 0; i < count; ++i)
    if (NamesEqual(rec[i].name, name)) return i;
  return -1;
}

i32 LayerNameToIndex(const char* name) { return LayerNameToIndexIn(name, LayerList, LayerCount); }

i32 LayerNameToID(const char* name) {
  i32 index = LayerNameToIndex(name);
  return index < 0 ? -1 : LayerAt(index)->layerID;
}

// Both limits are exclusive: with lowScale 10 and highScale 50, scales 11 to 49 show the layer,
// while 10 and 50 hide it. An unknown mode counts as hidden.
static i32 IsRecordShown(const LayerRecord& rec, i32 scale) {
  switch (rec.showMode) {
    case 2:
    case 3: return 1;
    case 1: return rec.lowScale < scale && scale < rec.highScale;
    default: return 0;
  }
}

i32 IsLayerShown(i32 index) { return IsRecordShown(*LayerAt(index), StoreMapScale()); }

// Looks at names only, not at whether the layer itself is shown: a hidden layer with nameScale 100
// still gives 1 at scale 80.
i32 AreLayerNamesShown(i32 scale, i32 index) {
  const LayerRecord* rec = LayerAt(index);
  return scale <= rec->nameScale || rec->showMode == 3;
}

i32 IsLayerGraphicsOverride(i32 layerID) {
  i32 index = LayerIDToIndex(layerID);
  return index >= 0 && LayerAt(index)->commonGraphics == 1;
}

void ShowLayerAlways(i32 index) {
  // A layer visible at the current scale keeps its mode, so one in mode 1 still disappears outside
  // its limits.
  if (IsLayerShown(index)) return;
  EditLayerAt(index)->showMode = 2;
  StoreInvalMapAndBoxes(kRedrawMapAndLegend);
  if (gSettings.LegendShown && gSettings.LegendMode == 1) StoreUpdateBoxMenus();
}

i32 IsLayerLockedForDelete(i32 index) {
  const LayerRecord* rec = LayerAt(index);
  switch (rec->lockState) {
    case kLockOwnUnlocked: return 0;
    // Flag bit 0 decides only for a partner's unlocked layer; the user's own unlocked layer gives
    // 0 whatever its flags.
    case kLockPartnerUnlocked: return rec->flags & 1;
    default: return 1;
  }
}

i32 IsProtectedLayer(i32 layerID, i32 renaming) {
  i32 index = LayerIDToIndex(layerID);
  if (index < 0) return 0;
  return IsProtectedLayerRecord(*LayerAt(index), renaming);
}

// The temporary layer is protected by name alone, the places layer only while it holds objects,
// and a partner's layer only against renaming.
i32 IsProtectedLayerRecord(const LayerRecord& rec, i32 renaming) {
  if (NamesEqual(rec.name, kTemporaryLayerName)) return 1;
  if (NamesEqual(rec.name, kPlacesLayerName)) {
    i32 objects = 0;
    CountLayerObjects(rec.layerID, 0, &objects, nullptr);
    if (objects > 0) return 1;
  }
  if (renaming && IsPartnerLock(rec.lockState)) return 1;
  return 0;
}

i32 ChooseEditLayer() {
  // The layer of the last object created comes first while it is still unlocked.
  i32 last = gSettings.LastEditLayerID == -1 ? -1 : LayerIDToIndex(gSettings.LastEditLayerID);
  // An ID whose layer is gone gives -1 here and falls through to the first unlocked layer of the
  // user's own; a partner's unlocked layer is not chosen.
  if (last >= 0 && LayerAt(last)->lockState == kLockOwnUnlocked) return last;
  for (i32 i = 0; i < LayerCount; ++i)
    if (LayerAt(i)->lockState == kLockOwnUnlocked) return i;
  StopAlert("There must be at least one unlocked layer to add an object or perform other edits.");
  return -1;
}

// Prefers the user's first unlocked layer, then the first locked one, and creates a layer at the
// front only when every layer is a partner's.
i32 ChooseImportLayer() {
  for (i32 i = 0; i < LayerCount; ++i)
    if (LayerAt(i)->lockState == kLockOwnUnlocked) return i;
  for (i32 i = 0; i < LayerCount; ++i)
    if (LayerAt(i)->lockState == kLockOwnLocked) return i;
  char name[64] = "untitled";
  i32 index = -1;
  if (AddLayer(name, 1, 0, 0, 0, &index) != 0) return -1;
  return index;
}

static Handle CopyLayerTable(const char* caller) {
  // Before the layers are loaded the table is empty, not out of memory.
  Handle copy = LayerList;
  if (!copy) {
    copy = MyNewHandle(0);
    if (!copy) ReportTechError(caller, "MyNewHandle()", memFullErr);
    return copy;
  }
  // HandToHand puts the duplicate's handle into the local variable, so LayerList still names the
  // original.
  if (HandToHand(&copy) != 0) {
    ReportTechError(caller, "MyNewHandle()", memFullErr);
    return 0;
  }
  return copy;
}

static void SortByName(LayerRecord* first, LayerRecord* last) {
  // Stable, so names that compare equal keep their table order.
  std::stable_sort(first, last, [](const LayerRecord& a, const LayerRecord& b) {
    return CompareCollated(a.name, b.name, -1, 0) < 0;
  });
}

// Sorts the copy so that the records passing the test come first, each part
// by name; returns the size of the first part.
template <typename Test>
static i32 SortInTwoParts(Handle copy, Test inFirst) {
  LayerRecord* rec = reinterpret_cast<LayerRecord*>(*copy);
  // The range comes from LayerCount, so the copy must hold the whole live table. If 2 of 5 records
  // pass, split points at record 2 and the result is 2.
  LayerRecord* split = std::stable_partition(rec, rec + LayerCount, inFirst);
  SortByName(rec, split);
  SortByName(split, rec + LayerCount);
  return (i32)(split - rec);
}

Handle SortLayersByName() {
  Handle copy = CopyLayerTable("SortLayersByName()");
  if (copy) {
    LayerRecord* rec = reinterpret_cast<LayerRecord*>(*copy);
    SortByName(rec, rec + LayerCount);
  }
  return copy;
}

Handle SortLayersByShownPlusName(i32* shownCount) {
  Handle copy = CopyLayerTable("SortLayersByShownPlusName()");
  if (!copy) return 0;
  // Read once, so one scale decides for all records.
  i32 scale = StoreMapScale();
  i32 n = SortInTwoParts(copy, [scale](const LayerRecord& r) { return IsRecordShown(r, scale) != 0; });
  if (shownCount) *shownCount = n;
  return copy;
}

Handle SortLayersByUnlockedPlusName(i32* unlockedCount, i32 excludedLayerID) {
  Handle copy = CopyLayerTable("SortLayersByUnlockedPlusName()");
  if (!copy) return 0;
  // The excluded layer is not dropped: it sorts into the second part, among the layers that are
  // not the user's own unlocked ones.
  i32 n = SortInTwoParts(
      copy, [excludedLayerID](const LayerRecord& r) { return r.lockState == kLockOwnUnlocked && r.layerID != excludedLayerID; });
  if (unlockedCount) *unlockedCount = n;
  return copy;
}
