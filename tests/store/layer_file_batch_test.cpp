// Edits of many objects in one batch end with the layer files the same edits
// one by one leave: two maps with the same objects, one edited object by
// object outside a batch, the other by the command (or inside a batch), and
// their .LYR and .SUM compared byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/message_numbers.h"
#include "store/edits/object_create.h"
#include "store/edits/selection_edits.h"
#include "store/edits/object_remove.h"
#include "store/edits/undo.h"
#include "store/records/object_delete.h"
#include "store/tables/bounds_change.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/undo_list.h"
#include "support/alert_script.h"
#include "support/map_tree.h"
#include "toolbox/text/resource_strings.h"

namespace {

class LayerFileBatch : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    WriteLayerList({{"Roads", 0}, {"Streets", 0}, {"Lanes", 0}});
    for (const char* folder : {"MAPA", "MAPB"}) {
      MakeFolder(folder);
      WriteFile(std::string(folder) + "\\NAME.MAP", NameDotMapBytes(folder[3] == 'A' ? "Alpha" : "Beta", "AL001"));
    }
    LoadTree();
    alpha_ = MapAt(MapNameToIndex("Alpha"))->mapID;
    beta_ = MapAt(MapNameToIndex("Beta"))->mapID;
    roads_ = LayerNameToID("Roads");
    streets_ = LayerNameToID("Streets");
    lanes_ = LayerNameToID("Lanes");
    for (i32 i = 0; i < 3; ++i) SetLayerLockState(i, kLockOwnUnlocked);
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    SetExtendMapWarned(1);
    EditSettings().EditPermission = 1;
  }
  void TearDown() override {
    SetExtendMapWarned(0);
    SetUndoNothing();
    DisposeObjectLists();
    DisposeUndoList();
    MapTreeTest::TearDown();
  }

  // The same object on both maps: a point or box at the rect, or (with an
  // empty rect) an unplaced object, which no recount counts.
  void MakeOnBoth(i32 layer, WRect rect, const ObjectID* id = nullptr) {
    ObjectParams p = {};
    p.layerID = layer;
    p.type = rect.xMin == rect.xMax ? kObjectPoint : kObjectRect;
    p.prefix = "";
    p.name = "Oak";
    if (id)
      p.id = *id;
    else
      NewObjectID(&p.id);
    p.graphics = ObjectGraphics{{51, 1, 1, 1, 1, 0, 0, 0}};
    p.digitizationScale = 24000;
    p.rect = rect;
    i32 pos = -1;
    p.outPosition = &pos;
    for (i32 map : {alpha_, beta_}) {
      p.mapID = map;
      ASSERT_EQ(CreateObject(p), 0);
      positions_[map == alpha_ ? 0 : 1].push_back(pos);
    }
  }

  // A grid of points n by n with a box over part of it and one unplaced object.
  void MakeGrid(i32 n) {
    for (i32 k = 0; k < n * n; ++k) {
      i32 x = 100000000 + (k % n) * 1000, y = 40000000 + (k / n) * 1000;
      MakeOnBoth(roads_, WRect{x, y, x, y});
      if (k == n + 1) MakeOnBoth(roads_, WRect{x, y, x + 1500, y + 2500});
      if (k == 2) MakeOnBoth(roads_, ZeroWRect);
    }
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

  void ExpectSameLayerFiles(i32 layer) {
    for (const char* extension : {".LYR", ".SUM", ".SM2"}) {
      SCOPED_TRACE(extension);
      EXPECT_EQ(Stored(alpha_, layer, extension), Stored(beta_, layer, extension));
    }
  }

  i32 alpha_ = 0, beta_ = 0, roads_ = 0, streets_ = 0, lanes_ = 0;
  std::vector<i32> positions_[2];
};

}  // namespace

TEST_F(LayerFileBatch, MoveToLayerAndItsUndoEndAsMovesOneByOne) {
  MakeGrid(6);
  // Alpha object by object, as the command did before it wrote in batches.
  SetEditCommand(kEditMoveToLayer, (i16)streets_);
  ASSERT_EQ(EmptyUndoList("test"), 0);
  for (i32 pos : positions_[0]) ASSERT_EQ(ModifyOneObject(alpha_, roads_, pos), 0);
  std::vector<UndoEntry> moves;
  for (i32 i = 0; i < CountUndoEntries(); ++i) moves.push_back(*UndoEntryAt(i));
  ASSERT_EQ(moves.size(), positions_[0].size());

  RemoveAllSelectedObjects();
  for (i32 pos : positions_[1]) ASSERT_EQ(AddSelectedObject(beta_, roads_, pos), 1);
  ASSERT_EQ(ModifySelectedObjects(kEditMoveToLayer, (i16)streets_), 0);
  ASSERT_EQ(CountUndoEntries(), (i32)moves.size());
  ExpectSameLayerFiles(roads_);
  ExpectSameLayerFiles(streets_);

  // Undo: each copy goes and its original comes back.
  for (const UndoEntry& e : moves) {
    ASSERT_EQ(MarkObjectDeleted(alpha_, streets_, e.ref.position, 1, 0, 1), 0);
    ASSERT_EQ(ToggleObjectDeleted(alpha_, roads_, e.before2, 1), 0);
  }
  ASSERT_EQ(Undo(), 0);
  ExpectSameLayerFiles(roads_);
  ExpectSameLayerFiles(streets_);
  EXPECT_EQ(CountSelectedObjects(), (i32)moves.size());
}

