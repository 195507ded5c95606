// Whether the partner whose request is being handled may change objects,
// and the refusal the user is told of once the request is done.
// On a map coded with the sender's PSIG, when the partner list holds the
// sender under that SIGN and PSIG, the request goes as asked. Elsewhere the
// user's own rules refuse it: a user without edit permission, a locked or
// indexed map, another partner's map whose permission is not "yes", or,
// except for deletions, a layer the program owns and has locked (lock
// state 1) on a map no partner owns. A partner's own locked layer (3) stays
// open to partners: it is locked against the user's hand, not theirs.
#pragma once
#include "toolbox/memory/status.h"

enum : i32 {
  kPartnerDeleteRight = 0,  // the MapRecord's five permissions, in order
  kPartnerMoveMapRight,
  kPartnerMoveLayerRight,
  kPartnerDragRight,
  kPartnerAddRight,
};

// The PSIG of the message; empty when it has none (5 bytes).
void ReadSenderPSIG(const char* message, char* psig);
// 1 when the map is coded with the sender's PSIG and the sender is that partner.
i32 IsSendersMap(i32 mapID, const char* psig);
// Why the sender may not change objects of the layer (layer ID 0: any) on
// the map by the given right; kPartnerAllowed when it may.
enum PartnerRefusalReason : i16 {
  kPartnerAllowed = 0,
  kPartnerNoEditPermission,
  kPartnerMapLocked,
  kPartnerIndexedMap,
  kPartnerOwnerForbids,  // another partner's map whose permission is not "yes"
  kPartnerLayerLocked,
  kPartnerNoSuchMap,
};
i16 PartnerRefusalOf(i32 mapID, i32 layerID, i32 right, const char* psig);
// 1 when the sender may change objects of the layer on the map by the
// given right; 0 otherwise, and the first refusal of the request is kept
// for TellPartnerRefusal.
i32 PartnerMayEdit(i32 mapID, i32 layerID, i32 right, const char* psig);
// Keeps a refusal found without PartnerMayEdit (a request that needs edit
// permission whatever the map); the first one of a request is kept.
void NotePartnerRefusal(i16 reason, i32 mapID, i32 layerID);
// Forgets any kept refusal, at the start of a request.
void ForgetPartnerRefusal();
// Writes the kept refusal into the message bar and forgets it; 1 when there
// was one. A request that refuses many objects is told once.
i32 TellPartnerRefusal();
