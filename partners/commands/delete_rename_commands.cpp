/*
 * Carries out two partner messages that change stored objects: deletion by object lines or by a
 * layer's ID list, and renaming of a single object. Both handlers read the sender's PSIG and ask
 * PartnerMayEdit before they change anything. ForgetPartnerRefusal has to run before those checks
 * and TellPartnerRefusal after them, so that what is told belongs to this message. Deletions in
 * either form end in DeleteListed, which settles on which maps they apply.
 */
#include "partners/commands/delete_rename_commands.h"

#include <cctype>
#include <cstring>

#include "exchange/search/show_on_map.h"
#include "exchange/search/show_pending.h"
#include "partners/commands/object_lines.h"
#include "partners/commands/partner_paths.h"
#include "partners/commands/partner_rights.h"
#include "partners/message_text.h"
#include "render/draw_state.h"
#include "resources/message_numbers.h"
#include "store/edits/object_create.h"
#include "store/edits/object_find.h"
#include "store/edits/object_remove.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/undo_list.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/text/text_lines.h"

namespace {

const i32 kLineSize = 256;
const char kFilePrefix[] = "FILE\t";

i32 IsHexID(const char* text) {
  if (strlen(text) != 16) return 0;
  // The cast keeps characters above 127 from reaching isxdigit as negative values, for which its
  // behaviour is undefined.
  for (const char* c = text; *c; c++) {
    if (!isxdigit((unsigned char)*c)) return 0;
  }
  return 1;
}

// Deletes the listed IDs of the layer on one map when the sender may.
void DeleteListedOnMap(i32 mapID, i32 layerID, const char* ids, const char* psig) {
  if (PartnerMayEdit(mapID, layerID, kPartnerDeleteRight, psig)) DeleteObjectsOnLayer(mapID, layerID, ids);
}

// mapID -1: every map holding the layer.
void DeleteListed(i32 mapID, i32 layerID, const char* ids, const char* psig) {
  if (mapID != -1) {
    DeleteListedOnMap(mapID, layerID, ids, psig);
    return;
  }
  for (i32 m = 0; m < MapCount; m++) {
    // Rights are asked for each map separately, so a refusal on one map does not keep the layer's
    // objects on the others from being deleted.
    if (LayerIDToFileIndex(m, layerID) >= 0) DeleteListedOnMap(MapAt(m)->mapID, layerID, ids, psig);
  }
}

i32 DeleteLayerIDs(const char* message, const char* psig) {
  char layer[32] = "", map[42] = "";
  if (GetIACParam(message, "LAYR", layer, 31, 1) != 0) return kFailed;
  GetIACParam(message, "MAP ", map, 41, 0);
  Ptr ids = nullptr;
  if (myAEGetParamInNewPtr(message, "IDS ", &ids, 1) != 0) return kFailed;
  // A message without a map name, or with the name USER, means the user's own map.
  i32 mapID = map[0] == 0 || strcmp(map, "USER") == 0 ? MapNameToID(kUserMapName) : MapNameToID(map);
  i32 layerID = LayerNameToID(layer);
  if (layerID != -1) DeleteListed(mapID, layerID, ids, psig);
  DisposePtrBlock(ids);
  return layerID == -1 ? kFailed : 0;
}

i32 DeleteLineObjects(const char* lines, const char* psig) {
  i32 total = CountLines(lines);
  char line[kLineSize];
  for (i32 n = 0; n < total; n++) {
    GetLineInSequence(lines, n, line, sizeof line);
    ObjectLine parsed;
    // A line that does not parse or names no known layer is passed over and the rest still run, so
    // one bad line does not spoil the list. A mapID of -1 is let through, because DeleteListed
    // takes it as every map holding the layer.
    if (ParseObjectLine(line, &parsed) != 0 || parsed.layerID == -1) continue;
    // The ID is matched as a whole line of the deletion list.
    DeleteListed(parsed.mapID, parsed.layerID, parsed.idText, psig);
  }
  return 0;
}

}  // namespace

