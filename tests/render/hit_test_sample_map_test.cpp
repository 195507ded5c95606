// Clicks on the bundled United States map (layers States, Counties and
// Nation, the nation filled beneath the outlines of the states and
// counties): a click picks what the user sees around it on top, a state or
// a county, never the nation's fill beneath them; and a small shape on a
// layer of its own above them wins inside it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "geometry/distance_units.h"
#include "geometry/great_circle.h"
#include "geometry/segment_intersect.h"
#include "hit_test_fixture.h"
#include "render/view.h"
#include "store/edits/object_create.h"
#include "store/records/object_id.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"

namespace {

class SampleMapClicks : public HitTestFixture {
 protected:
  void SetUp() override {
    HitTestFixture::SetUp();
    if (!HaveBuiltSample()) GTEST_SKIP() << "the build has not written the sample map";
    CopyBuiltSample();
    ASSERT_EQ(MapCount, 1);
    map_ = MapAt(0)->mapID;
    EditSettings().EditPermission = 1;
  }


  // A click at (lon, lat) as the arrow tool makes one: 4 pixels of slop,
  // every layer shown at this scale searchable.
  Hit ClickAtDegrees(double lon, double lat) {
    FlushBufferedFiles();
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->workingFlag = 1;
    i32 slop = (CurrentView.yMax - CurrentView.yMin) / kCanvasH * 4;
    float tolerance = (float)GreatCircleDistance(Lon(lon), Lat(lat), Lon(lon), Lat(lat) + slop);
    Hit hit;
    ShapeSearch search;
    search.shape = WRect{Lon(lon), Lat(lat), Lon(lon), Lat(lat)};
    search.kind = kObjectPoint;
    search.hitMapID = &hit.mapID;
    search.hitLayerID = &hit.layerID;
    search.hitPosition = &hit.position;
    search.mode = kHitSelectMode;
    search.operation = kHitWithin;
    search.slopX = slop;
    search.slopY = slop;
    search.tolerance = tolerance;
    search.allMaps = 1;
    hit.found = SelectObjectsInShape(search);
    return hit;
  }

  std::string NameOf(const Hit& hit) {
    i32 mi, fi;
    EXPECT_EQ(AllocateSpaceForFile(hit.mapID, hit.layerID, kObjFileType, 1024, &mi, &fi), 0);
    char prefix[128] = "", name[128] = "";
    EXPECT_EQ(FSGetObjectName(CurrentObjFile(), hit.position, prefix, name, nullptr), 0);
    return name;
  }
  bool ClickInside(const Hit& hit, double lon, double lat) {
    i32 mi, fi;
    EXPECT_EQ(AllocateSpaceForFile(hit.mapID, hit.layerID, kObjFileType, 1024, &mi, &fi), 0);
    i32 count = 0;
    Handle rings = FSGetObjectSegments(CurrentObjFile(), hit.position, &count, 1);
    if (!rings) return false;
    bool inside = PointInPolygon(Lon(lon), Lat(lat), rings, count, 1) != 0;
    DisposeHandle(rings);
    return inside;
  }

  // A triangle of `size` degrees round (lon, lat) on a new layer at the
  // top of the list, as an import makes one; fill 2 none, 1 solid.
  i32 AddTriangleLayer(double lon, double lat, double size, i16 fill) {
    char name[32] = "Triangle";
    i32 index = -1;
    EXPECT_EQ(AddLayer(name, 1, 0, 0, 0, &index), 0);
    RebuildLayerIDCache();
    i32 layerID = LayerAt(index)->layerID;
    SetLayerLockState(index, kLockOwnUnlocked);
    WPoint corners[4] = {{Lon(lon - size / 2), Lat(lat - size / 3)},
                         {Lon(lon + size / 2), Lat(lat - size / 3)},
                         {Lon(lon), Lat(lat + size * 2 / 3)},
                         {Lon(lon - size / 2), Lat(lat - size / 3)}};
    Handle points = MyNewHandle((i32)sizeof corners);
    std::memcpy(*points, corners, sizeof corners);
    ObjectParams p = {};
    p.mapID = map_;
    p.layerID = layerID;
    p.type = kObjectPolygon;
    p.prefix = "";
    p.name = "triangle";
    NewObjectID(&p.id);
    p.graphics = Graphics(kRed, 1, 1, fill);
    p.digitizationScale = 24000;
    WRect r = EmptyWRect;
    for (const WPoint& c : corners) ExtendWRect(c.y, c.x, &r);
    p.rect = r;
    p.points = points;
    i32 position = -1;
    p.outPosition = &position;
    EXPECT_EQ(CreateObject(p), 0);
    DisposeHandle(points);
    triangle_ = position;
    return layerID;
  }

