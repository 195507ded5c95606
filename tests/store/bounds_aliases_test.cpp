/*
 * Tests the store's record-level work on object bounds and aliases against small files built byte
 * by byte. The fixture keeps an object file and its summary file open together, because a bounds
 * change has to reach both and an alias walk reads both. Tests lay out records at fixed offsets,
 * run one operation, then compare the bytes or the records read back. Positions in summary records
 * are byte offsets into the object file, which is why record lengths matter throughout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/records/aliases.h"
#include "store/records/object_bounds.h"
#include "store/records/object_file.h"
#include "store/records/summary_file.h"
#include "store/records/vertex_file.h"
#include "store/records/wrect_disk.h"
#include "geometry/great_circle.h"
#include "support/store_fixture.h"
#include "support/alert_script.h"

namespace {

// Object and summary files of one layer file, both open.
class LayerFiles : public StoreFileTest {
 protected:
  // The object file is opened by the base fixture. An earlier summary is closed before its file is
  // rewritten, and sumOpen_ is set only once the open has succeeded.
  void OpenBoth(const std::vector<uint8_t>& obj, const std::vector<uint8_t>& sum) {
    Open(obj);
    CloseSummary();
    folder_.Write("LAYER.SUM", sum);
    ASSERT_EQ(FSOpenBuf(0, 0, folder_.File("LAYER.SUM").c_str(), &sum_, 1024, 0), 0);
    sumOpen_ = true;
  }
  // The flag makes this harmless when no summary is open, so OpenBoth and TearDown can both call
  // it.
  void CloseSummary() {
    if (sumOpen_) FSCloseBuf(&sum_);
    sumOpen_ = false;
  }
  void TearDown() override {
    CloseSummary();
    StoreFileTest::TearDown();
  }
  BufferedFile* summary() { return &sum_; }
  BufferedFile sum_ = {};
  bool sumOpen_ = false;
};

// An object record of a type with no name and `typePart` bytes after N.
std::vector<uint8_t> Record(uint8_t type, int typePart) {
  // The length at offset 0 leaves out its own four bytes: with a type part of 2 the record has 71
  // bytes and stores 67.
  Bytes r(69 + typePart);
  r.Put32(0, (uint32_t)(r.b.size() - 4)).Put32(21, 3).Put8(25, type);
  return r.b;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& rec) { to.insert(to.end(), rec.begin(), rec.end()); }

std::vector<uint8_t> SummaryBytes(i32 position, const WRect& r, ObjectID id) {
  SummaryRecord s = {};
  s.position = position;
  s.rect = r;
  s.id = id;
  std::vector<uint8_t> b(kSummaryRecordSize);
  SummaryRecordToDisk(s, b.data());
  return b;
}

struct FoundAlias {
  i32 position;
  ObjectID target;
  i32 record;
};

// The caller must pass a vector of FoundAlias as data. Returning 0 lets the walk go on, so a test
// can gather several hits.
i32 CollectAlias(BufferedFile*, i32 position, const SummaryRecord&, const ObjectID& target, i32 record, void* data) {
  ((std::vector<FoundAlias>*)data)->push_back({position, target, record});
  return 0;
}

}  // namespace

TEST_F(LayerFiles, OffsetMovesRectAndVerticesKeepingPartFlags) {
  Bytes r;
  // The type part starts at 69. Six bytes come before the vertices, which start at 75 and take ten
  // bytes each, so two vertices need 20.
  r.b = Record(kObjectPolyline, 6 + 20);
  r.Put32(34, 100).Put32(38, 200).Put32(42, 300).Put32(46, 400);
  r.Put32(71, 2);
  // The top bit of a vertex's x is the part flag and not part of the coordinate.
  r.Put32(75, 0x80000000u | 100).Put32(79, 200);
  r.Put32(85, 300).Put32(89, 400);
  Open(r.b);
  ASSERT_EQ(OffsetObjectGeometry(file(), 0, 10, -20), 0);
  // With dx 10 and dy -20, x 100 becomes 110 and y 200 becomes 180, while the flag bit stays set.
  Bytes e = r;
  e.Put32(34, 110).Put32(38, 180).Put32(42, 310).Put32(46, 380);
  e.Put32(75, 0x80000000u | 110).Put32(79, 180);
  e.Put32(85, 310).Put32(89, 380);
  EXPECT_EQ(Contents(), e.b);
}

TEST_F(LayerFiles, OffsetOfNothingWritesNothingAndRectOnlyTypesMoveOnlyTheRect) {
  Bytes r;
  r.b = Record(kObjectRect, 2);
  r.Put32(34, 100).Put32(38, 200).Put32(42, 300).Put32(46, 400);
  Open(r.b);
  ASSERT_EQ(OffsetObjectGeometry(file(), 0, 0, 0), 0);
  ASSERT_EQ(OffsetObjectGeometry(file(), 0, -5, 5), 0);
  Bytes e = r;
  e.Put32(34, 95).Put32(38, 205).Put32(42, 295).Put32(46, 405);
  EXPECT_EQ(Contents(), e.b);
}

namespace {
// The installed procedure takes no arguments, so its count has to live outside the test.
int gGeometryReads = 0;
void CountGeometryRead() { ++gGeometryReads; }
}  // namespace

TEST_F(LayerFiles, VertexBoundsTellTheSearchToForgetItsResults) {
  Bytes r;
  r.b = Record(kObjectPolygon, 6 + 30);
  // The vertices are (50, 60), (10, 90) and (70, 20), so x spans 10 to 70 and y 20 to 90. The flag
  // on the first x must not count as part of its value.
  r.Put32(71, 3);
  r.Put32(75, 0x80000000u | 50).Put32(79, 60);
  r.Put32(85, 10).Put32(89, 90);
  r.Put32(95, 70).Put32(99, 20);
  Open(r.b);
  gGeometryReads = 0;
  ObjectGeometryReadProc old = InstallObjectGeometryReadProc(&CountGeometryRead);
  WRect b;
  ASSERT_EQ(ComputeObjectWRectInFile(file(), 0, &b), 0);
  InstallObjectGeometryReadProc(old);
  EXPECT_EQ(gGeometryReads, 1);
  WRect e;
  SetWRect(&e, 10, 20, 70, 90);
  EXPECT_TRUE(EqualWRects(b, e));
}

TEST_F(LayerFiles, FindsTheSummaryRecordOfALiveOrDeletedObject) {
  std::vector<uint8_t> obj = Record(kObjectRect, 2);
  Append(obj, Record(kObjectRect, 2));
  WRect r;
  SetWRect(&r, 1, 2, 3, 4);
  std::vector<uint8_t> sum = SummaryBytes(0, r, ObjectID{1, 1});
  // A deleted object's position is stored complemented. Unlike a minus sign, this can also mark an
  // object at position 0, which becomes -1. The lookup takes the plain 71 and returns the record
  // as stored.
  Append(sum, SummaryBytes(~71, r, ObjectID{2, 2}));  // the second object, deleted
  OpenBoth(obj, sum);
  i32 offset = -1;
  SummaryRecord found;
  ASSERT_EQ(FindSummaryRecordInFile(summary(), 71, &offset, &found), 0);
  EXPECT_EQ(offset, 32);
  EXPECT_EQ(found.position, ~71);
  ASSERT_EQ(FindSummaryRecordInFile(summary(), 0, &offset, &found), 0);
  EXPECT_EQ(offset, 0);
  AlertScript alerts;
  EXPECT_EQ(FindSummaryRecordInFile(summary(), 500, &offset, &found), -1);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, "Technical Error: Summary record not found.");
}

TEST_F(LayerFiles, AliasWalkFindsTheAliasesOfAnObjectByItsID) {
  // Object 0: a POINT with ID (7, 7) and two aliases; object at 71: another
  // POINT; then three aliases: of object 0, of the other point, and a
  // deleted one of object 0.
  const ObjectID target{7, 7}, other{8, 8};
  std::vector<uint8_t> obj;
  Bytes p;
  p.b = Record(kObjectPoint, 2);
  p.Put32(26, 7).Put32(30, 7).Put8(66, 2);
  Append(obj, p.b);
  Bytes q;
  q.b = Record(kObjectPoint, 2);
  q.Put32(26, 8).Put32(30, 8).Put8(66, 1);
  Append(obj, q.b);
  // Two points of 71 bytes put the first alias at 142. Each alias takes 69 bytes, giving 211, 280
  // and a file end of 349.
  const i32 a1 = 142, a2 = 211, a3 = 280;
  for (ObjectID t : {target, other, target}) {
    Bytes a;
    a.b = Record(kObjectAlias, 0);
    // An alias keeps its target's ID at 34 and 38, where the other records here keep the start of
    // their rectangle.
    a.Put32(34, t.word0).Put32(38, t.word1);
    Append(obj, a.b);
  }
  ASSERT_EQ(obj.size(), 349u);
  WRect box;
  SetWRect(&box, 10, 10, 20, 20);
  std::vector<uint8_t> sum = SummaryBytes(0, box, target);
  Append(sum, SummaryBytes(71, box, other));
  // The summary record holds the alias's own ID, so the target can be learned only from the object
  // record.
  Append(sum, SummaryBytes(a1, ZeroWRect, ObjectID{9, 1}));
  Append(sum, SummaryBytes(a2, ZeroWRect, ObjectID{9, 2}));
  Append(sum, SummaryBytes(~a3, ZeroWRect, ObjectID{9, 3}));
  OpenBoth(obj, sum);

  std::vector<FoundAlias> found;
  ASSERT_EQ(ForEachAliasInFiles(file(), summary(), 0, &CollectAlias, &found, 0), 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].position, a1);
  // Records are numbered from 0, so the alias after the two points is record 2. The last argument
  // of the walk decides whether deleted aliases are reported too.
  EXPECT_EQ(found[0].record, 2);

  found.clear();
  ASSERT_EQ(ForEachAliasInFiles(file(), summary(), 0, &CollectAlias, &found, 1), 0);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[1].position, ~a3);  // as stored: complemented

  found.clear();
  // Position -1 asks for the aliases of all objects, and each hit then tells its own target.
  ASSERT_EQ(ForEachAliasInFiles(file(), summary(), -1, &CollectAlias, &found, 0), 0);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_TRUE(EqualObjectIDs(found[0].target, target));
  EXPECT_TRUE(EqualObjectIDs(found[1].target, other));

  found.clear();  // an alias itself has no aliases
  ASSERT_EQ(ForEachAliasInFiles(file(), summary(), a1, &CollectAlias, &found, 1), 0);
  EXPECT_TRUE(found.empty());
}

TEST_F(LayerFiles, BlockBoundsFileWidensOnlyAnEntryThatMustGrow) {
  std::string base = folder_.File("LAYER");
  Bytes sm2;
  // Each 16-byte entry bounds 1,000 summary records. The calls below pass a summary byte offset:
  // 2500 * 32 is record 2500 and falls in entry 2, while 3500 * 32 would need entry 3.
  for (int b = 0; b < 3; ++b)
    sm2.Put32(16 * b, 100).Put32(16 * b + 4, 100).Put32(16 * b + 8, 200).Put32(16 * b + 12, 200);
  folder_.Write("LAYER.SM2", sm2.b);
  WRect inside, outside;
  SetWRect(&inside, 150, 150, 160, 160);
  SetWRect(&outside, 150, 150, 260, 160);
  i32 changed = -1;
  ASSERT_EQ(WidenBlockBoundsFile(0, 0, base.c_str(), 2500 * 32, inside, &changed), 0);
  EXPECT_EQ(changed, 0);
  ASSERT_EQ(WidenBlockBoundsFile(0, 0, base.c_str(), 3500 * 32, outside, &changed), 0);
  EXPECT_EQ(changed, 0);  // records from 3000 on: no entry
  EXPECT_EQ(folder_.Read("LAYER.SM2"), sm2.b);
  ASSERT_EQ(WidenBlockBoundsFile(0, 0, base.c_str(), 2500 * 32, outside, &changed), 0);
  EXPECT_EQ(changed, 1);
  Bytes e = sm2;
  // Only xMax grows, from 200 to 260, because the other three sides already lie within the entry.
  e.Put32(16 * 2 + 8, 260);
  EXPECT_EQ(folder_.Read("LAYER.SM2"), e.b);
  std::string missing = folder_.File("NONE");
  // A missing block file is no error: the call returns 0 and reports no change.
  ASSERT_EQ(WidenBlockBoundsFile(0, 0, missing.c_str(), 0, outside, &changed), 0);
  EXPECT_EQ(changed, 0);
}

TEST_F(LayerFiles, BoundsChangeRewritesObjectKeysAndSummaryRecord) {
  Bytes r;
  r.b = Record(kObjectPolyline, 6 + 20);
  r.PutText(4, "OWNROWNR").Put32(34, 100).Put32(38, 200).Put32(42, 300).Put32(46, 400);
  r.Put32(71, 2);
  r.Put32(75, 0x80000000u | 100).Put32(79, 200);
  r.Put32(85, 300).Put32(89, 400);
  WRect old;
  SetWRect(&old, 100, 200, 300, 400);
  // The other object's record comes first, so the right one has to be found by position, at offset
  // 32.
  std::vector<uint8_t> sum = SummaryBytes(5000, old, ObjectID{3, 3});  // another object first
  Append(sum, SummaryBytes(0, old, ObjectID{4, 4}));
  OpenBoth(r.b, sum);
  ObjectBoundsChange move;
  move.obj = file();
  move.sum = summary();
  // This change is given as an offset with no rectangle; the circle test below sets a rectangle
  // instead.
  move.dx = 1000;
  move.dy = 2000;
  move.userCode = "EDIT";
  ObjectBoundsChanged changed;
  ASSERT_EQ(ChangeObjectWRectInFiles(move, &changed), 0);
  EXPECT_TRUE(EqualWRects(changed.oldRect, old));
  WRect moved;
  SetWRect(&moved, 1100, 2200, 1300, 2400);
  EXPECT_TRUE(EqualWRects(changed.newRect, moved));
  EXPECT_EQ(changed.summaryOffset, 32);
  SummaryRecord s;
  ASSERT_EQ(FSGetSummaryRecord(summary(), 32, &s), 0);
  EXPECT_TRUE(EqualWRects(s.rect, moved));
  EXPECT_EQ(s.id.word0, 4u);
  char k1[5], k2[5], k3[6];
  u32 time;
  ASSERT_EQ(FSGetObjectKeys(file(), 0, k1, k2, k3, &time), 0);
  // The first key keeps its old text, and only the second takes the user code of the change.
  EXPECT_STREQ(k1, "OWNR");
  EXPECT_STREQ(k2, "EDIT");
  EXPECT_GT(time, 2082816000u);
  u8 flag;
  // Reading from the start of the type part gives the first vertex. The flag comes back apart from
  // x, and y precedes x in the argument list.
  i32 cursor = 69, x, y;
  ASSERT_EQ(FSGetObjectSeg(file(), &cursor, &flag, &y, &x), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(x, 1100);
  EXPECT_EQ(y, 2200);
}

TEST_F(LayerFiles, CircleGivenATallRectBecomesRoundOnTheGround) {
  Bytes r;
  r.b = Record(kObjectCircle, 2);
  WRect tall;
  // The rectangle is 2,000 units wide and 100,000 high. The height is kept and the width has to
  // grow to match it on the ground.
  SetWRect(&tall, 180000000 - 1000, 150000000 - 50000, 180000000 + 1000, 150000000 + 50000);  // 60 N
  std::vector<uint8_t> sum = SummaryBytes(0, ZeroWRect, ObjectID{1, 1});
  OpenBoth(r.b, sum);
  ObjectBoundsChange change;
  change.obj = file();
  change.sum = summary();
  change.rect = &tall;
  change.userCode = "EDIT";
  ObjectBoundsChanged changed;
  ASSERT_EQ(ChangeObjectWRectInFiles(change, &changed), 0);
  const WRect now = changed.newRect;
  EXPECT_EQ(now.yMin, tall.yMin);
  EXPECT_EQ(now.yMax, tall.yMax);
  // The subtraction is done in 64 bits so that a wide rectangle cannot overflow.
  double width = WorldDXToDistance((int64_t)now.xMax - now.xMin, 180000000, 150000000);
  double height = WorldDYToDistance((int64_t)now.yMax - now.yMin);
  EXPECT_NEAR(width, height, height * 0.001);
  // A round circle needs about 200,000 units of x for 100,000 of y here, so 150,000 leaves room
  // for rounding.
  EXPECT_GT(now.xMax - now.xMin, 150000);  // at 60 N a degree of longitude is half as long
  WRect stored;
  ASSERT_EQ(FSGetObjectWorldRect(file(), 0, &stored), 0);
  EXPECT_TRUE(EqualWRects(stored, now));
}
