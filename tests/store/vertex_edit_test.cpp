// Vertex edits on whole objects and the object creation, copying and
// deletion they rest on, on a map folder whose layer files are made
// through the store's own calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/two_maps.h"
#include "store/edits/undo.h"
#include "store/records/aliases.h"
#include "store/tables/bounds_change.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "store/records/object_copy.h"
#include "store/records/object_delete.h"
#include "store/records/object_field_io.h"
#include "store/records/object_file.h"
#include "store/records/object_vertex_edit.h"
#include "store/records/summary_file.h"
#include "store/records/vertex_file.h"

namespace {

// The first character sits in the lowest byte, so "A41" is 0x313441.
const i32 kCFCC_A41 = 'A' | ('4' << 8) | ('1' << 16);

// One stored vertex: point, part flag and the values of its mask bits 0-14.
struct StoredVertex {
  i32 x, y;
  bool start;
  u16 mask;
  // One entry for each set mask bit, lowest bit first: mask 0x0003 needs two values, TLID and then
  // CFCC. VertexBytes() writes what it is given and does not compare the two.
  std::vector<u32> values;
};

// Lays vertices out as on disk: ten bytes for x, y and mask, then four for each value. The part
// flag is the top bit of the x word, so x must not be negative. Street() takes 10 + 18 + 10 + 14 =
// 52 bytes.
std::vector<uint8_t> VertexBytes(const std::vector<StoredVertex>& vs) {
  Bytes b;
  size_t at = 0;
  for (const StoredVertex& v : vs) {
    b.Put32(at, (v.start ? 0x80000000u : 0u) | (u32)v.x).Put32(at + 4, (u32)v.y).Put16(at + 8, v.mask);
    at += 10;
    for (u32 value : v.values) {
      b.Put32(at, value);
      at += 4;
    }
  }
  return b.b;
}

// P (part start), Q with TLID 7 and CFCC "A41", R without values, S with a
// real TLID of 0: a POLYLINE of 52 vertex bytes.
std::vector<StoredVertex> Street() {
  return {{100000001, 50000001, true, 0x0000, {}},
          {100000101, 50000001, false, 0x0003, {7, (u32)kCFCC_A41}},
          {100000201, 50000101, false, 0x0000, {}},
          {100000201, 50000201, false, 0x0001, {0}}};
}

// The first n of five points, at most 5, without repeating the first at the end. The fifth lies
// above the square, so removing it changes the bounds.
std::vector<StoredVertex> Ring(int n) {
  const i32 xy[5][2] = {{100000001, 50000001},
                        {100000101, 50000001},
                        {100000101, 50000101},
                        {100000001, 50000101},
                        {100000051, 50000151}};
  std::vector<StoredVertex> v;
  for (int i = 0; i < n; ++i) v.push_back({xy[i][0], xy[i][1], i == 0, 0x0000, {}});
  return v;
}

// The layer file's object file, brought to the front of the cache.
BufferedFile* Obj(i32 map, i32 layer) {
  // AllocateSpaceForFile() is called for its effect on the cache: afterwards the file in front is
  // the one asked for. Take the pointer again after calls that may bring another file forward, as
  // MakeAlias() does after creating a record.
  i32 mi, fi;
  EXPECT_EQ(AllocateSpaceForFile(map, layer, kObjFileType, 1024, &mi, &fi), 0);
  return CurrentObjFile();
}

class VertexEdit : public TwoMapTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    MakeTwoMaps({{"Roads"}, {"Streets"}});
    // The layers get their IDs when MakeTwoMaps() has run, so they can only be looked up here.
    roads_ = LayerNameToID("Roads");
    streets_ = LayerNameToID("Streets");
    SetExtendMapWarned(1);  // new maps have no border yet
  }
  void TearDown() override {
    // The flag is global and would otherwise carry over to later tests.
    SetExtendMapWarned(0);
    MapTreeTest::TearDown();
  }

  // A POLYLINE or POLYGON named `name` holding the stored vertices, its
  // rect the bounds of its points.
  ObjectRef MakeLine(u8 type, const std::vector<StoredVertex>& vs, const char* name = "Elm St", i32 layer = -1) {
    // A default argument cannot name a member, so -1 stands for roads_.
    if (layer == -1) layer = roads_;
    std::vector<uint8_t> bytes = VertexBytes(vs);
    ObjectID id;
    NewObjectID(&id);
    i32 pos = -1;
    NewObject line;
    line.mapID = alpha_;
    line.layerID = layer;
    line.type = type;
    line.id = id;
    line.digitizationScale = 24000;
    line.nameCapacity = (i16)strlen(name);
    line.vertexCount = (i32)vs.size();
    // The record gets exactly the room its vertices need. With nothing to spare, the first edit of
    // a line made here has to copy it into a larger record.
    line.vertexBytes = (i32)bytes.size();
    EXPECT_EQ(CreateEmptyObject(line, &pos), 0);
    BufferedFile* f = Obj(alpha_, layer);
    EXPECT_EQ(FSSetObjectName(f, pos, "", name, 0), 0);
    i32 count, first;
    EXPECT_EQ(FSGetObjectNumSegs(f, pos, &count, &first), 0);
    // In pieces no longer than the file's buffer, which a long line exceeds.
    for (size_t at = 0; at < bytes.size(); at += 1000) {
      i32 n = (i32)std::min<size_t>(1000, bytes.size() - at);
      EXPECT_EQ(WriteFieldBytes(f, first + 6 + (i32)at, n, bytes.data() + at, "test"), 0);
    }
    // Creation leaves a zero rect in the summary, and the bounds come from the stored points, so
    // this must follow the writing of the vertices.
    EXPECT_EQ(RecomputeObjectWRect(alpha_, layer, pos), 0);
    ObjectRef ref;
    return *MakeObjectRef(&ref, alpha_, layer, pos);
  }

  // Reads the vertices in order, FSGetObjectSegA() moving the cursor past each one. A failed read
  // ends the list early, so callers should check its size first. used receives the bytes the
  // vertices take, space the room the record has for them.
  std::vector<AttributeRecord> Vertices(const ObjectRef& ref, i32* used = nullptr, i32* space = nullptr) {
    std::vector<AttributeRecord> v;
    BufferedFile* f = Obj(ref.mapID, ref.layerID);
    i32 count, first;
    if (FSGetObjectNumSegs(f, ref.position, &count, &first)) return v;
    i32 cursor = first;
    for (i32 i = 0; i < count; ++i) {
      AttributeRecord a;
      if (FSGetObjectSegA(f, &cursor, &a)) break;
      v.push_back(a);
    }
    if (used) *used = cursor - first;
    if (space) FSGetObjectSegSpace(f, ref.position, first, space);
    return v;
  }

  // Every summary record of the layer file, as stored.
  std::vector<SummaryRecord> Summaries(i32 map, i32 layer) {
    i32 mi = MapIDToIndex(map);
    const LayerFileRecord* lf = LayerFileAt(mi, LayerIDToFileIndex(mi, layer));
    // The records may still be in the buffers, while ReadFile() reads the disk. Deleted records
    // are returned too, with the complement of their position.
    EXPECT_EQ(FlushBufferedFiles(), 0);
    std::vector<uint8_t> sum = ReadFile(Folder(map) + lf->baseName + ".SUM");
    std::vector<SummaryRecord> v(sum.size() / 32);
    for (size_t k = 0; k < v.size(); ++k) SummaryRecordFromDisk(&sum[32 * k], &v[k]);
    return v;
  }

  i32 ObjLength(i32 map, i32 layer) { return Obj(map, layer)->fileLength; }

  // Takes the count from the .LYR on disk and checks it against the layer table, so each use also
  // tests that file and memory agree. It does not flush anything first.
  i32 StoredCount(i32 map, i32 layer) {
    i32 mi = MapIDToIndex(map);
    const LayerFileRecord* lf = LayerFileAt(mi, LayerIDToFileIndex(mi, layer));
    std::vector<uint8_t> lyr = ReadFile(Folder(map) + lf->baseName + ".LYR");
    LayerFileImage img;
    LayerFileImageFromDisk(lyr.data(), &img);
    EXPECT_EQ(img.objectCount, lf->objectCount);
    return img.objectCount;
  }

  i32 roads_ = 0, streets_ = 0;
};

}  // namespace

