// The geometry behind Make New Polygon and Make New Polyline: the selected
// objects' outlines combined, their envelopes, and their segments chained.
// Each result is a new point list (x with bit 31 at each part start) and
// its bounds; null after the failure was reported or shown.
#pragma once
#include "geometry/world_coords.h"
#include "resources/resource.h"
#include "store/records/object_id.h"
#include "toolbox/memory/memory.h"

// The selected areas combined in selection order by the kind (Make New
// Polygon's radio button: kCombinationUnion, kCombinationIntersection or
// kCombinationDifference); the outline flag is set by a selected polygon
// drawn with line style 2.
Handle ComputeCombination(i16 kind, WRect* bounds, i32* outlineFlag);
// The envelopes (appended, not merged) of the referenced object, or of
// every selected object when ref.position is -1, with the radius in the
// current distance unit; a radius that is not finite and above 0 is refused.
Handle ComputeEnvelopePoints(const ObjectRef& ref, double radius, WRect* bounds);
// The selected objects' segments chained head to tail into one point list.
Handle ComputeJoinedPolyline(WRect* bounds);
// A CIRCLE's outline: 36 segments around the centre of its rect.
i32 AddCircleRing(Handle* list, i32* count, const WRect& rect);
