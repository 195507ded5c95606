// The selection, the search collection and the intersection list over a
// loaded map tree: what is added, what is dropped and when, and what the
// drawing hooks are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <string>
#include <vector>

#include "store/tables/store_test_seams.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/undo_list.h"
#include "support/map_tree.h"

// Defined outside the unnamed namespace so that the vector comparisons inside EXPECT_EQ can find
// it through the argument type.
inline bool operator==(const ObjectRef& a, const ObjectRef& b) { return EqualObjectRefs(a, b) != 0; }

namespace {

// Records the hook calls in the order they arrive, so a test can compare the whole sequence; shift
// is the key state that Shift() reports back to the lists.
struct HookLog {
  std::vector<std::string> calls;
  bool shift = false;
};
// The hooks are plain functions without a context argument, so they reach the running test's log
// through this pointer. It is valid only between SetUp and TearDown; a hook called outside that
// span would dereference null.
HookLog* gLog = nullptr;

std::string Triple(const char* what, i32 m, i32 l, i32 p) {
  return std::string(what) + " " + std::to_string(m) + "/" + std::to_string(l) + "/" + std::to_string(p);
}
void DrawTags(i32 m, i32 l, i32 p) { gLog->calls.push_back(Triple("draw", m, l, p)); }
void EraseTags(i32 m, i32 l, i32 p) { gLog->calls.push_back(Triple("erase", m, l, p)); }
void EraseAll() { gLog->calls.push_back("erase all"); }
void SetFont(const char* f) { gLog->calls.push_back(std::string("font '") + f + "'"); }
i32 Shift() { return gLog->shift; }

// Returns a copy of the entries, so a test can keep the result while later calls resize or reorder
// the list. An empty selection skips the memcpy.
std::vector<ObjectRef> Selection() {
  std::vector<ObjectRef> v(CountSelectedObjects());
  if (!v.empty()) memcpy(v.data(), *SelectionList, v.size() * sizeof(ObjectRef));
  return v;
}

// A null handle counts as no rows. The row count comes from the block size, so
// kCollectionEntrySize must equal sizeof(CollectionEntry) for the copied bytes to line up with the
// structs.
std::vector<CollectionEntry> RowsOf(Handle h) {
  std::vector<CollectionEntry> v(h ? GetHandleSize(h) / kCollectionEntrySize : 0);
  if (!v.empty()) memcpy(v.data(), *h, v.size() * sizeof(CollectionEntry));
  return v;
}

// Replaces the whole intersection list by writing raw rows into its block, with no check for order
// or duplicates, so the caller supplies rows as the list should hold them.
void PutIntersections(const std::vector<CollectionEntry>& rows) {
  MySetHandleSize(IntersectionList, (i32)(rows.size() * kCollectionEntrySize));
  // A failed ASSERT returns from this helper only: the copy into a block that is too small is
  // skipped, but the calling test runs on with the failure recorded.
  ASSERT_EQ(MemError(), 0);
  if (!rows.empty()) memcpy(*IntersectionList, rows.data(), rows.size() * kCollectionEntrySize);
}

class ObjectLists : public MapTreeTest {
 protected:
  // The order matters: the files must exist before LoadTree() reads them, and the IDs can be
  // looked up only after it. The hooks go in once the lists exist and gLog points at this
  // fixture's log.
  void SetUp() override {
    MapTreeTest::SetUp();
    WriteLayerList({{"Roads"}, {"Rivers"}, {"Hidden", 1, 0, 0}});
    for (const char* folder : {"MAPA", "MAPB"}) {
      MakeFolder(folder);
      // The fourth letter of the folder name picks the map name: MAPA becomes Alpha and MAPB
      // becomes Beta.
      WriteFile(std::string(folder) + "\\NAME.MAP", NameDotMapBytes(folder[3] == 'A' ? "Alpha" : "Beta"));
      for (const char* layer : {"Roads", "Rivers", "Hidden"})
        WriteLayerFile(std::string(folder) + "\\", layer, layer, MakeWRect(1000, 1000, 2000, 2000), {});
    }
    LoadTree();
    // The tests use these looked-up IDs instead of fixed numbers, because the IDs are known only
    // once the tree is loaded.
    alpha_ = MapAt(MapNameToIndex("Alpha"))->mapID;
    beta_ = MapAt(MapNameToIndex("Beta"))->mapID;
    roads_ = LayerNameToID("Roads");
    rivers_ = LayerNameToID("Rivers");
    hidden_ = LayerNameToID("Hidden");
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    gLog = &log_;
    ObjectListHooks hooks = {&DrawTags, &EraseTags, &EraseAll, &SetFont};
    InstallObjectListHooks(&hooks);
    EditStoreTestSeams().shiftKeyDown = &Shift;
  }
  // The hooks come off before gLog is cleared and the lists are disposed, so nothing done during
  // disposal can log through a null pointer. The seams and the hide setting outlive a fixture
  // object, so they are reset here for the next test.
  void TearDown() override {
    InstallObjectListHooks(nullptr);
    EditStoreTestSeams() = StoreTestSeams{};
    gLog = nullptr;
    DisposeObjectLists();
    DisposeUndoList();
    SetHideUncollectedObjects(0);
    MapTreeTest::TearDown();
  }
  // The result is copied out through the returned pointer before the local r goes out of scope.
  ObjectRef Ref(i32 m, i32 l, i32 p) {
    ObjectRef r;
    return *MakeObjectRef(&r, m, l, p);
  }
  // Four bytes of key are copied without a terminator, so key must supply at least four. The layer
  // ID is narrowed to 16 bits, as the row stores it.
  CollectionEntry Row(i32 m, i32 l, i32 p, i16 flags = 0, const char* key = "Elm ") {
    CollectionEntry e;
    e.mapID = m;
    e.layerID = (i16)l;
    e.flags = flags;
    e.position = p;
    memcpy(e.nameKey, key, 4);
    return e;
  }