TEST_F(VertexEdit, NewRecordsHaveTheCreationSizes) {
  AlertScript alerts;
  ObjectID id = {0x11223344u, 0x55667788u};
  struct Case {
    u8 type;
    i16 name, text;
    i32 count, bytes;
    i32 size;
  } cases[] = {
      {kObjectPoint, 10, 0, 0, 0, 81},      // 69 + 10 + 2
      {kObjectPolyline, 6, 0, 4, 40, 121},  // 69 + 6 + 46
      {kObjectText, 0, 20, 0, 0, 95},       // 69 + 6 + 20
      {kObjectPicture, 3, 0, 0, 0, 105},    // 69 + 3 + 33
      {kObjectAlias, 4, 0, 0, 0, 73},       // 69 + 4
  };
  i32 expected = 0;
  for (const Case& c : cases) {
    i32 pos = -1;
    NewObject object;
    object.mapID = alpha_;
    object.layerID = roads_;
    object.type = c.type;
    object.id = id;
    object.digitizationScale = 24000;
    object.nameCapacity = c.name;
    object.textCapacity = c.text;
    object.vertexCount = c.count;
    object.vertexBytes = c.bytes;
    ASSERT_EQ(CreateEmptyObject(object, &pos), 0);
    // Each record starts where the one before it ends: 0, 81, 202, 297 and 402, which leaves a
    // file of 475 bytes.
    EXPECT_EQ(pos, expected) << (int)c.type;
    BufferedFile* f = Obj(alpha_, roads_);
    i32 length, flags;
    ASSERT_EQ(FSGetObjectLength(f, pos, &length), 0);
    // The stored length leaves out four bytes of the record, so the 81-byte point stores 77.
    EXPECT_EQ(length, c.size - 4);
    ASSERT_EQ(FSGetObjectVersionFlags(f, pos, &flags), 0);
    EXPECT_EQ(flags, 3);
    i32 after;
    ASSERT_EQ(FSGetObjectAfterNameOffset(f, pos, &after), 0);
    // The name follows 69 fixed bytes and takes its full capacity, whether filled or not: the
    // point at 0 with capacity 10 has its next field at 79.
    EXPECT_EQ(after, pos + 69 + c.name);
    expected += c.size;
  }
  EXPECT_EQ(ObjLength(alpha_, roads_), expected);
  std::vector<SummaryRecord> sums = Summaries(alpha_, roads_);
  ASSERT_EQ(sums.size(), 5u);
  EXPECT_EQ(sums[1].position, 81);
  EXPECT_TRUE(EqualWRects(sums[1].rect, ZeroWRect));
  EXPECT_TRUE(EqualObjectIDs(sums[1].id, id));
  EXPECT_EQ(StoredCount(alpha_, roads_), 5);
  EXPECT_TRUE(alerts.boxes.empty());

  // A capacity the stored length bytes cannot hold writes nothing.
  i32 pos = -1;
  NewObject longName;
  longName.mapID = alpha_;
  longName.layerID = roads_;
  longName.type = kObjectPoint;
  longName.id = id;
  longName.nameCapacity = 128;
  EXPECT_EQ(CreateEmptyObject(longName, &pos), -1);
  SetUseAlertBox(1);
  NewObject crowded;  // five vertices cannot fit in 40 bytes
  crowded.mapID = alpha_;
  crowded.layerID = roads_;
  crowded.type = kObjectPolyline;
  crowded.id = id;
  // A vertex takes at least 10 bytes even without values, so five need 50.
  crowded.vertexCount = 5;
  crowded.vertexBytes = 40;
  EXPECT_EQ(CreateEmptyObject(crowded, &pos), -1);
  // Both refusals come before anything is appended, so the file keeps its length.
  EXPECT_EQ(ObjLength(alpha_, roads_), expected);
  ASSERT_EQ(alerts.boxes.size(), 2u);
  EXPECT_NE(alerts.boxes[1].text.find("CreateEmptyObject()"), std::string::npos) << alerts.boxes[1].text;
}

