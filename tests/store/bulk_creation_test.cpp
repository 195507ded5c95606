// Creations in one batch end with the layer files that the same creations
// one by one leave: two maps receive the same objects, Alpha one at a time
// outside any batch, Beta inside one, and their .LYR, .SUM, .OBJ and .SM2
// are compared byte for byte (the .OBJ apart from each record's time of
// change, which is the clock's). A creation that fails inside the batch
// leaves the files as it leaves them one by one, and their counts and
// bounds those of a fresh recount.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/edits/object_create.h"
#include "store/records/object_file.h"
#include "store/records/summary_record.h"
#include "store/tables/bounds_change.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "support/alert_script.h"
#include "support/map_tree.h"
#include "toolbox/files/write_faults.h"

namespace {

struct Creation {
  i16 type;
  const char* name;
  WRect rect;        // ZeroWRect: an unplaced object
  i32 points;        // vertices of a polyline or polygon
  const char* text;  // a TEXT's text
};

// Points on a grid, boxes reaching past the first bounds, a polyline, a
// polygon, a text, an unplaced object: every kind of change to the bounds.
const Creation kCreations[] = {
    {kObjectPoint, "Oak", {100000000, 40000000, 100000000, 40000000}, 0, nullptr},
    {kObjectPoint, "Elm", {100002000, 40001000, 100002000, 40001000}, 0, nullptr},
    {kObjectRect, "Yard", {99990000, 39995000, 100001000, 40000500}, 0, nullptr},
    {kObjectPolyline, "Lane", {0, 0, 0, 0}, 5, nullptr},
    {kObjectPoint, "Ash", {100001000, 40002000, 100001000, 40002000}, 0, nullptr},
    {kObjectPolygon, "Pond", {0, 0, 0, 0}, 7, nullptr},
    {kObjectCircle, "Well", {100003000, 40003000, 100004000, 40004000}, 0, nullptr},
    {kObjectPoint, "", {0, 0, 0, 0}, 0, nullptr},
    {kObjectRect, "Field", {100010000, 40010000, 100020000, 40030000}, 0, nullptr},
    {kObjectPoint, "Pine", {100005000, 40000500, 100005000, 40000500}, 0, nullptr},
};

class BulkCreation : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    WriteLayerList({{"Trees", 0}, {"Water", 0}});
    for (const char* folder : {"MAPA", "MAPB"}) {
      MakeFolder(folder);
      WriteFile(std::string(folder) + "\\NAME.MAP", NameDotMapBytes(folder[3] == 'A' ? "Alpha" : "Beta", "AL001"));
    }
    LoadTree();
    alpha_ = MapAt(MapNameToIndex("Alpha"))->mapID;
    beta_ = MapAt(MapNameToIndex("Beta"))->mapID;
    trees_ = LayerNameToID("Trees");
    water_ = LayerNameToID("Water");
    for (i32 i = 0; i < 2; ++i) SetLayerLockState(i, kLockOwnUnlocked);
    SetExtendMapWarned(1);
    EditSettings().EditPermission = 1;
  }
  void TearDown() override {
    SetExtendMapWarned(0);
    MapTreeTest::TearDown();
  }

  // Creation k of the table on the map, with the ID given (the same on both maps).
  i32 Create(i32 map, i32 layer, const Creation& c, const ObjectID& id) {
    ObjectParams p = {};
    p.mapID = map;
    p.layerID = layer;
    p.type = c.type;
    p.prefix = "";
    p.name = c.name;
    p.id = id;
    p.graphics = ObjectGraphics{{51, 1, 1, 1, 1, 0, 0, 0}};
    p.digitizationScale = 24000;
    p.rect = c.rect;
    p.text = c.text;
    Handle points = nullptr;
    if (c.points) {
      points = MyNewHandle(c.points * (i32)sizeof(WPoint));
      WPoint* w = (WPoint*)*points;
      p.rect = EmptyWRect;
      for (i32 v = 0; v < c.points; ++v) {
        i32 x = 100000000 + 700 * v, y = 40000000 + (v % 2 ? 900 : -400);
        w[v].x = (i32)((u32)x | (v == 0 ? kPieceStartFlag : 0u));
        w[v].y = y;
        ExtendWRect(y, x, &p.rect);
      }
      p.points = points;
    }
    i32 pos = -1;
    p.outPosition = &pos;
    i32 err = CreateObject(p);
    if (points) DisposeHandle(points);
    return err;
  }

  std::string PathIn(i32 map, i32 layer, const char* extension) {
    i32 mi = MapIDToIndex(map);
    i32 fi = LayerIDToFileIndex(mi, layer);
    if (fi < 0) return "";
    return (map == alpha_ ? "MAPA\\" : "MAPB\\") + std::string(LayerFileAt(mi, fi)->baseName) + extension;
  }
  std::vector<uint8_t> Stored(i32 map, i32 layer, const char* extension) {
    EXPECT_EQ(CloseBufferedFiles(), 0);
    std::string path = PathIn(map, layer, extension);
    return path.empty() ? std::vector<uint8_t>{} : ReadFile(path);
  }
  // The .OBJ with each record's time of change (found through the .SUM) cleared.
  std::vector<uint8_t> StoredObjectsWithoutTimes(i32 map, i32 layer) {
    std::vector<uint8_t> obj = Stored(map, layer, ".OBJ"), sum = Stored(map, layer, ".SUM");
    for (size_t at = 0; at + kSummaryRecordSize <= sum.size(); at += kSummaryRecordSize) {
      SummaryRecord rec;
      SummaryRecordFromDisk(sum.data() + at, &rec);
      size_t pos = (size_t)SummaryRecordPosition(rec);
      for (size_t k = 0; k < 4 && pos + kObjectTimeOffset + k < obj.size(); ++k) obj[pos + kObjectTimeOffset + k] = 0;
    }
    return obj;
  }
  void ExpectSameLayerFiles(i32 layer) {
    for (const char* extension : {".LYR", ".SUM", ".SM2"}) {
      SCOPED_TRACE(extension);
      EXPECT_EQ(Stored(alpha_, layer, extension), Stored(beta_, layer, extension));
    }
    EXPECT_EQ(StoredObjectsWithoutTimes(alpha_, layer), StoredObjectsWithoutTimes(beta_, layer));
  }
  // The .LYR a recount writes is the one the creations left.
  void ExpectLayerFileOfARecount(i32 map, i32 layer) {
    std::vector<uint8_t> left = Stored(map, layer, ".LYR");
    ASSERT_EQ(RecountLayerFile(map, layer), 0);
    EXPECT_EQ(Stored(map, layer, ".LYR"), left);
  }

  i32 alpha_ = 0, beta_ = 0, trees_ = 0, water_ = 0;
};

}  // namespace

