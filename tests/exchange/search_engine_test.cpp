// The name search over a fixture map: the criteria, the modes, the key
// pre-filter and the fast path, and Esc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "search_fixture.h"
#include "geometry/great_circle.h"
#include "render/view.h"
#include "store/records/object_delete.h"

namespace {

// Runs name and distance searches over eight named objects on Alpha and Beta and checks exactly
// which ones land in the collection. A test sets the shared criteria record, calls RunSearch, then
// reads the collection back through the fixture's Rows, Holds and count helpers. The collection
// carries over from one search to the next, which the add and subsearch tests rely on. SetUp flags
// all layers and maps for searching, so a test that wants a narrower walk clears flags before its
// own RunSearch.
class SearchEngine : public SearchTest {
 protected:
  // The expected counts in the tests depend on this set. Five of the eight names start with "Ma":
  // three Main St, MAPLE AVE and Mapleton. Mill Road has "Ma" only as its prefix. Another object
  // here would shift the totals.
  void SetUp() override {
    SearchTest::SetUp();
    mainSt_ = Make(alpha_, roads_, "", "Main St");
    maple_ = Make(alpha_, roads_, "", "MAPLE AVE");
    mill_ = Make(alpha_, roads_, "Ma", "Mill Road");
    northMain_ = Make(alpha_, roads_, "N", "Main St");
    unnamed_ = Make(alpha_, roads_, "", "");
    county_rd_ = Make(alpha_, county_, "", "County Road 7");
    betaMain_ = Make(beta_, roads_, "", "Main St");
    place_ = Make(beta_, places_, "", "Mapleton");
    SearchEverything();
  }