// In full form every vertex carries all 15 values and takes 10 + 15 * 4 = 70 bytes. A value
// missing from the mask is taken from the vertex before it, except at a part start. The copy also
// gets 1000 spare bytes for later inserts.
TEST_F(VertexEdit, ExpandCopiesIntoFullFormFillingValuesForward) {
  AlertScript alerts;
  ObjectRef ref = MakeLine(kObjectPolyline, Street());
  i32 oldPos = ref.position;
  // New records are appended, so the present length is where the copy must begin.
  i32 end = ObjLength(alpha_, roads_);
  WRect rect = Summaries(alpha_, roads_)[0].rect;

  ASSERT_EQ(ExpandObjectSegs(&ref, 0), 0);
  EXPECT_EQ(ref.position, end);  // a new record at the end of the file
  i32 used = 0, space = 0;
  std::vector<AttributeRecord> v = Vertices(ref, &used, &space);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(used, 4 * 70);
  EXPECT_EQ(space, 4 * 70 + 1000);
  EXPECT_EQ(v[0].partStart, 1);
  EXPECT_EQ(v[0].values[kAttrTLID], 0);  // a part start keeps its own
  EXPECT_EQ(v[1].values[kAttrTLID], 7);
  EXPECT_EQ(v[2].values[kAttrTLID], 7);  // filled forward
  EXPECT_EQ(v[2].values[kAttrCFCC], kCFCC_A41);
  // S stores a TLID of 0 but no CFCC. The stored zero replaces the 7 while A41 is carried on, so a
  // zero must not be taken for a missing value.
  EXPECT_EQ(v[3].values[kAttrTLID], 0);  // its own real zero
  EXPECT_EQ(v[3].values[kAttrCFCC], kCFCC_A41);
  EXPECT_EQ(v[3].x, 100000201);
  EXPECT_EQ(v[3].y, 50000201);

  char prefix[128], name[128];
  ASSERT_EQ(FSGetObjectName(Obj(alpha_, roads_), ref.position, prefix, name, nullptr), 0);
  EXPECT_STREQ(name, "Elm St");
  std::vector<SummaryRecord> sums = Summaries(alpha_, roads_);
  ASSERT_EQ(sums.size(), 2u);
  EXPECT_EQ(sums[0].position, ~oldPos);  // the old record is deleted
  EXPECT_EQ(sums[1].position, ref.position);
  EXPECT_TRUE(EqualWRects(sums[1].rect, rect));
  EXPECT_TRUE(EqualObjectIDs(sums[1].id, sums[0].id));
  EXPECT_EQ(std::string((const char*)sums[1].nameKey, 4), "Elm ");
  // The copy adds one to the count and the deletion of the old record takes one off.
  EXPECT_EQ(StoredCount(alpha_, roads_), 1);  // still one live object

  // In full form with room to spare, nothing moves.
  ObjectRef again = ref;
  // 14 vertices need 980 of the 1000 spare bytes and fit; 15 need 1050 and force a new record.
  ASSERT_EQ(ExpandObjectSegs(&again, 14), 0);
  EXPECT_EQ(again.position, ref.position);
  ASSERT_EQ(ExpandObjectSegs(&again, 15), 0);  // 15 more vertices do not fit 1000 bytes
  EXPECT_NE(again.position, ref.position);
  i32 more = 0;
  Vertices(again, nullptr, &more);
  EXPECT_GE(more, 4 * 70 + 15 * 70);
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(VertexEdit, InsertAtTheStartKeepsThePartStartFirst) {
  AlertScript alerts;
  ObjectRef ref = MakeLine(kObjectPolyline, Street());
  i32 oldPos = ref.position;
  ASSERT_EQ(InsertObjectSeg(&ref, 0, 99999901, 50000001, nullptr), 0);
  // The first edit puts the object into full form, which makes a new record, so callers must go on
  // with the updated ref.
  EXPECT_NE(ref.position, oldPos);
  std::vector<AttributeRecord> v = Vertices(ref);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0].x, 99999901);
  // The new first vertex takes over the part flag and the old one loses it; otherwise the line
  // would have two parts.
  EXPECT_EQ(v[0].partStart, 1);
  EXPECT_EQ(v[1].x, 100000001);
  EXPECT_EQ(v[1].partStart, 0);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(v[i].partStart, 0);
  // The bounds follow the new point.
  std::vector<SummaryRecord> sums = Summaries(alpha_, roads_);
  EXPECT_EQ(sums.back().rect.xMin, 99999901);

  // Inside, with values given: no new copy is needed for the next one.
  AttributeRecord attrs = {};
  attrs.values[kAttrSAL] = 250;
  i32 at = ref.position;
  // The spare bytes left by the first insert hold another 70, so the record stays where it is.
  ASSERT_EQ(InsertObjectSeg(&ref, 2, 100000051, 50000001, &attrs), 0);
  EXPECT_EQ(ref.position, at);
  v = Vertices(ref);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[2].partStart, 0);
  EXPECT_EQ(v[2].values[kAttrSAL], 250);
  // Q began at index 1; the inserts at 0 and 2 have moved it to 3, with its values unchanged.
  EXPECT_EQ(v[3].values[kAttrTLID], 7);

  // An index outside the vertices changes nothing.
  EXPECT_EQ(InsertObjectSeg(&ref, 6, 1, 1, nullptr), -1);
  EXPECT_EQ(ref.position, at);
  EXPECT_EQ(Vertices(ref).size(), 6u);
  EXPECT_TRUE(alerts.boxes.empty());
}

