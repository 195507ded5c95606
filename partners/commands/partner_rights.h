// Whether the partner whose request is being handled may change objects.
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
// 1 when the sender may change objects of the layer (layer ID 0: any) on
// the map by the given right; 0 otherwise. Nothing is shown.
i32 PartnerMayEdit(i32 mapID, i32 layerID, i32 right, const char* psig);
