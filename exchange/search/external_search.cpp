/*
 * Runs searches and fills the shared search collection for callers outside the criteria dialog.
 * ExternalSearch swaps a working collection, criteria and search flags into the shared state,
 * searches, and swaps the user's back. CopySelectionToSC empties the collection, fills it from the
 * selection, adds aliases through AddAlternateNamesToSC, sorts it and opens the installed dialog.
 * Aliases are matched in blocks: the IDs of collected rows of one map and layer are sorted first,
 * then that layer's aliases are looked up among them.
 */
#include "exchange/search/esc_poll.h"
#include "toolbox/glue/hook_records.h"
#include "exchange/search/external_search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "exchange/search/name_key_order.h"
#include "exchange/search/search_engine.h"
#include "exchange/search/search_state.h"
#include "render/view.h"
#include "store/records/aliases.h"
#include "store/records/object_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/store_hooks.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/text/text_lines.h"

namespace {

CollectionDialogProc gCollectionDialog = nullptr;

void CopyRequestText(char* out, size_t size, const char* in) { std::snprintf(out, size, "%s", in ? in : ""); }

bool ListHoldsName(const char* list, const char* name) { return name[0] && FindLine(list, name) != nullptr; }

// A layer name cut at its first "(" with trailing blanks, CRs and LFs removed.
void CutLayerSuffix(const char* name, char* out, size_t size) {
  CopyRequestText(out, size, name);
  // "Roads (2)" becomes "Roads " here, and the loop below takes off the blank.
  char* paren = std::strchr(out, '(');
  if (paren) *paren = 0;
  size_t n = std::strlen(out);
  while (n && (out[n - 1] == ' ' || out[n - 1] == '\r' || out[n - 1] == '\n')) out[--n] = 0;
}

// An empty list means the universal maps and those that meet the current view, not all maps. A
// listed line matches a map's name, or its code when that is exactly 5 characters long.
void SetSearchedMaps(const char* mapList) {
  bool all = std::strcmp(mapList, "SEARCHALLMAPS") == 0;
  for (i32 mi = 0; mi < MapCount; ++mi) {
    MapRecord* m = EditMapAt(mi);
    if (all)
      m->searchFlag = 1;
    else if (!mapList[0])
      m->searchFlag = IsUniversalMap(mi) || MapIntersectsRect(mi, CurrentView);
    else
      m->searchFlag = ListHoldsName(mapList, m->name) || (std::strlen(m->code) == 5 && ListHoldsName(mapList, m->code));
  }
}

// With cut set, layers are compared by their shortened names, so the list line "Roads" takes both
// "Roads" and "Roads (2)"; the list itself is not shortened.
void SetSearchedLayers(const char* layerList, i32 cut) {
  for (i32 li = 0; li < LayerCount; ++li) {
    LayerRecord* l = EditLayerAt(li);
    char name[sizeof l->name + 1];
    if (cut)
      CutLayerSuffix(l->name, name, sizeof name);
    else
      CopyRequestText(name, sizeof name, l->name);
    l->searchFlag = !layerList[0] || ListHoldsName(layerList, name);
  }
}

// State of one alias walk. The callback returns -1 for Esc and for a row that could not be added
// alike, so stopped and failed tell the two apart.
struct AliasBlock {
  std::vector<std::pair<u64, i32>> ids;  // ObjectID of each row of the block, sorted
  i32 mapID, layerID;
  i32 stopped = 0;
  bool failed = false;
  u32 polls = 0;
};

u64 IDWord(const ObjectID& id) { return ((u64)id.word0 << 32) | id.word1; }

i32 AddAliasOfCollected(BufferedFile*, i32 position, const SummaryRecord& rec, const ObjectID& target, i32,
                        void* data) {
  AliasBlock& b = *(AliasBlock*)data;
  if (EscPolled(&b.polls)) {
    b.stopped = 1;
    return -1;
  }
  // INT32_MIN sorts before any row position, so the search lands on the first pair with this ID,
  // if there is one; the position itself plays no part.
  auto it = std::lower_bound(b.ids.begin(), b.ids.end(), std::make_pair(IDWord(target), INT32_MIN));
  if (it == b.ids.end() || it->first != IDWord(target)) return 0;
  if (!AddCollectedObject(b.mapID, b.layerID, position, (const char*)rec.nameKey, kCollectedAliasRow)) {
    b.failed = true;
    return -1;
  }
  return 0;
}

// The key is made from the name without its prefix. The alias flag set here is what
// AddAlternateNamesToSC looks for before it does any work.
i32 CollectSelected(i32 mapID, i32 layerID, i32 position, void*) {
  i32 mi, fi;
  i32 status = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
  u8 aliases = 0;
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  if (status == 0) status = FSGetObjectAliasCount(CurrentObjFile(), position, &aliases);
  if (status == 0) status = FSGetObjectName(CurrentObjFile(), position, prefix, name, nullptr);
  if (status != 0) return status;
  char key[4];
  MakeNameKey(name, (uint8_t*)key);
  if (!AddCollectedObject(mapID, layerID, position, key, aliases ? kCollectedHasAliases : 0)) return -1;
  return 0;
}

}  // namespace