// A polygon needs at least three points, and its vertex 0 is fixed. The first case asks for index
// 1, so that only the minimum can refuse it; the second has a point to spare, so that only the
// anchor rule can.
TEST_F(VertexEdit, DeleteRefusalsAlertAndLeaveTheObjectWhereItIs) {
  struct Case {
    int vertices;
    i32 index;
    const char* alert;
  } cases[] = {
      {3, 1, "This object already has the minimum number of points allowed."},
      {4, 0, "This is an anchor point of the selected object, and cannot be deleted."},
  };
  for (const Case& c : cases) {
    AlertScript alerts;
    ObjectRef ref = MakeLine(kObjectPolygon, Ring(c.vertices));
    // The length is taken before the call to show that the refusal comes before the copy into full
    // form; the file would grow otherwise.
    i32 pos = ref.position, end = ObjLength(alpha_, roads_);
    AttributeRecord removed;
    EXPECT_EQ(DeleteObjectSeg(&ref, c.index, &removed), -1);
    ASSERT_EQ(alerts.boxes.size(), 1u);
    EXPECT_EQ(alerts.boxes[0].text, c.alert);
    EXPECT_EQ(ref.position, pos);
    EXPECT_EQ(ObjLength(alpha_, roads_), end);  // not copied
    EXPECT_EQ(Vertices(ref).size(), (size_t)c.vertices);
  }
}

