/*
 * Routes the store's calls up through one table of function pointers, each wrapper testing its
 * member first and falling back to a default while it is null. Installers write through
 * EditStoreHooks, and the wrappers read the same table through a const reference, so a change
 * takes effect at the next call. Dropping a map or layer from the lists goes through the test
 * seams instead.
 */
#include "store/tables/store_hooks.h"

#include "store/tables/object_lists.h"
#include "store/tables/store_test_seams.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/glue/shell_hooks.h"

static StoreHooks sStoreHooks;
const StoreHooks& gStoreHooks = sStoreHooks;
// Counted so that the hook tests can tell a second write of a slot from
// start-up's one, even when it puts back the same function.
static i32 sStoreHooksEdits = 0;
// Each call counts as one edit, whether or not the caller then writes; filling several members
// through one kept reference adds only one.
StoreHooks& EditStoreHooks() {
  ++sStoreHooksEdits;
  return sStoreHooks;
}
i32 StoreHooksEditCount() { return sStoreHooksEdits; }
HOOK_RECORD_ENTRY(StoreHooks, STORE_HOOK_MEMBERS, sStoreHooks, sStoreHooks = StoreHooks{})

i32 StoreMapScale() { return gStoreHooks.getMapScale ? gStoreHooks.getMapScale() : 64000; }

WRect StoreCurrentView() { return gStoreHooks.getCurrentView ? gStoreHooks.getCurrentView() : WorldWRect; }

void StoreInvalMapAndBoxes(i32 flags) {
  if (gStoreHooks.invalMapAndBoxes) gStoreHooks.invalMapAndBoxes(flags);
}

void StoreInvalidateMapWindow() {
  if (gStoreHooks.invalidateMapWindow) gStoreHooks.invalidateMapWindow();
}

void StoreUpdateBoxMenus() {
  if (gStoreHooks.updateBoxMenus) gStoreHooks.updateBoxMenus();
}

void StoreSetMessageText(const char* text) {
  if (gStoreHooks.setMessageText)
    gStoreHooks.setMessageText(text);
  else
    ShowInMessageBar(text);
}

void StoreSortGroups() {
  if (gStoreHooks.sortGroups) gStoreHooks.sortGroups();
}

void StoreNoteMapRemoved(i32 mapID) {
  if (gStoreHooks.noteMapRemoved) gStoreHooks.noteMapRemoved(mapID);
}

i32 StoreAddFriends(i16 volume, i32 folder) {
  return gStoreHooks.addFriends ? gStoreHooks.addFriends(volume, folder) : 0;
}

void StoreRemoveFromLists(i32 mapID, i32 layerID) {
  if (gStoreTestSeams.removeFromLists)
    gStoreTestSeams.removeFromLists(mapID, layerID);
  else
    RemoveMapOrLayerFromLists(mapID, layerID);
}

i32 StorePartnerMapMode() { return gStoreHooks.partnerMapMode ? gStoreHooks.partnerMapMode() : 0; }

void StoreToggleBoxFlag(i32* flag) {
  // An installed hook has to flip the flag itself, as the default runs only without one: 0 becomes
  // 1, and any non-zero value, such as 5, becomes 0.
  if (gStoreHooks.toggleBoxFlag)
    gStoreHooks.toggleBoxFlag(flag);
  else
    *flag = *flag ? 0 : 1;
}

i32 StoreInitialBackgroundState() {
  return gStoreHooks.initialBackgroundState ? gStoreHooks.initialBackgroundState() : 0;
}