// The user's handle is set aside unchanged: the search works on a copy, which goes to the caller
// once the user's handle is back in place. A return added between the first swap and the last
// would leave the request's state behind as the user's.
Handle ExternalSearch(const ExternalSearchRequest& search) {
  const i16 criterion = search.criterion;
  // A collection that was never made is an empty one, not a lack of memory.
  if (!SearchCollection) ClearSearchCollection();
  Handle user = SearchCollection;
  if (!user) return nullptr;  // reported by the clear
  Handle work = user;
  if (HandToHand(&work) != 0) {
    ReportTechError("ExternalSearch()", "MyNewHandle()", memFullErr);
    return nullptr;
  }
  // The flags are saved in arrays of their own: the maps' marks hold the
  // criteria dialog's checks and must survive a partner's search.
  SearchCriteriaRecord savedCriteria = SearchCriteria;
  std::vector<i32> mapFlags, layerFlags;
  for (i32 mi = 0; mi < MapCount; ++mi) mapFlags.push_back(MapAt(mi)->searchFlag);
  for (i32 li = 0; li < LayerCount; ++li) layerFlags.push_back(LayerAt(li)->searchFlag);

  ReplaceSearchCollection(work);
  SearchCriteriaRecord request = savedCriteria;
  CopyRequestText(request.nameText, sizeof request.nameText, search.nameText);
  CopyRequestText(request.distanceText, sizeof request.distanceText, search.distanceText);
  request.criterion = criterion;
  request.units = search.units;
  request.reference = search.reference;
  request.mode = kSearchReplace;
  SetSearchCriteria(request);
  SetSearchedMaps(search.mapList ? search.mapList : "");
  SetSearchedLayers(search.layerList ? search.layerList : "", search.cutLayerSuffix);

  SetWatchCursor();
  SetTreatAreasAsFilled(search.areasFilled);
  if (criterion >= kCriterionAnyName && criterion <= kCriterionOutside) RunSearch();
  SetTreatAreasAsFilled(0);
  InitCursor();

  SetSearchCriteria(savedCriteria);
  for (i32 mi = 0; mi < MapCount && mi < (i32)mapFlags.size(); ++mi) EditMapAt(mi)->searchFlag = mapFlags[(size_t)mi];
  for (i32 li = 0; li < LayerCount && li < (i32)layerFlags.size(); ++li)
    EditLayerAt(li)->searchFlag = layerFlags[(size_t)li];
  Handle result = ReplaceSearchCollection(user);
  // A criterion outside 1-7 searched nothing: the result is empty, not the user's rows.
  if (result && (criterion < kCriterionAnyName || criterion > kCriterionOutside)) MySetHandleSize(result, 0);
  return result;
}

i32 AddAlternateNamesToSC(i32* stopped) {
  SetWatchCursor();
  *stopped = 0;
  // The end is fixed before any alias is added, so the loops do not grow with the rows they add.
  i32 end = CountCollectedObjects();
  bool any = false;
  for (i32 i = 0; i < end && !any; ++i) any = (((const CollectionEntry*)*SearchCollection)[i].flags & kCollectedHasAliases);
  if (!any) return 0;
  char text[kResourceStringSize];
  StoreSetMessageText(GetMessageString(kAddingAlternateNamesMessage, text));
  BeginCollectingObjects();
  i32 status = 0;
  for (i32 i = 0; i < end && status == 0;) {
    // Copied out, and the handle is dereferenced afresh for each row, because adding rows can move
    // the collection's memory.
    CollectionEntry first = ((const CollectionEntry*)*SearchCollection)[i];
    AliasBlock block;
    block.mapID = first.mapID;
    block.layerID = first.layerID;
    i32 j = i, mi, fi;
    status = AllocateSpaceForFile(first.mapID, first.layerID, kObjFileType, 10000, &mi, &fi);
    for (; status == 0 && j < end; ++j) {
      CollectionEntry r = ((const CollectionEntry*)*SearchCollection)[j];
      // A block is a run of neighbouring rows: layers A, A, B, A give three blocks, and the
      // aliases of A are walked twice, each time for that run's rows.
      if (r.mapID != first.mapID || r.layerID != first.layerID) break;
      ObjectID id;
      if (r.flags & kCollectedAliasRow) continue;
      status = FSGetObjectID(CurrentObjFile(), r.position, &id);
      if (status == 0) block.ids.push_back({IDWord(id), r.position});
    }
    if (status != 0) break;
    // AddAliasOfCollected finds targets by binary search, which needs this order.
    std::sort(block.ids.begin(), block.ids.end());
    if (!block.ids.empty()) status = ForEachAlias(first.mapID, first.layerID, -1, &AddAliasOfCollected, &block, 0);
    // Esc is no error, so the callback's -1 is turned back into 0 here; the aliases added so far
    // stay in the collection.
    if (block.stopped) {
      *stopped = 1;
      status = 0;
      break;
    }
    if (block.failed) status = -1;
    i = j;
  }
  EndCollectingObjects();
  StoreSetMessageText("");
  return status;
}

// Sorting waits for the aliases so that their rows take their place among the others. Esc during
// the alias step does not count as a failure: the dialog still opens, with the aliases found until
// then. After an error it does not open.
i32 CopySelectionToSC() {
  SetWatchCursor();
  ClearSearchCollection();
  BeginCollectingObjects();
  i32 status = ForEachSelectedObject(&CollectSelected, nullptr, 1);
  EndCollectingObjects();
  i32 stopped = 0;
  if (status == 0) status = AddAlternateNamesToSC(&stopped);
  SortSearchCollection();
  InitCursor();
  if (status != 0) return status;
  return OpenCollectionDialog(1) == -1 ? -1 : 0;
}

void InstallCollectionDialogProc(CollectionDialogProc proc) { gCollectionDialog = proc; }
CollectionDialogProc InstalledCollectionDialogProc() { return gCollectionDialog; }
HOOK_SLOT_ENTRY(CollectionDialogProc, InstalledCollectionDialogProc(), InstallCollectionDialogProc(nullptr))

i32 OpenCollectionDialog(i32 fresh) { return gCollectionDialog ? gCollectionDialog(fresh) : 0; }
