#include "exchange/search/search_install.h"

#include "exchange/search/collection_dialog.h"
#include "exchange/search/external_search.h"
#include "exchange/search/show_on_map.h"
#include "exchange/intersections/intersections_dialog.h"
#include "store/tables/object_lists.h"

namespace {

i32 OpenIntersections(const ObjectRef* object) {
  return IntersectionsDialog(object->mapID, object->layerID, object->position);
}
i32 OpenAddresses(const ObjectRef* object) { return AddressDialog(object->mapID, object->layerID, object->position); }

}  // namespace

void InstallSearchHooks(const i32* useVisibleSubset) {
  InstallCollectionObjectDialogs(OpenIntersections, OpenAddresses);
  InstallCollectionDialogProc(SearchCollectionDialog);
  InstallUseVisibleSubsetFlag(useVisibleSubset);
  PendingObjectHooks pending = {RenumberPendingObject, RemoveMapOrLayerFromPending};
  InstallPendingObjectHooks(&pending);
}