 public:
  ObjectRef mainSt_, maple_, mill_, northMain_, unnamed_, county_rd_, betaMain_, place_;
};

TEST_F(SearchEngine, NameCriteriaFindTheirObjects) {
  struct Case {
    i16 criterion;
    const char* text;
    std::vector<ObjectRef SearchEngine::*> found;
  } cases[] = {
      // The key pre-filter looks at the name only: prefix Ma with Mill Road is not found.
      {kCriterionStartsWith,
       "Ma",
       {&SearchEngine::mainSt_, &SearchEngine::maple_, &SearchEngine::northMain_, &SearchEngine::betaMain_,
        &SearchEngine::place_}},
      // A compass prefix turns the pre-filter off; the full text "N Main St" starts with it.
      {kCriterionStartsWith, "N Main", {&SearchEngine::northMain_}},
      {kCriterionStartsWith, "unt", {&SearchEngine::unnamed_}},
      // An empty name reads as "untitled" in a replace search.
      {kCriterionContains, "unt", {&SearchEngine::county_rd_, &SearchEngine::unnamed_}},
      {kCriterionContains, "MAIN", {&SearchEngine::mainSt_, &SearchEngine::northMain_, &SearchEngine::betaMain_}},
  };
  // The count and the membership checks work together: when the total matches and each expected
  // object is held, nothing else can have been collected.
  for (const Case& c : cases) {
    Criteria(c.criterion, c.text);
    ASSERT_EQ(RunSearch(), 0);
    EXPECT_EQ(CountCollectedObjects(), (i32)c.found.size()) << c.text;
    for (auto member : c.found) EXPECT_TRUE(Holds(this->*member)) << c.text;
    EXPECT_EQ(SearchStopped, 0);
  }
}

// Each count is the full result less the deleted objects. "Ma" matches five names, and without
// Main St and Mapleton three remain; "ap" matches MAPLE AVE and Mapleton, so one remains.
TEST_F(SearchEngine, DeletedObjectsAreNeverFound) {
  ASSERT_EQ(MarkObjectDeleted(mainSt_.mapID, mainSt_.layerID, mainSt_.position, 0, 0, 0), 0);
  ASSERT_EQ(MarkObjectDeleted(place_.mapID, place_.layerID, place_.position, 0, 0, 0), 0);
  ASSERT_EQ(FlushBufferedFiles(), 0);
  struct Case {
    i16 criterion;
    const char* text;
    i32 found;  // of the eight, with Main St and Mapleton deleted
  } cases[] = {
      {kCriterionAnyName, "", 6},  // the walk that takes whole summary files
      {kCriterionStartsWith, "Ma", 3},
      {kCriterionContains, "MAIN", 2},
      {kCriterionContains, "ap", 1},
  };
  for (const Case& c : cases) {
    Criteria(c.criterion, c.text);
    ASSERT_EQ(RunSearch(), 0);
    EXPECT_EQ(CountCollectedObjects(), c.found) << c.text;
    EXPECT_FALSE(Holds(mainSt_)) << c.text;
    EXPECT_FALSE(Holds(place_)) << c.text;
    // Holds looks an object up by its original position, so a row for a deleted object under a
    // negative position would slip past the two checks above.
    for (const CollectionEntry& e : Rows()) EXPECT_GE(e.position, 0) << c.text;
  }
}

// Turning Beta off removes its Main St and Mapleton, and turning the county layer off removes
// County Road 7, which leaves five of eight.
TEST_F(SearchEngine, OnlySearchedLayersAndMapsAreWalked) {
  EditMapAt(MapIDToIndex(beta_))->searchFlag = 0;
  EditLayerAt(LayerIDToIndex(county_))->searchFlag = 0;
  Criteria(kCriterionAnyName, "");
  ASSERT_EQ(RunSearch(), 0);
  EXPECT_EQ(CountCollectedObjects(), 5);
  EXPECT_FALSE(Holds(betaMain_));
  EXPECT_FALSE(Holds(county_rd_));
}

TEST_F(SearchEngine, AnyNameTakesEveryRecordWithoutReadingObjects) {
  Criteria(kCriterionAnyName, "");
  ASSERT_EQ(RunSearch(), 0);
  std::vector<CollectionEntry> rows = Rows();
  ASSERT_EQ(rows.size(), 8u);
  // Unnamed objects keep their empty key and sort last; no row has flag 4.
  EXPECT_EQ(rows.back().nameKey[0], 0);
  EXPECT_EQ(rows.back().position, unnamed_.position);
  for (const CollectionEntry& e : rows) EXPECT_EQ(e.flags & kCollectedHasAliases, 0);
  // Neighbours may compare equal, because three objects are named Main St; only a descending pair
  // would show a broken sort.
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(CompareNameKeys(&rows[i - 1], &rows[i]), 0);
}

// The second search matches five objects, three of them already collected by the first. Adding
// without a duplicate check would give eight rows instead of five.
TEST_F(SearchEngine, AddModeCollectsEachObjectOnce) {
  Criteria(kCriterionStartsWith, "Main");
  ASSERT_EQ(RunSearch(), 0);
  ASSERT_EQ(CountCollectedObjects(), 3);
  Criteria(kCriterionStartsWith, "Ma", kSearchAdd);
  ASSERT_EQ(RunSearch(), 0);
  EXPECT_EQ(CountCollectedObjects(), 5);
  std::vector<i32> positions = Positions();
  std::vector<CollectionEntry> rows = Rows();
  // An object is identified by map, layer and position together, so two rows count as duplicates
  // only when all three agree.
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      EXPECT_FALSE(rows[i].mapID == rows[j].mapID && rows[i].layerID == rows[j].layerID &&
                   rows[i].position == rows[j].position);
}

TEST_F(SearchEngine, SubsearchNarrowsWithoutTheUntitledText) {
  Criteria(kCriterionAnyName, "");
  ASSERT_EQ(RunSearch(), 0);
  // All eight rows must be there first; otherwise the zero after the subsearch could come from an
  // empty start.
  ASSERT_EQ(CountCollectedObjects(), 8);
  // The replace search for "unt" finds the unnamed object; the subsearch drops it.
  Criteria(kCriterionStartsWith, "unt", kSearchSubsearch);
  ASSERT_EQ(RunSearch(), 0);
  EXPECT_EQ(CountCollectedObjects(), 0);

  // The subsearch above emptied the collection, so it is filled again before the next narrowing.
  Criteria(kCriterionAnyName, "");
  ASSERT_EQ(RunSearch(), 0);
  Criteria(kCriterionStartsWith, "Ma", kSearchSubsearch);
  ASSERT_EQ(RunSearch(), 0);
  EXPECT_EQ(CountCollectedObjects(), 5);
  EXPECT_TRUE(Holds(place_));
  // A subsearch also applies the map flags. With Beta off, any name still drops its Main St and
  // Mapleton, so five rows become three.
  EditMapAt(MapIDToIndex(beta_))->searchFlag = 0;
  Criteria(kCriterionAnyName, "", kSearchSubsearch);
  ASSERT_EQ(RunSearch(), 0);
  EXPECT_EQ(CountCollectedObjects(), 3);
  EXPECT_FALSE(Holds(place_));
}

TEST_F(SearchEngine, EscStopsTheWalkWithAPartialCollection) {
  // The window only gives the posted key messages a target on this thread; they wait in the queue
  // until the search polls for Esc.
  HWND w = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 1);
  PostMessageA(w, WM_KEYUP, VK_ESCAPE, 0xC0000001);
  Criteria(kCriterionStartsWith, "Ma");
  // The abort poll is throttled, so without the reset this short search could finish before a poll
  // looks at the queue.
  ResetAbortPollThrottle();
  // A stopped search still returns 0; the stop is reported through SearchStopped alone.
  ASSERT_EQ(RunSearch(), 0);
  EXPECT_EQ(SearchStopped, 1);
  // A full run collects five. The exact partial count depends on when the poll sees the key, so
  // only the upper bound is checked.
  EXPECT_LT(CountCollectedObjects(), 5);
  DestroyWindow(w);
  DrainKeys();
}