i32 HandleDELO(const char* message) {
  SetUndoNothing();
  ForgetPartnerRefusal();
  char psig[5];
  ReadSenderPSIG(message, psig);
  Ptr list = nullptr;
  // Without LST2 the message is taken in its other form, a layer with a list of IDs.
  if (myAEGetParamInNewPtr(message, "LST2", &list, 0) != 0) {
    i32 status = DeleteLayerIDs(message, psig);
    TellPartnerRefusal();
    return status;
  }
  i32 status = 0;
  if (strncmp(list, kFilePrefix, strlen(kFilePrefix)) == 0) {
    char path[256] = "";
    // At most 255 characters are copied into a zeroed buffer of 256, so the path stays terminated
    // even when the text is longer.
    strncpy(path, list + strlen(kFilePrefix), 255);
    for (char* end = path; *end; end++) {
      // Each line break becomes a terminator, so the path ends at the first one: "FILE", TAB,
      // "C:\a.txt", CR, LF leaves "C:\a.txt".
      if (*end == '\r' || *end == '\n') *end = 0;
    }
    Handle lines = nullptr;
    status = ReadPartnerTextFileReported("HandleDELO()", path, kPartnerTextFileCap, &lines);
    if (status == 0) {
      DeleteLineObjects(*lines, psig);
      DisposeHandle(lines);
    }
  } else {
    DeleteLineObjects(list, psig);
  }
  DisposePtrBlock(list);
  TellPartnerRefusal();
  return status;
}

i32 HandleNAME(const char* message) {
  // Each buffer is one byte larger than the limit passed with it, leaving room for the terminator;
  // idText thus holds exactly 16 digits.
  char objectText[200] = "", prefix[20] = "", name[100] = "", idText[17] = "";
  if (GetIACParam(message, "OBJ ", objectText, 199, 1) != 0) return kFailed;
  ObjectLine line;
  if (ParseObjectLine(objectText, &line) != 0) return 0;
  GetIACParam(message, "PFIX", prefix, 19, 0);
  if (GetIACParam(message, "NAME", name, 99, 1) != 0) return kFailed;
  GetIACParam(message, "ID  ", idText, 16, 0);
  ObjectRef ref;
  i32 found = 0;
  // A line naming no map or layer finds no object there either.
  i32 status = 0;
  if (line.mapID != -1 && line.layerID != -1) status = FindObjectByID(line.idText, line.mapID, line.layerID, &ref, &found);
  if (status != 0) return status;
  if (!found) {
    char alert[kResourceStringSize];
    StopAlert(GetMessageString(kNotFoundToRename, alert));
    return kFailed;
  }
  char psig[5];
  ReadSenderPSIG(message, psig);
  ForgetPartnerRefusal();
  // The rights are checked on the map and layer where the object was found, and before the new ID
  // is looked at, so a refused sender gets no further.
  if (!PartnerMayEdit(ref.mapID, ref.layerID, kPartnerAddRight, psig)) {
    TellPartnerRefusal();
    return 0;
  }
  ObjectID newID;
  if (idText[0]) {
    // A new ID must be a whole ID that no other live object holds, or two
    // objects would answer to it.
    ObjectRef holder;
    i32 held = 0;
    if (!IsHexID(idText)) return kFailed;
    if ((status = FindObjectByID(idText, 0, 0, &holder, &held)) != 0) return status;
    // The object being renamed may itself hold the ID, so sending its present ID again is
    // accepted; only a holder at another place makes the rename fail.
    if (held && (holder.mapID != ref.mapID || holder.layerID != ref.layerID || holder.position != ref.position))
      return kFailed;
    TextToObjectID(idText, &newID);
  }
  ObjectAttributes names;
  names.prefix = prefix;
  names.name = name;
  // A null ID is passed when the message brought none. The object reference goes in by address and
  // is copied into the show request only afterwards, so any change made to it here is carried
  // along.
  status = RewriteObject(&ref, ref.mapID, idText[0] ? &newID : nullptr, names);
  if (status != 0) return status;
  ShowRequest show;
  show.operation = kShowReplace;
  show.object = ref;
  show.selectMode = kSelectDrawOnce;
  show.zoomMode = kZoomShow;
  ShowOnMap(show);
  if (GetDrawSuspendCount() != 0) ShowPendingObjects();
  return 0;
}
