/*
 * Collects the objects that lie within a distance of a reference, or those that do not; the
 * reference is one of two points, the selection or the previous collection. SelectInsideOutside
 * fills the shared hit test context and starts the shape search. For a candidate,
 * CollectNearReferences thins out the references, CollectIfWithin walks them through
 * TestAgainstReference, and AddCandidate stores the result. While a reference is tested it stands
 * in as the context's shape, which is put back afterwards. The context, the rectangle list and the
 * kept segments serve one search at a time, so searches cannot be nested.
 */
#include "render/hit_test/distance_selection.h"
#include "toolbox/glue/hook_records.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "geometry/polygon_index.h"
#include "geometry/proximity.h"
#include "render/hit_test/hit_test_context.h"
#include "render/hit_test/hit_test_object.h"
#include "render/hit_test/select_in_shape.h"
#include "render/view.h"
#include "resources/message_numbers.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "store/tables/summary_walks.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Milliseconds between two progress messages, compared with GetTickCount.
const u32 kProgressInterval = 1000;
const i32 kReferenceBuffer = 1024;

struct DistanceSelectionRec {
  i32 searchStopped;
  u32 lastProgressTick;
  AddAlternateNamesProc addAlternateNames;  // none until the search installs its step
};

DistanceSelectionRec gDistance = {0, 0, nullptr};

HitTestContextRec& C() { return EditHitTestContext(); }

// Appends to a handle; 0, or -1 when it cannot grow.
i32 AppendToHandle(Handle h, const void* data, i32 size) {
  i32 old = GetHandleSize(h);
  MySetHandleSize(h, old + size);
  // A failed resize leaves before the copy. The handle is dereferenced only after resizing,
  // because that may move its block.
  if (MemError() != 0) return -1;
  std::memcpy(*h + old, data, (size_t)size);
  return 0;
}

void FreeReferenceRects() {
  HitTestContextRec& c = C();
  if (c.referenceRects) DisposeHandle(c.referenceRects);
  c.referenceRects = nullptr;
}

// The rectangle of a reference object; an alias, or an object that cannot
// be read, is never a reference and gets a rectangle nothing is nearRows.
WRect ReferenceRect(i32 mapID, i32 layerID, i32 position) {
  i32 mi = -1, fi = -1;
  if (AllocateSpaceForFile(mapID, layerID, kObjFileType, kReferenceBuffer, &mi, &fi) != 0) return EmptyWRect;
  BufferedFile* f = CurrentObjFile();
  u8 type = 0;
  WRect r;
  if (FSGetObjectType(f, position, &type) != 0 || type == kObjectAlias) return EmptyWRect;
  if (FSGetObjectWorldRect(f, position, &r) != 0) return EmptyWRect;
  return r;
}

i32 AddReferenceRect(i32 mapID, i32 layerID, i32 position, void*) {
  HitTestContextRec& c = C();
  WRect r = ReferenceRect(mapID, layerID, position);
  if (EqualWRects(r, EmptyWRect)) {
    // The empty rectangle is still appended: NearReferences pairs rectangles with reference rows
    // by position, so leaving one out would shift the rest.
    if (c.referenceRects && AppendToHandle(c.referenceRects, &r, sizeof r) != 0) FreeReferenceRects();
    return 0;
  }
  c.referenceUnion = UnionWRect(c.referenceUnion, r);
  // Without the list every candidate is tested against every reference.
  if (c.referenceRects && AppendToHandle(c.referenceRects, &r, sizeof r) != 0) FreeReferenceRects();
  return 0;
}

WRect ShapeRectFor(i32 operation, i32 reference) {
  HitTestContextRec& c = C();
  // An outside search must visit the whole world, since objects far from the references are the
  // ones it wants.
  if (operation != kHitWithin) return WorldWRect;
  switch (reference) {
    case kRefFocusPoint: return WRect{FocusPoint.x, FocusPoint.y, FocusPoint.x, FocusPoint.y};
    case kRefMarkedPoint:
      return WRect{gSettings.MarkedPoint.x, gSettings.MarkedPoint.y, gSettings.MarkedPoint.x, gSettings.MarkedPoint.y};
    case kRefSelected:
    case kRefCollected: {
      // The walk below widens this union through AddReferenceRect. If no usable reference turns up
      // it stays EmptyWRect, which SelectInsideOutside reads as nothing to search.
      c.referenceUnion = EmptyWRect;
      Handle list = reference == kRefSelected ? SelectionList : c.keptCollection;
      i32 rowSize = reference == kRefSelected ? kObjectRefSize : kCollectionEntrySize;
      if (list && GetHandleSize(list) >= rowSize) c.referenceRects = MyNewHandle(0);
      if (reference == kRefSelected)
        ForEachSelectedObject(&AddReferenceRect, nullptr, 1);
      else
        ForEachObjectInList(c.keptCollection, &AddReferenceRect, nullptr);
      return c.referenceUnion;
    }
    default: return WRect{0, 0, 0, 0};
  }
}