TEST_F(VertexEdit, DeleteShiftsTheRestAndPassesTheVertexBack) {
  AlertScript alerts;
  ObjectRef ref = MakeLine(kObjectPolygon, Ring(5));
  AttributeRecord removed;
  // Index 4 is the point above the square. Without it yMax falls from 50000151 to 50000101, so the
  // bounds must be computed again and not merely widened.
  ASSERT_EQ(DeleteObjectSeg(&ref, 4, &removed), 0);
  EXPECT_EQ(removed.x, 100000051);
  EXPECT_EQ(removed.y, 50000151);
  std::vector<AttributeRecord> v = Vertices(ref);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[3].y, 50000101);
  // The bounds shrink to the remaining points.
  EXPECT_EQ(Summaries(alpha_, roads_).back().rect.yMax, 50000101);
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(VertexEdit, SetAttributesReturnsThePreviousOnes) {
  AlertScript alerts;
  ObjectRef ref = MakeLine(kObjectPolyline, Street());
  AttributeRecord attrs = {};
  attrs.x = 5;  // only the values count
  attrs.values[kAttrZCL] = 12345;
  attrs.values[kAttrINVIS] = 1;
  AttributeRecord previous;
  // The previous values come back, and so does the vertex's own point; the 5 passed in as x is
  // ignored.
  ASSERT_EQ(SetObjectSegAttributes(&ref, 1, attrs, &previous), 0);
  EXPECT_EQ(previous.values[kAttrTLID], 7);
  EXPECT_EQ(previous.values[kAttrCFCC], kCFCC_A41);
  EXPECT_EQ(previous.x, 100000101);

  AttributeRecord second = {};
  second.values[kAttrTLID] = 9;
  ASSERT_EQ(SetObjectSegAttributes(&ref, 1, second, &previous), 0);
  EXPECT_EQ(previous.values[kAttrZCL], 12345);
  EXPECT_EQ(previous.values[kAttrINVIS], 1);
  // The first call replaced the whole set and did not merge it, so its zero TLID took the place of
  // the 7.
  EXPECT_EQ(previous.values[kAttrTLID], 0);
  std::vector<AttributeRecord> v = Vertices(ref);
  EXPECT_EQ(v[1].x, 100000101);
  EXPECT_EQ(v[1].values[kAttrTLID], 9);
  // Bits 0 to 14 are all set: in full form every value is stored, zeros included.
  EXPECT_EQ((u16)v[1].mask, 0x7FFF);
  // As first stored, R had no values and took its TLID from Q. The copy into full form wrote the 7
  // into R itself, so a later change to Q no longer reaches it.
  EXPECT_EQ(v[2].values[kAttrTLID], 7);  // its neighbour is untouched
  // There are four vertices, so index 4 is one too many.
  EXPECT_EQ(SetObjectSegAttributes(&ref, 4, second, &previous), -1);
  EXPECT_TRUE(alerts.boxes.empty());
}