// Unlike a stopped name search, which leaves a partial result, a stopped distance search in
// replace mode must leave the earlier rows in place.
TEST_F(SearchEngine, AStoppedDistanceSearchKeepsTheCollection) {
  Criteria(kCriterionStartsWith, "Ma");
  ASSERT_EQ(RunSearch(), 0);
  i32 before = CountCollectedObjects();
  ASSERT_GT(before, 0);
  SearchCriteriaRecord criteria = SearchCriteria;
  criteria.criterion = kCriterionNotWithin;
  criteria.units = 3;
  criteria.reference = 1;
  std::snprintf(criteria.distanceText, sizeof criteria.distanceText, "%s", "1.0");
  criteria.mode = kSearchReplace;
  SetSearchCriteria(criteria);
  HWND w = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 1);
  PostMessageA(w, WM_KEYUP, VK_ESCAPE, 0xC0000001);
  ResetAbortPollThrottle();
  ASSERT_EQ(RunSearch(), 0);
  EXPECT_EQ(SearchStopped, 1);
  EXPECT_EQ(CountCollectedObjects(), before);
  EXPECT_TRUE(Holds(mainSt_));
  DestroyWindow(w);
  DrainKeys();
}

// Each row of the table spoils one value of units 3, reference 1 and distance "1.0". Bad values
// are no error to the caller: RunSearch returns 0 and the collection ends up empty.
TEST_F(SearchEngine, BadDistanceParametersFindNothing) {
  Criteria(kCriterionAnyName, "");
  // This fills the collection, so the zero after the first bad case shows that the old rows were
  // replaced and not merely left alone.
  ASSERT_EQ(RunSearch(), 0);
  struct Case {
    i16 units, reference;
    const char* distance;
  } cases[] = {{0, 1, "1.0"}, {7, 1, "1.0"}, {3, 0, "1.0"}, {3, 5, "1.0"}, {3, 1, "-2"}, {3, 1, "abc"}, {3, 1, "inf"}};
  for (const Case& c : cases) {
    SearchCriteriaRecord criteria = SearchCriteria;
    criteria.criterion = kCriterionWithin;
    criteria.units = c.units;
    criteria.reference = c.reference;
    std::snprintf(criteria.distanceText, sizeof criteria.distanceText, "%s", c.distance);
    criteria.mode = kSearchReplace;
    SetSearchCriteria(criteria);
    ASSERT_EQ(RunSearch(), 0);
    EXPECT_EQ(CountCollectedObjects(), 0) << c.distance;
  }
}

}  // namespace

