/*
 * Collects the lines and areas that have a vertex in common with one source object and keeps the
 * result for reuse. Unless the kept list still fits, ISearch empties it, loads the source's
 * vertices sorted on one axis into a Walk, and goes through the layer files and their summary
 * records by callbacks. A candidate passes rectangle tests before its vertices are read, and a
 * match appends rows through AddIntersection. The callbacks reach the Walk through gWalk, which is
 * null outside ISearch, so AddIntersection may be called only during the walk. Sorting and noting
 * what the list was made from come last.
 */
#include "exchange/intersections/intersection_search.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "exchange/intersections/vertex_match.h"
#include "exchange/isearch_object.h"
#include "exchange/search/esc_poll.h"
#include "exchange/search/name_key_order.h"
#include "exchange/search/row_merge_sort.h"
#include "exchange/search/run_sort.h"
#include "exchange/search/search_engine.h"
#include "exchange/search/search_state.h"
#include "geometry/proximity.h"
#include "render/hit_test/distance_selection.h"
#include "render/name_texts.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/records/vertex_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/store_hooks.h"
#include "store/tables/summary_walks.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/files/buffered_writes.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct IntersectionStateRec {
  ObjectRef source;
  i16 allLayers;
  i32 incomplete;
};

IntersectionStateRec gIntersections = {{-1, -1, -1}, 0, 0};

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kAddIntersectionCaller = "AddIntersection()";

// What the kept list was made from.
struct LastSearch {
  bool valid = false;
  ObjectRef source = {-1, -1, -1};
  i16 allLayers = 0;
  u32 writes = 0;
  std::vector<i32> maps;
};
LastSearch gLast;

// State of one running search, held on ISearch's stack. The sorted vertices, axis and rectangle
// describe the source and stay fixed during the walk; mapID and layerID change with the layer
// file.
struct Walk {
  std::vector<WPoint> sorted;
  // The sort and both vertex lookups must get the same axis, or the lookups would rely on an order
  // the vertices do not have.
  i32 axisY = 0;
  WRect rect = {};
  char layerName[64] = "";
  i32 mapID = 0, layerID = 0;  // the current layer file
  i32 rows = 0, capacity = 0;
  bool aborted = false;
  bool failed = false;  // a row could not be added
  u32 polls = 0;
};
Walk* gWalk = nullptr;

std::vector<i32> CurrentMapSet() {
  std::vector<i32> ids;
  for (i32 i = 0; MapList && i < MapCount; ++i) ids.push_back(MapAt(i)->mapID);
  return ids;
}

// Room doubles from 16, so the 17th row makes it 32. The capacity changes only after the resize
// succeeded, so a failure leaves rows and capacity consistent.
bool EnsureRoom(Walk& w) {
  if (w.rows < w.capacity) return true;
  i32 grown = w.capacity < 16 ? 16 : w.capacity * 2;
  if (i32 err = SetIntersectionRowCount(grown)) {
    ReportTechError(kAddIntersectionCaller, "MySetHandleSize()", err);
    return false;
  }
  w.capacity = grown;
  return true;
}

// The row takes its map and layer from the walk, so both must be set before a row is added.
bool AppendRow(i32 position, bool alias, const char* name) {
  Walk& w = *gWalk;
  if (!EnsureRoom(w)) return false;
  CollectionEntry e = {};
  e.mapID = w.mapID;
  e.layerID = (i16)w.layerID;
  e.flags = alias ? kCollectedAliasRow : 0;
  e.position = position;
  // Copies four bytes at most: "Main Street" leaves Main with no terminator, while a shorter name
  // is padded with zeros.
  std::strncpy(e.nameKey, name, 4);
  EditIntersectionRows()[w.rows++] = e;
  return true;
}

// A row for the object alone, named from its record.
bool AddOneRow(i32 position, bool alias) {
  char prefix[kObjectNameBufferSize] = "", name[kObjectNameBufferSize] = "";
  if (FSGetObjectName(CurrentObjFile(), position, prefix, name, nullptr) != 0) return false;
  return AppendRow(position, alias, name);
}

i32 AddAliasRow(BufferedFile*, i32 position, const SummaryRecord& rec, const ObjectID&, i32, void*) {
  if (rec.position < 0) return 0;
  return AddOneRow(position, true) ? 0 : -1;
}

// The candidate's vertices against the sorted source vertices f..a.
i32 SharesVertex(i32 position, i32 f, i32 a, i32* shares) {
  Walk& w = *gWalk;
  *shares = 0;
  i32 count = 0, cursor = 0;
  i32 status = FSGetObjectNumSegs(CurrentObjFile(), position, &count, &cursor);
  for (i32 i = 0; status == 0 && i < count; ++i) {
    u8 flag = 0;
    i32 x = 0, y = 0;
    status = FSGetObjectSeg(CurrentObjFile(), &cursor, &flag, &y, &x);
    if (status == 0 && WPtInWRect(x, y, w.rect) && FindSortedVertex(w.sorted.data(), f, a, w.axisY, WPoint{x, y})) {
      *shares = 1;
      break;
    }
  }
  return status;
}

