#include "render/object_refs.h"

#include "render/invalidation.h"
#include "render/object_measure.h"
#include "render/view.h"
#include "store/edits/object_find.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/file_changes.h"

namespace {

const i32 kSmallBuffer = 1024;
const i32 kAreaBuffer = 10000;

// The last answer, kept while no file has changed: an object deleted and
// created again, an undo or a compaction can put another object at the
// same reference, and the menus and the collection's buttons would follow
// the old one.
struct SegmentedAnswer {
  bool valid;
  ObjectRef ref;
  u32 clock;  // FileChangeClock when the answer was read
  i16 answer;
} gAnswer = {false, {-1, -1, -1}, 0, 0};

i32 BringObjectFile(i32 mapID, i32 layerID, i32 bufferSize) {
  i32 mapIndex = -1, fileIndex = -1;
  return AllocateSpaceForFile(mapID, layerID, kObjFileType, bufferSize, &mapIndex, &fileIndex);
}

}  // namespace

u8 LookupObjectType(i32 mapID, i32 layerID, i32 position) {
  if (BringObjectFile(mapID, layerID, kSmallBuffer) != 0) return kUnknownObjectType;
  u8 type = kUnknownObjectType;
  if (FSGetObjectType(CurrentObjFile(), position, &type) != 0) return kUnknownObjectType;
  return type;
}

i16 IsSegmentedObject(i32 mapID, i32 layerID, i32 position) {
  ObjectRef query = {mapID, layerID, position};
  if (gAnswer.valid && EqualObjectRefs(gAnswer.ref, query) && gAnswer.clock == FileChangeClock()) return gAnswer.answer;
  u32 clock = FileChangeClock();
  BeginReadOnlyFiles();
  u8 type = LookupObjectType(mapID, layerID, position);
  if (type == kObjectAlias) {
    ObjectRef live = query;
    type = ResolveAlias(&live, 0) == 0 ? LookupObjectType(live.mapID, live.layerID, live.position)
                                                           : kUnknownObjectType;
  }
  EndReadOnlyFiles(&CloseBufferedFilesAtEnd);
  gAnswer.valid = true;
  gAnswer.ref = query;
  gAnswer.clock = clock;
  gAnswer.answer = (type == kObjectPolyline || type == kObjectPolygon) ? 1 : 0;
  return gAnswer.answer;
}

void ForgetSegmentedObjectAnswer(void) { gAnswer.valid = false; }

float ObjectPolygonArea(i32 mapID, i32 layerID, i32 position, Handle screenPoints) {
  if (screenPoints) return ScreenPolygonArea(screenPoints);
  if (BringObjectFile(mapID, layerID, kAreaBuffer) != 0) return 0.0f;
  return ObjectPolygonAreaInFile(CurrentObjFile(), position);
}

i32 MeasureObject(const ObjectRef& ref, u8 type, WRect rect, Handle screenPoints, ObjectMeasures* out) {
  if (screenPoints || (type != kObjectPolygon && type != kObjectPolyline)) {
    return MeasureObjectInFile(0, ref.position, type, rect, screenPoints, out);
  }
  *out = ObjectMeasures{};
  // A polygon's rings are read part by part for its area: the larger window serves that.
  i32 status = BringObjectFile(ref.mapID, ref.layerID, type == kObjectPolygon ? kAreaBuffer : kSmallBuffer);
  if (status != 0) return status;
  return MeasureObjectInFile(CurrentObjFile(), ref.position, type, rect, 0, out);
}

i32 InvalidateObject(i32 mapID, i32 layerID, i32 position) {
  i32 status = BringObjectFile(mapID, layerID, kSmallBuffer);
  if (status != 0) return status;
  u8 type = 0;
  WRect rect;
  if ((status = FSGetObjectType(CurrentObjFile(), position, &type)) != 0) return status;
  if ((status = FSGetObjectWorldRect(CurrentObjFile(), position, &rect)) != 0) return status;
  InvalidateWorldRect(rect, type == kObjectPoint ? 20 : 15);
  i32 layerIndex = LayerIDToIndex(layerID);
  // A name may be drawn outside its object.
  if (layerIndex >= 0 && AreLayerNamesShown(GetMapScale(), layerIndex)) InvalidateMapWindow();
  return 0;
}
