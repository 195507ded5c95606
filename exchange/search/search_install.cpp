#include "exchange/search/search_install.h"

#include "exchange/search/collection_dialog.h"
#include "exchange/search/external_search.h"
#include "exchange/search/show_on_map.h"
#include "store/tables/object_lists.h"

void InstallSearchHooks(const i32* useVisibleSubset) {
  InstallCollectionDialogProc(SearchCollectionDialog);
  InstallUseVisibleSubsetFlag(useVisibleSubset);
  PendingObjectHooks pending = {RenumberPendingObject, RemoveMapOrLayerFromPending};
  InstallPendingObjectHooks(&pending);
}
