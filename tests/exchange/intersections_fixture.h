// The intersection and address tests' fixture: the search fixture's maps
// with the intersection search's state reset around each test.
#pragma once
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "exchange/intersections/intersection_search.h"
#include "exchange/search/show_on_map.h"
#include "search_fixture.h"
#include "support/street_objects.h"

typedef std::tuple<i32, i32, i32> Triple;

// The search fixture with the intersection search's state reset around
// each test.
class IntersectionsTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    SetIntersectAllLayers(0);
    ForgetIntersections();
  }
  void TearDown() override {
    ForgetIntersections();
    SetIntersectAllLayers(0);
    DisposePendingShowList();
    SearchTest::TearDown();
  }

  ObjectRef Line(i32 map, i32 layer, const char* name, const std::vector<WPoint>& pts, u8 type = kObjectPolyline) {
    return MakePolyline(map, layer, name, pts, type);
  }

  // The rows ISearch lists for the source.
  std::set<Triple> Found(const ObjectRef& source) {
    SetIntersectionSource(source);
    EXPECT_EQ(ISearch(), 0);
    std::set<Triple> out;
    i32 n = CountIntersectedObjects();
    const CollectionEntry* rows = n ? (const CollectionEntry*)*IntersectionList : nullptr;
    for (i32 i = 0; i < n; ++i) out.insert(Triple(rows[i].mapID, rows[i].layerID, rows[i].position));
    return out;
  }
  static Triple T(const ObjectRef& r) { return Triple(r.mapID, r.layerID, r.position); }
  // How many layer files the searches so far have read.
  static i32 SearchMessages(const AlertScript& s) {
    i32 n = 0;
    for (const std::string& t : s.barTexts) n += t.rfind("Searching layer:", 0) == 0;
    return n;
  }
};