TEST_F(LayerFileBatch, DeletingEdgeObjectsLeavesTheBoundsOfAFreshRecount) {
  MakeGrid(5);
  i32 mi = MapIDToIndex(beta_), fi = LayerIDToFileIndex(mi, roads_);
  const WRect before = LayerFileAt(mi, fi)->bounds;
  // The first rows from the south-west corner on and a column: most of them
  // on the bounds' edge when they go.
  BeginLayerFileBatch();
  for (size_t k = 0; k < positions_[1].size(); ++k) {
    if (k < 12 || k % 6 == 5) ASSERT_EQ(MarkObjectDeleted(beta_, roads_, positions_[1][k], 0, 0, 0), 0);
  }
  ASSERT_EQ(EndLayerFileBatch(), 0);
  std::vector<uint8_t> batched = Stored(beta_, roads_, ".LYR");
  const LayerFileRecord kept = *LayerFileAt(mi, fi);
  EXPECT_FALSE(EqualWRects(kept.bounds, before));

  ASSERT_EQ(RecountLayerFile(beta_, roads_), 0);
  EXPECT_EQ(Stored(beta_, roads_, ".LYR"), batched);
  EXPECT_TRUE(EqualWRects(LayerFileAt(mi, fi)->bounds, kept.bounds));
  EXPECT_EQ(LayerFileAt(mi, fi)->objectCount, kept.objectCount);
}

TEST_F(LayerFileBatch, EditsInABatchEndAsTheSameEditsOneByOne) {
  MakeGrid(4);
  // A block entry for the first 1000 records, which the moved box widens.
  const std::vector<uint8_t> blocks = RectsBytes({MakeWRect(100000000, 40000000, 100003000, 40003000)});
  for (i32 map : {alpha_, beta_}) WriteFile(PathIn(map, roads_, ".SM2"), blocks);
  const size_t n = positions_[0].size();
  // Deletions from the edges inward, a box moved outward, then some back.
  auto edit = [&](i32 map, const std::vector<i32>& at) {
    for (size_t k = 0; k < n; k += 3) ASSERT_EQ(MarkObjectDeleted(map, roads_, at[k], 1, 0, 0), 0);
    WRect wide = {99990000, 39990000, 100100000, 40100000};
    ASSERT_EQ(ChangeObjectWRect(map, roads_, at[6], &wide, 0, 0), 0);
    ASSERT_EQ(ChangeObjectWRect(map, roads_, at[6], nullptr, 5000, -3000), 0);
    for (size_t k = 0; k < n; k += 6) ASSERT_EQ(ToggleObjectDeleted(map, roads_, at[k], 1), 0);
    for (size_t k = 1; k < n; k += 4) ASSERT_EQ(ToggleObjectDeleted(map, roads_, at[k], 1), 0);
  };
  edit(alpha_, positions_[0]);
  BeginLayerFileBatch();
  edit(beta_, positions_[1]);
  ASSERT_EQ(EndLayerFileBatch(), 0);
  EXPECT_NE(Stored(beta_, roads_, ".SM2"), blocks);
  ExpectSameLayerFiles(roads_);
}

TEST_F(LayerFileBatch, AMoveFindsTheIDOfACopyItMadeEarlier) {
  ObjectID shared;
  NewObjectID(&shared);
  MakeOnBoth(roads_, WRect{100000000, 40000000, 100000000, 40000000}, &shared);
  MakeOnBoth(lanes_, WRect{100001000, 40000000, 100001000, 40000000}, &shared);
  MakeOnBoth(lanes_, WRect{100002000, 40000000, 100002000, 40000000});
  MakeOnBoth(streets_, WRect{100003000, 40000000, 100003000, 40000000});  // read before the copies come
  for (i32 k = 0; k < 3; ++k) ASSERT_EQ(AddSelectedObject(alpha_, k ? lanes_ : roads_, positions_[0][k]), 1);
  AlertScript alerts;
  ASSERT_EQ(ModifySelectedObjects(kEditMoveToLayer, (i16)streets_), 0);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, GetMessageString(kMsgIDClash, nullptr));
  EXPECT_EQ(CountUndoEntries(), 2);  // the Roads object and the other Lanes object
  EXPECT_EQ(IsObjectSelected(alpha_, lanes_, positions_[0][1]), 1);
}

TEST_F(LayerFileBatch, DeletingTheSelectionAndItsUndoEndAsDeletionsOneByOne) {
  MakeGrid(5);
  for (i32 pos : positions_[0]) ASSERT_EQ(MarkObjectDeleted(alpha_, roads_, pos, 1, 0, 1), 0);
  for (i32 pos : positions_[1]) ASSERT_EQ(AddSelectedObject(beta_, roads_, pos), 1);
  ASSERT_EQ(DeleteSelectedObjects2(), 0);
  ExpectSameLayerFiles(roads_);
  for (i32 pos : positions_[0]) ASSERT_EQ(ToggleObjectDeleted(alpha_, roads_, pos, 1), 0);
  ASSERT_EQ(Undo(), 0);
  ExpectSameLayerFiles(roads_);
}