// Undo of a series of segment attribute changes gives every changed vertex
// its values from before the series back, on a long line too, where a
// vertex's index does not fit 16 bits; a second Undo redoes the series.
TEST_F(VertexEdit, UndoOfSegmentAttributesRestoresVerticesPastSixteenBits) {
  AlertScript alerts;
  std::vector<StoredVertex> vs;
  // Each vertex stores one value and takes 14 bytes, 560014 in all, which MakeLine() writes in 561
  // pieces.
  for (i32 i = 0; i < 40001; ++i) vs.push_back({100000001 + i, 50000001 + (i % 2), i == 0, 0x0001, {7}});
  ObjectRef ref = MakeLine(kObjectPolyline, vs);
  // The lock state is global and is put back at the end of the test.
  const int8_t lock = LayerAt(LayerIDToIndex(roads_))->lockState;
  SetLayerLockState(LayerIDToIndex(roads_), kLockOwnUnlocked);  // Undo refuses a locked layer
  EditSettings().Undo.ref = ref;
  EditSettings().UndoKind = kUndoSegmentAttributes;
  struct Change {
    i32 index;
    u32 tlid;
  };
  // 32768 twice: the first value before the series is the one kept.
  const Change changes[] = {{5, 105}, {32767, 132767}, {32768, 132768}, {32768, 232768}, {40000, 140000}};
  // True only for the first change, which starts a new undo list; the later ones add to it.
  bool fresh = true;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.index);
    // Must come before the change, since it records the values the vertex has now. The second
    // entry for 32768 would otherwise bring in 132768, though Undo has to go back to 7.
    ASSERT_EQ(UpdateUndoAttributeList(c.index, fresh), 0);
    fresh = false;
    AttributeRecord attrs = {};
    attrs.values[kAttrTLID] = (i32)c.tlid;
    // SetObjectSegAttributes() may move the object, as the first change does by expanding it. The
    // updated ref is stored back so that the next change and Undo() find the live record.
    ObjectRef r = gSettings.Undo.ref;
    AttributeRecord previous;
    ASSERT_EQ(SetObjectSegAttributes(&r, c.index, attrs, &previous), 0);
    EditSettings().Undo.ref = r;
  }
  struct Expect {
    i32 index;
    i32 undone, redone;
  };
  // Vertices 4 and 32769 were not changed and must keep 7 in both rounds. 40000 would become
  // -25536 in a signed 16-bit index.
  const Expect expects[] = {{4, 7, 7}, {5, 7, 105}, {32767, 7, 132767}, {32768, 7, 232768}, {32769, 7, 7},
                            {40000, 7, 140000}};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "undone" : "redone");
    // The same call serves both rounds: it exchanges the stored values with those of the line, so
    // the second call brings the changes back.
    ASSERT_EQ(Undo(), 0);
    std::vector<AttributeRecord> v = Vertices(gSettings.Undo.ref);
    ASSERT_EQ(v.size(), vs.size());
    for (const Expect& e : expects) {
      SCOPED_TRACE(e.index);
      EXPECT_EQ(v[(size_t)e.index].values[kAttrTLID], round == 0 ? e.undone : e.redone);
      EXPECT_EQ(v[(size_t)e.index].x, 100000001 + e.index);
    }
  }
  EXPECT_TRUE(alerts.boxes.empty());
  // Undo selected the line; the tests after this one start from no selection.
  RemoveAllSelectedObjects();
  EditSettings().UndoKind = kUndoNothing;
  SetLayerLockState(LayerIDToIndex(roads_), lock);
}

namespace {

// An ALIAS of the object at target, named name.
i32 MakeAlias(i32 map, i32 layer, i32 target, const char* name) {
  // An alias has no bounds of its own: the first two words of its rect hold the target's ID. The
  // target's alias count is set to 1, so the helper suits a target with one alias.
  BufferedFile* f = Obj(map, layer);
  ObjectID targetID, id;
  if (FSGetObjectID(f, target, &targetID)) return -1;
  NewObjectID(&id);
  i32 pos = -1;
  NewObject alias;
  alias.mapID = map;
  alias.layerID = layer;
  alias.type = kObjectAlias;
  alias.id = id;
  alias.nameCapacity = (i16)strlen(name);
  if (CreateEmptyObject(alias, &pos)) return -1;
  f = Obj(map, layer);
  WRect holder = {(i32)targetID.word0, (i32)targetID.word1, 0, 0};
  if (FSSetObjectName(f, pos, "", name, 0) || FSSetObjectWorldRect(f, pos, holder) ||
      FSSetObjectAliasCount(f, target, 1))
    return -1;
  return pos;
}

// Gathers the position of each alias and the ID it points to; data is the vector handed to
// ForEachAlias().
i32 CollectAlias(BufferedFile*, i32 position, const SummaryRecord&, const ObjectID& target, i32, void* data) {
  ((std::vector<std::pair<i32, ObjectID>>*)data)->push_back({position, target});
  return 0;
}

}  // namespace

