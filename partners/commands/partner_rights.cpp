/*
 * Decides whether a partner's request may change a map or layer, and remembers why not.
 * PartnerRefusalOf only judges; PartnerMayEdit also records the refusal in gRefusal, which
 * TellPartnerRefusal later shows and clears. The note holds one refusal and must be cleared
 * between requests, or an old one would keep out the next.
 */
#include "partners/commands/partner_rights.h"

#include <cstdio>
#include <cstring>

#include "partners/friend_list.h"
#include "partners/message_text.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "resources/message_numbers.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/text/resource_strings.h"

namespace {

// PermissionFromOptions stores 1 for NO, 2 for YES or OK and 3 for ALERT, so ALERT refuses a
// partner just as NO does.
const i16 kPermissionYes = 2;

// The first refusal of the request being handled, with the names it shows.
struct PartnerRefusalNote {
  i16 reason;
  char map[48];
  char layer[40];
};
PartnerRefusalNote gRefusal = {};

i16 RefusalMessage(i16 reason) {
  switch (reason) {
    case kPartnerNoEditPermission: return kMsgPartnerNoPermission;
    case kPartnerMapLocked: return kMsgPartnerMapLocked;
    case kPartnerIndexedMap: return kMsgPartnerIndexedMap;
    case kPartnerOwnerForbids: return kMsgPartnerOwnerForbids;
    case kPartnerLayerLocked: return kMsgPartnerLayerLocked;
    // Reasons without a message, such as kPartnerNoSuchMap, give 0 and are therefore neither noted
    // nor shown.
    default: return 0;
  }
}

}  // namespace

// psig needs 5 bytes. A missing PSIG leaves it empty, which IsSendersMap never accepts as an
// owner.
void ReadSenderPSIG(const char* message, char* psig) {
  psig[0] = 0;
  if (GetIACParam(message, "PSIG", psig, 4, 0) != 0) psig[0] = 0;
}

i32 IsSendersMap(i32 mapID, const char* psig) {
  i32 index = MapIDToIndex(mapID);
  if (index < 0 || !psig || strlen(psig) != 4 || !IsPartnerMap(index)) return 0;
  if (strcmp(MapAt(index)->code, psig) != 0) return 0;
  // A matching code is not enough: the friend list must also hold this psig together with the
  // current ReplySignature.
  return FindFriendBySignAndPSIG(ReplySignature, psig) >= 0 ? 1 : 0;
}

i16 PartnerRefusalOf(i32 mapID, i32 layerID, i32 right, const char* psig) {
  i32 index = MapIDToIndex(mapID);
  if (index < 0) return kPartnerNoSuchMap;
  // Ownership is tested first, so the sender's own map skips the edit permission, index, lock and
  // layer checks below.
  if (IsSendersMap(mapID, psig)) return kPartnerAllowed;
  if (!gSettings.EditPermission) return kPartnerNoEditPermission;
  if (IsIndexedMap(index)) return kPartnerIndexedMap;
  if (IsMapLocked(index)) return kPartnerMapLocked;
  if (IsPartnerMap(index) && MapAt(index)->permissions[right] != kPermissionYes) return kPartnerOwnerForbids;
  // Layer ID 0 asks about the map as a whole and skips the layer tests.
  if (layerID != 0) {
    i32 layer = LayerIDToIndex(layerID);
    if (layer < 0) return kPartnerNoSuchMap;
    // An own-locked layer stops every right except delete, and only on maps that are not partner
    // maps.
    if (right != kPartnerDeleteRight && LayerAt(layer)->lockState == kLockOwnLocked && !IsPartnerMap(index))
      return kPartnerLayerLocked;
  }
  return kPartnerAllowed;
}

i32 PartnerMayEdit(i32 mapID, i32 layerID, i32 right, const char* psig) {
  i16 reason = PartnerRefusalOf(mapID, layerID, right, psig);
  if (reason == kPartnerAllowed) return 1;
  NotePartnerRefusal(reason, mapID, layerID);
  return 0;
}

void NotePartnerRefusal(i16 reason, i32 mapID, i32 layerID) {
  // The first refusal with a message is kept: if map A and then map B are refused, the user reads
  // about A.
  if (gRefusal.reason != kPartnerAllowed || RefusalMessage(reason) == 0) return;
  gRefusal.reason = reason;
  MapIDToName(mapID, gRefusal.map);
  LayerIDToName(layerID, gRefusal.layer);
}

void ForgetPartnerRefusal() { gRefusal = PartnerRefusalNote{}; }

i32 TellPartnerRefusal() {
  i16 message = RefusalMessage(gRefusal.reason);
  if (message == 0) return 0;
  char format[kResourceStringSize], text[kResourceStringSize + 100];
  GetMessageString(message, format);
  // Only our own text is a format; the names are its argument.
  snprintf(text, sizeof text, format, gRefusal.reason == kPartnerLayerLocked ? gRefusal.layer : gRefusal.map);
  // The names are already copied into text, so the note can be emptied before the message is
  // shown.
  ForgetPartnerRefusal();
  ShowInMessageBar(text);
  return 1;
}
