/*
 * Follows atlas features into map objects and then through the store. The first tests convert
 * rings in memory and check how they are split at the 180 degree meridian and closed round a pole.
 * The last writes a small map, drops the loaded tables, loads the tree from disk and walks the
 * records with a callback that gathers names and points. Only that test needs the map tree
 * fixture.
 */
#include <gtest/gtest.h>

#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/summary_walks.h"
#include "support/map_tree.h"
#include "tools/make_sample_map/atlas_objects.h"
#include "tools/make_sample_map/sample_map_writer.h"

namespace {

AtlasRing Square(double lon, double lat, double side) {
  return {{lon, lat}, {lon + side, lat}, {lon + side, lat + side}, {lon, lat + side}, {lon, lat}};
}

// Each ring becomes a polygon of its own, so none is taken as a hole in another.
AtlasFeature Feature(const char* name, std::vector<AtlasRing> rings) {
  AtlasFeature f;
  f.name = name;
  for (auto& r : rings) f.polygons.push_back(AtlasPolygon{{r}});
  return f;
}

// The western object comes first whenever there are two. World x runs from 0 at 180 W to 360000000
// at 180 E, so each object must stay within its own half. One box round both Aleutian squares
// would instead span nearly the whole world.
TEST(AtlasObjects, OneObjectPerSideOfTheAntimeridian) {
  // An island at 172 E beside the mainland (the Aleutians), and a ring
  // running from 179 E across the meridian to 179 W.
  AtlasRing crossing = {{179.0, 51.0}, {-179.0, 51.0}, {-179.0, 52.0}, {179.0, 52.0}, {179.0, 51.0}};
  const struct {
    AtlasFeature feature;
    size_t objects;
    i32 westXMax, eastXMin;  // -1: no such object
  } cases[] = {
      {Feature("Mainland", {Square(-150, 60, 1)}), 1, AtlasWorldX(-149), -1},
      {Feature("Aleutians", {Square(-150, 60, 1), Square(172, 52, 1)}), 2, AtlasWorldX(-149), AtlasWorldX(172)},
      {Feature("Crossing", {crossing}), 2, AtlasWorldX(-179), AtlasWorldX(179)},
  };
  for (const auto& c : cases) {
    std::vector<SampleObject> out;
    AtlasFeatureToObjects(c.feature, &out);
    ASSERT_EQ(out.size(), c.objects) << c.feature.name;
    EXPECT_EQ(out[0].bounds.xMax, c.westXMax) << c.feature.name;
    EXPECT_LT(out[0].bounds.xMax, 180000000) << c.feature.name;
    if (c.objects == 2) {
      EXPECT_EQ(out[1].bounds.xMin, c.eastXMin) << c.feature.name;
      EXPECT_GT(out[1].bounds.xMin, 180000000) << c.feature.name;
      EXPECT_EQ(out[1].name, c.feature.name);
    }
  }
}

TEST(AtlasObjects, CrossingRingIsCutAlongTheMeridianIntoClosedPieces) {
  AtlasRing crossing = {{179.0, 51.0}, {-179.0, 51.0}, {-179.0, 52.0}, {179.0, 52.0}, {179.0, 51.0}};
  std::vector<SampleObject> out;
  AtlasFeatureToObjects(Feature("Crossing", {crossing}), &out);
  ASSERT_EQ(out.size(), 2u);
  const SampleObject& west = out[0];
  const SampleObject& east = out[1];
  EXPECT_EQ(west.bounds.xMin, 0);  // -180 degrees
  EXPECT_EQ(east.bounds.xMax, 360000000);
  for (const SampleObject* o : {&west, &east}) {
    ASSERT_EQ(o->rings.size(), 1u);
    // Cutting opens the ring, so each piece needs its own closing point. The latitude bounds stay
    // at 51 and 52, since the cut only adds points between them.
    EXPECT_EQ(o->rings[0].front().x, o->rings[0].back().x);
    EXPECT_EQ(o->rings[0].front().y, o->rings[0].back().y);
    EXPECT_EQ(o->bounds.yMin, AtlasWorldY(51.0));
    EXPECT_EQ(o->bounds.yMax, AtlasWorldY(52.0));
  }
}

// Even-odd over every ring of the object: inside the polygon the rings make.
bool InsideObject(const SampleObject& o, double lon, double lat) {
  double x = AtlasWorldX(lon), y = AtlasWorldY(lat);
  bool inside = false;
  for (const auto& ring : o.rings)
    for (size_t i = 1; i < ring.size(); ++i) {
      double x1 = ring[i - 1].x, y1 = ring[i - 1].y, x2 = ring[i].x, y2 = ring[i].y;
      if ((y1 > y) != (y2 > y) && x < x1 + (y - y1) * (x2 - x1) / (y2 - y1)) inside = !inside;
    }
  return inside;
}

TEST(AtlasObjects, ARingRoundAPoleIsClosedThroughThePoleAndFilledToIt) {
  // The atlas's Antarctica: one coastline from 180 W eastwards round the
  // pole back to 180 E, jumping across the meridian between its last two
  // points, with the continent everything south of it.
  for (double start : {-180.0, -30.0, 170.0}) {
    AtlasRing coast;
    for (int k = 0; k <= 36; ++k) {
      double lon = start + 10.0 * k;
      if (lon > 180.0) lon -= 360.0;
      coast.push_back({lon, k % 2 ? -70.0 : -72.0});
    }
    // Makes both ends identical. Starting at -180, the last step comes to +180, the same meridian
    // but a different number, and the ring would not be closed.
    coast.back() = coast.front();
    std::vector<SampleObject> out;
    AtlasFeatureToObjects(Feature("Antarctica", {coast}), &out);
    ASSERT_FALSE(out.empty()) << start;
    const struct {
      double lon, lat;
      bool inside;
    } probes[] = {{0, -89.9, true}, {-179.5, -85, true}, {179.5, -85, true}, {90, -75, true},
                  {-90, -80, true},  {45, -60, false},    {0, -20, false},    {135, 10, false}};
    for (const auto& p : probes) {
      int inside = 0;
      for (const SampleObject& o : out) inside += InsideObject(o, p.lon, p.lat);
      // The sum over the objects must be exactly 1 on the continent: 0 would be a gap between the
      // pieces and 2 an overlap. The probes at 179.5 on either side test this beside the cut.
      EXPECT_EQ(inside, p.inside ? 1 : 0) << "start " << start << ": " << p.lon << ", " << p.lat;
    }
    for (const SampleObject& o : out) {
      // Every piece has to reach the pole itself, while its northern edge stays at -70, the higher
      // of the two alternating coast latitudes.
      EXPECT_EQ(o.bounds.yMin, AtlasWorldY(-90.0)) << start;
      EXPECT_EQ(o.bounds.yMax, AtlasWorldY(-70.0)) << start;
    }
  }
}

// Carries the map and layer to read into the callback, and brings out one name and one point list
// for each record, in matching order.
struct ReadBack {
  i32 mapID, layerID;
  std::vector<std::string> names;
  std::vector<std::vector<WPoint>> points;
};

// Called for each summary record, with rec.position locating the object in the current object
// file. That file is prepared first, since both reads below go through CurrentObjFile(). Any
// failing step returns -1.
i32 ReadObject(const SummaryRecord& rec, i32, void* data) {
  ReadBack* rb = (ReadBack*)data;
  i32 mi, fi;
  if (AllocateSpaceForFile(rb->mapID, rb->layerID, kObjFileType, 1024, &mi, &fi)) return -1;
  char prefix[128], name[128];
  if (FSGetObjectName(CurrentObjFile(), rec.position, prefix, name, nullptr)) return -1;
  rb->names.push_back(name);
  Handle h = FSGetObjectPoints(CurrentObjFile(), rec.position);
  if (!h) return -1;
  // The points are copied out before the handle is disposed of. Their count is the handle's size
  // divided by the size of one point.
  rb->points.emplace_back((WPoint*)*h, (WPoint*)*h + GetHandleSize(h) / (i32)sizeof(WPoint));
  DisposeHandle(h);
  return 0;
}

class SampleMapTest : public MapTreeTest {};

TEST_F(SampleMapTest, WrittenMapReadsBackThroughTheStore) {
  std::vector<SampleLayer> layers = {
      {"States", {{51, 1, 2, 1, 2, 3, 0, 1}}, 2, 0, {Feature("New Mexico", {Square(-109, 31, 6)})}},
      {"Counties",
       {{51, 4, 1, 1, 2, 3, 0, 1}},
       1,
       8000000,
       {Feature("Do\xC3\xB1"
                "a Ana",
                {Square(-107, 32, 1)}),
        Feature("Aleutians West", {Square(172, 52, 1)})}},
  };
  i32 count = 0;
  ASSERT_EQ(WriteSampleMap(layers, "United States", "USA", &count), 0);
  EXPECT_EQ(count, 3);
  // Dropping the tables first makes the checks below see what was written to disk, not what the
  // writer left in memory.
  ResetTables();
  LoadTree();

  // The program adds its Temporary Layer after the two written.
  ASSERT_EQ(LayerCount, 3);
  EXPECT_STREQ(LayerAt(0)->name, "States");
  EXPECT_STREQ(LayerAt(1)->name, "Counties");
  EXPECT_EQ(LayerAt(1)->showMode, 1);
  EXPECT_EQ(LayerAt(1)->highScale, 8000000);
  EXPECT_EQ(LayerAt(1)->defaultGraphics.v[1], 4);
  i32 m = MapNameToIndex("United States");
  ASSERT_GE(m, 0);
  EXPECT_EQ(MapAt(m)->layerFileCount, 2);

  ReadBack rb{MapAt(m)->mapID, LayerAt(1)->layerID, {}, {}};
  ASSERT_EQ(ForEachSummaryRecordAll(rb.mapID, rb.layerID, ReadObject, &rb, nullptr, nullptr), 0);
  ASSERT_EQ(rb.names.size(), 2u);
  // The two UTF-8 bytes C3 B1 come back as the single byte F1. The literal is split because the
  // following "a" would be read as another hex digit.
  EXPECT_EQ(rb.names[0],
            "Do\xF1"
            "a Ana");
  ASSERT_EQ(rb.points[0].size(), 5u);
  // Point 2 is the corner opposite the start of the square: -107 + 1 and 32 + 1.
  EXPECT_EQ(rb.points[0][2].x, AtlasWorldX(-106));
  EXPECT_EQ(rb.points[0][2].y, AtlasWorldY(33));
  i32 f = LayerIDToFileIndex(m, rb.layerID);
  ASSERT_GE(f, 0);
  EXPECT_EQ(LayerFileAt(m, f)->objectCount, 2);
  // The layer's bounds take in both objects, so the eastern edge comes from the Aleutian square,
  // 172 + 1.
  EXPECT_EQ(LayerFileAt(m, f)->bounds.xMax, AtlasWorldX(173));
}

}  // namespace
