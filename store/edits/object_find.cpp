/*
 * Finds live objects by ID through the summary records and follows an alias to its target.
 * FindObjectByID walks the layer files, and FindInLayerFile walks the summaries of each file that
 * passes the filters; FindAliasTarget searches one file. An IDSearch carries the wanted ID in and
 * the match out. From a summary walk 1 means found, 0 not found, and other values are errors.
 */
#include "store/edits/object_find.h"

#include "resources/message_numbers.h"
#include "store/records/aliases.h"
#include "store/records/object_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/map_table.h"
#include "store/tables/summary_walks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct IDSearch {
  ObjectID id;
  i32 mapFilter, layerFilter;
  ObjectRef match;
  bool found;
  i32 position;  // within one layer file
};

i32 MatchLiveID(const SummaryRecord& rec, i32, void* data) {
  IDSearch* s = (IDSearch*)data;
  if (IsSummaryRecordDeleted(rec) || !EqualObjectIDs(rec.id, s->id)) return 0;
  s->position = rec.position;
  return 1;
}

i32 FindInLayerFile(LayerFileRecord file, void* data) {
  IDSearch* s = (IDSearch*)data;
  i32 mi = MapIDToIndex(file.mapID);
  bool mapPasses =
      s->mapFilter == 0 || (s->mapFilter == 1 && mi >= 0 && IsUniversalMap(mi)) || s->mapFilter == file.mapID;
  if (!mapPasses || (s->layerFilter != 0 && s->layerFilter != file.layerID)) return 0;
  s->position = -1;
  i32 a, b;
  // MatchLiveID returns 1 at a match. That 1 is turned into 0 below so that the walk over the
  // files goes on, and a match in a later file replaces this one.
  i32 result = ForEachSummaryRecordAll(file.mapID, file.layerID, &MatchLiveID, s, &a, &b);
  if (result != 1) return result;
  MakeObjectRef(&s->match, file.mapID, file.layerID, s->position);
  s->found = true;
  return 0;
}

}  // namespace

i32 FindObjectByID(const char* idText, i32 mapFilter, i32 layerFilter, ObjectRef* ref, i32* found) {
  *found = 0;
  IDSearch s = {{0, 0}, mapFilter, layerFilter, NoObjectRef(), false, -1};
  TextToObjectID(idText, &s.id);
  i32 err = ForEachLayerFile(&FindInLayerFile, &s, 2, 0, 0);
  if (s.found) {
    if (ref) *ref = s.match;
    *found = 1;
  }
  return err;
}

// An object that is not an alias returns noErr with ref untouched, so callers need not test the
// type first.
i32 ResolveAlias(ObjectRef* ref, i32 alert) {
  i32 mi, fi;
  i32 err = AllocateSpaceForFile(ref->mapID, ref->layerID, kObjFileType, 1024, &mi, &fi);
  if (err) return err;
  u8 type;
  err = FSGetObjectType(CurrentObjFile(), ref->position, &type);
  if (err || type != kObjectAlias) return err;
  ObjectID target;
  err = FSGetAliasTarget(CurrentObjFile(), ref->position, &target);
  if (err) return err;
  return FindAliasTarget(ref, target, alert);
}

i32 FindAliasTarget(ObjectRef* ref, const ObjectID& target, i32 alert) {
  IDSearch s = {target, 0, 0, NoObjectRef(), false, -1};
  i32 a, b;
  i32 result = ForEachSummaryRecordAll(ref->mapID, ref->layerID, &MatchLiveID, &s, &a, &b);
  if (result == 1) {
    ref->position = s.position;
    return noErr;
  }
  if (result != 0) return result;
  // Reached only when the walk finished without a match; a read error has returned above and shows
  // no alert.
  if (alert) {
    StopAlert(GetMessageString(kMsgAliasTargetMissing, nullptr));
    SetUseAlertBox(1);
  }
  return kFailed;
}
