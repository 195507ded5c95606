// The census address ranges of a street: one range per vertex that carries
// addresses on either side, from the start and end addresses of its left
// and right sides, sorted by the low address with vertex order kept among
// equal ones.
#pragma once
#include <vector>

#include "store/records/seg_record.h"
#include "toolbox/memory/status.h"

struct AddressRange {
  i32 low;
  i32 high;
  i32 vertex;  // 0-based index of the vertex carrying the range
};

// The range of one vertex's attributes; 0 when it carries none.
i32 AddressRangeOf(const AttributeRecord& rec, AddressRange* out);
// Every range of the object, sorted. 0, or the failed read's status after
// the damaged-record alert.
i32 ReadAddressRanges(i32 mapID, i32 layerID, i32 position, std::vector<AddressRange>* out);
