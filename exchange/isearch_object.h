// The intersection search's remembered object: while it equals the object
// asked for (and the map set is unchanged) the search reuses its last list.
#pragma once
#include "store/records/object_id.h"

// Owned by isearch_object.cpp; NoteISearchObject and ResetISearchObject change it.
extern const ObjectRef& ISearchObject;

// The search has just listed the intersections of this object.
void NoteISearchObject(const ObjectRef& object);
// Forgets the remembered object, so the next search starts afresh.
void ResetISearchObject();

// Makes the store reset the remembered object whenever it computes an
// object's bounds from its vertices; called once at start-up.
void InstallISearchObjectReset();
