// Bounds changes on a map folder tree: the summary record, the .SM2 block,
// the layer file's bounds and the map border all follow an object's rect.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/map_tree.h"
#include "store/tables/bounds_change.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/records/object_file.h"
#include "store/records/summary_file.h"
#include "store/records/wrect_disk.h"

namespace {

const i32 kObjectAt = 1000;      // the one real object record in the .OBJ
const int kObjectRecord = 2500;  // its summary record's number

// A RECT record with no name whose rect is r.
std::vector<uint8_t> RectRecord(WRect r) {
  Bytes b(69 + 2);
  b.Put32(0, 67).PutText(4, "OWNROWNR").Put32(21, 3).Put8(25, kObjectRect);
  b.Put32(34, (uint32_t)r.xMin).Put32(38, (uint32_t)r.yMin).Put32(42, (uint32_t)r.xMax).Put32(46, (uint32_t)r.yMax);
  b.Put8(69, 0x11).Put8(70, 0x11);
  return b.b;
}

class BoundsChange : public MapTreeTest {
 protected:
  // Map "Alpha" with one layer file ROADS of 2,501 summary records; record
  // 2500 is the RECT at position 1000 with rect `object`; the others lie in
  // (1000, 1000)-(2000, 2000). The .SM2 has `blocks` entries.
  void BuildTree(WRect object, int blocks, WRect layerBounds) {
    WriteLayerList({{"Roads"}});
    MakeFolder("MAPA");
    WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
    std::vector<uint8_t> sum = SumBytes(
        kObjectRecord + 1, [&](int k) { return k == kObjectRecord ? object : MakeWRect(1000, 1000, 2000, 2000); });
    Bytes s;
    s.b = sum;
    for (int k = 0; k < kObjectRecord; ++k) s.Put32((size_t)k * 32, (uint32_t)(100000 + k));
    s.Put32((size_t)kObjectRecord * 32, kObjectAt);
    WriteFile("MAPA\\ROADS.SUM", s.b);
    WriteFile("MAPA\\ROADS.LYR", LyrBytes("Roads", layerBounds, kObjectRecord + 1));
    std::vector<uint8_t> obj(kObjectAt, 0);
    std::vector<uint8_t> rec = RectRecord(object);
    obj.insert(obj.end(), rec.begin(), rec.end());
    // Zeros out to the filler records' positions: the load finds each of
    // them a whole (empty) object, not a file cut short.
    obj.resize((size_t)100000 + kObjectRecord + 4, 0);
    WriteFile("MAPA\\ROADS.OBJ", obj);
    std::vector<WRect> rects((size_t)blocks, MakeWRect(1000, 1000, 2000, 2000));
    WriteFile("MAPA\\ROADS.SM2", RectsBytes(rects));
    LoadTree();
    mapID_ = MapAt(0)->mapID;
    layerID_ = LayerNameToID("Roads");
  }

  SummaryRecord StoredSummary() {
    std::vector<uint8_t> sum = ReadFile("MAPA\\ROADS.SUM");
    SummaryRecord s;
    SummaryRecordFromDisk(&sum[(size_t)kObjectRecord * 32], &s);
    return s;
  }
  WRect StoredBlock(int b) {
    std::vector<uint8_t> sm2 = ReadFile("MAPA\\ROADS.SM2");
    WRect r;
    WRectFromDisk(&sm2[(size_t)b * 16], &r);
    return r;
  }
  WRect StoredLayerBounds() {
    std::vector<uint8_t> lyr = ReadFile("MAPA\\ROADS.LYR");
    LayerFileImage img;
    LayerFileImageFromDisk(lyr.data(), &img);
    return img.bounds;
  }

  i32 mapID_ = 0, layerID_ = 0;
};

}  // namespace

