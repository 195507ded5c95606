// A layer file written in bulk by the benchmarks: every record copied from
// a template the store made, then its .OBJ, .SUM, .SM2 block bounds and the
// counts and bounds of its .LYR written at once.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "bench_folders.h"
#include "store/records/object_file.h"
#include "store/records/summary_file.h"
#include "store/records/wrect_disk.h"
#include "store/tables/map_record.h"

struct BulkLayerFile {
  BulkLayerFile(const std::vector<uint8_t>& templateRecord, i32 count)
      : record(templateRecord),
        n(count),
        obj((size_t)count * templateRecord.size()),
        sum((size_t)count * kSummaryRecordSize),
        blocks(((size_t)count + kSummaryBlockRecords - 1) / kSummaryBlockRecords * kWRectDiskSize) {}

  // Record k, a copy of the template with the ObjectID and bounds given;
  // its summary record (name key too) follows. The caller fills in the rest.
  uint8_t* Add(i32 k, ObjectID id, WRect rect, const uint8_t key[kNameKeySize]) {
    uint8_t* r = obj.data() + (size_t)k * record.size();
    std::memcpy(r, record.data(), record.size());
    Put32(r + kObjectIDOffset, id.word0);
    Put32(r + kObjectIDOffset + 4, id.word1);
    WRectToDisk(rect, r + kObjectRectOffset);
    SummaryRecord s = {};
    s.position = (i32)((size_t)k * record.size());
    s.rect = rect;
    s.id = id;
    std::memcpy(s.nameKey, key, kNameKeySize);
    SummaryRecordToDisk(s, sum.data() + (size_t)k * kSummaryRecordSize);
    bounds = UnionWRect(bounds, rect);
    block = UnionWRect(block, rect);
    if ((k + 1) % kSummaryBlockRecords == 0 || k + 1 == n) {
      WRectToDisk(block, blocks.data() + (size_t)(k / kSummaryBlockRecords) * kWRectDiskSize);
      block = EmptyWRect;
    }
    return r;
  }

  // The four files of base (a path without extension); false on failure.
  bool Write(const std::string& base) const {
    std::vector<uint8_t> lyr = ReadWhole(base + ".LYR");
    if (lyr.size() < (size_t)kLayerFileImageSize) return false;
    LayerFileImage image;
    LayerFileImageFromDisk(lyr.data(), &image);
    image.bounds = bounds;
    image.objectCount = n;
    LayerFileImageToDisk(image, lyr.data());
    return WriteWhole(base + ".OBJ", obj) && WriteWhole(base + ".SUM", sum) && WriteWhole(base + ".SM2", blocks) &&
           WriteWhole(base + ".LYR", lyr);
  }

  std::vector<uint8_t> record;
  i32 n;
  std::vector<uint8_t> obj, sum, blocks;
  WRect bounds = EmptyWRect, block = EmptyWRect;
};