  HookLog log_;
  i32 alpha_ = 0, beta_ = 0, roads_ = 0, rivers_ = 0, hidden_ = 0;
};

}  // namespace

TEST_F(ObjectLists, AddingSelectsOnceDrawsTagsAndShiftTogglesOff) {
  AlertScript alerts;
  EXPECT_EQ(AddSelectedObject(alpha_, roads_, 100), 1);
  EXPECT_EQ(AddSelectedObject(alpha_, roads_, 100), 1);  // already selected: nothing
  EXPECT_EQ(Selection(), std::vector<ObjectRef>{Ref(alpha_, roads_, 100)});
  // Comparing the full log shows that the repeated add drew nothing: there is one draw, followed
  // by one font call with an empty name.
  EXPECT_EQ(log_.calls, (std::vector<std::string>{Triple("draw", alpha_, roads_, 100), "font ''"}));

  // With Shift reported as down, adding an object that is already selected removes it and erases
  // its tags, and the call still returns 1.
  log_.shift = true;
  EXPECT_EQ(AddSelectedObject(alpha_, roads_, 100), 1);
  EXPECT_EQ(CountSelectedObjects(), 0);
  EXPECT_EQ(log_.calls.back(), Triple("erase", alpha_, roads_, 100));

  // A layer hidden at this scale is not selectable; an unknown layer is a technical error.
  EXPECT_EQ(AddSelectedObject(alpha_, hidden_, 5), 1);
  EXPECT_EQ(CountSelectedObjects(), 0);
  EXPECT_TRUE(alerts.boxes.empty());
  EXPECT_EQ(AddSelectedObject(alpha_, 4242, 5), 0);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_NE(alerts.boxes[0].text.find("AddSelectedObject()"), std::string::npos);
  EXPECT_NE(alerts.boxes[0].text.find("LayerIDToIndex()"), std::string::npos);
}