TEST_F(BoundsChange, NewRectReachesSummaryBlockLayerFileAndWarnsOnce) {
  AlertScript alerts;
  BuildTree(MakeWRect(5000, 5000, 5100, 5100), 3, MakeWRect(1000, 1000, 9000, 9000));
  SetExtendMapWarned(0);
  WRect moved = MakeWRect(5000, 5000, 9500, 5100);
  ASSERT_EQ(ChangeObjectWRect(mapID_, layerID_, kObjectAt, &moved, 0, 0), 0);
  ASSERT_EQ(CloseBufferedFiles(), 0);
  EXPECT_TRUE(EqualWRects(StoredSummary().rect, moved));
  EXPECT_TRUE(EqualWRects(StoredBlock(2), MakeWRect(1000, 1000, 9500, 5100)));
  EXPECT_TRUE(EqualWRects(StoredBlock(1), MakeWRect(1000, 1000, 2000, 2000)));
  EXPECT_TRUE(EqualWRects(StoredLayerBounds(), MakeWRect(1000, 1000, 9500, 9000)));
  EXPECT_TRUE(EqualWRects(LayerFileAt(0, 0)->bounds, MakeWRect(1000, 1000, 9500, 9000)));
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_NE(alerts.boxes[0].text.find("Alpha"), std::string::npos);
  EXPECT_EQ(ExtendMapWarned, 1);

  // The object file holds the rect and the writer's code.
  std::vector<uint8_t> obj = ReadFile("MAPA\\ROADS.OBJ");
  WRect stored;
  WRectFromDisk(&obj[kObjectAt + 34], &stored);
  EXPECT_TRUE(EqualWRects(stored, moved));
  EXPECT_EQ(std::string((const char*)&obj[kObjectAt + 8], 4), std::string(CurrentUser.header.code, 4));

  // A second change outside the border shows nothing more.
  WRect again = MakeWRect(5000, 5000, 9800, 5100);
  ASSERT_EQ(ChangeObjectWRect(mapID_, layerID_, kObjectAt, &again, 0, 0), 0);
  EXPECT_EQ(alerts.boxes.size(), 1u);
  for (const std::string& t : alerts.barTexts) EXPECT_EQ(t.find("Alpha"), std::string::npos) << t;
  SetExtendMapWarned(0);
}

TEST_F(BoundsChange, PartialBlockWithoutEntryLeavesTheBlockFileAlone) {
  AlertScript alerts;
  BuildTree(MakeWRect(5000, 5000, 5100, 5100), 2, MakeWRect(1000, 1000, 9000, 9000));
  std::vector<uint8_t> sm2 = ReadFile("MAPA\\ROADS.SM2");
  ASSERT_EQ(ChangeObjectWRect(mapID_, layerID_, kObjectAt, nullptr, 100, 100), 0);
  ASSERT_EQ(CloseBufferedFiles(), 0);
  EXPECT_EQ(ReadFile("MAPA\\ROADS.SM2"), sm2);
  EXPECT_TRUE(EqualWRects(StoredSummary().rect, MakeWRect(5100, 5100, 5200, 5200)));
  EXPECT_TRUE(EqualWRects(StoredLayerBounds(), MakeWRect(1000, 1000, 9000, 9000)));  // held it already
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(BoundsChange, ObjectOnTheLayerFilesEdgeMakesItRecount) {
  AlertScript alerts;
  BuildTree(MakeWRect(5000, 5000, 9000, 5100), 3, MakeWRect(1000, 1000, 9000, 9000));
  WRect inward = MakeWRect(5000, 5000, 6000, 5100);
  ASSERT_EQ(ChangeObjectWRect(mapID_, layerID_, kObjectAt, &inward, 0, 0), 0);
  ASSERT_EQ(CloseBufferedFiles(), 0);
  // Recounted from the summary records: the layer file shrinks to its objects.
  EXPECT_TRUE(EqualWRects(StoredLayerBounds(), MakeWRect(1000, 1000, 6000, 5100)));
  EXPECT_EQ(LayerFileAt(0, 0)->objectCount, kObjectRecord + 1);
}

TEST_F(BoundsChange, FindsSummaryRecordsAndRecomputesFromVertices) {
  AlertScript alerts;
  BuildTree(MakeWRect(5000, 5000, 5100, 5100), 3, MakeWRect(1000, 1000, 9000, 9000));
  FoundSummaryRecord found;
  ASSERT_EQ(FindSummaryRecord(mapID_, layerID_, kObjectAt, &found, 0), 0);
  EXPECT_EQ(found.offset, kObjectRecord * 32);
  EXPECT_EQ(found.mapIndex, 0);
  EXPECT_EQ(found.fileIndex, 0);
  EXPECT_EQ(FindSummaryRecord(mapID_, layerID_, 77, &found, 0), -1);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, "Technical Error: Summary record not found.");
}

