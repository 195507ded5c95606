/*
 * Keeps the queue of objects waiting to be shown and works out the focus point. ShowOnMap appends
 * references to one growable handle and sets a focus only while a single object is queued; with
 * more, the focus goes back to y = -1 and the objects' joint extent decides the view later.
 * ShowAllCollected drives it as a batch of clear, add and end. The renumber, remove and forget
 * functions keep queued references in step with the store.
 */
#include "exchange/search/esc_poll.h"
#include "toolbox/glue/hook_records.h"
#include "exchange/search/show_on_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "exchange/search/search_state.h"
#include "render/view.h"
#include "store/edits/object_find.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/object_lists.h"
#include "store/tables/store_hooks.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct ShowStateRec {
  PendingShowListRec pending;
  i32 resolveAliasesOnShow;
  i32 suppressSelectionHighlight;
};

ShowStateRec gShow = {{nullptr, {0, -1}, kZoomShow, kSelectReplace}, 0, 0};

ShowObjectMessageProc gShowObjectMessage = nullptr;

void DefaultObjectMessage(i32 mapID, i32 layerID, i32 position) {
  i32 mi, fi;
  char text[kObjectFullNameSize] = "";
  if (AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi) == 0)
    FSGetObjectFullName(CurrentObjFile(), position, text);
  StoreSetMessageText(text);
}

ObjectRef* QueuedRefs() { return PendingShowList.objects ? (ObjectRef*)*PendingShowList.objects : nullptr; }

int CompareRefTriples(const void* a, const void* b) { return CompareIDTriples((const i32*)a, (const i32*)b); }

void EmptyQueue() {
  if (!PendingShowList.objects) gShow.pending.objects = MyNewHandle(0);
  if (PendingShowList.objects) MySetHandleSize(PendingShowList.objects, 0);
}

// Grows the list and copies n refs behind the old ones: with 2 queued and 3 to add, the handle
// becomes 5 refs long and the copy starts at index 2. The base pointer is fetched after the
// resize, which may move the block. On false nothing was copied.
bool AppendRefs(const ObjectRef* refs, i32 n) {
  if (!PendingShowList.objects) gShow.pending.objects = MyNewHandle(0);
  i32 old = CountPendingObjects();
  if (PendingShowList.objects) MySetHandleSize(PendingShowList.objects, (old + n) * kObjectRefSize);
  if (!PendingShowList.objects || MemError() != 0) return false;
  std::memcpy(QueuedRefs() + old, refs, (size_t)n * kObjectRefSize);
  return true;
}

bool RectInRect(WRect inner, WRect outer) {
  return inner.xMin >= outer.xMin && inner.xMax <= outer.xMax && inner.yMin >= outer.yMin && inner.yMax <= outer.yMax;
}
}  // namespace

const PendingShowListRec& PendingShowList = gShow.pending;
const i32& ResolveAliasesOnShow = gShow.resolveAliasesOnShow;
const i32& SuppressSelectionHighlight = gShow.suppressSelectionHighlight;

void SetPendingShowFocus(WPoint focus) { gShow.pending.focus = focus; }
void SetResolveAliasesOnShow(i32 on) { gShow.resolveAliasesOnShow = on; }
void SetSuppressSelectionHighlight(i32 on) { gShow.suppressSelectionHighlight = on; }

void DisposePendingShowList() {
  if (gShow.pending.objects) DisposeHandle(gShow.pending.objects);
  gShow.pending.objects = nullptr;
}

void InstallShowObjectMessage(ShowObjectMessageProc proc) { gShowObjectMessage = proc; }
ShowObjectMessageProc InstalledShowObjectMessage() { return gShowObjectMessage; }
HOOK_SLOT_ENTRY(ShowObjectMessage, InstalledShowObjectMessage(), InstallShowObjectMessage(nullptr))

void ShowObjectMessage(i32 mapID, i32 layerID, i32 position) {
  (gShowObjectMessage ? gShowObjectMessage : &DefaultObjectMessage)(mapID, layerID, position);
}

