/*
 * Checks the calls that reach an object by map, layer and position, for its type, whether it is
 * segmented, its measures and its invalidation, and the making of unused file names. The fixture
 * writes a map folder whose layer holds a polygon and a point, loads the tree and takes the IDs
 * from it. The last segmented-object answer is kept between calls, so the fixture drops it before
 * and after each test, and a test that rewrites the object file closes the buffered files first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/great_circle.h"
#include "render/object_refs.h"
#include "toolbox/files/file_changes.h"
#include "render/unique_file_name.h"
#include "store/tables/map_table.h"
#include "support/map_tree.h"
#include "store/records/object_types.h"
#include "view_fixture.h"

namespace {

const int32_t kDeg = 1000000;

// A POLYGON of an outer square with a square hole at position 0; a POINT at 200.
std::vector<uint8_t> ShapesObjectFile(uint8_t firstType) {
  // The polygon takes 75 + 8 * 10 = 155 bytes and so ends before the point at 200, whose 56 + 4
  // bytes reach exactly to 260.
  Bytes b(260);
  const int32_t ring[2][4][2] = {
      {{180 * kDeg, 90 * kDeg}, {181 * kDeg, 90 * kDeg}, {181 * kDeg, 91 * kDeg}, {180 * kDeg, 91 * kDeg}},
      {{180 * kDeg + 250000, 90 * kDeg + 250000},
       {180 * kDeg + 250000, 90 * kDeg + 750000},
       {180 * kDeg + 750000, 90 * kDeg + 750000},
       {180 * kDeg + 750000, 90 * kDeg + 250000}}};
  b.Put32(0, 75 + 80 - 4).Put32(21, 3).Put8(25, firstType);
  b.Put32(34, 180 * kDeg).Put32(38, 90 * kDeg).Put32(42, 181 * kDeg).Put32(46, 91 * kDeg);
  b.Put32(71, 8);
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < 4; ++i) {
      // Vertices lie 10 bytes apart, so the hole starts at 75 + 10 * 4 = 115. Only the first 8
      // bytes of each are written, x and then y.
      size_t at = 75 + 10 * (4 * r + i);
      // The top bit on the first x of each ring starts a new part; without it the eight vertices
      // would be one ring.
      b.Put32(at, (uint32_t)ring[r][i][0] | (i == 0 ? 0x80000000u : 0)).Put32(at + 4, (uint32_t)ring[r][i][1]);
    }
  }
  b.Put32(200, 56).Put32(221, 3).Put8(225, kObjectPoint);
  // A point's bounds are a single place, written as both corners.
  b.Put32(234, 100 * kDeg).Put32(238, 50 * kDeg).Put32(242, 100 * kDeg).Put32(246, 50 * kDeg);
  return b.b;
}

int gStale = 0;
void Stale() { ++gStale; }
void MapRect(Rect* r) { *r = Rect{20, 40, 520, 840}; }

class ObjectRefs : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    WriteLayerList({{"Shapes"}});
    MakeFolder("MAPA");
    WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
    // The summary records name the two objects where the .OBJ holds them;
    // the layer file's bounds hold the records, as a whole layer file's do.
    Bytes sum;
    sum.b = SumBytes(2, [](int) { return MakeWRect(0, 0, 1, 1); });
    sum.Put32(32, 200);
    WriteLayerFile("MAPA\\", "SHAPES", "Shapes", MakeWRect(0, 0, 181 * kDeg, 91 * kDeg), sum.b);
    WriteFile("MAPA\\SHAPES.OBJ", ShapesObjectFile(kObjectPolygon));
    // The files must exist before the tree is loaded, since the IDs below come from what it finds.
    LoadTree();
    ASSERT_GT(MapCount, 0);
    map_ = MapAt(0)->mapID;
    layer_ = LayerFileAt(0, 0)->layerID;
    ViewShellHooks hooks = {};
    hooks.getMapRect = &MapRect;
    hooks.invalidateMapImage = &Stale;
    InstallViewShellHooks(&hooks);
    SetDistanceUnit(5);
    SetCurrentView({179 * kDeg, 89 * kDeg, 183 * kDeg, 91 * kDeg});
    // An answer kept from an earlier test could match the same IDs and position.
    ForgetSegmentedObjectAnswer();
  }
  void TearDown() override {
    InstallViewShellHooks(nullptr);
    ForgetSegmentedObjectAnswer();
    MapTreeTest::TearDown();
  }
  int32_t map_ = -1, layer_ = -1;
};

TEST_F(ObjectRefs, TypesAndSegmentedObjects) {
  EXPECT_EQ(LookupObjectType(map_, layer_, 0), kObjectPolygon);
  EXPECT_EQ(LookupObjectType(map_, layer_, 200), kObjectPoint);
  EXPECT_EQ(IsSegmentedObject(map_, layer_, 0), 1);
  EXPECT_EQ(IsSegmentedObject(map_, layer_, 200), 0);
  AlertScript script;
  EXPECT_EQ(LookupObjectType(map_, 4242, 0), kUnknownObjectType) << "every failure hides behind 255";
  // A failed lookup counts as not segmented.
  EXPECT_EQ(IsSegmentedObject(map_, 4242, 0), 0);
}

TEST_F(ObjectRefs, TheLastAnswerIsKeptWithoutReadingAgain) {
  EXPECT_EQ(IsSegmentedObject(map_, layer_, 0), 1);
  // Closed first, so that old bytes still in a buffer cannot be what keeps the answer at 1.
  CloseBufferedFiles();
  WriteFile("MAPA\\SHAPES.OBJ", ShapesObjectFile(kObjectPoint));
  EXPECT_EQ(IsSegmentedObject(map_, layer_, 0), 1) << "the same object is not read again";
  ForgetSegmentedObjectAnswer();
  EXPECT_EQ(IsSegmentedObject(map_, layer_, 0), 0);
}

// Another object can come to sit at the same reference (deleted and made
// again, an undo, a compaction): any change the program makes to a file
// drops the kept answer.
TEST_F(ObjectRefs, TheLastAnswerIsReadAgainAfterTheProgramChangesAFile) {
  // The object goes from polygon to point to polyline, so the answers must run 1, 0, 1. One change
  // is announced with the file's path and the other without, and either has to drop the kept
  // answer.
  EXPECT_EQ(IsSegmentedObject(map_, layer_, 0), 1);
  CloseBufferedFiles();
  WriteFile("MAPA\\SHAPES.OBJ", ShapesObjectFile(kObjectPoint));
  NoteFileChanged((root_ + "MAPA\\SHAPES.OBJ").c_str());
  EXPECT_EQ(IsSegmentedObject(map_, layer_, 0), 0) << "the object now at the reference is a point";
  CloseBufferedFiles();
  WriteFile("MAPA\\SHAPES.OBJ", ShapesObjectFile(kObjectPolyline));
  NoteFilesChanged();
  EXPECT_EQ(IsSegmentedObject(map_, layer_, 0), 1);
}

TEST_F(ObjectRefs, PolygonAreaAndPerimeterThroughTheCache) {
  // The hole's side is half the outer one, so three quarters of the outer area remains.
  double outer = std::pow(WorldDYToDistance(kDeg), 2), hole = std::pow(WorldDYToDistance(500000), 2);
  EXPECT_NEAR(ObjectPolygonArea(map_, layer_, 0, nullptr), outer - hole, (outer - hole) * 1e-5);
  ObjectMeasures m;
  WRect rect = {180 * kDeg, 90 * kDeg, 181 * kDeg, 91 * kDeg};
  ASSERT_EQ(MeasureObject(ObjectRef{map_, layer_, 0}, kObjectPolygon, rect, nullptr, &m), 0);
  EXPECT_NEAR(m.area, outer - hole, (outer - hole) * 1e-5);
  // The equator edge is counted twice, once for the left side, because a degree along a meridian
  // is equally long on a sphere. The hole adds roughly two degrees more.
  double outerEdges = 2 * GreatCircleDistance(180 * kDeg, 90 * kDeg, 181 * kDeg, 90 * kDeg) +
                      GreatCircleDistance(181 * kDeg, 90 * kDeg, 181 * kDeg, 91 * kDeg) +
                      GreatCircleDistance(180 * kDeg, 91 * kDeg, 181 * kDeg, 91 * kDeg);
  EXPECT_GT(m.perimeter, outerEdges) << "every ring's edges count";
  AlertScript script;
  // An unknown layer gives an area of 0 here, whereas MeasureObject reports it through a nonzero
  // result.
  EXPECT_EQ(ObjectPolygonArea(map_, 4242, 0, nullptr), 0.0f);
  EXPECT_NE(MeasureObject(ObjectRef{map_, 4242, 0}, kObjectPolyline, rect, nullptr, &m), 0);
}

TEST_F(ObjectRefs, InvalidatingAnObjectMarksTheImageStale) {
  // The counter is global and earlier work may have raised it.
  gStale = 0;
  EXPECT_EQ(InvalidateObject(map_, layer_, 200), 0);
  EXPECT_EQ(gStale, 1);
  AlertScript script;
  EXPECT_NE(InvalidateObject(map_, 4242, 200), 0);
  EXPECT_EQ(gStale, 1) << "a failure invalidates nothing";
}

TEST_F(ObjectRefs, UniqueNamesAreFreeInTheFolder) {
  WriteFile("VIEW.VEW", {});
  WriteFile("VIEW2.VEW", {});
  char out[512];
  // The bare name and number 2 are taken, so 3 is the first free one. The result keeps the letter
  // case passed in.
  ASSERT_EQ(MakeUniqueFileName(programVolume_, programFolder_, "view", out, ".VEW"), 0);
  EXPECT_STREQ(out, "view3.VEW") << "names are compared as the file system does, without regard to case";
  ASSERT_EQ(MakeUniqueFileName(programVolume_, programFolder_, "Harbour \\ docks", out, ".VEW"), 0);
  // The space, the backslash and the second space each become an underscore, which makes three in
  // a row.
  EXPECT_STREQ(out, "Harbour___docks.VEW");
}

}  // namespace
