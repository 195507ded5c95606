/*
 * Decides whether an object may be changed, moved or deleted, and tells the user why not. The
 * refusal checks only return a code, testing in a fixed order so that the first obstacle found is
 * the one reported. Recording is a separate step: NoteRefusal keeps just the latest code in
 * gRefusals, which the rest of the program reads through const references. AlertRefusal then turns
 * that code into a single message by way of kTexts.
 */
#include "store/edits/edit_refusals.h"

#include "resources/message_numbers.h"
#include "store/edits/selection_edits.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct EditRefusalsRec {
  i32 refused;
  i16 refusal;
};

EditRefusalsRec gRefusals = {0, 0};

struct RefusalTexts {
  i16 code, changeOne, changeMore, deleteOne, deleteMore;
};
// A code without a row here gives no alert at all, and a 0 marks a text that does not exist, as
// for deleting with kRefusedNotEditable.
const RefusalTexts kTexts[] = {
    {kRefusedLayerLocked, kMsgChangeLayerLocked, kMsgChangeLayersLocked, kMsgDeleteOnLockedLayer,
     kMsgDeleteLayersLocked},
    {kRefusedNoPermission, kMsgNoEditPermission, kMsgChangeNoPermissionMany, kMsgDeleteNoPermissionOne,
     kMsgDeleteNoPermissionMany},
    {kRefusedMapLocked, kMsgChangeMapLocked, kMsgChangeMapsLocked, kMsgDeleteMapLocked, kMsgDeleteMapsLocked},
    {kRefusedPartner, kMsgChangeThematic, kMsgChangeThematicMany, kMsgDeleteOwnerRefusesOne,
     kMsgDeleteOwnerRefusesMany},
    {kRefusedNotEditable, kMsgChangeNotEditable, kMsgChangeNotEditableMany, 0, 0},
    {kRefusedIndexedMap, kMsgChangeIndexedOne, kMsgChangeIndexedMany, kMsgDeleteIndexedOne, kMsgDeleteIndexedMany},
};

i16 LockedMapRefusal(i32 mapIndex) {
  // Tested before the lock, so a map that is both indexed and locked gives 31, not 3.
  if (IsIndexedMap(mapIndex)) return kRefusedIndexedMap;
  if (IsMapLocked(mapIndex)) return kRefusedMapLocked;
  return kRefusedNone;
}

}  // namespace

const i32& EditRefused = gRefusals.refused;

// A placeholder row of the Map List (ID 0) holds no layer files, so no
// object of it ever asks.
i32 LacksEditPermission(i32 mapID) { return mapID > 0 && !gSettings.EditPermission ? 1 : 0; }
const i16& EditRefusal = gRefusals.refusal;

i16 ChangeRefusal(i32 mapID, i32 layerID, i16 command) {
  i32 li = LayerIDToIndex(layerID), mi = MapIDToIndex(mapID);
  if (li < 0 || mi < 0) return kRefusedLayerLocked;
  i32 lock = LayerAt(li)->lockState;
  bool move = command == kEditMoveToLayer || command == kEditMoveToMap;
  // kLockPartnerUnlocked refuses the two moves even where IsLockClosed lets the layer pass; other
  // commands go on to the next checks.
  if (IsLockClosed(lock) || (lock == kLockPartnerUnlocked && move)) return kRefusedLayerLocked;
  if (LacksEditPermission(mapID)) return kRefusedNoPermission;
  i16 code = LockedMapRefusal(mi);
  if (code) return code;
  i32 fi = LayerIDToFileIndex(mi, layerID);
  // With no file for this layer in the map, fi is negative and there is no control number to
  // refuse by.
  if (fi >= 0 && LayerFileAt(mi, fi)->controlNumber != 0) return kRefusedPartner;
  return kRefusedNone;
}

i16 MoveTargetRefusal(i32 toMapID) {
  i32 ti = MapIDToIndex(toMapID);
  if (ti < 0) return kRefusedIndexedMap;
  return LockedMapRefusal(ti);
}

i16 DeleteRefusal(i32 mapID, i32 layerID) {
  i32 li = LayerIDToIndex(layerID), mi = MapIDToIndex(mapID);
  if (li < 0 || mi < 0) return kRefusedLayerLocked;
  // On a partner map neither the layer lock nor edit permission counts; only an indexed or locked
  // map refuses.
  if (!IsPartnerMap(mi)) {
    if (IsLayerLockedForDelete(li))
      return LayerAt(li)->lockState == kLockPartnerUnlocked ? kRefusedPartner : kRefusedLayerLocked;
    if (LacksEditPermission(mapID)) return kRefusedNoPermission;
  }
  return LockedMapRefusal(mi);
}

void NoteRefusal(i16 code) {
  gRefusals.refused = 1;
  gRefusals.refusal = code;
}

void ClearRefusals() { gRefusals.refused = 0; }

void AlertRefusal(i32 deletion, i32 oneObject) {
  // EditRefused is not tested here: the code outlives ClearRefusals, so a caller that skips that
  // test would repeat an earlier edit's refusal.
  for (const RefusalTexts& t : kTexts) {
    if (t.code != EditRefusal) continue;
    i16 n = deletion ? (oneObject ? t.deleteOne : t.deleteMore) : (oneObject ? t.changeOne : t.changeMore);
    if (n) StopAlert(GetMessageString(n, nullptr));
    return;
  }
}