// The references whose rectangles are nearRows the candidate's, as a list of
// the reference kind's rows; null for all (no rectangle list, or no memory).
// *none is set when no reference is nearRows.
Handle NearReferences(WRect candidate, bool* none) {
  HitTestContextRec& c = C();
  *none = false;
  if (!c.referenceRects) return nullptr;
  i32 n = GetHandleSize(c.referenceRects) / (i32)sizeof(WRect);
  Handle nearRows = MyNewHandle(0);
  i32 found = 0, j = 0;
  auto consider = [&](const void* row, i32 rowSize) {
    WRect r;
    std::memcpy(&r, *c.referenceRects + (size_t)j * sizeof(WRect), sizeof r);
    ++j;
    if (!WRectsNear(r, candidate, c.slopX, c.slopY, c.tolerance)) return;
    ++found;
    // If the list cannot grow it is given up, yet found keeps counting; the caller then gets null
    // with none unset and tests all references.
    if (nearRows && AppendToHandle(nearRows, row, rowSize) != 0) {
      DisposeHandle(nearRows);
      nearRows = nullptr;
    }
  };
  if (c.referenceKind == kRefSelected) {
    i32 rows = SelectionList ? GetHandleSize(SelectionList) / kObjectRefSize : 0;
    for (i32 i = 0; i < rows && j < n; ++i) consider(*SelectionList + (size_t)i * kObjectRefSize, kObjectRefSize);
  } else {
    i32 rows = c.keptCollection ? GetHandleSize(c.keptCollection) / kCollectionEntrySize : 0;
    for (i32 i = 0; i < rows && j < n; ++i) {
      const CollectionEntry* e = reinterpret_cast<const CollectionEntry*>(*c.keptCollection) + i;
      // Alias rows are passed over without advancing j, so the pairing relies on AddReferenceRect
      // not having been called for them.
      if (e->flags & kCollectedAliasRow) continue;
      consider(e, kCollectionEntrySize);
    }
  }
  if (found == 0) {
    if (nearRows) DisposeHandle(nearRows);
    *none = true;
    return nullptr;
  }
  return nearRows;
}

// The segments of each line reference, read once per selection rather than
// once per candidate, and for a polygon the index that answers its
// point-in-polygon tests for every candidate.
struct KeptReference {
  // Disposed by FreeKeptReferences; the struct has no destructor that does it.
  Handle segs = nullptr;
  i32 count = 0;
  i16 isVector = 0;
  std::unique_ptr<PolygonIndex> index;
};
std::map<std::tuple<i32, i32, i32>, KeptReference> gKeptReferences;

void FreeKeptReferences() {
  // The hit test must let go of the index before clear destroys it.
  UsePolygonIndex(nullptr);
  for (auto& kept : gKeptReferences)
    if (kept.second.segs) DisposeHandle(kept.second.segs);
  gKeptReferences.clear();
}

// Saved shape of the walk while a reference stands in for it.
struct SavedShape {
  WRect rect;
  i16 kind, pointClick, allRings, isVector;
  Handle segs;
  i32 segCount;
};

// Copies the segment handle, not the segments, so restoring it transfers no ownership.
SavedShape SaveShape() {
  HitTestContextRec& c = C();
  return SavedShape{c.shapeRect,     c.shapeKind, c.pointClick,   c.shapeAllRings,
                    c.shapeIsVector, c.shapeSegs, c.shapeSegCount};
}

void RestoreShape(const SavedShape& s) {
  HitTestContextRec& c = C();
  c.shapeRect = s.rect;
  c.shapeKind = s.kind;
  c.pointClick = s.pointClick;
  c.shapeAllRings = s.allRings;
  c.shapeIsVector = s.isVector;
  c.shapeSegs = s.segs;
  c.shapeSegCount = s.segCount;
}

