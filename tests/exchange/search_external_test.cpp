// ExternalSearch: a partner's search with its own criteria, map and layer
// lists, leaving every part of the user's search state as it was.
#include <gtest/gtest.h>

#include "exchange/search/external_search.h"
#include "store/records/object_copy.h"
#include "intersections_fixture.h"
#include "search_fixture.h"

namespace {

// Checks that an external search works from its own criteria and lists and puts the user's search
// state back, then that aliases of collected objects join the collection. A snapshot of criteria,
// flags, marks and collection is taken before each external search and compared with a second one
// afterwards. The search hands back its rows in a separate handle, which the test reads and then
// disposes. The alias tests work on the shared collection itself, both after a search and through
// a copy of the selection.
struct UserSearchState {
  SearchCriteriaRecord criteria;
  std::vector<i32> mapFlags, layerFlags;
  // Holds the map marks first and the layers' saved flags after them; two snapshots compare
  // correctly because both are filled in that order.
  std::vector<i16> marks;
  std::vector<uint8_t> collection;
  // Compared by identity and not owned: the search must leave the very same handle in place, not
  // an equal copy.
  Handle handle;

  static UserSearchState Take() {
    UserSearchState s;
    s.criteria = SearchCriteria;
    for (i32 i = 0; i < MapCount; ++i) {
      s.mapFlags.push_back(MapAt(i)->searchFlag);
      s.marks.push_back(MapAt(i)->mark);
    }
    for (i32 i = 0; i < LayerCount; ++i) {
      s.layerFlags.push_back(LayerAt(i)->searchFlag);
      s.marks.push_back(LayerAt(i)->savedSearchFlag);
    }
    // The row bytes are copied out, since the handle's memory may change before the second
    // snapshot is taken.
    const uint8_t* rows = (const uint8_t*)*SearchCollection;
    s.collection.assign(rows, rows + GetHandleSize(SearchCollection));
    s.handle = SearchCollection;
    return s;
  }
  bool operator==(const UserSearchState& o) const {
    // The criteria are compared byte for byte, so leftover text behind a terminator counts as a
    // change too.
    return std::memcmp(&criteria, &o.criteria, sizeof criteria) == 0 && mapFlags == o.mapFlags &&
           layerFlags == o.layerFlags && marks == o.marks && collection == o.collection && handle == o.handle;
  }
};

class ExternalSearchTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    alphaMain_ = Make(alpha_, roads_, "", "Main St");
    countyMain_ = Make(alpha_, county_, "", "Maple Rd");
    betaMain_ = Make(beta_, roads_, "", "Main St");
    placeElm_ = Make(beta_, places_, "", "Elmwood");
    // The user's own state: checks in the maps' marks, some flags, a collection.
    EditMapAt(0)->mark = 3;
    // The marks are nonzero and differ from each other, so a restore that clears them or mixes up
    // the maps is noticed.
    EditMapAt(1)->mark = 7;
    // One map is out of use, yet the table below expects finds on both Alpha and Beta.
    EditMapAt(1)->inUse = 0;
    EditLayerAt(0)->searchFlag = 1;
    EditLayerAt(2)->savedSearchFlag = 5;
    SearchCriteriaRecord criteria = SearchCriteria;
    std::snprintf(criteria.nameText, sizeof criteria.nameText, "%s", "user text");
    criteria.criterion = kCriterionContains;
    // The user's mode is add and the collection gets a row below. If either leaked into the
    // external search, its result would hold extra rows.
    criteria.mode = kSearchAdd;
    SetSearchCriteria(criteria);
    AddCollectedObject(placeElm_.mapID, placeElm_.layerID, placeElm_.position, "Elmw", 0);
  }

 public:
  ObjectRef alphaMain_, countyMain_, betaMain_, placeElm_;
};

// An empty layer list means all layers, and a list separates its names with CR LF. With the suffix
// cut, "Roads" also takes in Roads (County), so the first case finds Maple Rd and the second does
// not.
TEST_F(ExternalSearchTest, FindsByItsOwnListsAndLeavesTheUserStateAlone) {
  struct Case {
    const char* text;
    i16 criterion;
    const char* layers;
    const char* maps;
    i32 cut;
    std::vector<ObjectRef ExternalSearchTest::*> found;
  } cases[] = {
      {"Ma",
       kCriterionStartsWith,
       "Roads",
       "SEARCHALLMAPS",
       1,
       {&ExternalSearchTest::alphaMain_, &ExternalSearchTest::countyMain_, &ExternalSearchTest::betaMain_}},
      {"Ma",
       kCriterionStartsWith,
       "Roads",
       "SEARCHALLMAPS",
       0,
       {&ExternalSearchTest::alphaMain_, &ExternalSearchTest::betaMain_}},
      {"Ma", kCriterionStartsWith, "", "Alpha", 0, {&ExternalSearchTest::alphaMain_, &ExternalSearchTest::countyMain_}},
      {"", kCriterionStartsWith, "Places", "BE002", 0, {&ExternalSearchTest::placeElm_}},
      {"",
       kCriterionAnyName,
       "Roads\r\nPlaces",
       "Alpha\r\nBeta",
       0,
       {&ExternalSearchTest::alphaMain_, &ExternalSearchTest::betaMain_, &ExternalSearchTest::placeElm_}},
  };
  for (const Case& c : cases) {
    UserSearchState before = UserSearchState::Take();
    ExternalSearchRequest search;
    search.nameText = c.text;
    search.distanceText = "1.0";
    search.criterion = c.criterion;
    // The name criteria must find their objects although units is -1, so the unit is not checked
    // for them.
    search.units = -1;
    search.reference = 1;
    search.layerList = c.layers;
    search.mapList = c.maps;
    search.cutLayerSuffix = c.cut;
    search.areasFilled = 1;
    Handle result = ExternalSearch(search);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(UserSearchState::Take() == before) << c.text << " " << c.maps;
    // The request asked for filled areas; the global setting must be back at 0 once the call
    // returns.
    EXPECT_EQ(TreatAreasAsFilled, 0);
    i32 n = GetHandleSize(result) / kCollectionEntrySize;
    EXPECT_EQ(n, (i32)c.found.size()) << c.layers << " " << c.maps;
    for (auto member : c.found) {
      const ObjectRef& r = this->*member;
      EXPECT_GE(FindObjectInList(r.mapID, r.layerID, r.position, result), 0) << c.layers << " " << c.maps;
    }
    // The result belongs to the caller, who must dispose it.
    DisposeHandle(result);
  }
}

