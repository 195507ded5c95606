// Vertex edits on whole objects named by an ObjectRef: each selects the
// object's layer file itself, first makes sure the object is in full form
// (every vertex 70 bytes) with room for the edit, copying it to a new
// record when needed, and then edits the vertices in place. A copy moves
// the object: the ref names it afterwards, so callers use the ref's
// position after every call. Refusals change nothing, not even the
// object's position.
#pragma once
#include "store/records/object_id.h"
#include "store/records/seg_record.h"
#include "toolbox/memory/status.h"

// Makes the POLYLINE or POLYGON full form with room for extra more
// vertices. When it is not, it is copied into its own layer file with 1000
// spare bytes (more when extra needs them), each missing attribute value
// filled forward from the earlier vertices, and the old record deleted.
i32 ExpandObjectSegs(ObjectRef* ref, i16 extra);

// Replaces the 16 attribute values of vertex index by rec's (nothing else
// of rec is used); *previous receives the vertex as it was.
i32 SetObjectSegAttributes(ObjectRef* ref, i32 index, AttributeRecord rec, AttributeRecord* previous);

// Inserts the vertex (x, y) before vertex index; with attrs, index = count
// appends. Its values are attrs', or those of the vertex it goes before
// when attrs is null. It never starts a part, except before the first
// vertex, whose part start it takes over. The object's bounds follow.
i32 InsertObjectSeg(ObjectRef* ref, i32 index, i32 x, i32 y, const AttributeRecord* attrs);

// Deletes vertex index and passes it back; the object's bounds follow.
// Refused with a stop alert: the last points a POLYLINE (2) or POLYGON (3)
// must keep, and the first vertex of a part.
i32 DeleteObjectSeg(ObjectRef* ref, i32 index, AttributeRecord* removed);

// Moves vertex index to (x, y), keeping its part start and attributes; the
// object's bounds follow. No copy is needed, so the ref stays.
i32 SetObjectSegPoint(const ObjectRef& ref, i32 index, i32 x, i32 y);
