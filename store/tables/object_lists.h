// The in-memory lists that name objects by (map ID, layer ID, position):
// the selection (12-byte ObjectRefs), the search collection and the
// intersection list (16-byte CollectionEntry rows). Every add, find,
// renumber, removal and walk goes through here; nothing is written to a
// file. A row whose three fields are all -1 is dead, and the compactions
// drop every row with any of them -1, keeping the order of the others.
#pragma once
#include "store/records/object_id.h"
#include "toolbox/glue/hook_records.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

constexpr i32 kObjectRefSize = 12;
constexpr i32 kCollectionEntrySize = 16;

#pragma pack(push, 1)
struct CollectionEntry {
  i32 mapID;
  i16 layerID;
  i16 flags;
  i32 position;
  char nameKey[4];  // the first four characters of the name, not terminated
};
#pragma pack(pop)
static_assert(sizeof(CollectionEntry) == kCollectionEntrySize, "a collection row is 16 bytes");

enum : i16 {
  kCollectedRunSorted = 1,   // the row lies in a run the collection sort has finished
  kCollectedAliasRow = 2,    // an ALIAS added because its target is collected
  kCollectedHasAliases = 4,  // the object's alias count is non-zero
};

// The three lists and their flags, for reading; each changes only through
// the functions of this header, so a search for them finds every writer.
extern const Handle& SelectionList;
extern const Handle& SearchCollection;
extern const Handle& IntersectionList;
extern const i32& SelectionTagsOff;  // while set, selecting and emptying draw no tags
// Set by the collection dialog: draw and hit-test collected objects only.
extern const i16& HideUncollectedObjects;
// The row the collection dialog showed or chose last.
extern const ObjectRef& ChosenCollectedObject;

// Makes rows the search collection (or the intersection list); returns the
// list it replaces, the caller's to dispose or keep (0 when there was none).
Handle ReplaceSearchCollection(Handle rows);
Handle ReplaceIntersectionList(Handle rows);
// The rows for writing in place (null when there is no list): the search's
// sorts and subsearches, a collection file's marks, the intersection walk
// and the order an export puts back. A search for these names finds every
// such writer.
ObjectRef* EditSelectionRows();
CollectionEntry* EditCollectionRows();
CollectionEntry* EditIntersectionRows();
// Makes the list hold rows rows, the first ones kept and new ones unset; the
// list is made when there is none. 0, or memFullErr with the list unchanged
// (the caller reports).
i32 SetCollectionRowCount(i32 rows);
i32 SetIntersectionRowCount(i32 rows);
void SetSelectionTagsOff(i32 off);
void SetHideUncollectedObjects(i16 hide);
void SetChosenCollectedObject(ObjectRef ref);

// What the lists need of the drawing above the store, all filled at start-up.
#define OBJECT_LIST_HOOK_MEMBERS(CALL_UP, DEFAULTED)                                                    \
  CALL_UP(void, drawSelectionTags, (i32 mapID, i32 layerID, i32 position))  /* a newly selected object's tags */ \
  CALL_UP(void, eraseSelectionTags, (i32 mapID, i32 layerID, i32 position)) /* a deselected object's tags */     \
  CALL_UP(void, eraseAllSelectionTags, ())                                                              \
  CALL_UP(void, setSymbolFont, (const char* fontName))  /* the selected object's alternate font, "" for none */

struct ObjectListHooks {
  OBJECT_LIST_HOOK_MEMBERS(HOOK_MEMBER, HOOK_MEMBER_DEFAULTED)
};
void InstallObjectListHooks(const ObjectListHooks* hooks);  // null removes them
ObjectListHooks InstalledObjectListHooks();

// Makes the three lists empty handles (start-up); 0, or memFullErr.
i32 CreateObjectLists();
// Frees the three lists (shutdown, tests).
void DisposeObjectLists();

// The selection.
i32 CountSelectedObjects();
void ShowSelectionCount();  // "%ld object selected" for 1, "%ld objects selected" otherwise
void BeginSelectingObjects();
void EndSelectingObjects();  // ends bulk mode: sorted, duplicates removed
void SortSelectedObjects();
void RemoveSelectedDuplicates();
// Adds the object unless it is selected (Shift toggles it off) or its layer
// is not shown; 1 done, 0 failure after a report.
i32 AddSelectedObject(i32 mapID, i32 layerID, i32 position);
i32 RenumberSelectedObject(i32 oldMapID, i32 oldLayerID, i32 oldPosition, i32 newMapID, i32 newLayerID,
                           i32 newPosition);