// Tests run from cheap to costly: the summary rectangle, the sorted source vertices, then the type
// and vertices from the object file. The result is 0 for a match and a passed-over record alike;
// -1 with aborted or failed set lets the caller tell a cancel or a lost row from a read error.
i32 CheckOneRecord(const SummaryRecord& rec, i32, void*) {
  Walk& w = *gWalk;
  if (EscPolled(&w.polls)) {
    w.aborted = true;
    return -1;
  }
  if (rec.position < 0 || EqualWRects(rec.rect, ZeroWRect) || !WRectsOverlap(rec.rect, w.rect)) return 0;
  // The source shares all its own vertices and would otherwise be listed as its own intersection.
  if (w.mapID == IntersectionSource.mapID && w.layerID == IntersectionSource.layerID &&
      rec.position == IntersectionSource.position)
    return 0;
  i32 f = 0, a = 0;
  if (!CoarseVertexRange(w.sorted.data(), (i32)w.sorted.size(), w.axisY, rec.rect, &f, &a)) return 0;
  u8 type = 0;
  i32 status = FSGetObjectType(CurrentObjFile(), rec.position, &type);
  if (status != 0) return status;
  if (type != kObjectPolyline && type != kObjectPolygon) return 0;
  i32 shares = 0;
  status = SharesVertex(rec.position, f, a, &shares);
  if (status != 0) return status;
  if (shares && !AddIntersection(rec)) {
    w.failed = true;
    return -1;
  }
  return 0;
}

// Returns 0 for a layer file that is skipped or unreadable, so that the others still get their
// turn; only a cancel or a row that could not be added is passed up as a status.
i32 SearchOneLayerFile(LayerFileRecord file, void*) {
  Walk& w = *gWalk;
  i32 li = LayerIDToIndex(file.layerID), mi = MapIDToIndex(file.mapID);
  if (li < 0 || mi < 0) return 0;
  if (!IntersectAllLayers && !EqualNamesIgnoringSuffix(LayerAt(li)->name, w.layerName)) return 0;
  if (!WRectsOverlap(file.bounds, w.rect)) return 0;
  i32 ami, afi;
  // An unreadable layer file has been reported by the cache: the rest of
  // the maps are still searched, and the list says it may be incomplete.
  if (AllocateSpaceForFile(file.mapID, file.layerID, kObjFileType, 5000, &ami, &afi) != 0) {
    gIntersections.incomplete = 1;
    return 0;
  }
  char format[kResourceStringSize], line[kResourceStringSize + 100];
  GetMessageString(kSearchingLayerMessage, format);
  std::snprintf(line, sizeof line, format, LayerAt(li)->name, MapAt(mi)->name);
  StoreSetMessageText(line);
  // Set before the record walk: CheckOneRecord compares them with the source and AppendRow stores
  // them in the rows.
  w.mapID = file.mapID;
  w.layerID = file.layerID;
  // Only the .SM2 blocks near the source can hold a candidate.
  i32 status = ForEachSummaryRecordSafeNear(file.mapID, file.layerID, &CheckOneRecord, nullptr, w.rect);
  if (status == 0) return 0;
  if (w.aborted || w.failed) return status;
  ReportTechError("SearchOneLayerFile()", "ForEachSummaryRecordSafeNear()", status);
  gIntersections.incomplete = 1;
  return 0;
}

u32 gSortCalls = 0;
bool gSortAbandoned = false;

// Polls the cancel keys at every 100th comparison. Once the sort is abandoned, all pairs compare
// equal at once, so the rest of it does no more name comparing. The key held in the row decides
// first, and only ties go on to CompareCollectedNames.
int CompareIntersectionRows(const void* a, const void* b, void*) {
  if (gSortAbandoned) return 0;
  if (++gSortCalls % 100 == 0 && CheckCancelKeys()) {
    gSortAbandoned = true;
    return 0;
  }
  const CollectionEntry* ra = (const CollectionEntry*)a;
  const CollectionEntry* rb = (const CollectionEntry*)b;
  i32 c = CompareNameKeys(ra, rb);
  return c ? c : CompareCollectedNames(ra, rb);
}

// The value of SearchStopped from before is put aside and restored, so that a stop seen here
// belongs to this sort alone. Giving up marks the list incomplete, which also keeps ISearch from
// reusing it.
void SortIntersections() {
  StoreSetMessageText(GetMessageString(kSortingIntersectionsMessage, nullptr));
  i32 n = CountIntersectedObjects();
  i32 savedStopped = SearchStopped;
  ClearSearchStopped();
  gSortCalls = 0;
  gSortAbandoned = false;
  if (n > 1 && !MergeSortRows(EditIntersectionRows(), (size_t)n, kCollectionEntrySize, &CompareIntersectionRows, nullptr))
    gSortAbandoned = true;
  if (gSortAbandoned || SearchStopped) gIntersections.incomplete = 1;
  SetSearchStopped(savedStopped);
  StoreSetMessageText("");
}

