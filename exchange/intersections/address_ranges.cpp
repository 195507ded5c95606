/*
 * Reduces the left and right start and end addresses of a vertex to one low-high pair and collects
 * the pairs of a whole object. ReadAddressRanges steps through the object's segments, keeps those
 * for which AddressRangeOf finds a range, then sorts them.
 */
#include "exchange/intersections/address_ranges.h"

#include <algorithm>

#include "store/records/object_field_io.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"

i32 AddressRangeOf(const AttributeRecord& rec, AddressRange* out) {
  i32 sal = rec.values[kAttrSAL], sar = rec.values[kAttrSAR];
  i32 eal = rec.values[kAttrEAL], ear = rec.values[kAttrEAR];
  bool left = sal > 0 && eal > 0, right = sar > 0 && ear > 0;
  i32 low = 0, high = 0;
  if (left && right) {
    low = std::min(sal, sar);
    high = std::max(eal, ear);
    // Numbers that fall along the street: left 198 to 100 and right 199 to 101 give low 198 and
    // high 101, so starts and ends swap roles and the result is 100 to 199.
    if (high < low) {
      low = std::min(eal, ear);
      high = std::max(sal, sar);
    }
  } else if (left) {
    low = sal;
    high = eal;
  } else if (right) {
    low = sar;
    high = ear;
  }
  if (low == 0 && high == 0) return 0;
  if (high < low) std::swap(low, high);
  out->low = low;
  out->high = high;
  return 1;
}

i32 ReadAddressRanges(i32 mapID, i32 layerID, i32 position, std::vector<AddressRange>* out) {
  out->clear();
  i32 mi, fi, count = 0, cursor = 0;
  i32 status = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
  if (status != 0) return status;
  status = FSGetObjectNumSegs(CurrentObjFile(), position, &count, &cursor);
  for (i32 j = 0; status == 0 && j < count; ++j) {
    AttributeRecord rec = {};
    status = FSGetObjectSegA(CurrentObjFile(), &cursor, &rec);
    // The vertex index is set here because AddressRangeOf writes only low and high.
    AddressRange r = {0, 0, j};
    if (status == 0 && AddressRangeOf(rec, &r)) out->push_back(r);
  }
  if (status != 0) {
    out->clear();
    // The user learns why the list did not open, whatever the read reported.
    ReportDamagedObjectRecord();
    return status;
  }
  std::stable_sort(out->begin(), out->end(),
                   [](const AddressRange& a, const AddressRange& b) { return a.low < b.low; });
  return 0;
}
