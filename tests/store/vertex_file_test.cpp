/*
 * Checks the functions that read and edit the vertices of an object record, from points, segments
 * and bounds to single-vertex edits. Each test lays out a record as bytes, opens it through the
 * fixture, and reads it back or compares the whole contents. A vertex is x, y and a 16-bit mask,
 * ten bytes in all, then four bytes for each stored value; the top bit of x marks a part start. A
 * cursor stands six bytes before its vertex, so N is the first vertex's cursor. Single-vertex
 * edits need the full form, so those tests start from FullFormSquare() and look through ReadAll().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/alert_script.h"
#include "store/records/object_file.h"
#include "store/records/vertex_edit.h"
#include "store/records/vertex_file.h"
#include "support/store_fixture.h"

// Must stay outside the unnamed namespace: std::vector's comparison finds it by argument-dependent
// lookup, which searches the namespace of Segment and would not see it in there.
bool operator==(const Segment& a, const Segment& b) { return EqualSegments(a, b) == 1; }

namespace {

const i32 kP_X = 100000001, kP_Y = 50000001;
const i32 kQ_X = 100000101, kQ_Y = 50000001;
const i32 kR_X = 100000201, kR_Y = 50000101;
const i32 kS_X = 100000201, kS_Y = 50000201;
// The first character goes in the low byte, so "A41" is 0x00313441.
const i32 kCFCC_A41 = 'A' | ('4' << 8) | ('1' << 16);

// A POLYLINE "Elm St" of two parts P-Q and R-S. N = 75; graphics at 75 and
// 76, the count at 77, vertices from 81: P (10 bytes, part start), Q (mask
// 0x0003: TLID 7 and CFCC "A41", 18 bytes), R (part start, mask 0x8000:
// invisible, 10 bytes), S (mask 0x0600: ZIP left 12345 and a real ZIP right
// of 0, 18 bytes). The record ends at 137.
std::vector<uint8_t> PolylineRecord() {
  Bytes r;
  // The length word does not count its own four bytes: 137 - 4 = 133.
  r.Put32(0, 133).Put32(21, 3).Put8(25, kObjectPolyline);
  r.Put8(67, 0).Put8(68, 6).PutText(69, "Elm St");
  r.Put8(75, 0x11).Put8(76, 0x10).Put32(77, 4);
  // Coordinates stay far below 2^31, which leaves the top bit of x free for the part flag. Readers
  // have to strip it before using x as a number.
  r.Put32(81, 0x80000000u | kP_X).Put32(85, kP_Y).Put16(89, 0x0000);
  // Values follow in the order of their mask bits, lowest first: bit 0 is the TLID at 101, bit 1
  // the CFCC at 105.
  r.Put32(91, kQ_X).Put32(95, kQ_Y).Put16(99, 0x0003).Put32(101, 7).Put32(105, kCFCC_A41);
  // The 0x8000 bit is itself the value and has no bytes after the mask, so R is as short as P.
  r.Put32(109, 0x80000000u | kR_X).Put32(113, kR_Y).Put16(117, 0x8000);
  r.Put32(119, kS_X).Put32(123, kS_Y).Put16(127, 0x0600).Put32(129, 12345).Put32(133, 0);
  EXPECT_EQ(r.b.size(), 137u);
  return r.b;
}

// An empty record of the type with no name and room for `room` vertex bytes.
std::vector<uint8_t> EmptyVertexRecord(uint8_t type, i32 room) {
  // With no name N is 69, so the count lies at 71 and the first vertex at 75. Tests that use this
  // record rely on those two offsets.
  Bytes r(75 + room);
  r.Put32(0, (uint32_t)(r.b.size() - 4)).Put32(21, 3).Put8(25, type);
  return r.b;
}

std::vector<Segment> Segments(Handle h, i32 count) {
  std::vector<Segment> v;
  // Copies the segments out by value, so the result does not depend on the handle, which the
  // caller still has to dispose of.
  for (i32 i = 0; i < count; ++i) v.push_back(((Segment*)*h)[i]);
  return v;
}

Segment Seg(i32 x1, i32 y1, i32 x2, i32 y2) { return Segment{x1, y1, x2, y2}; }

class Vertices : public StoreFileTest {};

}  // namespace

TEST_F(Vertices, ReadsPartFlagsPointsAndAttributeMasks) {
  Open(PolylineRecord());
  i32 count, cursor;
  ASSERT_EQ(FSGetObjectNumSegs(file(), 0, &count, &cursor), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(cursor, 75);
  i32 space;
  ASSERT_EQ(FSGetObjectSegSpace(file(), 0, cursor, &space), 0);
  // The space runs from the first vertex at 81 to the record's end at 137, which is also 10 + 18 +
  // 10 + 18.
  EXPECT_EQ(space, 56);

  u8 flag;
  i32 x, y;
  i16 mask;
  // Takes y before x, unlike the order in the record. The cursor moves on by 10 only, since P's
  // mask is 0 and no values follow.
  ASSERT_EQ(FSGetObjectSegWithMask(file(), &cursor, &flag, &y, &x, &mask), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(x, kP_X);
  EXPECT_EQ(y, kP_Y);
  EXPECT_EQ(cursor, 85);
  AttributeRecord q;
  // The same cursor can be passed between the different readers, because each leaves it at the
  // next vertex. Q's two values make this step 18 bytes, from 85 to 103.
  ASSERT_EQ(FSGetObjectSegA(file(), &cursor, &q), 0);
  EXPECT_EQ(q.partStart, 0);
  EXPECT_EQ(q.values[kAttrTLID], 7);
  EXPECT_EQ(q.values[kAttrCFCC], kCFCC_A41);
  EXPECT_EQ(cursor, 103);
  AttributeRecord r;
  ASSERT_EQ(FSGetObjectSegA(file(), &cursor, &r), 0);
  EXPECT_EQ(r.partStart, 1);
  EXPECT_EQ(r.values[kAttrINVIS], 1);
  EXPECT_EQ(cursor, 113);
  ASSERT_EQ(FSGetObjectSeg(file(), &cursor, &flag, &y, &x), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(y, kS_Y);
  EXPECT_EQ(cursor, 131);  // one past the record: 137 - 6

  Handle points = FSGetObjectPoints(file(), 0);
  ASSERT_NE(points, nullptr);
  // Four points of eight bytes each, with no masks or values.
  ASSERT_EQ(GetHandleSize(points), 32);
  WPoint* p = (WPoint*)*points;
  EXPECT_EQ(p[0].x, kP_X);  // part flags dropped
  EXPECT_EQ(p[2].x, kR_X);
  DisposeHandle(points);

  WRect bounds;
  ASSERT_EQ(ComputeVertexBounds(file(), 0, &bounds), 0);
  EXPECT_EQ(bounds.xMin, kP_X);
  EXPECT_EQ(bounds.yMin, kP_Y);
  EXPECT_EQ(bounds.xMax, kR_X);
  EXPECT_EQ(bounds.yMax, kS_Y);
}

TEST_F(Vertices, SegmentsByPartWithAndWithoutClosing) {
  Open(PolylineRecord());
  i32 n = 0;
  // Q and R belong to different parts, so no segment joins them: four vertices give two segments
  // of 16 bytes.
  Handle open = FSGetObjectSegments(file(), 0, &n, 0);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(Segments(open, n), (std::vector<Segment>{Seg(kP_X, kP_Y, kQ_X, kQ_Y), Seg(kR_X, kR_Y, kS_X, kS_Y)}));
  EXPECT_EQ(GetHandleSize(open), 32);
  DisposeHandle(open);
  // Closing adds one segment from the last point of each part back to its first, even for a part
  // of two points, where it retraces the only segment.
  Handle closed = FSGetObjectSegments(file(), 0, &n, 1);
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(Segments(closed, n), (std::vector<Segment>{Seg(kP_X, kP_Y, kQ_X, kQ_Y), Seg(kQ_X, kQ_Y, kP_X, kP_Y),
                                                       Seg(kR_X, kR_Y, kS_X, kS_Y), Seg(kS_X, kS_Y, kR_X, kR_Y)}));
  DisposeHandle(closed);
}

TEST_F(Vertices, PartByPartReadingStopsAtTheNextPartIntoAReusedHandle) {
  Open(PolylineRecord());
  i32 count, cursor;
  ASSERT_EQ(FSGetObjectNumSegs(file(), 0, &count, &cursor), 0);
  // One segment per vertex is the most that can come out, closed or not, so 16 bytes times the
  // count is enough for the largest part.
  Handle reuse = MyNewHandle(16 * count);
  WRect bounds;
  SegmentRead read;
  // The read is a resumable state: cursor and index carry over from call to call, while segCount
  // and bounds describe the latest part alone.
  read.cursor = cursor;
  read.endIndex = count;
  read.stopAtNextPart = 1;
  read.bounds = &bounds;
  read.reuse = reuse;
  ASSERT_EQ(FSGetObjectSegmentsPartial(file(), &read), reuse);
  EXPECT_EQ(read.segCount, 1);
  EXPECT_EQ(read.index, 2);
  EXPECT_EQ(read.cursor, 103);  // R's cursor: left for the next call
  EXPECT_EQ(((Segment*)*reuse)[0], Seg(kP_X, kP_Y, kQ_X, kQ_Y));
  // Overwrites the handle from its start, so the segments of the first part must be used before
  // this call.
  ASSERT_EQ(FSGetObjectSegmentsPartial(file(), &read), reuse);
  EXPECT_EQ(read.segCount, 1);
  EXPECT_EQ(read.index, 4);
  EXPECT_EQ(((Segment*)*reuse)[0], Seg(kR_X, kR_Y, kS_X, kS_Y));
  EXPECT_EQ(bounds.yMin, kR_Y);
  // The index has reached endIndex, so null here means that nothing is left. The reused handle
  // still belongs to the caller.
  EXPECT_EQ(FSGetObjectSegmentsPartial(file(), &read), nullptr);
  DisposeHandle(reuse);
}

TEST_F(Vertices, ReusedHandleTooSmallIsRefusedNotOverrun) {
  Open(PolylineRecord());
  i32 count, cursor;
  ASSERT_EQ(FSGetObjectNumSegs(file(), 0, &count, &cursor), 0);
  // Room for one segment, while closing both parts of the polyline takes four, or 64 bytes. The
  // handle must be neither grown nor disposed of by the refusal.
  Handle small = MyNewHandle(16);
  AlertScript alerts;
  SegmentRead read;
  read.cursor = cursor;
  read.endIndex = count;
  read.closeParts = 1;
  read.reuse = small;
  EXPECT_EQ(FSGetObjectSegmentsPartial(file(), &read), nullptr);
  EXPECT_EQ(GetHandleSize(small), 16);
  DisposeHandle(small);
}

TEST_F(Vertices, SinglePointPartGivesAPointSegment) {
  Bytes r;
  r.b = EmptyVertexRecord(kObjectPolygon, 30);
  r.Put32(71, 3);
  r.Put32(75, 0x80000000u | 10).Put32(79, 10);
  r.Put32(85, 20).Put32(89, 10);
  // The second part has just one point. Closing it gives a single segment from the point to itself
  // instead of dropping the part.
  r.Put32(95, 0x80000000u | 30).Put32(99, 30);
  Open(r.b);
  i32 n = 0;
  Handle h = FSGetObjectSegments(file(), 0, &n, 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Segments(h, n), (std::vector<Segment>{Seg(10, 10, 20, 10), Seg(20, 10, 10, 10), Seg(30, 30, 30, 30)}));
  DisposeHandle(h);
}

TEST_F(Vertices, InitSegmentsWritesPointsAndClearsOldVertices) {
  Bytes r;
  r.b = EmptyVertexRecord(kObjectPolygon, 50);
  r.Put32(71, 5);
  // All five vertices are filled with distinct values, so any left over after three points are
  // written would show in the comparison.
  for (int i = 0; i < 5; ++i) r.Put32(75 + 10 * i, 1000 + i).Put32(79 + 10 * i, 2000 + i).Put16(83 + 10 * i, 0);
  Open(r.b);
  Handle pts = MyNewHandle(3 * 8);
  WPoint* p = (WPoint*)*pts;
  // This point has no part flag, yet vertex 0 is written with one, since the first vertex must
  // start a part. The flag on the second point is kept as given.
  p[0] = WPoint{0, 200000000};  // clamped to (1, 179,999,999)
  p[1] = WPoint{(i32)(0x80000000u | 500), 600};
  p[2] = WPoint{700, 800};
  ASSERT_EQ(FSInitObjectSegments(file(), 0, pts), 0);
  DisposeHandle(pts);
  Bytes e;
  e.b = EmptyVertexRecord(kObjectPolygon, 50);
  e.Put32(71, 3);
  e.Put32(75, 0x80000001u).Put32(79, 179999999);
  e.Put32(85, 0x80000000u | 500).Put32(89, 600);
  e.Put32(95, 700).Put32(99, 800);
  // The two vertices no longer in use end up as (1, 1), not (0, 0). The record keeps its length;
  // only the count drops to 3.
  e.Put32(105, 1).Put32(109, 1).Put32(115, 1).Put32(119, 1);
  EXPECT_EQ(Contents(), e.b);
}

TEST_F(Vertices, InitSegmentsRefusesMorePointsThanRoom) {
  // 25 bytes hold two bare vertices of ten bytes, and three points need 30.
  Open(EmptyVertexRecord(kObjectPolyline, 25));
  Handle pts = MyNewHandle(3 * 8);
  AlertScript alerts;
  EXPECT_EQ(FSInitObjectSegments(file(), 0, pts), -1);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, "Technical Error: Too many segments in FSInitObjectSegments().");
  DisposeHandle(pts);
}

TEST_F(Vertices, DamagedRecordsFailCleanly) {
  // Each case damages one field of a good record. The count 0x1999999A times 10 is 2^32 + 4, which
  // would look like 4 bytes in 32-bit arithmetic. A count of 6 needs at least 60 bytes where the
  // record has 56, while 5 would still fit as bare vertices. Lengths 0x80 and 0x90 are negative as
  // signed bytes.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"negative count", [](Bytes& r) { r.Put32(77, 0xFFFFFFFFu); }},
      {"huge count", [](Bytes& r) { r.Put32(77, 0x7FFFFFFFu); }},
      {"count whose bytes overflow 32 bits", [](Bytes& r) { r.Put32(77, 0x1999999Au); }},
      {"count beyond the record's room", [](Bytes& r) { r.Put32(77, 6); }},
      {"negative name length", [](Bytes& r) { r.Put8(68, 0x80); }},
      {"negative prefix length", [](Bytes& r) { r.Put8(67, 0x90); }},
      {"name running past the record", [](Bytes& r) { r.Put8(68, 100); }},
      {"negative record length", [](Bytes& r) { r.Put32(0, 0xFFFFFFF0u); }},
      {"truncated file", [](Bytes& r) { r.b.resize(100); }},
      {"file cut inside the head", [](Bytes& r) { r.b.resize(70); }},
  };
  for (const Case& c : cases) {
    Bytes r;
    r.b = PolylineRecord();
    c.damage(r);
    Open(r.b);
    AlertScript alerts;
    i32 count = -7, cursor = -7, n = -7;
    // The count may be readable when the damage lies elsewhere, as in the file cut at 100 bytes. A
    // damaged count must be refused here and not handed on.
    if (FSGetObjectNumSegs(file(), 0, &count, &cursor) == 0) {
      EXPECT_EQ(count, 4) << c.what;
    }
    EXPECT_EQ(FSGetObjectPoints(file(), 0), nullptr) << c.what;
    EXPECT_EQ(FSGetObjectSegments(file(), 0, &n, 1), nullptr) << c.what;
    WRect bounds;
    EXPECT_NE(ComputeVertexBounds(file(), 0, &bounds), 0) << c.what;
    char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
    FSGetObjectName(file(), 0, prefix, name, nullptr);  // may succeed; must stay in its buffers
    EXPECT_LT(strlen(prefix), (size_t)kObjectNameBufferSize);
    EXPECT_LT(strlen(name), (size_t)kObjectNameBufferSize);
    // Failure must also be reported, whether in a box or in the status bar.
    EXPECT_GE(alerts.boxes.size() + alerts.barTexts.size(), 1u) << c.what;
    Close();
  }
}

TEST_F(Vertices, FullFormCopyFillsMissingValuesForward) {
  std::vector<uint8_t> both = PolylineRecord();
  // A full vertex is 70 bytes: ten, plus fifteen values of four bytes. The target follows the
  // source in the same file, so its offset is 137.
  std::vector<uint8_t> target = EmptyVertexRecord(kObjectPolyline, 6 * 70);
  both.insert(both.end(), target.begin(), target.end());
  Open(both);
  const i32 to = 137;
  ASSERT_EQ(CopyVerticesToFullForm(file(), 0, to), 0);
  i32 ready = 0;
  ASSERT_EQ(IsObjectInFullForm(file(), to, 1, &ready), 0);
  EXPECT_EQ(ready, 1);
  ASSERT_EQ(IsObjectInFullForm(file(), 0, 0, &ready), 0);
  EXPECT_EQ(ready, 0);

  i32 count, cursor;
  ASSERT_EQ(FSGetObjectNumSegs(file(), to, &count, &cursor), 0);
  ASSERT_EQ(count, 4);
  AttributeRecord v[4];
  for (auto& a : v) ASSERT_EQ(FSGetObjectSegA(file(), &cursor, &a), 0);
  EXPECT_EQ(v[0].partStart, 1);
  EXPECT_EQ(v[0].values[kAttrTLID], 0);
  EXPECT_EQ(v[1].values[kAttrTLID], 7);
  EXPECT_EQ(v[2].partStart, 1);
  EXPECT_EQ(v[2].values[kAttrINVIS], 1);  // a part start keeps its own
  // R has no TLID of its own and, as a part start, does not take Q's 7; S after it does.
  EXPECT_EQ(v[2].values[kAttrTLID], 0);
  EXPECT_EQ(v[3].values[kAttrTLID], 7);  // carried across the part
  EXPECT_EQ(v[3].values[kAttrCFCC], kCFCC_A41);
  EXPECT_EQ(v[3].values[kAttrZCL], 12345);
  EXPECT_EQ(v[3].values[kAttrZCR], 0);
  EXPECT_EQ(v[3].values[kAttrINVIS], 0);  // never carried
  EXPECT_EQ(cursor, to + 69 + 4 * 70);    // N + four full vertices
}

namespace {

// A POLYGON in full form: four vertices of one part, room for three more.
std::vector<uint8_t> FullFormSquare() {
  Bytes r;
  r.b = EmptyVertexRecord(kObjectPolygon, 7 * 70);
  r.Put32(71, 4);
  const i32 xy[4][2] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  for (int i = 0; i < 4; ++i) {
    size_t at = 75 + 70 * i;
    // Mask 0x7FFF says that all fifteen values are stored, even those left at zero. The TLIDs 100
    // to 103 identify the vertices after a shift.
    r.Put32(at, (i == 0 ? 0x80000000u : 0u) | (u32)xy[i][0]).Put32(at + 4, xy[i][1]).Put16(at + 8, 0x7FFF);
    r.Put32(at + 10, 100 + i);  // TLID
  }
  return r.b;
}

std::vector<AttributeRecord> ReadAll(BufferedFile* f) {
  std::vector<AttributeRecord> v;
  i32 count, cursor;
  // An error gives a short or empty vector, which the callers notice by its size.
  if (FSGetObjectNumSegs(f, 0, &count, &cursor)) return v;
  for (i32 i = 0; i < count; ++i) {
    AttributeRecord a;
    if (FSGetObjectSegA(f, &cursor, &a)) break;
    v.push_back(a);
  }
  return v;
}

}  // namespace

TEST_F(Vertices, InsertBeforeTheFirstVertexKeepsAPartStartFirst) {
  Open(FullFormSquare());
  // Null attributes mean that the new vertex copies those of the vertex it pushes back. The part
  // flag moves to the new vertex, or the part would start twice.
  ASSERT_EQ(InsertObjectSegInRecord(file(), 0, 0, 5, 5, nullptr), 0);
  std::vector<AttributeRecord> v = ReadAll(file());
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0].x, 5);
  EXPECT_EQ(v[0].partStart, 1);
  EXPECT_EQ(v[0].values[kAttrTLID], 100);  // values of the vertex it goes before
  EXPECT_EQ(v[1].x, 10);
  EXPECT_EQ(v[1].partStart, 0);
  EXPECT_EQ(v[4].values[kAttrTLID], 103);
}

TEST_F(Vertices, InsertInsideShiftsTheRestAndNeverStartsAPart) {
  Open(FullFormSquare());
  // Given attributes are taken whole, with nothing copied from the neighbours.
  AttributeRecord attrs = {};
  attrs.values[kAttrSAL] = 250;
  ASSERT_EQ(InsertObjectSegInRecord(file(), 0, 2, 20, 15, &attrs), 0);
  std::vector<AttributeRecord> v = ReadAll(file());
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[2].y, 15);
  EXPECT_EQ(v[2].partStart, 0);
  EXPECT_EQ(v[2].values[kAttrSAL], 250);
  EXPECT_EQ(v[3].y, 20);
  EXPECT_EQ(v[3].values[kAttrTLID], 102);
  EXPECT_EQ(v[0].partStart, 1);
}

TEST_F(Vertices, InsertRefusesAnObjectNotInFullFormOrAnIndexOutside) {
  Open(PolylineRecord());
  EXPECT_NE(InsertObjectSegInRecord(file(), 0, 1, 5, 5, nullptr), 0);
  Open(FullFormSquare());
  // The index names the vertex to insert before, so it must be below the count; 4 would append,
  // and is refused.
  EXPECT_NE(InsertObjectSegInRecord(file(), 0, 4, 5, 5, nullptr), 0);
  EXPECT_NE(InsertObjectSegInRecord(file(), 0, -1, 5, 5, nullptr), 0);
  EXPECT_EQ(ReadAll(file()).size(), 4u);
}

TEST_F(Vertices, DeleteRefusesAnchorsAndTheMinimumAndShiftsTheRest) {
  Open(FullFormSquare());
  AttributeRecord removed;
  {
    // The scope ends this script before the next one starts, so each counts only its own boxes.
    AlertScript alerts;
    EXPECT_EQ(DeleteObjectSegInRecord(file(), 0, 0, &removed), -1);
    ASSERT_EQ(alerts.boxes.size(), 1u);
    EXPECT_EQ(alerts.boxes[0].text, "This is an anchor point of the selected object, and cannot be deleted.");
  }
  ASSERT_EQ(DeleteObjectSegInRecord(file(), 0, 1, &removed), 0);
  EXPECT_EQ(removed.values[kAttrTLID], 101);
  std::vector<AttributeRecord> v = ReadAll(file());
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].values[kAttrTLID], 102);
  EXPECT_EQ(v[2].values[kAttrTLID], 103);
  AlertScript alerts;
  // Three points are the least a polygon may have, so the second deletion fails and must leave the
  // record as it is.
  EXPECT_EQ(DeleteObjectSegInRecord(file(), 0, 1, &removed), -1);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, "This object already has the minimum number of points allowed.");
  EXPECT_EQ(ReadAll(file()).size(), 3u);
}

TEST_F(Vertices, SetAttributesReplacesValuesKeepsPoint) {
  Open(FullFormSquare());
  AttributeRecord attrs = {};
  attrs.x = 999;  // only the values are used
  attrs.values[kAttrZCL] = 54321;
  attrs.values[kAttrINVIS] = 1;
  AttributeRecord previous;
  ASSERT_EQ(SetObjectSegAttributesInRecord(file(), 0, 2, attrs, &previous), 0);
  EXPECT_EQ(previous.values[kAttrTLID], 102);
  std::vector<AttributeRecord> v = ReadAll(file());
  EXPECT_EQ(v[2].x, 20);
  EXPECT_EQ(v[2].values[kAttrZCL], 54321);
  // Values are replaced as a set, not merged: the TLID was 0 in attrs, so the old 102 is gone.
  EXPECT_EQ(v[2].values[kAttrTLID], 0);
  // The fifteen stored values give 0x7FFF and the invisible bit adds 0x8000. Without the cast the
  // signed mask would compare as -1.
  EXPECT_EQ((u16)v[2].mask, 0xFFFF);
  EXPECT_EQ(v[3].values[kAttrTLID], 103);
}
