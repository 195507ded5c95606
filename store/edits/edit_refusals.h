// Why an object may not be changed or deleted, and the one alert that sums
// up a selection edit's refusals.
#pragma once
#include "toolbox/memory/status.h"

enum : i16 {
  kRefusedNone = 0,
  kRefusedLayerLocked = 1,
  kRefusedNoPermission = 2,
  kRefusedMapLocked = 3,
  kRefusedPartner = 4,      // change: thematic mapping; delete: the owning partner forbids it
  kRefusedNotEditable = 5,  // version flags without the editable bit
  kRefusedIndexedMap = 31,
};

// The refusals of the edit under way, owned by edit_refusals.cpp: set by
// each refused object (NoteRefusal), cleared at the start of each selection
// edit (ClearRefusals). EditRefusal is the last refusal's code.
extern const i32& EditRefused;
extern const i16& EditRefusal;

// 1 when the user may not edit the map for want of edit permission: any
// map but the user's own (whose ID is negative) needs it.
i32 LacksEditPermission(i32 mapID);
// The refusal of a change (kEditMoveToLayer and kEditMoveToMap are moves)
// before the object itself is read: layer lock, permission, indexed or
// locked map, partner control. 0 when allowed.
i16 ChangeRefusal(i32 mapID, i32 layerID, i16 command);
// The refusal of a move to another map by its target: one not in the table
// counts as indexed, then indexed, then locked. 0 when allowed.
i16 MoveTargetRefusal(i32 toMapID);
// The refusal of a deletion; 0 when allowed.
i16 DeleteRefusal(i32 mapID, i32 layerID);
// Records a refusal (EditRefused, EditRefusal).
void NoteRefusal(i16 code);
// Forgets the refusals, before an edit's walk begins (EditRefused 0; the
// last code stays, as only EditRefused says whether there was one).
void ClearRefusals();
// The stop alert for EditRefusal, the "one object" text when oneObject;
// deletion picks the delete texts (nothing for a code without one).
void AlertRefusal(i32 deletion, i32 oneObject);