// Needs the source set. Returns the status of a failed read, or -1 when there are no points or the
// layer is unknown; the walk must not start then, as the Walk is only partly filled.
i32 ReadIntersectionSource(Walk* w) {
  i32 mi, fi;
  const ObjectRef& s = IntersectionSource;
  i32 status = AllocateSpaceForFile(s.mapID, s.layerID, kObjFileType, 1024, &mi, &fi);
  if (status != 0) return status;
  status = FSGetObjectWorldRect(CurrentObjFile(), s.position, &w->rect);
  if (status != 0) return status;
  Handle points = FSGetObjectPoints(CurrentObjFile(), s.position);
  if (!points) return -1;
  i32 n = GetHandleSize(points) / (i32)sizeof(WPoint);
  const WPoint* p = (const WPoint*)*points;
  w->sorted.assign(p, p + n);
  DisposeHandle(points);
  if (n == 0) return -1;
  w->axisY = ChooseSortAxis(w->rect);
  SortVerticesOnAxis(w->sorted.data(), n, w->axisY);
  i32 li = LayerIDToIndex(s.layerID);
  if (li < 0) return -1;
  std::snprintf(w->layerName, sizeof w->layerName, "%s", LayerAt(li)->name);
  return 0;
}

// The map IDs are compared in list order, so maps 2, 1 do not match a list made from 1, 2.
// ISearchObject is checked as well, because the store can drop it without touching gLast.
bool KeptListFits() {
  return gLast.valid && !IntersectionsIncomplete && EqualObjectRefs(gLast.source, IntersectionSource) &&
         EqualObjectRefs(ISearchObject, IntersectionSource) && gLast.allLayers == IntersectAllLayers &&
         gLast.writes == CountBufferedWrites() && gLast.maps == CurrentMapSet();
}

}  // namespace

const ObjectRef& IntersectionSource = gIntersections.source;
const i16& IntersectAllLayers = gIntersections.allLayers;
const i32& IntersectionsIncomplete = gIntersections.incomplete;

void SetIntersectionSource(const ObjectRef& source) { gIntersections.source = source; }
void SetIntersectAllLayers(i16 on) { gIntersections.allLayers = on; }
void MarkIntersectionsIncomplete() { gIntersections.incomplete = 1; }

void ForgetIntersections() { gLast.valid = false; }

void CountIntersectionRows(i32* objects, i32* aliases) {
  i32 n = CountIntersectedObjects();
  *objects = *aliases = 0;
  // The condition picks the counter and the increment goes through the pointer: an alias row adds
  // to aliases, another row to objects.
  for (i32 i = 0; i < n; ++i) ++*((EditIntersectionRows()[i].flags & kCollectedAliasRow) ? aliases : objects);
}

i32 AddIntersection(const SummaryRecord& rec) {
  if (!AddOneRow(rec.position, EqualWRects(rec.rect, ZeroWRect) != 0)) return 0;
  Walk& w = *gWalk;
  // Aliases are added as rows of their own only: an alias's aliases (a
  // damaged chain) are never walked, so nothing recurses.
  i32 status = ForEachAlias(w.mapID, w.layerID, rec.position, &AddAliasRow, nullptr, 0);
  return status == 0 ? 1 : 0;
}

i32 ISearch() {
  if (KeptListFits()) return 0;
  gLast.valid = false;
  gIntersections.incomplete = 0;
  if (i32 err = SetIntersectionRowCount(0)) {
    ReportTechError("ISearch()", "MySetHandleSize()", err);
    return -1;
  }
  Walk walk;
  gWalk = &walk;
  i32 status = ReadIntersectionSource(&walk);
  if (status == 0) {
    status = ForEachLayerFile(&SearchOneLayerFile, nullptr, 2, 0, 0);
    if (status != 0) gIntersections.incomplete = 1;
  } else {
    // The steps below still run after a failed source read, so the list ends empty and incomplete
    // instead of showing the previous source's rows.
    gIntersections.incomplete = 1;
  }
  // Doubling can leave spare room, such as 20 rows in space for 32; it is cut off before the sort
  // takes its count.
  SetIntersectionRowCount(walk.rows);  // a shrink: it does not fail
  gWalk = nullptr;
  MEMORYSTATUS ms = {};
  ms.dwLength = sizeof ms;
  GlobalMemoryStatus(&ms);
  if (ms.dwAvailPhys < 100000) ShrinkBufferedFiles(0);
  SortIntersections();
  gLast.source = IntersectionSource;
  gLast.allLayers = IntersectAllLayers;
  gLast.writes = CountBufferedWrites();
  gLast.maps = CurrentMapSet();
  // Set after the sort, since an abandoned sort also makes the list incomplete.
  gLast.valid = !IntersectionsIncomplete;
  // The store forgets the remembered object when it recomputes bounds.
  NoteISearchObject(IntersectionSource);
  return status;
}
