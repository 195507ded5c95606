// Queries and redraws of one object named by (map ID, layer ID, position):
// its type, whether it has vertices, its measures and the invalidation of
// its area. Each brings the layer file's object file to the front of the
// cache itself.
#pragma once

#include <stdint.h>

#include "render/geometry/world_coords.h"
#include "store/object_id.h"
#include "toolbox/memory.h"

const uint8_t kUnknownObjectType = 255;

// The ObjectType, or 255 on any failure.
uint8_t LookupObjectType(int32_t mapID, int32_t layerID, int32_t position);
// 1 for a POLYLINE or POLYGON (an ALIAS answers for its live object); the
// last answer is kept, so asking again for the same object reads nothing.
int16_t IsSegmentedObject(int32_t mapID, int32_t layerID, int32_t position);
// Forgets the kept answer (after the object files change under it).
void ForgetSegmentedObjectAnswer(void);

// An alias's live object: replaces ref's position by the target's; 0, or -1
// when the target is missing. The map store's editing code installs it;
// until then an alias has no target here.
typedef int32_t (*ResolveAliasProc)(ObjectRef* ref, int32_t alertFlag);
void InstallResolveAlias(ResolveAliasProc proc);

// Area of a POLYGON (from the screen points of one being drawn when given); 0 when unreadable.
float ObjectPolygonArea(int32_t mapID, int32_t layerID, int32_t position, Handle screenPoints);
// Perimeter, area and radius of the object (see MeasureObjectInFile); 0 or a failure.
int32_t MeasureObject(int32_t mapID, int32_t layerID, int32_t position, uint8_t type, WRect rect,
                      Handle screenPoints, float* perimeter, float* area, float* radius);
// Invalidates the object's area (20 pixels round a POINT, 15 round others),
// and the whole map window when its layer's names are drawn at this scale.
// 0, or the first failure (nothing invalidated).
int32_t InvalidateObject(int32_t mapID, int32_t layerID, int32_t position);