// The count comes from the handle's byte size, so there is no counter to keep in step; a missing
// list or an empty master pointer counts as 0.
i32 CountPendingObjects() {
  return PendingShowList.objects && *PendingShowList.objects ? GetHandleSize(PendingShowList.objects) / kObjectRefSize
                                                             : 0;
}

i32 RenumberPendingObject(i32 oldMapID, i32 oldLayerID, i32 oldPosition, i32 newMapID, i32 newLayerID,
                          i32 newPosition) {
  i32 n = CountPendingObjects();
  ObjectRef* refs = QueuedRefs();
  // Goes on after a match, because the same object may be queued more than once.
  for (i32 i = 0; i < n; ++i)
    if (refs[i].mapID == oldMapID && refs[i].layerID == oldLayerID && refs[i].position == oldPosition)
      MakeObjectRef(&refs[i], newMapID, newLayerID, newPosition);
  return 0;
}

// A ref is dropped when either ID matches, so the caller passes for the other one a value no ref
// carries: (5, -1) drops map 5, and (0, 7) drops layer 7 on every map.
void RemoveMapOrLayerFromPending(i32 mapID, i32 layerID) {
  i32 n = CountPendingObjects(), kept = 0;
  ObjectRef* refs = QueuedRefs();
  for (i32 i = 0; i < n; ++i)
    if (refs[i].mapID != mapID && refs[i].layerID != layerID) refs[kept++] = refs[i];
  // With no list, n and kept are both 0, so a null handle is never resized.
  if (kept != n) MySetHandleSize(PendingShowList.objects, kept * kObjectRefSize);
}

// Reads the rect first, then picks the point by type: a point's corner, a circle's middle, and for
// other shapes the middle if centre is set, else the corner or, for polylines and polygons, the
// first vertex. For an alias no rect is read and rect gets ZeroWRect.
i32 GetShowPoint(i32 mapID, i32 layerID, i32 position, WPoint* point, WRect* rect, i32 centre) {
  i32 mi, fi;
  i32 status = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
  u8 type = 0;
  WRect r = ZeroWRect;
  if (status == 0) status = FSGetObjectType(CurrentObjFile(), position, &type);
  if (status == 0 && type != kObjectAlias) status = FSGetObjectWorldRect(CurrentObjFile(), position, &r);
  if (status != 0) return status;
  if (rect) *rect = r;
  WPoint mid = WRectCenter(r.xMin, r.yMin, r.xMax, r.yMax);
  WPoint corner = {r.xMin, r.yMin};
  switch (type) {
    case kObjectAlias: return 0;
    case kObjectPoint: *point = corner; return 0;
    case kObjectCircle: *point = mid; return 0;
    case kObjectPolyline:
    case kObjectPolygon: {
      if (centre) {
        *point = mid;
        return 0;
      }
      // An object without vertices falls back to the middle of its rect.
      i32 count = 0, cursor = 0, x = 0, y = 0;
      u8 flag = 0;
      status = FSGetObjectNumSegs(CurrentObjFile(), position, &count, &cursor);
      if (status == 0 && count > 0) status = FSGetObjectSeg(CurrentObjFile(), &cursor, &flag, &y, &x);
      if (status != 0) return status;
      *point = count > 0 ? WPoint{x, y} : mid;
      return 0;
    }
    default: *point = centre ? mid : corner; return 0;
  }
}

