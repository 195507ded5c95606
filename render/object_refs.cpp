#include "render/object_refs.h"

#include "render/invalidation.h"
#include "render/object_measure.h"
#include "render/view.h"
#include "store/file_cache.h"
#include "store/layer_table.h"
#include "store/object_file.h"
#include "store/object_types.h"
#include "toolbox/buffered_file.h"

namespace {

const int32_t kSmallBuffer = 1024;
const int32_t kAreaBuffer = 10000;

ResolveAliasProc gResolveAlias = 0;

struct SegmentedAnswer {
    bool valid;
    ObjectRef ref;
    int16_t answer;
} gAnswer = {false, {-1, -1, -1}, 0};

int32_t BringObjectFile(int32_t mapID, int32_t layerID, int32_t bufferSize) {
    int32_t mapIndex = -1, fileIndex = -1;
    return AllocateSpaceForFile(mapID, layerID, kObjFileType, bufferSize, &mapIndex, &fileIndex);
}

}  // namespace

void InstallResolveAlias(ResolveAliasProc proc) { gResolveAlias = proc; }

uint8_t LookupObjectType(int32_t mapID, int32_t layerID, int32_t position) {
    if (BringObjectFile(mapID, layerID, kSmallBuffer) != 0) return kUnknownObjectType;
    uint8_t type = kUnknownObjectType;
    if (FSGetObjectType(CurrentObjFile(), position, &type) != 0) return kUnknownObjectType;
    return type;
}

int16_t IsSegmentedObject(int32_t mapID, int32_t layerID, int32_t position) {
    ObjectRef query = {mapID, layerID, position};
    if (gAnswer.valid && EqualObjectRefs(gAnswer.ref, query)) return gAnswer.answer;
    BeginReadOnlyFiles();
    uint8_t type = LookupObjectType(mapID, layerID, position);
    if (type == kObjectAlias) {
        ObjectRef live = query;
        type = (gResolveAlias && gResolveAlias(&live, 0) == 0)
                   ? LookupObjectType(live.mapID, live.layerID, live.position)
                   : kUnknownObjectType;
    }
    EndReadOnlyFiles(&CloseBufferedFilesAtEnd);
    gAnswer.valid = true;
    gAnswer.ref = query;
    gAnswer.answer = (type == kObjectPolyline || type == kObjectPolygon) ? 1 : 0;
    return gAnswer.answer;
}

void ForgetSegmentedObjectAnswer(void) { gAnswer.valid = false; }

float ObjectPolygonArea(int32_t mapID, int32_t layerID, int32_t position, Handle screenPoints) {
    if (screenPoints) return ScreenPolygonArea(screenPoints);
    if (BringObjectFile(mapID, layerID, kAreaBuffer) != 0) return 0.0f;
    return ObjectPolygonAreaInFile(CurrentObjFile(), position);
}

int32_t MeasureObject(int32_t mapID, int32_t layerID, int32_t position, uint8_t type, WRect rect,
                      Handle screenPoints, float* perimeter, float* area, float* radius) {
    if (screenPoints || (type != kObjectPolygon && type != kObjectPolyline)) {
        return MeasureObjectInFile(0, position, type, rect, screenPoints, perimeter, area, radius);
    }
    *perimeter = *area = *radius = 0.0f;
    // A polygon's rings are read part by part for its area: the larger window serves that.
    int32_t status = BringObjectFile(mapID, layerID, type == kObjectPolygon ? kAreaBuffer : kSmallBuffer);
    if (status != 0) return status;
    return MeasureObjectInFile(CurrentObjFile(), position, type, rect, 0, perimeter, area, radius);
}

int32_t InvalidateObject(int32_t mapID, int32_t layerID, int32_t position) {
    int32_t status = BringObjectFile(mapID, layerID, kSmallBuffer);
    if (status != 0) return status;
    uint8_t type = 0;
    WRect rect;
    if ((status = FSGetObjectType(CurrentObjFile(), position, &type)) != 0) return status;
    if ((status = FSGetObjectWorldRect(CurrentObjFile(), position, &rect)) != 0) return status;
    InvalidateWorldRect(rect, type == kObjectPoint ? 20 : 15);
    int32_t layerIndex = LayerIDToIndex(layerID);
    // A name may be drawn outside its object.
    if (layerIndex >= 0 && AreLayerNamesShown(GetMapScale(), layerIndex)) InvalidateMapWindow();
    return 0;
}
