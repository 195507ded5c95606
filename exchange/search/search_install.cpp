/*
 * Hands the search's functions to the store and render layers as hooks, so that those lower layers
 * reach the search through pointers. InstallSearchHooks registers them all in one call; the small
 * local functions only fit the search's own calls to the signatures the hooks expect.
 */
#include "exchange/search/search_install.h"

#include "exchange/search/collection_dialog.h"
#include "exchange/search/external_search.h"
#include "exchange/search/search_state.h"
#include "exchange/search/show_on_map.h"
#include "exchange/intersections/intersections_dialog.h"
#include "render/hit_test/distance_selection.h"
#include "render/hit_test/hit_test_object.h"
#include "store/tables/object_lists.h"

namespace {

i32 OpenIntersections(const ObjectRef* object) {
  return IntersectionsDialog(object->mapID, object->layerID, object->position);
}
i32 OpenAddresses(const ObjectRef* object) { return AddressDialog(object->mapID, object->layerID, object->position); }
// Reads the flag at each call, so the hit test follows SetTreatAreasAsFilled without a new
// install.
i32 AreasCountAsFilled() { return TreatAreasAsFilled; }
// A distance search's aliases; a failure to add one was reported where it happened.
void AddAliasesOfFound(i32* stopped) { AddAlternateNamesToSC(stopped); }

}  // namespace

void InstallSearchHooks(const i32* useVisibleSubset) {
  InstallCollectionObjectDialogs(OpenIntersections, OpenAddresses);
  InstallCollectionDialogProc(SearchCollectionDialog);
  InstallUseVisibleSubsetFlag(useVisibleSubset);
  PendingObjectHooks pending = {RenumberPendingObject, RemoveMapOrLayerFromPending};
  InstallPendingObjectHooks(&pending);
  InstallAreasAsFilledTest(AreasCountAsFilled);
  InstallAddAlternateNamesToSC(AddAliasesOfFound);
}
