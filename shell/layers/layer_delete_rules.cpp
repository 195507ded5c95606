/*
 * Answers whether a layer may be deleted and words the reason when it may not. The layer's own
 * state is asked first, then thematic use, then the maps that hold it, and the first refusal found
 * is the answer. Nothing is changed by asking.
 */
#include "shell/layers/layer_delete_rules.h"

#include <cstdio>

#include "resources/message_numbers.h"
#include "store/edits/edit_refusals.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/thematic_layers.h"
#include "toolbox/text/resource_strings.h"

namespace {

// The strongest refusal of one map that holds the layer, or 0.
i32 LayerDeleteMapRefusal(i32 mapIndex) {
  const MapRecord* map = MapAt(mapIndex);
  // The order decides which message is given when several reasons apply to one map.
  if (IsIndexedMap(mapIndex)) return kMsgLayerDeleteOnIndexedMap;
  if (IsMapLocked(mapIndex)) return kMsgLayerDeleteOnLockedMap;
  // Permission 2 allows and 3 asks the owner, which a whole layer cannot do.
  if (IsPartnerMap(mapIndex) && map->permissions[0] != 0 && map->permissions[0] != 2) return kMsgLayerDeleteForbidden;
  if (LacksEditPermission(map->mapID)) return kMsgLayerDeleteNoPermission;
  return 0;
}

}  // namespace

i32 LayerDeleteRefusal(i32 layerIndex) {
  if (layerIndex < 0 || layerIndex >= LayerCount) return kLayerDeleteDisabled;
  return LayerRecordDeleteRefusal(*LayerAt(layerIndex));
}

i32 LayerRecordDeleteRefusal(const LayerRecord& record) {
  const LayerRecord* layer = &record;
  if (layer->lockState != kLockOwnUnlocked && layer->lockState != kLockPartnerUnlocked) return kLayerDeleteDisabled;
  if (IsProtectedLayerRecord(*layer, 0)) return kLayerDeleteDisabled;
  i32 partner = -1;
  if (IsLayerThematic(layer->layerID, &partner)) return kMsgLayerDeleteThematic;
  for (i32 m = 0; m < MapCount; ++m) {
    // Slots with map ID 0 and maps without a file index for this layer have no say.
    if (MapAt(m)->mapID == 0 || LayerIDToFileIndex(m, layer->layerID) < 0) continue;
    i32 refusal = LayerDeleteMapRefusal(m);
    if (refusal) return refusal;
  }
  return kLayerDeleteAllowed;
}

void FormatLayerDeleteRefusal(i32 message, const char* layerName, char* text) {
  char format[256];
  GetMessageString((i16)message, format);
  // The message string is itself the format, so it may take one string argument and no other. The
  // caller's buffer must hold 256 bytes with the final zero.
  snprintf(text, 256, format, layerName);
}