TEST_F(VertexEdit, CopyToAnotherLayerCarriesAliasesWhenAsked) {
  AlertScript alerts;
  // The first round copies the object alone, the second takes its alias along. Each round makes a
  // new line and alias in Roads, and both leave the original line there.
  for (int withAliases = 0; withAliases < 2; ++withAliases) {
    SCOPED_TRACE(withAliases);
    ObjectRef ref = MakeLine(kObjectPolyline, Street(), "Elm St", roads_);
    i32 alias = MakeAlias(alpha_, roads_, ref.position, "Old Elm");
    ASSERT_GE(alias, 0);
    // Counted after the line and alias are made, so that only the copy can change it.
    i32 roadsBefore = StoredCount(alpha_, roads_);
    i32 copy = -1;
    ObjectCopy c;
    c.from = ref;
    c.toMapID = alpha_;
    c.toLayerID = streets_;
    c.nameCapacity = 6;
    c.vertexCount = 4;
    // The 52 bytes are the stored size, not the full form's 280: a copy keeps the vertices as they
    // are, which the mask checked below confirms.
    c.vertexBytes = 52;
    c.warn = 1;
    i32 status = withAliases ? FSCopyObjectAndAliases(c, &copy) : FSCopyObjectWithoutAliases(c, &copy);
    ASSERT_EQ(status, 0);
    // The copy is the same object: ID, name and stored vertices.
    ObjectID a, b;
    ASSERT_EQ(FSGetObjectID(Obj(alpha_, roads_), ref.position, &a), 0);
    ASSERT_EQ(FSGetObjectID(Obj(alpha_, streets_), copy, &b), 0);
    EXPECT_TRUE(EqualObjectIDs(a, b));
    ObjectRef copied;
    MakeObjectRef(&copied, alpha_, streets_, copy);
    std::vector<AttributeRecord> v = Vertices(copied);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].values[kAttrTLID], 7);
    EXPECT_EQ((u16)v[1].mask, 0x0003);  // as stored

    std::vector<std::pair<i32, ObjectID>> moved, left;
    ASSERT_EQ(ForEachAlias(alpha_, streets_, copy, &CollectAlias, &moved, 0), 0);
    // The copy shares the original's ID, so aliases are looked for in each layer separately to see
    // which of the two they belong to.
    ASSERT_EQ(ForEachAlias(alpha_, roads_, ref.position, &CollectAlias, &left, 0), 0);
    if (withAliases) {
      ASSERT_EQ(moved.size(), 1u);
      EXPECT_TRUE(EqualObjectIDs(moved[0].second, a));
      char prefix[128], name[128];
      ASSERT_EQ(FSGetObjectName(Obj(alpha_, streets_), moved[0].first, prefix, name, nullptr), 0);
      EXPECT_STREQ(name, "Old Elm");
      EXPECT_TRUE(left.empty());  // the old alias is deleted, in full
      EXPECT_EQ(StoredCount(alpha_, roads_), roadsBefore - 1);
      std::vector<SummaryRecord> streets = Summaries(alpha_, streets_);
      // The alias was appended last. Its summary rect must be zero, because the words in its
      // record are an ID and not coordinates.
      EXPECT_TRUE(EqualWRects(streets.back().rect, ZeroWRect));
    } else {
      EXPECT_TRUE(moved.empty());
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(left[0].first, alias);
      EXPECT_EQ(StoredCount(alpha_, roads_), roadsBefore);
    }
  }
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(VertexEdit, CopyToAnotherMapTakesItsCodeAndEmptiesANameThatDoesNotFit) {
  AlertScript alerts;
  ObjectRef ref = MakeLine(kObjectPolyline, Street(), "Elm Street");
  i32 copy = -1;
  ObjectCopy c;
  c.from = ref;
  c.toMapID = beta_;
  c.toLayerID = roads_;
  // "Elm Street" has ten characters and does not fit five. The name is emptied, not cut to "Elm
  // S", and the copy still succeeds.
  c.nameCapacity = 5;
  c.vertexCount = 4;
  c.vertexBytes = 52;
  ASSERT_EQ(FSCopyObjectWithoutAliases(c, &copy), 0);
  BufferedFile* f = Obj(beta_, roads_);
  char k1[5], k2[5], k3[6], prefix[128], name[128];
  u32 time;
  ASSERT_EQ(FSGetObjectKeys(f, copy, k1, k2, k3, &time), 0);
  // The third key must be that of the map copied to and the second the current user's code, so the
  // keys are written anew and not copied.
  EXPECT_STREQ(k3, "BE002");
  EXPECT_EQ(std::string(k2), std::string(CurrentUser.header.code));
  ASSERT_EQ(FSGetObjectName(f, copy, prefix, name, nullptr), 0);
  EXPECT_STREQ(name, "");
  std::vector<SummaryRecord> sums = Summaries(beta_, roads_);
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_TRUE(EqualWRects(sums[0].rect, Summaries(alpha_, roads_)[0].rect));
  EXPECT_EQ(StoredCount(beta_, roads_), 1);
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(VertexEdit, DeletionInFullTakesTheObjectOffTheCountOnce) {
  AlertScript alerts;
  ObjectRef a = MakeLine(kObjectPolyline, Street(), "Elm St");
  MakeLine(kObjectPolyline, Street(), "Oak St");
  ASSERT_EQ(StoredCount(alpha_, roads_), 2);
  ASSERT_EQ(MarkObjectDeleted(a.mapID, a.layerID, a.position, 0, 0, 0), 0);
  EXPECT_EQ(Summaries(alpha_, roads_)[0].position, ~a.position);
  EXPECT_EQ(StoredCount(alpha_, roads_), 1);
  // Deleting again must change nothing. A second complement would give the plain position and
  // bring the record back to life, and the count would fall from 1 to 0.
  ASSERT_EQ(MarkObjectDeleted(a.mapID, a.layerID, a.position, 0, 0, 0), 0);
  EXPECT_EQ(Summaries(alpha_, roads_)[0].position, ~a.position);
  EXPECT_EQ(StoredCount(alpha_, roads_), 1);
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(VertexEdit, CopiedTextAndPictureKeepTheirContentsAndThePictureFileGoesAlong) {
  AlertScript alerts;
  ObjectID id;
  NewObjectID(&id);
  i32 text = -1, pict = -1;
  NewObject object;
  object.mapID = alpha_;
  object.layerID = roads_;
  object.type = kObjectText;
  object.id = id;
  // Exactly the length of "Main Street". The copies below are given 11 and then 10, the two sides
  // of the limit.
  object.textCapacity = 11;
  ASSERT_EQ(CreateEmptyObject(object, &text), 0);
  char words[] = "Main Street";
  ASSERT_EQ(FSSetObjectText(Obj(alpha_, roads_), text, words, 0), 0);
  object.type = kObjectPicture;
  object.textCapacity = 0;
  ASSERT_EQ(CreateEmptyObject(object, &pict), 0);
  ASSERT_EQ(FSSetObjectPICTFile(Obj(alpha_, roads_), pict, "logo.bmp"), 0);
  // The record holds only the file's name; the picture itself lies in the map's folder.
  WriteFile("MAPA\\logo.bmp", {'B', 'M', 1, 2, 3});

  i32 copy = -1, cut = -1, moved = -1;
  ObjectCopy c;
  c.from = ObjectRef{alpha_, roads_, text};
  c.toMapID = alpha_;
  c.toLayerID = streets_;
  c.textCapacity = 11;
  ASSERT_EQ(FSCopyObjectWithoutAliases(c, &copy), 0);
  c.textCapacity = 10;
  ASSERT_EQ(FSCopyObjectWithoutAliases(c, &cut), 0);
  char got[256];
  ASSERT_EQ(FSGetObjectText(Obj(alpha_, streets_), copy, got, nullptr), 0);
  EXPECT_STREQ(got, "Main Street");
  ASSERT_EQ(FSGetObjectText(Obj(alpha_, streets_), cut, got, nullptr), 0);
  EXPECT_STREQ(got, "");  // too long for its capacity: emptied, not refused

  ObjectCopy toBeta;
  toBeta.from = ObjectRef{alpha_, roads_, pict};
  toBeta.toMapID = beta_;
  toBeta.toLayerID = roads_;
  // In the other map that name would point at nothing, so the copy has to bring the file into MAPB
  // too.
  ASSERT_EQ(FSCopyObjectWithoutAliases(toBeta, &moved), 0);
  ASSERT_EQ(FSGetObjectPICTFile(Obj(beta_, roads_), moved, got), 0);
  EXPECT_STREQ(got, "logo.bmp");
  EXPECT_EQ(ReadFile("MAPB\\logo.bmp"), std::vector<uint8_t>({'B', 'M', 1, 2, 3}));
  EXPECT_TRUE(alerts.boxes.empty());

  // A picture file that is not there fails the copy to another map.
  ASSERT_EQ(FSSetObjectPICTFile(Obj(alpha_, roads_), pict, "gone.bmp"), 0);
  // The same request succeeded above; only the missing file makes it fail now, with a single box.
  EXPECT_NE(FSCopyObjectWithoutAliases(toBeta, &moved), 0);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_NE(alerts.boxes[0].text.find("CopyFile()"), std::string::npos) << alerts.boxes[0].text;
}