namespace {

const double kPi = 3.14159265358979323846;

// The point just inside the distance of (x, y) that lies farthest east on
// the sphere, poleward of the reference's latitude.
WPoint EasternmostWithin(double miles, i32 x, i32 y) {
  // The distance becomes an angle at the earth's centre, shortened by half a percent so that
  // rounding cannot push the point outside: 300 miles is taken as 298.5.
  double d = miles * 0.995 / EarthRadius();
  double phi0 = ((double)y - kWorldOriginY) / 1e6 * kPi / 180;
  // These two lines give the point where a meridian just touches the circle. It lies poleward of
  // the centre: for latitude 65 and 300 miles, at about 65.35 degrees and some 10.3 degrees east.
  // The angle must be smaller than the centre's distance from the pole, or the second asin gets an
  // argument above 1.
  double phi = std::asin(std::sin(phi0) / std::cos(d));
  double lam = std::asin(std::sin(d) / std::cos(phi0));
  return WPoint{(i32)(x + lam * 180 / kPi * 1e6), (i32)(kWorldOriginY + phi * 180 / kPi * 1e6)};
}

}  // namespace

// Near the poles a circle reaches its widest longitude poleward of its centre, so a longitude span
// measured along the centre's own latitude would miss the two edge points.
TEST_F(SearchEngine, WithinADistanceOfTheFocusPointFindsPolewardPoints) {
  struct Case {
    double latitude, miles;
  } cases[] = {{65, 300}, {-70, 200}, {60, 500}};
  for (const Case& c : cases) {
    i32 fx = kWorldOriginX - 150000000, fy = (i32)(kWorldOriginY + c.latitude * 1e6);
    WPoint east = EasternmostWithin(c.miles, fx, fy);
    // Mirrors the east point across the focus meridian: fx - (east.x - fx).
    WPoint west = {2 * fx - east.x, east.y};
    // Checks the helper's geometry first, so that a miss later on points to the search.
    ASSERT_LE(GreatCircleDistance(fx, fy, east.x, east.y), c.miles);
    ObjectLayout at;
    // With size 0 the rect shrinks to one point, so the distance does not depend on which part of
    // the object is measured.
    at.size = 0;
    at.x = east.x;
    at.y = east.y;
    ObjectRef a = Make(alpha_, places_, "", "East", at);
    at.x = west.x;
    ObjectRef b = Make(alpha_, places_, "", "West", at);
    // Far enough east to be outside the distance.
    at.x = east.x + (east.x - fx) / 5;
    ObjectRef beyond = Make(alpha_, places_, "", "Far", at);
    ASSERT_GT(GreatCircleDistance(fx, fy, east.x + (east.x - fx) / 5, east.y), c.miles);
    SetFocusPoint(WPoint{fx, fy});
    SearchCriteriaRecord criteria = SearchCriteria;
    criteria.criterion = kCriterionWithin;
    criteria.units = 5;
    criteria.reference = kReferenceFocusPoint;
    std::snprintf(criteria.distanceText, sizeof criteria.distanceText, "%g", c.miles);
    criteria.mode = kSearchReplace;
    SetSearchCriteria(criteria);
    ASSERT_EQ(RunSearch(), 0);
    // Membership is checked instead of a total, because the objects made by earlier passes stay on
    // the map.
    EXPECT_TRUE(Holds(a)) << c.latitude;
    EXPECT_TRUE(Holds(b)) << c.latitude;
    EXPECT_FALSE(Holds(beyond)) << c.latitude;
    EXPECT_FALSE(Holds(mainSt_)) << c.latitude;
  }
}