TEST_F(ObjectLists, BulkSelectionKeepsDuplicatesUntilItEndsThenSorts) {
  BeginSelectingObjects();
  // Position 300 goes in twice for Rivers and once for Roads. Only the Rivers pair is a duplicate,
  // since the layer is part of the identity, so five entries become four when the bulk selection
  // ends.
  for (i32 p : {300, 100, 300, 200}) ASSERT_EQ(AddSelectedObject(alpha_, rivers_, p), 1);
  ASSERT_EQ(AddSelectedObject(alpha_, roads_, 300), 1);
  EXPECT_EQ(CountSelectedObjects(), 5);
  EndSelectingObjects();
  EXPECT_EQ(CountSelectedObjects(), 4);
  std::vector<ObjectRef> got = Selection();
  // A strict less-than between neighbours proves both the sort order and that no triple is left
  // twice.
  for (size_t i = 1; i < got.size(); ++i) {
    i32 a[3] = {got[i - 1].mapID, got[i - 1].layerID, got[i - 1].position};
    i32 b[3] = {got[i].mapID, got[i].layerID, got[i].position};
    EXPECT_LT(CompareIDTriples(a, b), 0);
  }
  // -1 is a wildcard in any field.
  EXPECT_EQ(IsObjectSelected(-1, rivers_, -1), 1);
  EXPECT_EQ(IsObjectSelected(-1, hidden_, -1), 0);
  EXPECT_EQ(IsObjectSelected(alpha_, -1, 200), 1);
  EXPECT_EQ(IsObjectSelected(beta_, -1, -1), 0);
}

TEST_F(ObjectLists, SelectionCountTextSaysObjectOnlyForOne) {
  AlertScript alerts;
  ShowSelectionCount();
  AddSelectedObject(alpha_, roads_, 1);
  ShowSelectionCount();
  AddSelectedObject(alpha_, roads_, 2);
  ShowSelectionCount();
  EXPECT_EQ(alerts.barTexts,
            (std::vector<std::string>{"0 objects selected", "1 object selected", "2 objects selected"}));
}

TEST_F(ObjectLists, WalkOverACopyMayChangeTheSelection) {
  for (i32 p : {1, 2, 3}) AddSelectedObject(alpha_, roads_, p);
  std::vector<i32> seen;
  struct Ctx {
    std::vector<i32>* seen;
  } ctx{&seen};
  // The lambda captures nothing so that it can convert to a plain function pointer; its state
  // travels through the void pointer instead.
  auto proc = [](i32 m, i32 l, i32 p, void* d) -> i32 {
    ((Ctx*)d)->seen->push_back(p);
    RemoveSelectedObject(m, l, p, 0);
    return p == 2 ? 7 : 0;
  };
  // A non-zero result from the callback ends the walk and becomes the return value. Position 1
  // returns 0 and the walk goes on, position 2 returns 7 and stops it, so position 3 is not
  // visited and stays selected.
  EXPECT_EQ(ForEachSelectedObject(proc, &ctx, 1), 7);
  EXPECT_EQ(seen, (std::vector<i32>{1, 2}));
  EXPECT_EQ(Selection(), std::vector<ObjectRef>{Ref(alpha_, roads_, 3)});
}

