// Exact equality of the program's records: graphics values, vertex
// attribute records and saved views. (Object refs and IDs compare with the
// store's EqualObjectRefs and EqualObjectIDs.)
#pragma once

#include <stdint.h>

#include "store/object_types.h"
#include "store/seg_record.h"
#include "store/view_record.h"

int16_t EqualObjectGraphics(const ObjectGraphics& a, const ObjectGraphics& b);   // all eight values
int16_t EqualAttributeRecords(const AttributeRecord& a, const AttributeRecord& b);  // part flag, point, mask, all values
// byName: view name, map name, rect, bitmap marker and in-user-folder flag;
// else rect, marker, in-user-folder flag, folder volume, dir ref and file name.
// Names compare exactly.
int16_t EqualViews(const ViewRecord& a, const ViewRecord& b, int16_t byName);