// Makes the reference object the shape; 0 when it is one, 1 when it is
// no reference (an alias, not nearRows the candidate), or a read failure.
i32 LoadReferenceShape(i32 mapID, i32 layerID, i32 position) {
  HitTestContextRec& c = C();
  i32 mi = -1, fi = -1;
  i32 err = AllocateSpaceForFile(mapID, layerID, kObjFileType, kReferenceBuffer, &mi, &fi);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  u8 type = 0;
  WRect r;
  if ((err = FSGetObjectType(f, position, &type)) != 0) return err;
  if (type == kObjectAlias) return 1;
  if ((err = FSGetObjectWorldRect(f, position, &r)) != 0) return err;
  // Needed even after NearReferences, which returns null when it has no list and so leaves distant
  // references in the walk. Rejecting them here also avoids reading their segments.
  if (!WRectsNear(r, c.candidateRect, c.slopX, c.slopY, c.tolerance)) return 1;
  c.shapeAllRings = 1;
  if (type == kObjectPolygon) {
    ObjectFill fill;
    if ((err = GetObjectFillClass(f, position, type, layerID, &fill)) != 0) return err;
    c.shapeAllRings = fill.allRings;
  }
  c.shapeIsVector = 0;
  if (type == kObjectPolyline || type == kObjectPolygon) {
    auto key = std::make_tuple(mapID, layerID, position);
    auto it = gKeptReferences.find(key);
    if (it == gKeptReferences.end()) {
      KeptReference kept;
      kept.segs = FSGetObjectSegments(f, position, &kept.count, type == kObjectPolygon);
      if (!kept.segs) return -1;
      kept.isVector = IsVectorObject(f, position);
      if (type == kObjectPolygon) {
        kept.index.reset(new PolygonIndex);
        // Without the index's memory the plain rule answers.
        if (BuildPolygonIndex(kept.index.get(), kept.segs, kept.count, c.shapeAllRings) != 0) kept.index.reset();
      }
      // The move hands the index to the map entry and copies the segment handle, so the local
      // going out of scope frees neither.
      it = gKeptReferences.emplace(key, std::move(kept)).first;
    }
    c.shapeSegs = it->second.segs;
    c.shapeSegCount = it->second.count;
    c.shapeIsVector = it->second.isVector;
    PolygonIndex* index = it->second.index.get();
    // An index answers for the ring rule it was built with; under another rule the plain test is
    // used.
    UsePolygonIndex(index && index->allRings == c.shapeAllRings ? index : nullptr);
  }
  c.shapeRect = r;
  c.shapeKind = type;
  c.pointClick = (i16)(type == kObjectPoint);
  return 0;
}

// One reference against the candidate: -1 on a hit (ending the walk over
// the references), 0 to go on, or a read failure's status. A map ID of 0
// is a point reference: layer ID 1 the focus point, 2 the marked point.
i32 TestAgainstReference(i32 mapID, i32 layerID, i32 position, void*) {
  HitTestContextRec& c = C();
  // Nothing returns between this and RestoreShape, so the walk's own shape comes back after errors
  // too.
  SavedShape saved = SaveShape();
  // A reference without segments, such as a point, must not see those of the walk's shape.
  c.shapeSegs = nullptr;
  c.shapeSegCount = 0;
  i32 result;
  if (mapID == 0) {
    WPoint p = layerID == kRefFocusPoint ? FocusPoint : gSettings.MarkedPoint;
    c.shapeRect = WRect{p.x, p.y, p.x, p.y};
    c.shapeKind = kObjectPoint;
    c.pointClick = 1;
    c.shapeAllRings = 1;
    c.shapeIsVector = 0;
    result = 0;
  } else {
    result = LoadReferenceShape(mapID, layerID, position);
  }
  if (result == 0) {
    i32 mi = -1, fi = -1;
    // Loading the reference may have made another file current, so the candidate's file is
    // requested again before the hit test.
    result = AllocateSpaceForFile(c.candidateMapID, c.candidateLayerID, kObjFileType, kReferenceBuffer, &mi, &fi);
    if (result == 0) {
      // These are overwritten for the hit test and not restored here; CollectNearReferences puts
      // them back.
      c.mapID = c.candidateMapID;
      c.layerID = c.candidateLayerID;
      result = HitTestObject(CurrentObjFile(), c.candidatePosition, &c.shapeRect, c.candidateLayerID);
    }
  } else if (result == 1) {
    // Status 1 means no reference, which is a miss and not an error; passed on, it would look like
    // a failure.
    result = 0;
  }
  // The segments stay kept for the next candidate.
  UsePolygonIndex(nullptr);
  RestoreShape(saved);
  return result;
}