// The end of a bulk collection leaves each object once, in ID order,
// whether the rows came in order, in order with a row twice side by side,
// or out of order.
TEST_F(ObjectLists, ABulkCollectionEndsWithEachObjectOnceInIDOrder) {
  struct Added {
    int map;  // 0 alpha, 1 beta
    bool rivers;
    i32 position;
  };
  const struct {
    const char* how;
    std::vector<Added> added;
    std::vector<Added> expected;
  } cases[] = {
      {"in order", {{0, false, 1}, {0, false, 2}, {0, true, 1}, {1, false, 7}},
       {{0, false, 1}, {0, false, 2}, {0, true, 1}, {1, false, 7}}},
      {"in order, one twice", {{0, false, 1}, {0, false, 2}, {0, false, 2}, {1, false, 7}},
       {{0, false, 1}, {0, false, 2}, {1, false, 7}}},
      {"in order, the last twice", {{0, false, 1}, {1, false, 7}, {1, false, 7}}, {{0, false, 1}, {1, false, 7}}},
      {"out of order, one twice", {{1, false, 7}, {0, false, 2}, {0, false, 1}, {0, false, 2}},
       {{0, false, 1}, {0, false, 2}, {1, false, 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // The collection persists between cases, so it is emptied before each one.
    ClearSearchCollection();
    auto ref = [&](const Added& r) { return Ref(r.map ? beta_ : alpha_, r.rivers ? rivers_ : roads_, r.position); };
    BeginCollectingObjects();
    for (const Added& r : c.added) {
      const ObjectRef o = ref(r);
      AddCollectedObject(o.mapID, o.layerID, o.position, "Key ", 0);
    }
    EndCollectingObjects();
    std::vector<ObjectRef> got, expected;
    for (const CollectionEntry& e : RowsOf(SearchCollection)) got.push_back(Ref(e.mapID, e.layerID, e.position));
    for (const Added& r : c.expected) expected.push_back(ref(r));
    // The expected rows are sorted by their real IDs, because the table's order of Alpha before
    // Beta and Roads before Rivers need not match the order of the IDs given at load.
    std::sort(expected.begin(), expected.end(), [](const ObjectRef& a, const ObjectRef& b) {
      return std::tie(a.mapID, a.layerID, a.position) < std::tie(b.mapID, b.layerID, b.position);
    });
    EXPECT_EQ(got, expected);
  }
}

TEST_F(ObjectLists, CollectionRowsAreUniqueOutsideBulkModeAndRemovableByIndex) {
  EXPECT_EQ(AddCollectedObject(alpha_, roads_, 10, "Elm ", 0), 1);
  // The triple is already collected, so this add succeeds without changing the row: the first key,
  // "Elm ", stays.
  EXPECT_EQ(AddCollectedObject(alpha_, roads_, 10, "Oak ", 4), 1);
  ASSERT_EQ(CountCollectedObjects(), 1);
  EXPECT_EQ(memcmp(RowsOf(SearchCollection)[0].nameKey, "Elm ", 4), 0);

  // Bulk mode accepts the repeated triple for position 10, so one existing row plus three adds
  // count as four. Ending it removes the duplicate and leaves three.
  BeginCollectingObjects();
  AddCollectedObject(beta_, roads_, 30, "B30 ", 0);
  AddCollectedObject(alpha_, roads_, 10, "Dup ", 0);
  AddCollectedObject(alpha_, rivers_, 5, "Riv ", 2);
  EXPECT_EQ(CountCollectedObjects(), 4);
  EndCollectingObjects();
  std::vector<CollectionEntry> rows = RowsOf(SearchCollection);
  ASSERT_EQ(rows.size(), 3u);
  for (size_t i = 1; i < rows.size(); ++i) {
    i32 a[3] = {rows[i - 1].mapID, rows[i - 1].layerID, rows[i - 1].position};
    i32 b[3] = {rows[i].mapID, rows[i].layerID, rows[i].position};
    EXPECT_LT(CompareIDTriples(a, b), 0);
  }

  // The walker of any list skips alias rows; the collection walk shows them with their flags.
  std::vector<i32> plain, all;
  // Of positions 10, 30 and 5, the Rivers row at 5 has flag 2 and is passed over here, which
  // leaves two. The second walk encodes position and flags in one number, so that row appears as 5
  // * 10 + 2 = 52.
  ForEachObjectInList(
      SearchCollection,
      [](i32, i32, i32 p, void* d) -> i32 {
        ((std::vector<i32>*)d)->push_back(p);
        return 0;
      },
      &plain);
  ForEachCollectedObject(
      [](i32, i32, i32 p, char*, i16 flags, void* d) -> i32 {
        ((std::vector<i32>*)d)->push_back(p * 10 + flags);
        return 0;
      },
      &all);
  EXPECT_EQ(plain.size(), 2u);
  EXPECT_EQ(all.size(), 3u);
  EXPECT_NE(std::find(all.begin(), all.end(), 52), all.end());

  // Three rows have indexes 0 to 2, so 3 is the first invalid one; a refused index leaves the
  // count unchanged.
  EXPECT_EQ(RemoveCollectedObjectI(3), -1);
  EXPECT_EQ(RemoveCollectedObjectI(-1), -1);
  EXPECT_EQ(CountCollectedObjects(), 3);
  char key[4];
  // Removal by ID returns 0 on success and hands the row's key back through the last argument.
  EXPECT_EQ(RemoveCollectedObject(beta_, roads_, 30, key), 0);
  EXPECT_EQ(memcmp(key, "B30 ", 4), 0);
  EXPECT_EQ(FindCollectedObject(beta_, roads_, 30), -1);
  EXPECT_EQ(RemoveCollectedObjectI(0), 0);
  EXPECT_EQ(CountCollectedObjects(), 1);
}

TEST_F(ObjectLists, RenumberingMovesTheCollectedRowTheChosenRowAndTheIntersection) {
  AddCollectedObject(alpha_, roads_, 10, "Elm ", 4);
  SetChosenCollectedObject(Ref(alpha_, roads_, 10));
  PutIntersections({Row(alpha_, roads_, 10)});
  AddSelectedObject(alpha_, roads_, 10);
  // This one call moves the collected row, the chosen object and the intersection row, while flags
  // and key stay with the row. The selection is separate and needs RenumberSelectedObject().
  EXPECT_EQ(RenumberCollectedObject(alpha_, roads_, 10, beta_, rivers_, 99), 0);
  EXPECT_EQ(RenumberSelectedObject(alpha_, roads_, 10, beta_, rivers_, 99), 0);
  CollectionEntry row = RowsOf(SearchCollection)[0];
  EXPECT_EQ(row.mapID, beta_);
  EXPECT_EQ(row.layerID, rivers_);
  EXPECT_EQ(row.position, 99);
  EXPECT_EQ(row.flags, 4);
  EXPECT_EQ(memcmp(row.nameKey, "Elm ", 4), 0);
  EXPECT_TRUE(ChosenCollectedObject == Ref(beta_, rivers_, 99));
  EXPECT_EQ(IsObjectIntersected(beta_, rivers_, 99), 1);
  EXPECT_EQ(Selection(), std::vector<ObjectRef>{Ref(beta_, rivers_, 99)});
}

TEST_F(ObjectLists, RemovingALayerOrAMapDropsItsRowsFromEveryList) {
  AlertScript alerts;
  for (i32 m : {alpha_, beta_})
    for (i32 l : {roads_, rivers_}) {
      AddSelectedObject(m, l, 1);
      AddCollectedObject(m, l, 1, "abcd", 0);
    }
  PutIntersections({Row(alpha_, roads_, 1), Row(beta_, rivers_, 1)});

  // Map 0 here means the layer goes from both maps: four rows drop to two in the selection and in
  // the collection. Below, a layer of -1 removes a whole map.
  EXPECT_EQ(RemoveMapOrLayerFromLists(0, roads_), 0);
  EXPECT_EQ(IsObjectSelected(-1, roads_, -1), 0);
  EXPECT_EQ(CountSelectedObjects(), 2);
  EXPECT_EQ(CountCollectedObjects(), 2);
  EXPECT_EQ(CountIntersectedObjects(), 1);
  EXPECT_EQ(alerts.barTexts, std::vector<std::string>{""});  // the selection lost entries

  EXPECT_EQ(RemoveMapOrLayerFromLists(beta_, -1), 0);
  EXPECT_EQ(Selection(), std::vector<ObjectRef>{Ref(alpha_, rivers_, 1)});
  EXPECT_EQ(CountCollectedObjects(), 1);
  EXPECT_EQ(CountIntersectedObjects(), 0);

  // Marked maps go with their rows.
  AddSelectedObject(beta_, rivers_, 2);
  // Beta's mark is cleared explicitly so that only Alpha's rows go. The selection keeps the Beta
  // entry just added, and the collection loses its last row.
  EditMapAt(MapIDToIndex(beta_))->mark = 0;
  EditMapAt(MapIDToIndex(alpha_))->mark = 1;
  EXPECT_EQ(RemoveMarkedMapsFromLists(), 0);
  EXPECT_EQ(Selection(), std::vector<ObjectRef>{Ref(beta_, rivers_, 2)});
  EXPECT_EQ(CountCollectedObjects(), 0);
}

TEST_F(ObjectLists, ValidationDropsRowsThatNoLongerNameAShownLayerFileOfALiveMap) {
  AlertScript alerts;
  AddSelectedObject(alpha_, roads_, 1);
  AddSelectedObject(alpha_, rivers_, 1);
  AddSelectedObject(beta_, roads_, 1);
  AddCollectedObject(alpha_, roads_, 1, "abcd", 0);
  AddCollectedObject(beta_, rivers_, 1, "abcd", 0);
  AddCollectedObject(beta_, roads_, 1, "abcd", 0);
  // Both indexes are looked up before the records are edited, so the lookups do not depend on the
  // states this test sets.
  i32 betaIndex = MapIDToIndex(beta_);
  i32 riversIndex = LayerIDToIndex(rivers_);

  EXPECT_EQ(ValidateObjectLists(), 1);  // nothing to drop
  EXPECT_EQ(CountSelectedObjects(), 3);
  EXPECT_EQ(CountCollectedObjects(), 3);
  EXPECT_TRUE(alerts.barTexts.empty());

  EditMapAt(betaIndex)->inUse = 0;         // Beta's rows go from both lists
  EditLayerAt(riversIndex)->showMode = 0;  // Rivers is hidden: selected, not collected, rows go
  // Of three selected objects and three collected rows, only Alpha's Roads entry survives in each
  // list: the others lie on Beta, on Rivers or on both.
  EXPECT_EQ(ValidateObjectLists(), 1);
  EXPECT_EQ(Selection(), std::vector<ObjectRef>{Ref(alpha_, roads_, 1)});
  ASSERT_EQ(CountCollectedObjects(), 1);
  EXPECT_EQ(RowsOf(SearchCollection)[0].mapID, alpha_);
  EXPECT_EQ(alerts.barTexts, std::vector<std::string>{""});

  // Hiding the uncollected objects drops a selected object its layer's rows do not name.
  AddSelectedObject(alpha_, roads_, 2);
  SetHideUncollectedObjects(1);
  EXPECT_EQ(ValidateObjectLists(), 1);
  EXPECT_EQ(Selection(), std::vector<ObjectRef>{Ref(alpha_, roads_, 1)});

  // A row whose layer is gone is dropped too.
  AddCollectedObject(alpha_, 4242, 1, "abcd", 0);
  EXPECT_EQ(ValidateObjectLists(), 1);
  EXPECT_EQ(CountCollectedObjects(), 1);
}

TEST_F(ObjectLists, ClearingAllListsForgetsTheUndo) {
  AddSelectedObject(alpha_, roads_, 1);
  AddCollectedObject(alpha_, roads_, 1, "abcd", 0);
  PutIntersections({Row(alpha_, roads_, 1)});
  // The undo kind is set to something other than kUndoNothing first, so the final check shows that
  // clearing the lists really reset it.
  EditSettings().UndoKind = kUndoDeletion;
  ASSERT_EQ(AppendUndoEntry(alpha_, roads_, 1, 0, 0, "test"), 0);
  ClearAllObjectLists();
  EXPECT_EQ(CountSelectedObjects(), 0);
  EXPECT_EQ(CountCollectedObjects(), 0);
  EXPECT_EQ(CountIntersectedObjects(), 0);
  EXPECT_EQ(CountUndoEntries(), 0);
  EXPECT_EQ(gSettings.UndoKind, kUndoNothing);
}

TEST_F(ObjectLists, AFailedGrowthIsReportedAndLeavesTheListAsItWas) {
  AlertScript alerts;
  for (i32 p = 1; p <= 3; ++p) AddSelectedObject(alpha_, roads_, p);
  AddCollectedObject(alpha_, roads_, 1, "abcd", 0);
  // The limit equals the size of the three entries already held, so the fourth add must grow the
  // block and fails. The collection gets the same treatment below with room for exactly one row.
  SetBlockSizeLimit(3 * kObjectRefSize);
  EXPECT_EQ(AddSelectedObject(alpha_, roads_, 4), 0);
  SetUseAlertBox(1);
  SetBlockSizeLimit(kCollectionEntrySize);
  EXPECT_EQ(AddCollectedObject(alpha_, roads_, 2, "abcd", 0), 0);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(CountSelectedObjects(), 3);
  EXPECT_EQ(CountCollectedObjects(), 1);
  ASSERT_EQ(alerts.boxes.size(), 2u);
  EXPECT_EQ(alerts.boxes[0].text, alerts.boxes[1].text);  // the out-of-memory message
}
