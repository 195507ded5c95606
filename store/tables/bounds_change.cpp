/*
 * Keeps an object's world rect in the .OBJ and .SUM, the block bounds and the layer file's bounds
 * in step when the object changes. ChangeObjectWRect is the centre: it selects both files, has the
 * rect changed in them, widens the block bounds and passes the old and new rects to
 * UpdateLayerFileBounds. AllocateSpaceForFile sets which files are current, so each function
 * selects its file before using it. The hooks, progress counters and warning flag live in gBounds.
 * ForEachAlias is a separate walk over a layer's summary records.
 */
#include "store/tables/bounds_change.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "geometry/proximity.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/records/object_bounds.h"
#include "store/records/object_file.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/store_hooks.h"
#include "store/records/store_messages.h"
#include "store/tables/summary_walks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct BoundsChangeRec {
  i32 extendMapWarned;
  BoundsChangeHooks hooks;
  // Progress of FindSummaryRecord across quick series of calls.
  u32 lastFindTick;
  i16 findCalls;
  i32 findProcessed;  // a deletion of tens of thousands of objects counts past 16 bits
};

BoundsChangeRec gBounds = {0, {}, 0, 0, 0};

// 1 to go on, 0 when the user cancelled.
i32 NoteFindProgress() {
  u32 now = GetTickCount();
  // A gap of more than 1000 ms begins a new series. The unsigned subtraction stays right when the
  // tick count wraps: 0x10 - 0xFFFFFFF0 gives 0x20, a gap of 32 ms.
  if (now - gBounds.lastFindTick > 1000) {
    gBounds.findCalls = 0;
    gBounds.findProcessed = 0;
  }
  gBounds.lastFindTick = now;
  // The cancel keys are checked and the message renewed at every tenth call only, so after 25
  // calls of a series the text still says 20.
  if (++gBounds.findCalls < 10) return 1;
  gBounds.findCalls = 0;
  if (gBounds.hooks.checkCancelKeys && gBounds.hooks.checkCancelKeys()) return 0;
  gBounds.findProcessed += 10;
  char text[300];
  snprintf(text, sizeof text, "%ld %s", (long)gBounds.findProcessed, GetMessageString(kMsgObjectsProcessed, nullptr));
  StoreSetMessageText("NEXTMESSAGETEMP");
  StoreSetMessageText(text);
  return 1;
}

void DefaultExtendMapWarning(const char* mapName) {
  char text[600];
  snprintf(text, sizeof text,
           "You have moved or placed an object onto the map %s, forcing the border of that map to be "
           "extended to encompass the object.\n\nIf creating/moving this object was a mistake, use the "
           "Undo menu item, or move the object to a different map.",
           mapName);
  CautionAlert(text);
}

}  // namespace

// A reference to the field, not a copy: readers see at once what SetExtendMapWarned and
// WarnExtendMap store.
const i32& ExtendMapWarned = gBounds.extendMapWarned;

void SetExtendMapWarned(i32 warned) { gBounds.extendMapWarned = warned; }

void InstallBoundsChangeHooks(const BoundsChangeHooks* hooks) {
  // The record is copied, so the caller's may go away afterwards; null clears every hook.
  if (hooks)
    gBounds.hooks = *hooks;
  else
    gBounds.hooks = BoundsChangeHooks{};
}

BoundsChangeHooks InstalledBoundsChangeHooks() { return gBounds.hooks; }
HOOK_RECORD_ENTRY(BoundsChangeHooks, BOUNDS_CHANGE_HOOK_MEMBERS, gBounds.hooks, gBounds.hooks = BoundsChangeHooks{})

void InvalidateObjectArea(i32 mapID, i32 layerID, i32 position) {
  if (gBounds.hooks.invalidateObject) gBounds.hooks.invalidateObject(mapID, layerID, position);
}

i32 FindSummaryRecord(i32 mapID, i32 layerID, i32 position, FoundSummaryRecord* found, i32 progress) {
  // A cancel comes back as kFailed before any file is selected or found is touched.
  if (progress && !NoteFindProgress()) return kFailed;
  i32 err = AllocateSpaceForFile(mapID, layerID, kSumFileType, 1024, &found->mapIndex, &found->fileIndex);
  if (err) return err;
  return FindSummaryRecordInFile(CurrentSumFile(), position, &found->offset, &found->rec);
}