// A bad unit, reference, distance or criterion still yields a handle, of size 0 and not null, so a
// caller can read and dispose it as usual.
TEST_F(ExternalSearchTest, BadDistanceArgumentsGiveAnEmptyResultAndChangeNothing) {
  AlertScript script;
  struct Case {
    const char* distance;
    i16 criterion, units, reference;
  } cases[] = {{"1.0", kCriterionWithin, 9, 1},   {"1.0", kCriterionWithin, 3, 0}, {"abc", kCriterionWithin, 3, 1},
               {"-1", kCriterionNotWithin, 3, 1}, {"1.0", kCriterionInside, 3, 7}, {"1.0", 12, 3, 1}};
  for (const Case& c : cases) {
    UserSearchState before = UserSearchState::Take();
    ExternalSearchRequest search;
    search.distanceText = c.distance;
    search.criterion = c.criterion;
    search.units = c.units;
    search.reference = c.reference;
    // All maps are listed, so the empty result cannot be blamed on an empty map list.
    search.mapList = "SEARCHALLMAPS";
    Handle result = ExternalSearch(search);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(GetHandleSize(result), 0) << c.distance << " " << c.units << " " << c.reference;
    EXPECT_TRUE(UserSearchState::Take() == before);
    DisposeHandle(result);
  }
}

}  // namespace

namespace {

// The dialog hook is a plain function pointer and can carry no state, so the count lives in a
// global that the test resets before use.
i32 gDialogOpenings = 0;
// Returns 3 on purpose: CopySelectionToSC is expected to return 0 all the same, so the dialog's
// result is not passed on.
i32 CountOpenings(i32 fresh) {
  EXPECT_EQ(fresh, 1);
  ++gDialogOpenings;
  return 3;
}

// Gives these tests their own suite name while using the shared fixture unchanged.
typedef SearchTest CollectionAliases;

TEST_F(CollectionAliases, AliasesOfCollectedObjectsAreAddedAsAliasRows) {
  AlertScript script;
  ObjectRef elm = Make(alpha_, roads_, "", "Elm St");
  ObjectRef oak = Make(alpha_, roads_, "", "Oak Ave");
  // The returned value serves as the alias's position when its row is looked up below.
  i32 alias = MakeAlias(elm, "Old Elm");
  SearchEverything();
  Criteria(kCriterionStartsWith, "Elm");
  ASSERT_EQ(RunSearch(), 0);
  ASSERT_EQ(CountCollectedObjects(), 1);
  EXPECT_NE(Rows()[0].flags & kCollectedHasAliases, 0) << "the object has aliases";
  // Starts at -1 so that the 0 checked afterwards proves the call wrote it.
  i32 stopped = -1;
  ASSERT_EQ(AddAlternateNamesToSC(&stopped), 0);
  EXPECT_EQ(stopped, 0);
  ASSERT_EQ(CountCollectedObjects(), 2);
  i32 row = FindCollectedObject(alpha_, roads_, alias);
  ASSERT_GE(row, 0);
  // Equality, not a bit test: an alias row carries this flag and no other.
  EXPECT_EQ(Rows()[(size_t)row].flags, kCollectedAliasRow);
  EXPECT_FALSE(Holds(oak));

  // Copy to Search Collection: the selection and its aliases, then the dialog.
  InstallCollectionDialogProc(&CountOpenings);
  gDialogOpenings = 0;
  AddSelectedObject(elm.mapID, elm.layerID, elm.position);
  AddSelectedObject(oak.mapID, oak.layerID, oak.position);
  // Elm St and its alias are already collected from the steps above. Three rows at the end, with
  // Oak Ave, mean that neither was doubled.
  EXPECT_EQ(CopySelectionToSC(), 0);
  EXPECT_EQ(gDialogOpenings, 1);
  EXPECT_EQ(CountCollectedObjects(), 3);
  EXPECT_TRUE(Holds(elm) && Holds(oak));
  EXPECT_GE(FindCollectedObject(alpha_, roads_, alias), 0);
  // The hook outlasts the test, so it is removed to keep later tests from calling CountOpenings.
  InstallCollectionDialogProc(nullptr);
}

// The row is added with flags 0, and the alias step goes by the rows that are flagged as having
// aliases, so the count stays at one.
TEST_F(CollectionAliases, NoRowWithAliasesAddsNothing) {
  AlertScript script;
  ObjectRef oak = Make(alpha_, roads_, "", "Oak Ave");
  AddCollectedObject(oak.mapID, oak.layerID, oak.position, "Oak ", 0);
  i32 stopped = -1;
  EXPECT_EQ(AddAlternateNamesToSC(&stopped), 0);
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(CountCollectedObjects(), 1);
}

}  // namespace
