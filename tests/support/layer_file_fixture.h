// Layer files written straight through the store's record writers: an
// object record per object (head, name and a filler type part) and its
// summary record, appended in bulk. Tests and benchmarks share it; it
// needs no test framework.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "store/records/big_endian.h"
#include "store/records/object_id.h"
#include "store/records/object_types.h"
#include "store/records/summary_record.h"
#include "store/records/wrect_disk.h"

struct FixtureObject {
  ObjectID id;
  WRect rect;
  std::string name;
  std::string prefix;
  uint8_t type = 3;  // POINT
  bool deleted = false;
  std::string pictureFile;  // a PICTURE's file name
};

// The growing .OBJ and .SUM of one layer file.
struct FixtureLayerFile {
  std::vector<uint8_t> obj;
  std::vector<uint8_t> sum;

  // Appends the object; returns its position.
  int32_t Add(const FixtureObject& o) {
    const int32_t position = (int32_t)obj.size();
    const size_t typePart = o.type == kObjectPicture ? 40 : 16;
    const size_t length = 69 + o.prefix.size() + o.name.size() + typePart - 4;
    obj.resize(obj.size() + 4 + length, 0);
    uint8_t* r = obj.data() + position;
    PutBE32(r, (int32_t)length);
    std::memcpy(r + 4, "USER", 4);
    std::memcpy(r + 8, "USER", 4);
    std::memcpy(r + 12, "00000", 5);
    PutBE32(r + 21, 3);  // readable and editable
    r[25] = o.type;
    ObjectIDToDisk(o.id, r + 26);
    WRectToDisk(o.rect, r + 34);
    r[67] = (uint8_t)o.prefix.size();
    std::memcpy(r + 68, o.prefix.data(), o.prefix.size());
    r[68 + o.prefix.size()] = (uint8_t)o.name.size();
    std::memcpy(r + 69 + o.prefix.size(), o.name.data(), o.name.size());
    if (o.type == kObjectPicture)  // the file name field follows one byte of the type part
      std::memcpy(r + 69 + o.prefix.size() + o.name.size() + 1, o.pictureFile.data(), o.pictureFile.size());
    SummaryRecord rec = {};
    rec.position = o.deleted ? ~position : position;
    rec.rect = o.type == kObjectAlias ? ZeroWRect : o.rect;
    rec.id = o.id;
    MakeNameKey(o.name.c_str(), rec.nameKey);
    sum.resize(sum.size() + kSummaryRecordSize);
    SummaryRecordToDisk(rec, sum.data() + sum.size() - kSummaryRecordSize);
    return position;
  }

  // Writes base.OBJ and base.SUM into the folder (a path with its backslash).
  bool Write(const std::string& folder, const std::string& base) const {
    return WriteWhole(folder + base + ".OBJ", obj) && WriteWhole(folder + base + ".SUM", sum);
  }

  static bool WriteWhole(const std::string& path, const std::vector<uint8_t>& data) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    bool ok = data.empty() || (WriteFile(h, data.data(), (DWORD)data.size(), &done, nullptr) && done == data.size());
    CloseHandle(h);
    return ok;
  }
};

// A point of the fixture grid: object k of n spread over a square of the
// world in an order unlike the spatial one.
inline WRect FixtureRect(int k, int n) {
  int side = 1;
  while (side * side < n) ++side;
  int j = (int)(((long long)k * 7919) % n);  // scattered
  int32_t x = 100000000 + (j % side) * 1000;
  int32_t y = 40000000 + (j / side) * 1000;
  return WRect{x, y, x + 500, y + 500};
}