i32 ComputeObjectWRect(i32 mapID, i32 layerID, i32 position, WRect* rect) {
  *rect = EmptyWRect;
  i32 mi, fi;
  i32 err = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
  if (err) return err;
  return ComputeObjectWRectInFile(CurrentObjFile(), position, rect);
}

i32 RecomputeObjectWRect(i32 mapID, i32 layerID, i32 position) {
  i32 mi, fi;
  i32 err = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
  if (err) return err;
  WRect stored, computed;
  err = FSGetObjectWorldRect(CurrentObjFile(), position, &stored);
  if (err) return err;
  err = ComputeObjectWRect(mapID, layerID, position, &computed);
  if (err) return err;
  // Equal rects need no write to the files: the object's area is only marked for redrawing.
  if (EqualWRects(stored, computed)) {
    if (gBounds.hooks.invalidateObject) gBounds.hooks.invalidateObject(mapID, layerID, position);
    return noErr;
  }
  return ChangeObjectWRect(mapID, layerID, position, &computed, 0, 0);
}

i32 ChangeObjectWRect(i32 mapID, i32 layerID, i32 position, const WRect* rect, i32 dx, i32 dy) {
  i32 mapIndex, fileIndex;
  i32 err = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mapIndex, &fileIndex);
  if (err) return err;
  u8 type;
  WRect before;
  err = FSGetObjectType(CurrentObjFile(), position, &type);
  if (err) return err;
  err = FSGetObjectWorldRect(CurrentObjFile(), position, &before);
  if (err) return err;
  // A picture placed without a rect yet has no screen area to clear.
  bool invalidate = !(type == kObjectPicture && EqualWRects(before, ZeroWRect));
  // Called while the files still hold the old rect, so the place the object leaves is redrawn; the
  // second call, after the change, covers its new place.
  if (invalidate && gBounds.hooks.invalidateObject) gBounds.hooks.invalidateObject(mapID, layerID, position);

  // The object and summary files must both be current: select the summary
  // file, then the object file again (slot 0 of each kind).
  err = AllocateSpaceForFile(mapID, layerID, kSumFileType, 1024, &mapIndex, &fileIndex);
  if (err) return err;
  err = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mapIndex, &fileIndex);
  if (err) return err;
  ObjectBoundsChange change;
  change.obj = CurrentObjFile();
  change.sum = CurrentSumFile();
  change.pos = position;
  change.rect = rect;
  change.dx = dx;
  change.dy = dy;
  change.userCode = CurrentUser.header.code;
  ObjectBoundsChanged done;
  err = ChangeObjectWRectInFiles(change, &done);
  if (err) return err;
  const WRect oldRect = done.oldRect, newRect = done.newRect;
  const i32 offset = done.summaryOffset;
  if (invalidate && gBounds.hooks.invalidateObject) gBounds.hooks.invalidateObject(mapID, layerID, position);

  LayerFileRecord* lf = EditLayerFileAt(mapIndex, fileIndex);
  i32 changed = 0;
  if (MayHaveBlockBoundsFile(*lf)) {
    err = WidenBlockBoundsFile(lf->volume, lf->folder, lf->baseName, offset, newRect, &changed);
    if (err) return err;
  }
  if (changed && lf->blockBounds) {
    // The next walk reads the widened entries from the file again.
    DisposeHandle(lf->blockBounds);
    lf->blockBounds = nullptr;
  }
  err = UpdateLayerFileBounds(mapID, layerID, mapIndex, fileIndex, oldRect, newRect);
  return err;
}

i32 UpdateLayerFileBounds(i32 mapID, i32 layerID, i32 mapIndex, i32 fileIndex, WRect oldRect, WRect newRect) {
  // The warning doesn't hold the change back: ChangeObjectWRect has already stored the new rect by
  // now.
  if (!WRectInWRect(newRect, GetMapWRectByID(mapID))) WarnExtendMap(mapIndex);
  LayerFileRecord* lf = EditLayerFileAt(mapIndex, fileIndex);
  WRect inner = lf->bounds;
  // An old rect that isn't wholly inside the bounds drawn in by 1 may have been what held an edge
  // out. With bounds from 0 to 100, inner runs from 1 to 99: an old rect reaching 100 forces a
  // recount, one ending at 90 doesn't.
  InsetWRect(&inner, 1, 1);
  // A new object's ZeroWRect never counted in the bounds: it lay on no edge,
  // and recounting for it would rescan the .SUM at every creation.
  bool placed = !EqualWRects(oldRect, ZeroWRect);
  // Growing can't shrink an edge the object has left, so the layer file is recounted from its
  // .SUM, which must hold the new rect before this call.
  if (placed && !WRectInWRect(oldRect, inner)) return RecountLayerFile(mapID, layerID);
  WRect grown = UnionWRect(lf->bounds, newRect);
  // A change within the present bounds leaves the layer file's image unwritten.
  if (EqualWRects(grown, lf->bounds)) return noErr;
  lf->bounds = grown;
  return WriteLayerFileImage(*lf);
}

