/*
 * Checks a map and layer pair against a fixed series of refusals; the message number of the first
 * that applies is both the answer and the text of the optional alert.
 */
#include "render/hit_test/edit_permission.h"

#include "resources/message_numbers.h"
#include "store/edits/edit_refusals.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

// The first refusal in order of precedence, as a message number; 0 allows.
i16 EditRefusalMessage(i32 mapID, i32 layerID) {
  i32 li = LayerIDToIndex(layerID), mi = MapIDToIndex(mapID);
  // Unknown IDs must be refused before anything else, because the lines below index the tables
  // with li and mi.
  if (li < 0 || mi < 0) return kMsgChangeLayerLocked;
  if (LayerAt(li)->lockState != kLockOwnUnlocked) return kMsgChangeLayerLocked;
  if (IsIndexedMap(mi)) return kMsgChangeIndexedOne;
  if (IsMapLocked(mi)) return kMsgChangeMapLocked;
  if (LacksEditPermission(mapID)) return kMsgNoEditPermission;
  return 0;
}

}  // namespace

i32 CanEditLayer(i32 mapID, i32 layerID, i32 showAlert) {
  i16 message = EditRefusalMessage(mapID, layerID);
  if (message == 0) return 1;
  if (showAlert) StopAlert(GetMessageString(message, nullptr));
  return 0;
}
