// Exact equality of the program's records: graphics values, vertex
// attribute records and saved views. (Object refs and IDs compare with the
// store's EqualObjectRefs and EqualObjectIDs.)
#pragma once

#include "toolbox/memory/status.h"

#include "store/records/object_types.h"
#include "store/records/seg_record.h"
#include "store/tables/view_record.h"

i16 EqualObjectGraphics(const ObjectGraphics& a, const ObjectGraphics& b);      // all eight values
i16 EqualAttributeRecords(const AttributeRecord& a, const AttributeRecord& b);  // part flag, point, mask, all values
// byName: view name, map name, rect, bitmap marker and in-user-folder flag;
// else rect, marker, in-user-folder flag, folder volume, dir ref and file name.
// Names compare exactly.
i16 EqualViews(const ViewRecord& a, const ViewRecord& b, i16 byName);