i32 ShowOnMap(const ShowRequest& request) {
  const i32 operation = request.operation;
  const Handle list = request.list;
  i32 mapID = request.object.mapID;
  i32 layerID = request.object.layerID;
  i32 position = request.object.position;
  if (list && operation != kShowAdd) {
    StopAlert("programmer error in ShowOnMapHelper");
    return -1;
  }
  i32 listCount = list ? GetHandleSize(list) / kObjectRefSize : 0;
  if (list && listCount == 0) return 0;
  if (list) {
    const ObjectRef* first = (const ObjectRef*)*list;
    mapID = first->mapID;
    layerID = first->layerID;
    position = first->position;
  }
  // End of batch is left out so that the focus of a batch with one object survives.
  if (operation != kShowEndBatch) gShow.pending.focus = WPoint{0, -1};
  if (operation == kShowClear) {
    SetWatchCursor();
    EmptyQueue();
    return 0;
  }
  if (operation == kShowEndBatch) {
    InitCursor();
    if (CountPendingObjects() > 1) gShow.pending.focus = WPoint{0, -1};
    return 0;
  }
  if (operation == kShowReplace || CountPendingObjects() == 0) {
    EmptyQueue();
    WPoint p = {0, -1};
    WRect r;
    i32 status = GetShowPoint(mapID, layerID, position, &p, &r, 0);
    // An object wholly inside the view gets its middle as the focus; otherwise the corner or first
    // vertex stays. An alias leaves p at y = -1, so it is queued without a focus.
    if (status == 0 && RectInRect(r, CurrentView)) status = GetShowPoint(mapID, layerID, position, &p, &r, 1);
    if (status != 0) return status;
    gShow.pending.focus = p;
  }
  gShow.pending.zoomMode = request.zoomMode;
  gShow.pending.selectMode = request.selectMode;
  ObjectRef one;
  MakeObjectRef(&one, mapID, layerID, position);
  bool ok = list ? AppendRefs((const ObjectRef*)*list, listCount) : AppendRefs(&one, 1);
  if (!ok) {
    ReportTechError("ShowOnMap()", "MySetHandleSize()", memFullErr);
    return -1;
  }
  if (CountPendingObjects() > 1) gShow.pending.focus = WPoint{0, -1};
  // Static, so the count runs on from one add to the next. The object is already queued here, so
  // -1 for Esc stops the caller's loop without taking anything back.
  static u32 polls = 0;
  if (operation == kShowAdd && EscPolled(&polls)) return -1;
  return 0;
}

i32 ShowAllCollected() {
  i32 n = CountCollectedObjects();
  std::vector<ObjectRef> refs;
  const CollectionEntry* rows = n ? (const CollectionEntry*)*SearchCollection : nullptr;
  Handle list = nullptr;
  // Several objects go in as one sorted list, so those of one layer file lie together. A single
  // object, or a list that could not be allocated, takes the loop below, which resolves aliases
  // before queueing.
  if (n > 1) {
    list = MyNewHandle(n * kObjectRefSize);
    if (list) {
      ObjectRef* out = (ObjectRef*)*list;
      for (i32 i = 0; i < n; ++i) MakeObjectRef(&out[i], rows[i].mapID, rows[i].layerID, rows[i].position);
      qsort(out, (size_t)n, kObjectRefSize, &CompareRefTriples);
    }
  }
  ShowRequest show;
  show.selectMode = kSelectReplace;
  show.zoomMode = kZoomShow;
  show.operation = kShowClear;
  ShowOnMap(show);
  show.operation = kShowAdd;
  bool missing = false;
  if (list) {
    // The list holds aliases unresolved, so the pending step has to follow them when it measures.
    gShow.resolveAliasesOnShow = 1;
    show.list = list;
    ShowOnMap(show);
    show.list = nullptr;
  } else {
    for (i32 i = 0; i < n; ++i) {
      const CollectionEntry& e = ((const CollectionEntry*)*SearchCollection)[i];
      ObjectRef r;
      MakeObjectRef(&r, e.mapID, e.layerID, e.position);
      if (ResolveAlias(&r, 0) != 0) {
        missing = true;
        continue;
      }
      show.object = r;
      // Only -1, as for Esc or no memory, ends the loop; another status leaves out just this
      // object.
      if (ShowOnMap(show) == -1) break;
    }
  }
  if (missing) {
    char text[kResourceStringSize];
    StopAlert(GetMessageString(kAliasOriginalMissingMessage, text));
  }
  show.object = ObjectRef{0, 0, 0};
  show.operation = kShowEndBatch;
  ShowOnMap(show);
  // AppendRefs copied the refs, so the list is still ours to free.
  if (list) DisposeHandle(list);
  return 0;
}

void ForgetPendingObjects() {
  EmptyQueue();
  gShow.pending.focus = WPoint{0, -1};
}
