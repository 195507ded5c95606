// The intersection search: every POLYLINE and POLYGON that shares a vertex
// exactly with the source object, over the layers of the source layer's
// name (or all layers), into IntersectionList with their aliases after
// them, sorted by name. A complete list is kept for the next opening while
// nothing could have changed it.
#pragma once
#include "resources/message_numbers.h"
#include "store/records/object_id.h"
#include "store/records/summary_record.h"
#include "toolbox/memory/status.h"

// The search's inputs and its list's state are one record owned by
// intersection_search.cpp; the names read it, the setters beside them change it.
extern const ObjectRef& IntersectionSource;  // SetIntersectionSource: the object whose intersections are listed
extern const i16& IntersectAllLayers;        // SetIntersectAllLayers: every layer, not only the source's name
// MarkIntersectionsIncomplete: the list's own stopped state (Esc, a skipped
// layer file or a given-up sort); ISearch clears it when it searches afresh.
extern const i32& IntersectionsIncomplete;

void SetIntersectionSource(const ObjectRef& source);
void SetIntersectAllLayers(i16 on);
// The kept list counts as stopped, so the next opening searches again.
void MarkIntersectionsIncomplete();

// Fills IntersectionList for IntersectionSource, or keeps the last list when
// it is complete and was made for the same source, flag and map set with no
// file written since. 0, -1 (Esc) or a status.
i32 ISearch();
// Appends a row for the object of the current layer file and one for each
// of its aliases (never an alias's aliases); 1, or 0 on failure.
i32 AddIntersection(const SummaryRecord& rec);
// The next search starts afresh.
void ForgetIntersections();
// The number of rows without and with the alias flag.
void CountIntersectionRows(i32* objects, i32* aliases);
