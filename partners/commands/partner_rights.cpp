#include "partners/commands/partner_rights.h"

#include <cstring>

#include "partners/friend_list.h"
#include "partners/message_text.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"

namespace {

const i16 kPermissionYes = 2;

}  // namespace

void ReadSenderPSIG(const char* message, char* psig) {
  psig[0] = 0;
  if (GetIACParam(message, "PSIG", psig, 4, 0) != 0) psig[0] = 0;
}

i32 IsSendersMap(i32 mapID, const char* psig) {
  i32 index = MapIDToIndex(mapID);
  if (index < 0 || !psig || strlen(psig) != 4 || !IsPartnerMap(index)) return 0;
  if (strcmp(MapAt(index)->code, psig) != 0) return 0;
  return FindFriendBySignAndPSIG(ReplySignature, psig) >= 0 ? 1 : 0;
}

i32 PartnerMayEdit(i32 mapID, i32 layerID, i32 right, const char* psig) {
  i32 index = MapIDToIndex(mapID);
  if (index < 0) return 0;
  if (IsSendersMap(mapID, psig)) return 1;
  if (!gSettings.EditPermission) return 0;
  if (IsMapLocked(index) || IsIndexedMap(index)) return 0;
  if (IsPartnerMap(index) && MapAt(index)->permissions[right] != kPermissionYes) return 0;
  if (layerID != 0) {
    i32 layer = LayerIDToIndex(layerID);
    if (layer < 0) return 0;
    if (right != kPartnerDeleteRight && LayerAt(layer)->lockState == kLockOwnLocked && !IsPartnerMap(index))
      return 0;
  }
  return 1;
}
