// Two maps made through the store's own writers, with named objects on
// three layers, for the search, collection and show tests: Alpha (MAPA)
// and Beta (MAPB), layers Roads, Roads (County) and Places.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "exchange/search/name_key_order.h"
#include "exchange/search/search_engine.h"
#include "exchange/search/search_state.h"
#include "render/hit_test/distance_selection.h"
#include "store/edits/object_create.h"
#include "store/records/object_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "support/alert_script.h"
#include "support/two_maps.h"
#include "toolbox/dialogs/abort_poll.h"

// How a test object is made beside its name: its type, and its rect a
// square of the size (world units) at (x, y).
struct ObjectLayout {
  u8 type = kObjectPoint;
  i32 x = 100000000;
  i32 y = 50000000;
  i32 size = 1000;
  i32 place = 0;
  const char* cfcc = nullptr;  // three letters; none: no CFCC
};

class SearchTest : public TwoMapTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    MakeTwoMaps({{"Roads", 0}, {"Roads (County)", 0}, {"Places", 0}});
    roads_ = LayerNameToID("Roads");
    county_ = LayerNameToID("Roads (County)");
    places_ = LayerNameToID("Places");
    ASSERT_EQ(CreateObjectLists(), 0);
    SetExtendMapWarned(1);
    SearchCriteriaRecord start;
    ResetSearchCriteria(&start);
    SetSearchCriteria(start);
    ClearSearchStopped();
    DrainKeys();
  }
  void TearDown() override {
    SetExtendMapWarned(0);
    DisposeObjectLists();
    MapTreeTest::TearDown();
  }

  static void DrainKeys() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
  }

  // A named object of the layout.
  ObjectRef Make(i32 map, i32 layer, const char* prefix, const char* name, const ObjectLayout& layout = {}) {
    const u8 type = layout.type;
    const i32 x = layout.x, y = layout.y, size = layout.size, place = layout.place;
    const char* cfcc = layout.cfcc;
    ObjectParams p = {};
    p.mapID = map;
    p.layerID = layer;
    p.type = type;
    p.prefix = prefix;
    p.name = name;
    p.rect = MakeWRect(x, y, x + size, y + size);
    p.place = place;
    u8 code[4] = {0, 0, 0, 0};
    if (cfcc) {
      std::memcpy(code, cfcc, 3);
      p.cfcc = code;
    }
    char text[] = "label";
    if (type == kObjectText) p.text = text;
    bool lined = type == kObjectPolyline || type == kObjectPolygon;
    return CreateTestObject(p, lined ? std::vector<i32>{x, y, x + size, y + size} : std::vector<i32>{});
  }

  // Every layer and map searched (or the given ones).
  void SearchEverything() {
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->searchFlag = 1;
    for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->searchFlag = 1;
  }

  void Criteria(i16 criterion, const char* text, i16 mode = kSearchReplace) {
    SearchCriteriaRecord criteria = SearchCriteria;
    criteria.criterion = criterion;
    std::snprintf(criteria.nameText, sizeof criteria.nameText, "%s", text);
    criteria.mode = mode;
    SetSearchCriteria(criteria);
  }

  static std::vector<CollectionEntry> Rows() {
    i32 n = CountCollectedObjects();
    const CollectionEntry* r = n ? (const CollectionEntry*)*SearchCollection : nullptr;
    return std::vector<CollectionEntry>(r, r + n);
  }
  static std::vector<i32> Positions() {
    std::vector<i32> out;
    for (const CollectionEntry& e : Rows()) out.push_back(e.position);
    return out;
  }
  static bool Holds(const ObjectRef& r) { return FindCollectedObject(r.mapID, r.layerID, r.position) >= 0; }
  static std::string Key(const CollectionEntry& e) { return std::string(e.nameKey, strnlen(e.nameKey, 4)); }

  i32 roads_ = 0, county_ = 0, places_ = 0;
};
