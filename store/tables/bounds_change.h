// Object bounds on a (map ID, layer ID, position): finding an object's
// summary record, the bounds of its vertices, and a change of its rect that
// brings every derived bound up to date (summary record, block bounds,
// layer file, map border); and the walk over an object's aliases. Each
// selects its layer file's files through the cache itself.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/aliases.h"
#include "store/records/summary_record.h"
#include "toolbox/glue/hook_records.h"

// While set, the Extend Map warning is not shown. The warning sets it; the
// idle step clears it; commands that place many objects set it first (and
// may put back what they found). Owned by bounds_change.cpp; changed only
// through SetExtendMapWarned.
extern const i32& ExtendMapWarned;
void SetExtendMapWarned(i32 warned);

// What bounds changes need of the layers above the store; the view and the
// shell install them at start-up. A window-less run leaves them null: no
// redraw, no cancel, and the warning as a caution alert.
#define BOUNDS_CHANGE_HOOK_MEMBERS(CALL_UP, DEFAULTED)                                                \
  CALL_UP(void, invalidateObject, (i32 mapID, i32 layerID, i32 position)) /* its screen area needs drawing */ \
  CALL_UP(void, showExtendMapWarning, (const char* mapName))  /* the "Extend Map?" dialog, drawing held off */ \
  CALL_UP(i32, checkCancelKeys, ())                           /* 1 when Esc or a Ctrl key was pressed */

struct BoundsChangeHooks {
  BOUNDS_CHANGE_HOOK_MEMBERS(HOOK_MEMBER, HOOK_MEMBER_DEFAULTED)
};
void InstallBoundsChangeHooks(const BoundsChangeHooks* hooks);  // null removes them
BoundsChangeHooks InstalledBoundsChangeHooks();
// The object's screen area needs drawing (through the installed hook).
void InvalidateObjectArea(i32 mapID, i32 layerID, i32 position);

// Where FindSummaryRecord found an object's summary record.
struct FoundSummaryRecord {
  i32 offset = 0;  // the record's byte offset in the .SUM
  SummaryRecord rec = {};
  i32 mapIndex = -1;  // set even when the search fails
  i32 fileIndex = -1;
};

// The object's summary record (live or deleted) with its byte offset in the
// .SUM and the map and layer-file indexes. With progress, quick series of
// calls show a count in the message bar and may be cancelled (-1). Not
// found: "Summary record not found." and -1.
i32 FindSummaryRecord(i32 mapID, i32 layerID, i32 position, FoundSummaryRecord* found, i32 progress);

// The bounds of the object's vertices (from EmptyWRect).
i32 ComputeObjectWRect(i32 mapID, i32 layerID, i32 position, WRect* rect);

// Gives the object the bounds of its vertices, or only redraws it when they
// are unchanged.
i32 RecomputeObjectWRect(i32 mapID, i32 layerID, i32 position);

// Gives the object a new rect, or moves it by (dx, dy) when rect is null,
// then updates its summary record, the .SM2 block it belongs to and the
// layer file's bounds (warning once when the map's border must grow).
i32 ChangeObjectWRect(i32 mapID, i32 layerID, i32 position, const WRect* rect, i32 dx, i32 dy);

// After an object's rect changed from oldRect to newRect: warns when the
// map's border must grow; recounts the layer file when the object may have
// been on its edge, else widens the layer file's bounds when needed.
i32 UpdateLayerFileBounds(i32 mapID, i32 layerID, i32 mapIndex, i32 fileIndex, WRect oldRect, WRect newRect);

// The Extend Map warning for the map, at most once until ExtendMapWarned
// is cleared; never for a universal map.
void WarnExtendMap(i32 mapIndex);

// Calls proc for every ALIAS of the object (or of the layer file for
// position -1); the first non-zero result ends the walk and is returned.
i32 ForEachAlias(i32 mapID, i32 layerID, i32 position, AliasProc proc, void* data, i32 includeDeleted);