  WPoint FirstVertex(const Hit& hit) {
    i32 mi, fi;
    EXPECT_EQ(AllocateSpaceForFile(hit.mapID, hit.layerID, kObjFileType, 1024, &mi, &fi), 0);
    i32 count = 0, cursor = 0;
    EXPECT_EQ(FSGetObjectNumSegs(CurrentObjFile(), hit.position, &count, &cursor), 0);
    u8 flag = 0;
    WPoint p = {0, 0};
    EXPECT_EQ(FSGetObjectSeg(CurrentObjFile(), &cursor, &flag, &p.y, &p.x), 0);
    return p;
  }

  i32 triangle_ = -1;
};

struct ClickCase {
  const char* what;
  double lon, lat;
  double viewDegrees;  // 26 shows the nation and states, 3 the counties too
  const char* layer;   // the layer of the object picked, null for none
  const char* name;    // its name, or null for any object the click lies inside
};

TEST_F(SampleMapClicks, AClickPicksTheStateOrCountyAroundItNotTheNationBeneath) {
  const ClickCase cases[] = {
      {"inside Texas, nation scale", -99.0, 31.0, 26, "States", "Texas"},
      {"inside Kansas, nation scale", -98.5, 38.5, 26, "States", "Kansas"},
      {"inside Nevada, nation scale", -117.0, 39.0, 26, "States", "Nevada"},
      {"the Gulf of Mexico", -90.0, 26.0, 26, nullptr, nullptr},
      {"inside a Texas county", -99.0, 31.0, 3, "Counties", nullptr},
      {"inside a Kansas county", -98.5, 38.5, 3, "Counties", nullptr},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    ViewAround(c.lon, c.lat, c.viewDegrees);
    ASSERT_EQ(IsLayerShown(LayerNameToIndex("Counties")) != 0, c.viewDegrees < 10) << GetMapScale();
    Hit hit = ClickAtDegrees(c.lon, c.lat);
    if (!c.layer) {
      EXPECT_EQ(hit.found, 0);
      continue;
    }
    ASSERT_EQ(hit.found, 1);
    EXPECT_EQ(hit.layerID, LayerNameToID(c.layer));
    EXPECT_TRUE(ClickInside(hit, c.lon, c.lat));
    if (c.name) EXPECT_EQ(NameOf(hit), c.name);
  }
}

// Ctrl+click: every object under the click on the chosen layers is
// selected, the outlined areas it lies in as well as the filled ones.
TEST_F(SampleMapClicks, AClickSelectingAllUnderItTakesTheAreasItLiesIn) {
  const struct {
    const char* what;
    double lon, lat;
    std::vector<const char*> chosen;
    std::string selected;  // names in layer order, "|" after each
  } cases[] = {
      {"inside Rush county, Counties chosen", -99.31, 38.52, {"Counties"}, "Rush|"},
      {"inside Rush county, every layer", -99.31, 38.52, {"States", "Counties", "Nation"},
       "Kansas|Rush|United States|"},
      {"inside Rush county, States chosen", -99.31, 38.52, {"States"}, "Kansas|"},
      {"the Gulf of Mexico, every layer", -90.0, 26.0, {"States", "Counties", "Nation"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ViewAround(c.lon, c.lat, 3);
    FlushBufferedFiles();
    RemoveAllSelectedObjects();
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->workingFlag = 0;
    for (const char* layer : c.chosen) EditLayerAt(LayerNameToIndex(layer))->workingFlag = 1;
    i32 slop = (CurrentView.yMax - CurrentView.yMin) / kCanvasH * 4;
    float tolerance = (float)GreatCircleDistance(Lon(c.lon), Lat(c.lat), Lon(c.lon), Lat(c.lat) + slop);
    ShapeSearch search;
    search.shape = WRect{Lon(c.lon), Lat(c.lat), Lon(c.lon), Lat(c.lat)};
    search.kind = kObjectPoint;
    search.mode = kHitSelectMode;
    search.operation = kHitWithin;
    search.slopX = slop;
    search.slopY = slop;
    search.tolerance = tolerance;
    search.allMaps = 1;
    SelectObjectsInShape(search);
    std::vector<Hit> hits;
    ForEachSelectedObject(
        [](i32 mapID, i32 layerID, i32 position, void* data) -> i32 {
          static_cast<std::vector<Hit>*>(data)->push_back(Hit{1, mapID, layerID, position});
          return 0;
        },
        &hits, 0);
    std::string names;
    for (const char* layer : {"States", "Counties", "Nation"})
      for (const Hit& h : hits)
        if (h.layerID == LayerNameToID(layer)) names += NameOf(h) + "|";
    EXPECT_EQ(names, c.selected);
  }
  RemoveAllSelectedObjects();
}

TEST_F(SampleMapClicks, ASmallShapeOnItsOwnLayerAboveWinsInsideIt) {
  const struct {
    const char* what;
    i16 fill;
    double viewDegrees;
  } cases[] = {
      {"unfilled, nation scale", 2, 26},
      {"unfilled, county scale", 2, 3},
      {"solid, county scale", 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CopyBuiltSample();
    map_ = MapAt(0)->mapID;
    // Round a corner of the county under (-99, 31), so that a county
    // border lies within the click's reach inside the triangle.
    ViewAround(-99.0, 31.0, 3);
    Hit county = ClickAtDegrees(-99.0, 31.0);
    ASSERT_EQ(county.layerID, LayerNameToID("Counties"));
    WPoint corner = FirstVertex(county);
    double lon = corner.x / 1e6 - 180.0, lat = corner.y / 1e6 - 90.0;
    i32 layerID = AddTriangleLayer(lon, lat, c.viewDegrees / 10, c.fill);
    ViewAround(lon, lat, c.viewDegrees);
    double pixel = c.viewDegrees / kCanvasH;
    Hit hit = ClickAtDegrees(lon, lat + pixel);
    ASSERT_EQ(hit.found, 1);
    EXPECT_EQ(hit.layerID, layerID);
    EXPECT_EQ(hit.position, triangle_);
    // Outside the triangle the map beneath is picked again.
    hit = ClickAtDegrees(lon + c.viewDegrees / 5, lat);
    ASSERT_EQ(hit.found, 1);
    EXPECT_NE(hit.layerID, layerID);
    EXPECT_NE(hit.layerID, LayerNameToID("Nation"));
  }
}

// Park county, Colorado: a point in it some 9 miles from its nearest
// border (Teller's, to the east), and the counties that share a border
// with it.
const double kParkLon = -105.5, kParkLat = 39.0;
const std::vector<std::string> kParkAndNeighbours = {"Chaffee", "Clear Creek", "Douglas", "Fremont", "Jefferson",
                                                     "Lake",    "Park",        "Summit",  "Teller"};

class SampleMapDistance : public SampleMapClicks {
 protected:
  void SetUp() override {
    SampleMapClicks::SetUp();
    if (IsSkipped()) return;
    savedFocus_ = FocusPoint;
    ViewAround(kParkLon, kParkLat, 3);
    park_ = ClickAtDegrees(kParkLon, kParkLat);
    ASSERT_EQ(NameOf(park_), "Park");
    point_ = AddPointLayer(kParkLon, kParkLat);
    // The search of "Individual Layer..." Counties over the maps in view.
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->searchFlag = LayerAt(i)->layerID == LayerNameToID("Counties");
    for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->searchFlag = 1;
    RemoveAllSelectedObjects();
  }
  void TearDown() override {
    SetFocusPoint(savedFocus_);
    SampleMapClicks::TearDown();
  }

  // A point at (lon, lat) on a new layer at the top of the list.
  Hit AddPointLayer(double lon, double lat) {
    char name[32] = "Points";
    i32 index = -1;
    EXPECT_EQ(AddLayer(name, 1, 0, 0, 0, &index), 0);
    RebuildLayerIDCache();
    ObjectParams p = {};
    p.mapID = map_;
    p.layerID = LayerAt(index)->layerID;
    p.type = kObjectPoint;
    p.prefix = "";
    p.name = "camp";
    NewObjectID(&p.id);
    p.graphics = Graphics(kRed);
    p.digitizationScale = 24000;
    p.rect = WRect{Lon(lon), Lat(lat), Lon(lon), Lat(lat)};
    i32 position = -1;
    p.outPosition = &position;
    EXPECT_EQ(CreateObject(p), 0);
    FlushBufferedFiles();
    return Hit{1, map_, p.layerID, position};
  }

  // The counties within the miles of the reference, as the search asks
  // for them: the distance in the current unit, the x slop only around a
  // point reference.
  std::vector<std::string> Within(double miles, i32 reference) {
    double d = ConvertDistance((float)miles, kUnitMiles, CurrentDistanceUnit());
    DistanceSearch search;
    search.operation = kHitWithin;
    search.slopX = reference == kRefFocusPoint ? DistanceToWorldDXPoleward(d, FocusPoint.x, FocusPoint.y) : 0;
    search.slopY = DistanceToWorldDY(d);
    search.tolerance = d;
    search.reference = reference;
    i32 stopped = 0, sorted = 0;
    Handle rows = SelectInsideOutside(search, &stopped, &sorted);
    EXPECT_NE(rows, nullptr);
    std::vector<std::string> names;
    i32 n = rows ? GetHandleSize(rows) / kCollectionEntrySize : 0;
    for (i32 k = 0; k < n; ++k) {
      const CollectionEntry& e = reinterpret_cast<const CollectionEntry*>(*rows)[k];
      EXPECT_EQ(e.layerID, LayerNameToID("Counties"));
      names.push_back(NameOf(Hit{1, e.mapID, e.layerID, e.position}));
    }
    if (rows) DisposeHandle(rows);
    std::sort(names.begin(), names.end());
    return names;
  }

  WPoint savedFocus_;
  Hit park_, point_;
  std::vector<Hit> hits_;
};

// The counties are outlined over the nation's fill: a reference inside one
// lies in its area, at distance 0 from it, as a click there picks it.
TEST_F(SampleMapDistance, APointACountyAndTheFocusPointFindTheCountiesAroundThem) {
  const struct {
    const char* what;
    i32 reference;
    bool county;  // the county selected, else the point
    double miles;
    std::vector<std::string> found;
  } cases[] = {
      {"1 mi of the focus point", kRefFocusPoint, false, 1, {"Park"}},
      {"10 mi of the focus point", kRefFocusPoint, false, 10, {"Park", "Teller"}},
      {"1 mi of the selected point", kRefSelected, false, 1, {"Park"}},
      {"10 mi of the selected point", kRefSelected, false, 10, {"Park", "Teller"}},
      {"1 mi of the selected county", kRefSelected, true, 1, kParkAndNeighbours},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetFocusPoint(WPoint{Lon(kParkLon), Lat(kParkLat)});
    RemoveAllSelectedObjects();
    const Hit& selected = c.county ? park_ : point_;
    ASSERT_EQ(AddSelectedObject(selected.mapID, selected.layerID, selected.position), 1);
    EXPECT_EQ(Within(c.miles, c.reference), c.found);
  }
}

// A band drawn wholly inside an outlined area selects it, as a click that
// selects everything under it does; one across a border selects both sides.
TEST_F(SampleMapDistance, ABandInsideAnOutlinedAreaSelectsIt) {
  const struct {
    const char* what;
    const char* layer;
    double west, south, east, north;
    i16 kind;
    std::string selected;  // names, sorted, "|" after each
  } cases[] = {
      {"a rectangle inside Park, States chosen", "States", -105.6, 38.95, -105.4, 39.05, kObjectRect, "Colorado|"},
      {"an oval inside Park, States chosen", "States", -105.6, 38.95, -105.4, 39.05, kObjectCircle, "Colorado|"},
      {"a rectangle inside Park, Counties chosen", "Counties", -105.6, 38.95, -105.4, 39.05, kObjectRect, "Park|"},
      {"a rectangle across the Kansas border", "States", -102.3, 38.9, -101.8, 39.1, kObjectRect, "Colorado|Kansas|"},
      {"a rectangle in the Gulf of Mexico", "States", -90.5, 25.5, -89.5, 26.5, kObjectRect, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->workingFlag = LayerAt(i)->layerID == LayerNameToID(c.layer);
    RemoveAllSelectedObjects();
    Band(WRect{Lon(c.west), Lat(c.south), Lon(c.east), Lat(c.north)}, c.kind);
    std::vector<std::string> names;
    ForEachSelectedObject(
        [](i32 mapID, i32 layerID, i32 position, void* data) -> i32 {
          static_cast<std::vector<Hit>*>(data)->push_back(Hit{1, mapID, layerID, position});
          return 0;
        },
        &hits_, 0);
    for (const Hit& h : hits_) names.push_back(NameOf(h));
    hits_.clear();
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& n : names) joined += n + "|";
    EXPECT_EQ(joined, c.selected);
  }
  RemoveAllSelectedObjects();
}

}  // namespace