i32 AddCandidate() {
  HitTestContextRec& c = C();
  i32 mi = -1, fi = -1;
  i32 err = AllocateSpaceForFile(c.candidateMapID, c.candidateLayerID, kObjFileType, kReferenceBuffer, &mi, &fi);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  u8 aliases = 0;
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  if ((err = FSGetObjectAliasCount(f, c.candidatePosition, &aliases)) != 0) return err;
  if ((err = FSGetObjectName(f, c.candidatePosition, prefix, name, nullptr)) != 0) return err;
  char key[4] = {0, 0, 0, 0};
  // The key is four bytes without a guaranteed terminator: strncpy pads Elm with a zero but fills
  // all four bytes with Main.
  std::strncpy(key, name, sizeof key);
  if (!AddCollectedObject(c.candidateMapID, c.candidateLayerID, c.candidatePosition, key,
                          aliases ? kCollectedHasAliases : 0)) {
    // The flag tells this failure apart from a cancelled search, which also returns -1.
    c.listFailed = 1;
    return -1;
  }
  return 0;
}

// Returns 0 to go on, whether or not the candidate was collected; other values mean a failure or a
// cancelled search. The caller must already have made the candidate's file current.
i32 CollectIfWithin(i32 mapID, i32 layerID, i32 position, i32 fileLength, bool within, Handle nearRefs) {
  HitTestContextRec& c = C();
  if (ShowSearchProgress(mapID, layerID, fileLength, position) != 0) return -1;
  // Cleared per candidate, because a hit left from the previous one would decide this one.
  c.hitFound = 0;
  c.candidateMapID = mapID;
  c.candidateLayerID = layerID;
  c.candidatePosition = position;
  BufferedFile* f = CurrentObjFile();
  i32 err = FSGetObjectWorldRect(f, position, &c.candidateRect);
  if (!err) err = FSGetObjectType(f, position, &c.candidateType);
  if (err) return err;
  i32 walk;
  switch (c.referenceKind) {
    case kRefFocusPoint:
    case kRefMarkedPoint: walk = TestAgainstReference(0, c.referenceKind, 0, nullptr); break;
    case kRefSelected:
      walk = ForEachObjectRef(nearRefs ? nearRefs : SelectionList, &TestAgainstReference, nullptr);
      break;
    case kRefCollected:
      walk = ForEachObjectInList(nearRefs ? nearRefs : c.keptCollection, &TestAgainstReference, nullptr);
      break;
    default: walk = 0;
  }
  // A hit also ends the walk with a non-zero value, so hitFound separates it from a read failure.
  if (walk != 0 && !c.hitFound) return walk;
  if (c.hitFound != (within ? 1 : 0)) return 0;
  return AddCandidate();
}

}  // namespace

const i32& SearchStopped = gDistance.searchStopped;

void NoteSearchStopped() { gDistance.searchStopped = 1; }
void ClearSearchStopped() { gDistance.searchStopped = 0; }
void SetSearchStopped(i32 stopped) { gDistance.searchStopped = stopped; }

AddAlternateNamesProc InstallAddAlternateNamesToSC(AddAlternateNamesProc proc) {
  AddAlternateNamesProc old = gDistance.addAlternateNames;
  gDistance.addAlternateNames = proc;
  return old;
}

AddAlternateNamesProc InstalledAddAlternateNamesToSC() { return gDistance.addAlternateNames; }
HOOK_SLOT_ENTRY(AddAlternateNamesToSC, InstalledAddAlternateNamesToSC(), InstallAddAlternateNamesToSC(nullptr))

void ResetSearchProgressThrottle() { gDistance.lastProgressTick = GetTickCount() - kProgressInterval; }

i32 ShowSearchProgress(i32 mapID, i32 layerID, i32 total, i32 done) {
  u32 now = GetTickCount();
  // Unsigned subtraction stays right when the tick counter wraps: now 5 and last 0xFFFFFF00 give
  // 261. A total of 0 shows a message at once.
  if (total == 0 || now - gDistance.lastProgressTick >= kProgressInterval) {
    gDistance.lastProgressTick = now;
    i16 percent = 0;
    if (total > 0) {
      // The product needs 64 bits, as 100 * 30,000,000 exceeds an i32. Bringing done into 0..total
      // first keeps the percentage between 0 and 100.
      i64 d = done < 0 ? 0 : done > total ? total : done;
      percent = (i16)(100 * d / total);
    }
    i32 li = LayerIDToIndex(layerID), mi = MapIDToIndex(mapID);
    char text[512];
    // The message string is the format itself, so its text must take two strings and then one
    // integer.
    std::snprintf(text, sizeof text, GetMessageString(kSearchProgressMessage, nullptr),
                  li >= 0 ? LayerAt(li)->name : "", mi >= 0 ? MapAt(mi)->name : "", percent);
    StoreSetMessageText(text);
  }
  // Polled on every call, outside the throttle, so cancelling does not wait for the next message.
  if (CheckCancelKeys()) {
    NoteSearchStopped();
    return -1;
  }
  return 0;
}