// 1 when an entry matches; an argument of -1 matches any value in its field.
i32 IsObjectSelected(i32 mapID, i32 layerID, i32 position);
// Removes the first equal entry, erasing its tags with the flag; 0, or -1.
i32 RemoveSelectedObject(i32 mapID, i32 layerID, i32 position, i32 erase);
void RemoveInvalidSelectedObjects();
void RemoveAllSelectedObjects();
typedef i32 (*SelectedObjectProc)(i32 mapID, i32 layerID, i32 position, void* data);
// Calls proc for each entry until it returns non-zero; with copy the walk
// runs over a copy, so proc may change the selection.
i32 ForEachSelectedObject(SelectedObjectProc proc, void* data, i32 copy);

// The search collection.
i32 CountCollectedObjects();
void BeginCollectingObjects();
void EndCollectingObjects();  // ends bulk mode: sorted, duplicates removed
// Appends a row (outside bulk mode not when already collected); 1, or 0.
i32 AddCollectedObject(i32 mapID, i32 layerID, i32 position, const char* key, i16 flags);
// Removes the first equal row, its key copied into keyOut when given; 0, or -1.
i32 RemoveCollectedObject(i32 mapID, i32 layerID, i32 position, char* keyOut);
i32 UncollectObject(i32 mapID, i32 layerID, i32 position);
i32 RemoveCollectedObjectI(i32 index);  // -1 for an index outside the rows
void RemoveInvalidCollectedObjects();
void ClearSearchCollection();
typedef i32 (*CollectedObjectProc)(i32 mapID, i32 layerID, i32 position, char* key, i16 flags, void* data);
i32 ForEachCollectedObject(CollectedObjectProc proc, void* data);
// Any CollectionEntry list, rows with the alias flag skipped.
i32 ForEachObjectInList(Handle list, SelectedObjectProc proc, void* data);
i32 FindCollectedLayer(i32 layerID);                   // index of the layer's first row, or -1
i32 FindCollectedLayerCached(i32 layerID, i32 reset);  // the same through the one-pair cache
i32 FindCollectedObject(i32 mapID, i32 layerID, i32 position);
i32 FindObjectInList(i32 mapID, i32 layerID, i32 position, Handle list);
// Renumbers the first equal collection row (and the chosen row) and the
// first equal intersection-list row; 0.
i32 RenumberCollectedObject(i32 oldMapID, i32 oldLayerID, i32 oldPosition, i32 newMapID, i32 newLayerID,
                            i32 newPosition);
// The queued objects of the search's show list follow their objects as the
// lists' rows do; the search installs its functions at start-up.
#define PENDING_OBJECT_HOOK_MEMBERS(CALL_UP, DEFAULTED)                                                 \
  CALL_UP(i32, renumber, (i32 oldMapID, i32 oldLayerID, i32 oldPosition, i32 newMapID, i32 newLayerID, i32 newPosition)) \
  CALL_UP(void, remove, (i32 mapID, i32 layerID))

struct PendingObjectHooks {
  PENDING_OBJECT_HOOK_MEMBERS(HOOK_MEMBER, HOOK_MEMBER_DEFAULTED)
};
void InstallPendingObjectHooks(const PendingObjectHooks* hooks);
PendingObjectHooks InstalledPendingObjectHooks();
// Sorts the collection by (map ID, layer ID, position) and keeps the first of equal rows.
void SortSCByIDs();
void RemoveSCDuplicates();
// -1, 0 or 1 over (map ID, layer ID, position) as signed values.
i32 CompareIDTriples(const i32* a, const i32* b);

// The intersection list.
i32 CountIntersectedObjects();
i32 IsObjectIntersected(i32 mapID, i32 layerID, i32 position);
i32 RemoveIntersectedObject(i32 mapID, i32 layerID, i32 position);
void RemoveInvalidIntersectedObjects();
void ClearIntersectionList();

// All three.
void ClearAllObjectLists();  // also forgets the undo state
// Drops, from every list, the rows of the map or of the layer ((0, layer)
// for a deleted layer, (map, -1) for a removed map); 0.
i32 RemoveMapOrLayerFromLists(i32 mapID, i32 layerID);
// Drops the rows whose map is gone or marked for removal; 0.
i32 RemoveMarkedMapsFromLists();
// Drops the rows that no longer name a live, shown object's map and layer; 1.
i32 ValidateObjectLists();