void WarnExtendMap(i32 mapIndex) {
  // One warning is given until SetExtendMapWarned clears the flag; universal maps give none.
  if (ExtendMapWarned || IsUniversalMap(mapIndex)) return;
  MessageBeep(1);
  const char* name = (mapIndex >= 0 && mapIndex < MapCount) ? MapAt(mapIndex)->name : "";
  if (gBounds.hooks.showExtendMapWarning)
    gBounds.hooks.showExtendMapWarning(name);
  else
    DefaultExtendMapWarning(name);
  StoreInvalMapAndBoxes(kRedrawEverything);
  gBounds.extendMapWarned = 1;
}

namespace {

// What ForEachAlias hands to VisitAliasRecord for each record. The target is filled in only when
// position isn't -1.
struct AliasWalk {
  i32 mapID, layerID;
  ObjectID target;
  i32 position;
  AliasProc proc;
  void* data;
  i32 includeDeleted;
};

i32 VisitAliasRecord(const SummaryRecord& rec, i32 recordNumber, void* data) {
  AliasWalk* w = (AliasWalk*)data;
  if (IsSummaryRecordDeleted(rec) && !w->includeDeleted) return 0;
  // Only records with a ZeroWRect can be aliases here, which spares reading the .OBJ for all the
  // others.
  if (!EqualWRects(rec.rect, ZeroWRect)) return 0;
  i32 mi, fi;
  // Selected again for each record, as the proc called for an earlier one may have made another
  // file current.
  i32 err = AllocateSpaceForFile(w->mapID, w->layerID, kObjFileType, 10000, &mi, &fi);
  if (err) return err;
  i32 at = SummaryRecordPosition(rec);
  u8 type;
  err = FSGetObjectType(CurrentObjFile(), at, &type);
  if (err) return err;
  if (type != kObjectAlias) return 0;
  ObjectID target;
  err = FSGetAliasTarget(CurrentObjFile(), at, &target);
  if (err) return err;
  // With position -1 every alias passes, whatever its target.
  if (w->position != -1 && !EqualObjectIDs(target, w->target)) return 0;
  // The proc's result goes back to the walk by the same way as the errors above.
  return w->proc(CurrentObjFile(), rec.position, rec, target, recordNumber, w->data);
}

}  // namespace

// Calls proc for the aliases of the object at position, or for all aliases of the layer when
// position is -1.
i32 ForEachAlias(i32 mapID, i32 layerID, i32 position, AliasProc proc, void* data, i32 includeDeleted) {
  AliasWalk w = {mapID, layerID, {}, position, proc, data, includeDeleted};
  if (position != -1) {
    i32 mi, fi;
    i32 err = AllocateSpaceForFile(mapID, layerID, kObjFileType, 10000, &mi, &fi);
    if (err) return err;
    BufferedFile* obj = CurrentObjFile();
    u8 type, aliases;
    err = FSGetObjectType(obj, position, &type);
    if (err) return err;
    // An alias is not looked up as a target itself: the call ends with noErr and proc is never
    // called.
    if (type == kObjectAlias) return noErr;
    err = FSGetObjectAliasCount(obj, position, &aliases);
    if (err) return err;
    // The object's own alias count saves the walk through the whole .SUM when there is nothing to
    // find.
    if (aliases == 0) return noErr;
    // Aliases name their target by object ID, not by position, so the ID is fetched once here for
    // the comparisons.
    err = FSGetObjectID(obj, position, &w.target);
    if (err) return err;
  }
  i32 mi, fi;
  return ForEachSummaryRecordSafe(mapID, layerID, &VisitAliasRecord, &w, &mi, &fi);
}
