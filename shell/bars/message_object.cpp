/*
 * Keeps one map, layer and position triple and tells whether it still names a live summary record.
 * The liveness check also clears: a triple that fails it is forgotten, so later readers see (-1,
 * -1, -1).
 */
#include "shell/bars/message_object.h"

#include "store/records/summary_record.h"
#include "store/tables/map_table.h"
#include "store/tables/summary_walks.h"

namespace {

ObjectRef gMessageObject = {-1, -1, -1};

struct LiveSearch {
  i32 position;
  i32 found;  // 1 live, -1 deleted, 0 not found
};

// Returns 1 at the first record with the wanted position, deleted or not; found then tells the two
// apart.
i32 FindPosition(const SummaryRecord& rec, i32, void* data) {
  LiveSearch* search = (LiveSearch*)data;
  if (SummaryRecordPosition(rec) != search->position) return 0;
  search->found = IsSummaryRecordDeleted(rec) ? -1 : 1;
  return 1;
}

}  // namespace

const ObjectRef& MessageObject = gMessageObject;

void SetMessageObject(i32 mapID, i32 layerID, i32 position) { gMessageObject = ObjectRef{mapID, layerID, position}; }

void ForgetMessageObject() { gMessageObject = ObjectRef{-1, -1, -1}; }

void RenumberMessageObject(i32 oldMapID, i32 oldLayerID, i32 oldPosition, i32 newMapID, i32 newLayerID,
                           i32 newPosition) {
  if (MessageObject.mapID == oldMapID && MessageObject.layerID == oldLayerID && MessageObject.position == oldPosition)
    SetMessageObject(newMapID, newLayerID, newPosition);
}

i32 IsMessageObjectLive() {
  if (MessageObject.position < 0) return 0;
  LiveSearch search = {MessageObject.position, 0};
  // A map ID without an index skips the walk, so found stays 0 and the object is forgotten below.
  if (MapIDToIndex(MessageObject.mapID) >= 0)
    ForEachSummaryRecordAll(MessageObject.mapID, MessageObject.layerID, FindPosition, &search, nullptr, nullptr);
  if (search.found == 1) return 1;
  ForgetMessageObject();
  return 0;
}
