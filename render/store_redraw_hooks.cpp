#include "render/store_redraw_hooks.h"

#include "render/invalidation.h"
#include "render/object_refs.h"
#include "render/overlays.h"
#include "store/tables/bounds_change.h"
#include "store/tables/object_lists.h"
#include "toolbox/dialogs/abort_poll.h"

namespace {

// A failure to read the object has been reported by the accessors; the
// whole map is redrawn instead, so nothing stale stays on the screen.
void InvalidateChangedObject(i32 mapID, i32 layerID, i32 position) {
  if (InvalidateObject(mapID, layerID, position) != 0) InvalidateMapWindow();
}

void DrawNewTags(i32 mapID, i32 layerID, i32 position) { DrawSelectionTags(0, mapID, layerID, position, 0); }
void EraseObjectTags(i32 mapID, i32 layerID, i32 position) { DrawSelectionTags(0, mapID, layerID, position, 1); }
void EraseAllTags() { DrawSelectionTags(1, 0, 0, 0, 1); }

}  // namespace

void InstallStoreRedrawHooks() {
  BoundsChangeHooks bounds = {};
  bounds.invalidateObject = InvalidateChangedObject;
  bounds.checkCancelKeys = CheckCancelKeys;
  InstallBoundsChangeHooks(&bounds);
  ObjectListHooks lists = {};
  lists.drawSelectionTags = DrawNewTags;
  lists.eraseSelectionTags = EraseObjectTags;
  lists.eraseAllSelectionTags = EraseAllTags;
  InstallObjectListHooks(&lists);
}

void RemoveStoreRedrawHooks() {
  InstallBoundsChangeHooks(nullptr);
  InstallObjectListHooks(nullptr);
}