i32 CollectNearReferences(i32 position, WRect rect) {
  HitTestContextRec& c = C();
  bool none = false;
  Handle nearRefs = NearReferences(rect, &none);
  // ShapeRectFor builds the rectangle list for within searches alone, so an outside search never
  // leaves here; there, an object near no reference must be collected.
  if (none) return 0;
  i32 mi = -1, fi = -1;
  i32 result = AllocateSpaceForFile(c.mapID, c.layerID, kObjFileType, kReferenceBuffer, &mi, &fi);
  // Copied because the tests write the context's map and layer IDs; they are put back below for
  // the walk that is still running.
  i32 layerMap = c.mapID, layerID = c.layerID;
  if (result == 0)
    result =
        CollectIfWithin(layerMap, layerID, position, CurrentObjFile()->fileLength, c.operation == kHitWithin, nearRefs);
  c.mapID = layerMap;
  c.layerID = layerID;
  if (nearRefs) DisposeHandle(nearRefs);
  return result;
}

// Returns the objects found as a new collection, left to the caller, and reinstates the previous
// one. Null means the new list could not be allocated; a stopped search gives an empty list
// instead.
Handle SelectInsideOutside(const DistanceSearch& search, i32* stopped, i32* sortedByIDs) {
  const i32 operation = search.operation, slopX = search.slopX, slopY = search.slopY, reference = search.reference;
  const double tolerance = search.tolerance;
  HitTestContextRec& c = C();
  Handle kept = SearchCollection;
  i32 sorted = 0;
  if (CountCollectedObjects() > 1 && operation == kHitWithin && reference == kRefCollected) {
    SortSCByIDs();
    kept = SearchCollection;
    sorted = 1;
  }
  if (sortedByIDs) *sortedByIDs = sorted;
  if (stopped) *stopped = 0;
  // The old collection stays alive in kept, both as the possible reference list and for
  // reinstating at the end.
  ReplaceSearchCollection(MyNewHandle(0));
  if (!SearchCollection) {
    ReportTechError("SelectInsideOutside()", "MyNewHandle()", 0);
    ReplaceSearchCollection(kept);
    return nullptr;
  }
  SetWatchCursor();
  for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->workingFlag = LayerAt(i)->searchFlag;
  for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->workingFlag = MapAt(i)->searchFlag;
  // Leftovers of an earlier search go first, since a stale rectangle list would be paired with the
  // wrong references.
  FreeReferenceRects();
  FreeKeptReferences();
  // Set before ShapeRectFor, which walks keptCollection, and before the search, whose tests read
  // the other values.
  c.keptCollection = kept;
  c.referenceKind = reference;
  c.slopX = slopX;
  c.slopY = slopY;
  c.tolerance = (float)tolerance;
  WRect shape = ShapeRectFor(operation, reference);
  ClearSearchStopped();
  // Backdates the last message by one interval so that the first progress call shows its message.
  ResetSearchProgressThrottle();
  BeginCollectingObjects();
  // Within a distance of no reference object nothing is nearRows.
  bool noReferences = operation == kHitWithin && (reference == kRefSelected || reference == kRefCollected) &&
                      EqualWRects(shape, EmptyWRect);
  if (!noReferences) {
    ShapeSearch nearby;
    nearby.shape = shape;
    nearby.mode = kHitCollectMode;
    nearby.operation = operation;
    nearby.slopX = slopX;
    nearby.slopY = slopY;
    nearby.tolerance = (float)tolerance;
    SelectObjectsInShape(nearby);
  }
  // Taken before the alternate names step, which is given this copy and can set it too.
  i32 wasStopped = SearchStopped ? 1 : 0;
  StoreSetMessageText(nullptr);
  EndCollectingObjects();
  FreeReferenceRects();
  FreeKeptReferences();
  // Runs while SearchCollection still holds the new objects, before they are exchanged for the
  // kept collection.
  if (!wasStopped && gDistance.addAlternateNames) gDistance.addAlternateNames(&wasStopped);
  if (wasStopped) {
    // A stopped search leaves the collection as it was: what it found so far is dropped.
    SetCollectionRowCount(0);
    StoreSetMessageText(GetMessageString(kSearchStoppedMessage, nullptr));
  }
  if (stopped) *stopped = wasStopped;
  Handle found = ReplaceSearchCollection(kept);
  c.keptCollection = nullptr;
  c.referenceKind = 0;
  c.mode = 0;
  return found;
}