TEST_F(BoundsChange, QuickSeriesOfLookupsShowsProgressAndCanBeCancelled) {
  AlertScript alerts;
  BuildTree(MakeWRect(5000, 5000, 5100, 5100), 3, MakeWRect(1000, 1000, 9000, 9000));
  FoundSummaryRecord found;
  alerts.barTexts.clear();
  for (int i = 0; i < 10; ++i) ASSERT_EQ(FindSummaryRecord(mapID_, layerID_, kObjectAt, &found, 1), 0);
  ASSERT_EQ(alerts.barTexts.size(), 2u);
  EXPECT_EQ(alerts.barTexts[0], "NEXTMESSAGETEMP");
  EXPECT_EQ(alerts.barTexts[1], "10 objects processed [ESC to stop]");

  BoundsChangeHooks hooks = {};
  hooks.checkCancelKeys = []() -> i32 { return 1; };
  InstallBoundsChangeHooks(&hooks);
  i32 cancelled = 0;
  for (int i = 0; i < 10; ++i)
    if (FindSummaryRecord(mapID_, layerID_, kObjectAt, &found, 1) == -1) ++cancelled;
  InstallBoundsChangeHooks(nullptr);
  EXPECT_EQ(cancelled, 1);
}

// A long series (a deletion of tens of thousands of objects) counts on past
// what a 16-bit count holds instead of showing a negative number.
TEST_F(BoundsChange, ProgressOfALongSeriesCountsPastSixteenBits) {
  AlertScript alerts;
  BuildTree(MakeWRect(5000, 5000, 5100, 5100), 3, MakeWRect(1000, 1000, 9000, 9000));
  FoundSummaryRecord found;
  const i32 firstObject = 100000;  // summary record 0: found without a scan
  alerts.barTexts.clear();
  const int calls = 32780;
  for (int i = 0; i < calls; ++i)
    ASSERT_EQ(FindSummaryRecord(mapID_, layerID_, firstObject, &found, 1), 0);
  ASSERT_GE(alerts.barTexts.size(), (size_t)(calls / 10 - 1) * 2);
  // A series may go on from the test before when it ran within the second,
  // so the counts are checked against each other: every tenth call shows
  // ten more than the last, and the last is past 32,767.
  const std::string suffix = " objects processed [ESC to stop]";
  long previous = -1;
  for (size_t i = 1; i < alerts.barTexts.size(); i += 2) {
    const std::string& t = alerts.barTexts[i];
    ASSERT_GT(t.size(), suffix.size()) << t;
    ASSERT_EQ(t.substr(t.size() - suffix.size()), suffix) << t;
    long count = std::stol(t.substr(0, t.size() - suffix.size()));
    if (previous >= 0) ASSERT_EQ(count, previous + 10) << t;
    previous = count;
  }
  EXPECT_GE(previous, (long)calls);
}

