// Finding live objects: by their ObjectID text across the maps, and the
// object an ALIAS stands for in its own layer file.
#pragma once
#include "store/records/object_id.h"
#include "toolbox/memory/status.h"

// Looks the ID up in every layer file whose map passes the map filter (0
// any map, 1 universal maps, else that map ID) and whose layer passes the
// layer filter (0 any, else that ID). The last layer file's first live
// match wins; *found 1 with *ref filled (ref may be null), else 0. The
// walk's status.
i32 FindObjectByID(const char* idText, i32 mapFilter, i32 layerFilter, ObjectRef* ref, i32* found);

// An ALIAS becomes its target (same layer file); other objects stay. 0, or
// -1 when the target is missing (with alert, the stop alert).
i32 ResolveAlias(ObjectRef* ref, i32 alert);
// The first live object of the ref's layer file with the ID: ref's position
// becomes its position; -1 when there is none.
i32 FindAliasTarget(ObjectRef* ref, const ObjectID& target, i32 alert);
