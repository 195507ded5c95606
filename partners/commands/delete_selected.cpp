/*
 * Decides what becomes of a request to delete the selection: delete it, refuse with an alert, or
 * send the list of objects to the map's owner. DeleteSelectedObjects first surveys the selection,
 * then tests the map in a fixed order in which the first reason found picks the alert. Maps that
 * are not a partner's are done after the general tests; a partner's map must also pass the layer
 * locks and its own delete permission.
 */
#include "partners/commands/delete_selected.h"

#include "partners/commands/reply_list.h"
#include "partners/friend_list.h"
#include "partners/library_binding.h"
#include "partners/message_text.h"
#include "resources/message_numbers.h"
#include "store/edits/edit_refusals.h"
#include "store/edits/object_remove.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kDeleteCaller = "DeleteSelectedObjects()";

// Values of a map's permissions[0]; any value other than these two ends in a refusal.
const i16 kDeleteAllowed = 2;
const i16 kAskTheOwner = 3;

struct SelectionSurvey {
  i32 mapID;
  i32 severalMaps;
  i32 onLockedLayer;
};

i32 SurveyObject(i32 mapID, i32 layerID, i32, void* data) {
  SelectionSurvey* s = (SelectionSurvey*)data;
  if (s->mapID != mapID) s->severalMaps = 1;
  i32 layer = LayerIDToIndex(layerID);
  if (layer >= 0 && IsLockClosed(LayerAt(layer)->lockState)) s->onLockedLayer = 1;
  return 0;
}

// Returns 0 because the user has been told, so callers do not treat a refusal as a failure.
i32 Refuse(i32 count, i32 one, i32 many) {
  char text[kResourceStringSize];
  StopAlert(GetMessageString(count == 1 ? one : many, text));
  return 0;
}

i32 AskTheOwner(const MapRecord& map, i32 count) {
  i32 owner = FindFriendByPSIG(map.code);
  // The index is tested first, since a negative one must not reach GetFriend.
  if (owner < 0 || !IACAppIsRunning(GetFriend(owner)->SIGN))
    return Refuse(count, kMsgDeleteOwnerNotRunning, kMsgDeleteOwnerNotRunning);
  if (CreateReplyList(count) != 0) {
    ReportTechError(kDeleteCaller, "MyNewHandle()", memFullErr);
    return kFailed;
  }
  SetReplyListOptions("");
  i32 status = AppendSelectedObjects(AppendObjectListLine);
  if (status == 0) {
    IACParam params[] = {{"ACTN", kIACTextKind, "DELETE"},
                         {"LSTA", kIACTextKind, ReplyListContents()},
                         {"LSTB", kIACTextKind, ""},
                         {"", 0, nullptr}};
    status = SendIACMessage("MAPA", params, GetFriend(owner)->SIGN, 1, kVeldranSignature, kVeldranMessageClass);
  }
  // The message takes its LSTA text from the reply list, so the list is given up only after the
  // send, and also when filling it failed.
  DisposeReplyList();
  return status;
}

}  // namespace

i32 DeleteSelectedObjects() {
  i32 count = CountSelectedObjects();
  if (count == 0) return 0;
  // The first object's map is the yardstick: a selection on maps 4, 4 and 7 sets severalMaps at
  // the third object. The empty selection has returned above, so entry 0 exists.
  SelectionSurvey survey = {((const ObjectRef*)*SelectionList)[0].mapID, 0, 0};
  ForEachSelectedObject(SurveyObject, &survey, 0);
  if (survey.severalMaps) return Refuse(1, kMsgDeleteOneMapAtATime, kMsgDeleteOneMapAtATime);
  i32 index = MapIDToIndex(survey.mapID);
  if (index < 0) return kFailed;
  const MapRecord& map = *MapAt(index);
  if (LacksEditPermission(map.mapID)) return Refuse(count, kMsgDeleteNoPermissionOne, kMsgDeleteNoPermissionMany);
  if (IsIndexedMap(index)) return Refuse(count, kMsgDeleteIndexedOne, kMsgDeleteIndexedMany);
  if (IsMapLocked(index)) return Refuse(count, kMsgDeleteMapLocked, kMsgDeleteMapsLocked);
  if (!IsPartnerMap(index)) return DeleteSelectedObjects2();
  // A locked layer outranks the permission: the deletion is refused even where the owner allows it
  // or would be asked.
  if (survey.onLockedLayer) return Refuse(count, kMsgDeleteOnLockedLayer, kMsgDeleteLayersLocked);
  if (map.permissions[0] == kDeleteAllowed) return DeleteSelectedObjects2();
  if (map.permissions[0] == kAskTheOwner) return AskTheOwner(map, count);
  return Refuse(count, kMsgDeleteOwnerRefusesMany, kMsgDeleteOwnerRefusesMany);
}