TEST_F(BoundsChange, RecomputeGivesAnObjectTheBoundsOfItsVertices) {
  AlertScript alerts;
  BuildTree(MakeWRect(5000, 5000, 5100, 5100), 3, MakeWRect(1000, 1000, 9000, 9000));
  ASSERT_EQ(CloseBufferedFiles(), 0);
  // Replace the RECT by a POLYLINE of the same length whose vertices span
  // (5000, 5000)-(5200, 5300): its stored rect is stale.
  std::vector<uint8_t> obj = ReadFile("MAPA\\ROADS.OBJ");
  Bytes whole;
  whole.b = obj;
  whole.b.resize(kObjectAt);
  Bytes rec(69 + 6 + 20);
  rec.Put32(0, 69 + 6 + 20 - 4).Put32(21, 3).Put8(25, kObjectPolyline);
  rec.Put32(34, 5000).Put32(38, 5000).Put32(42, 5100).Put32(46, 5100);
  rec.Put32(71, 2).Put32(75, 0x80000000u | 5000).Put32(79, 5000).Put32(85, 5200).Put32(89, 5300);
  whole.b.insert(whole.b.end(), rec.b.begin(), rec.b.end());
  WriteFile("MAPA\\ROADS.OBJ", whole.b);
  ASSERT_EQ(RecomputeObjectWRect(mapID_, layerID_, kObjectAt), 0);
  ASSERT_EQ(CloseBufferedFiles(), 0);
  EXPECT_TRUE(EqualWRects(StoredSummary().rect, MakeWRect(5000, 5000, 5200, 5300)));
  WRect stored;
  WRectFromDisk(&ReadFile("MAPA\\ROADS.OBJ")[kObjectAt + 34], &stored);
  EXPECT_TRUE(EqualWRects(stored, MakeWRect(5000, 5000, 5200, 5300)));
}

namespace {
i32 CountAlias(BufferedFile*, i32 position, const SummaryRecord&, const ObjectID&, i32 record, void* data) {
  ((std::vector<i32>*)data)->push_back(position);
  ((std::vector<i32>*)data)->push_back(record);
  return 0;
}
}  // namespace

TEST_F(BoundsChange, AliasWalkThroughTheCacheFindsTheObjectsAliases) {
  AlertScript alerts;
  WriteLayerList({{"Roads"}});
  MakeFolder("MAPA");
  WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
  Bytes obj(69 + 2);  // a POINT with ID (7, 7) and one alias, then the alias at 71
  obj.Put32(0, 67).Put32(21, 3).Put8(25, kObjectPoint).Put32(26, 7).Put32(30, 7).Put8(66, 1);
  obj.Grow(71 + 69);
  obj.Put32(71, 65).Put32(71 + 21, 3).Put8(71 + 25, kObjectAlias).Put32(71 + 34, 7).Put32(71 + 38, 7);
  WriteFile("MAPA\\ROADS.OBJ", obj.b);
  Bytes sum(64);
  sum.Put32(0, 0).Put32(4, 10).Put32(8, 10).Put32(12, 20).Put32(16, 20).Put32(20, 7).Put32(24, 7);
  sum.Put32(32, 71).Put32(52, 9).Put32(56, 9);  // the alias: ZeroWRect
  WriteFile("MAPA\\ROADS.SUM", sum.b);
  WriteFile("MAPA\\ROADS.LYR", LyrBytes("Roads", MakeWRect(10, 10, 20, 20), 1));
  LoadTree();
  std::vector<i32> seen;
  ASSERT_EQ(ForEachAlias(MapAt(0)->mapID, LayerNameToID("Roads"), 0, &CountAlias, &seen, 0), 0);
  EXPECT_EQ(seen, (std::vector<i32>{71, 1}));
  seen.clear();
  ASSERT_EQ(ForEachAlias(MapAt(0)->mapID, LayerNameToID("Roads"), -1, &CountAlias, &seen, 0), 0);
  EXPECT_EQ(seen, (std::vector<i32>{71, 1}));
  seen.clear();
  ASSERT_EQ(ForEachAlias(MapAt(0)->mapID, LayerNameToID("Roads"), 71, &CountAlias, &seen, 0), 0);
  EXPECT_TRUE(seen.empty());
}
