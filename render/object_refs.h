// Queries and redraws of one object named by (map ID, layer ID, position):
// its type, whether it has vertices, its measures and the invalidation of
// its area. Each brings the layer file's object file to the front of the
// cache itself.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"
#include "render/object_measure.h"
#include "store/records/object_id.h"
#include "toolbox/memory/memory.h"

const u8 kUnknownObjectType = 255;

// The ObjectType, or 255 on any failure.
u8 LookupObjectType(i32 mapID, i32 layerID, i32 position);
// 1 for a POLYLINE or POLYGON (an ALIAS answers for its live object); the
// last answer is kept, so asking again for the same object reads nothing.
i16 IsSegmentedObject(i32 mapID, i32 layerID, i32 position);
// Forgets the kept answer (after the object files change under it).
void ForgetSegmentedObjectAnswer(void);

// Area of a POLYGON (from the screen points of one being drawn when given); 0 when unreadable.
float ObjectPolygonArea(i32 mapID, i32 layerID, i32 position, Handle screenPoints);
// Perimeter, area and radius of the object (see MeasureObjectInFile); 0 or a failure.
i32 MeasureObject(const ObjectRef& ref, u8 type, WRect rect, Handle screenPoints, ObjectMeasures* out);
// Invalidates the object's area (20 pixels round a POINT, 15 round others),
// and the whole map window when its layer's names are drawn at this scale.
// 0, or the first failure (nothing invalidated).
i32 InvalidateObject(i32 mapID, i32 layerID, i32 position);