TEST_F(BulkCreation, CreationsInABatchEndAsCreationsOneByOne) {
  // Trees has an .SM2 from an earlier compaction (a block of one record)
  // that the creations widen; Water's layer file comes with its first object.
  ObjectID first;
  NewObjectID(&first);
  for (i32 map : {alpha_, beta_}) {
    ASSERT_EQ(Create(map, trees_, kCreations[0], first), 0);
    WriteFile(PathIn(map, trees_, ".SM2"), RectsBytes({kCreations[0].rect}));
  }
  std::vector<ObjectID> ids;
  for (size_t k = 0; k < 3 * (sizeof kCreations / sizeof kCreations[0]); ++k) {
    ObjectID id;
    NewObjectID(&id);
    ids.push_back(id);
  }
  auto createAll = [&](i32 map) {
    for (size_t k = 0; k < ids.size(); ++k) {
      const Creation& c = kCreations[k % (sizeof kCreations / sizeof kCreations[0])];
      ASSERT_EQ(Create(map, k % 3 == 2 ? water_ : trees_, c, ids[k]), 0) << k;
    }
  };
  createAll(alpha_);
  BeginLayerFileBatch();
  createAll(beta_);
  ASSERT_EQ(EndLayerFileBatch(), 0);
  EXPECT_NE(Stored(beta_, trees_, ".SM2"), RectsBytes({kCreations[0].rect}));
  ExpectSameLayerFiles(trees_);
  ExpectSameLayerFiles(water_);
}

