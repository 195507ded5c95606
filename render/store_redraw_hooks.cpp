#include "render/store_redraw_hooks.h"

#include "render/draw_state.h"
#include "render/invalidation.h"
#include "render/object_refs.h"
#include "render/overlays.h"
#include "render/text_metrics.h"
#include "resources/resource.h"
#include "store/tables/bounds_change.h"
#include "store/tables/object_lists.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/dialog_runner.h"

namespace {

// A failure to read the object has been reported by the accessors; the
// whole map is redrawn instead, so nothing stale stays on the screen.
void InvalidateChangedObject(i32 mapID, i32 layerID, i32 position) {
  if (InvalidateObject(mapID, layerID, position) != 0) InvalidateMapWindow();
}

void DrawNewTags(i32 mapID, i32 layerID, i32 position) { DrawSelectionTags(0, mapID, layerID, position, 0); }
void EraseObjectTags(i32 mapID, i32 layerID, i32 position) { DrawSelectionTags(0, mapID, layerID, position, 1); }
void EraseAllTags() { DrawSelectionTags(1, 0, 0, 0, 1); }

// The dialog is always shown, whatever alert the step showed before: it
// comes once until the idle step, and a message-bar line would be missed.
// No drawing runs behind it; a step that had drawing blocked keeps it so.
void ShowExtendMapDialog(const char* mapName) {
  i32 wasBlocked = SetDrawingBlocked(1);
  ShowAlert(kExtendMapAlert, mapName);
  SetDrawingBlocked(wasBlocked);
}

}  // namespace

void InstallStoreRedrawHooks() {
  BoundsChangeHooks bounds = {};
  bounds.invalidateObject = InvalidateChangedObject;
  bounds.showExtendMapWarning = ShowExtendMapDialog;
  bounds.checkCancelKeys = CheckCancelKeys;
  InstallBoundsChangeHooks(&bounds);
  ObjectListHooks lists = {};
  lists.drawSelectionTags = DrawNewTags;
  lists.eraseSelectionTags = EraseObjectTags;
  lists.eraseAllSelectionTags = EraseAllTags;
  lists.setSymbolFont = SetSymbolFontName;  // the Symbol menu and dialogs draw the layer's alternate font
  InstallObjectListHooks(&lists);
}

void RemoveStoreRedrawHooks() {
  InstallBoundsChangeHooks(nullptr);
  InstallObjectListHooks(nullptr);
}
