// Object records whose stored sizes disagree with their length: every field
// access is checked against the record's end, so damage is the damaged-
// record error and never a read of, or a write into, the next record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/records/object_bounds.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/records/vertex_file.h"
#include "support/alert_script.h"
#include "support/store_fixture.h"

namespace {

// A record of the type with prefix and name lengths as stored and a type
// part of typePart bytes; its length field says exactly that much.
Bytes Record(uint8_t type, int prefixLength, int nameLength, int typePart) {
  Bytes r((size_t)(69 + prefixLength + nameLength + typePart));
  r.Put32(0, (uint32_t)(r.b.size() - 4)).Put32(21, 3).Put8(25, type);
  r.Put8(67, (uint8_t)prefixLength).Put8(68 + prefixLength, (uint8_t)nameLength);
  return r;
}

// A POLYLINE of three 10-byte vertices whose second vertex claims the full
// mask: read by its mask it is 70 bytes long and reaches past the record.
Bytes PolylineWithLongMask() {
  Bytes r = Record(kObjectPolyline, 0, 0, 6 + 30);
  r.Put32(69 + 2, 3);
  for (int i = 0; i < 3; ++i) r.Put32(69 + 6 + 10 * i, 1000 + i).Put32(69 + 10 + 10 * i, 2000 + i);
  r.Put32(69 + 6, 0x80000000u | 1000).Put16(69 + 6 + 10 + 8, 0x7FFF);
  return r;
}

// Long enough that a read running past the damaged record finds bytes, not the end of the file.
const std::vector<uint8_t> kNextRecord(200, 0xA5);

struct DamageCase {
  const char* what;
  std::vector<uint8_t> record;
  std::function<i32(BufferedFile*)> access;
};

class DamagedObjectRecord : public StoreFileTest {};

TEST_F(DamagedObjectRecord, EveryAccessStopsAtTheRecordsEnd) {
  Bytes text = Record(kObjectText, 0, 0, 6 + 4);
  text.Put16(69 + 4, 200);                               // a text capacity the record has no room for
  Bytes picture = Record(kObjectPicture, 10, 0, 1 + 5);  // the prefix leaves 6 bytes for the 33-byte type part
  Bytes pointAsText = Record(kObjectPoint, 0, 0, 2);
  pointAsText.Put8(25, kObjectText);  // a damaged type byte: TEXT packs 4 bytes
  Bytes longName = Record(kObjectRect, 0, 0, 2);
  longName.Put8(68, 20);  // a name that runs past the end
  Bytes shortHead(40);
  shortHead.Put32(0, 36).Put32(21, 3).Put8(25, kObjectPoint);  // a record that ends inside the head

  const DamageCase cases[] = {
      {"moving a polyline", PolylineWithLongMask().b, [](BufferedFile* f) { return OffsetObjectGeometry(f, 0, 5, 5); }},
      {"reading its points", PolylineWithLongMask().b,
       [](BufferedFile* f) {
         Handle h = FSGetObjectPoints(f, 0);
         if (h) DisposeHandle(h);
         return h ? 0 : -1;
       }},
      {"reading its segments", PolylineWithLongMask().b,
       [](BufferedFile* f) {
         i32 count = 0;
         Handle h = FSGetObjectSegments(f, 0, &count, 1);
         if (h) DisposeHandle(h);
         return h ? 0 : -1;
       }},
      {"computing its bounds", PolylineWithLongMask().b,
       [](BufferedFile* f) {
         WRect r;
         return ComputeVertexBounds(f, 0, &r);
       }},
      {"writing a vertex past the long one", PolylineWithLongMask().b,
       [](BufferedFile* f) {
         i32 count, cursor;
         i32 err = FSGetObjectNumSegs(f, 0, &count, &cursor);
         return err ? err : FSSetObjectSeg(f, cursor + 10 + 70, 0, 5, 5);
       }},
      {"writing a full vertex over the end", PolylineWithLongMask().b,
       [](BufferedFile* f) {
         i32 count, cursor;
         i32 err = FSGetObjectNumSegs(f, 0, &count, &cursor);
         AttributeRecord rec = {};
         rec.x = rec.y = 7;
         i32 at = cursor + 10;
         return err ? err : FSSetObjectSegA(f, &at, rec);
       }},
      {"writing a text into a capacity beyond the room", text.b,
       [](BufferedFile* f) {
         char t[kObjectTextBufferSize] = "short";
         return FSSetObjectText(f, 0, t, 0);
       }},
      {"reading that text", text.b,
       [](BufferedFile* f) {
         char t[kObjectTextBufferSize];
         return FSGetObjectText(f, 0, t, nullptr);
       }},
      {"writing a picture name past the end", picture.b,
       [](BufferedFile* f) { return FSSetObjectPICTFile(f, 0, "CITY.BMP"); }},
      {"reading that picture name", picture.b,
       [](BufferedFile* f) {
         char name[kPictFileFieldSize];
         return FSGetObjectPICTFile(f, 0, name);
       }},
      {"writing graphics wider than the type part", pointAsText.b,
       [](BufferedFile* f) {
         ObjectGraphics g = {{51, 5, 1, 1, 2, 3, 1, 1}};
         return FSSetObjectGraphics(f, 0, g);
       }},
      {"reading those graphics", pointAsText.b,
       [](BufferedFile* f) {
         ObjectGraphics g = {};
         return FSGetObjectGraphics(f, 0, &g);
       }},
      {"reading a name past the end", longName.b,
       [](BufferedFile* f) {
         char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
         return FSGetObjectName(f, 0, prefix, name, nullptr);
       }},
      {"reading a head field past the end", shortHead.b,
       [](BufferedFile* f) {
         i32 place;
         return FSGetObjectPlace(f, 0, &place);
       }},
      {"writing a head field past the end", shortHead.b, [](BufferedFile* f) { return FSSetObjectPlace(f, 0, 77); }},
  };
  for (const DamageCase& c : cases) {
    std::vector<uint8_t> file = c.record;
    file.insert(file.end(), kNextRecord.begin(), kNextRecord.end());
    Open(file);
    AlertScript alerts;
    EXPECT_EQ(c.access(this->file()), -1) << c.what;
    EXPECT_GE(alerts.boxes.size(), 1u) << c.what;
    std::vector<uint8_t> after = Contents();
    EXPECT_TRUE(after.size() == file.size() &&
                std::equal(file.begin() + (long)c.record.size(), file.end(), after.begin() + (long)c.record.size()))
        << c.what << ": the next record was written";
  }
}

TEST_F(DamagedObjectRecord, SoundRecordsNextToEachOtherStillReadAndWrite) {
  // The vertex extents of two records of one file are kept apart: moving
  // the second after walking the first touches only the second.
  Bytes first = Record(kObjectPolyline, 0, 0, 6 + 20);
  first.Put32(69 + 2, 2).Put32(69 + 6, 0x80000000u | 10).Put32(69 + 10, 20).Put32(69 + 16, 30).Put32(69 + 20, 40);
  std::vector<uint8_t> file = first.b;
  file.insert(file.end(), first.b.begin(), first.b.end());
  Open(file);
  i32 second = (i32)first.b.size();
  WRect r;
  ASSERT_EQ(ComputeVertexBounds(this->file(), 0, &r), 0);
  ASSERT_EQ(OffsetObjectGeometry(this->file(), second, 1, 1), 0);
  ASSERT_EQ(ComputeVertexBounds(this->file(), second, &r), 0);
  EXPECT_EQ(r.xMin, 11);
  EXPECT_EQ(r.yMax, 41);
  ASSERT_EQ(ComputeVertexBounds(this->file(), 0, &r), 0);
  EXPECT_EQ(r.xMin, 10);
  EXPECT_EQ(r.yMax, 40);
}

}  // namespace