TEST_F(BulkCreation, ACreationThatFailsInABatchLeavesTheFilesConsistent) {
  ObjectID first;
  NewObjectID(&first);
  for (i32 map : {alpha_, beta_}) {
    ASSERT_EQ(Create(map, trees_, kCreations[0], first), 0);
    WriteFile(PathIn(map, trees_, ".SM2"), RectsBytes({kCreations[0].rect}));
  }
  std::vector<ObjectID> ids(8);
  for (ObjectID& id : ids) NewObjectID(&id);
  const Creation tooLong = {kObjectPoint,
                            "A name far longer than the one hundred and twenty-seven characters that the record's "
                            "signed length byte can hold, so it is refused",
                            {100000500, 40000500, 100000500, 40000500},
                            0,
                            nullptr};
  // Object 3 fails once its record is appended (its name does not fit the
  // name field); object 5 once its record is written but its block bounds
  // are not (the .SM2 held open by another program); the others go in.
  auto createAll = [&](i32 map) {
    AlertScript alerts;
    for (size_t k = 0; k < ids.size(); ++k) {
      static const size_t kPlaced[] = {1, 2, 3, 0, 5, 6, 8, 9};
      const Creation& c = k == 3 ? tooLong : kCreations[kPlaced[k]];
      HANDLE held = INVALID_HANDLE_VALUE;
      if (k == 5)
        held = CreateFileA(PathOf(PathIn(map, trees_, ".SM2")).c_str(), GENERIC_READ, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
      i32 err = Create(map, trees_, c, ids[k]);
      if (k == 5) EXPECT_NE(held, INVALID_HANDLE_VALUE);
      if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
      if (k == 3 || k == 5)
        EXPECT_NE(err, 0) << k;
      else
        EXPECT_EQ(err, 0) << k;
    }
    EXPECT_FALSE(alerts.boxes.empty());
  };
  createAll(alpha_);
  BeginLayerFileBatch();
  createAll(beta_);
  ASSERT_EQ(EndLayerFileBatch(), 0);
  ExpectSameLayerFiles(trees_);
  ExpectLayerFileOfARecount(beta_, trees_);
  i32 mi = MapIDToIndex(beta_);
  EXPECT_EQ(LayerFileAt(mi, LayerIDToFileIndex(mi, trees_))->objectCount, 1 + 6);
}

TEST_F(BulkCreation, ABatchWritesEachLayerFileOnceAtItsCloseAndAFailedCloseKeepsTheFileBefore) {
  // Until the batch closes the .LYR on disk stays the one before it (what a
  // crash midway leaves); a close whose write fails at any of its changes
  // leaves that file byte for byte, with no temporary beside it, and says
  // so; the close that goes through writes the image a recount writes.
  ObjectID id;
  NewObjectID(&id);
  ASSERT_EQ(Create(beta_, trees_, kCreations[0], id), 0);
  // Placed objects only: a recount counts no unplaced one.
  static const size_t kPlaced[] = {1, 2, 3, 4, 5, 6, 8, 9};
  size_t next = 0;
  auto createSome = [&]() {
    for (i32 k = 0; k < 3; ++k, ++next) {
      NewObjectID(&id);
      ASSERT_EQ(Create(beta_, trees_, kCreations[kPlaced[next % (sizeof kPlaced / sizeof kPlaced[0])]], id), 0);
    }
  };
  auto folderTemporaries = [&]() {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(PathOf("MAPB\\*.tmp").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return 0;
    i32 n = 0;
    do ++n;
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return n;
  };
  i32 failedCloses = 0;
  for (i32 n = 1; n < 50; ++n) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> before = Stored(beta_, trees_, ".LYR");
    BeginLayerFileBatch();
    createSome();
    EXPECT_EQ(Stored(beta_, trees_, ".LYR"), before);
    AlertScript alerts;
    FailNthFileChange(n);
    i32 closed = EndLayerFileBatch();
    bool hit = FileChangeFaultHit() != 0;
    FailNthFileChange(0);
    if (!hit) {
      EXPECT_EQ(closed, 0);
      EXPECT_NE(Stored(beta_, trees_, ".LYR"), before);
      break;
    }
    ++failedCloses;
    EXPECT_NE(closed, 0);
    EXPECT_FALSE(alerts.boxes.empty());
    EXPECT_EQ(Stored(beta_, trees_, ".LYR"), before);
    EXPECT_EQ(folderTemporaries(), 0);
  }
  EXPECT_GT(failedCloses, 0);
  ExpectLayerFileOfARecount(beta_, trees_);
}

TEST_F(BulkCreation, ALayerFileThatCannotBeWrittenStopsTheFirstCreationOfABatch) {
  ObjectID id;
  NewObjectID(&id);
  ASSERT_EQ(Create(beta_, trees_, kCreations[0], id), 0);
  std::vector<uint8_t> lyr = Stored(beta_, trees_, ".LYR"), sum = Stored(beta_, trees_, ".SUM");
  const std::string path = PathOf(PathIn(beta_, trees_, ".LYR"));
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  {
    AlertScript alerts;
    BeginLayerFileBatch();
    NewObjectID(&id);
    EXPECT_NE(Create(beta_, trees_, kCreations[1], id), 0);
    EXPECT_EQ(EndLayerFileBatch(), 0);
    EXPECT_FALSE(alerts.boxes.empty());
  }
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Stored(beta_, trees_, ".LYR"), lyr);
  i32 mi = MapIDToIndex(beta_);
  EXPECT_EQ(LayerFileAt(mi, LayerIDToFileIndex(mi, trees_))->objectCount, 1);
  // The record appended for it is marked deleted: the .SUM holds one live object.
  std::vector<uint8_t> after = Stored(beta_, trees_, ".SUM");
  i32 live = 0;
  for (size_t at = 0; at + kSummaryRecordSize <= after.size(); at += kSummaryRecordSize) {
    SummaryRecord rec;
    SummaryRecordFromDisk(after.data() + at, &rec);
    if (!IsSummaryRecordDeleted(rec)) ++live;
  }
  EXPECT_EQ(live, 1);
  EXPECT_GE(after.size(), sum.size());
}
