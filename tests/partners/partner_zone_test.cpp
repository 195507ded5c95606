// NBH? from the test partner: circles around points and envelopes around
// polylines, kept or remade under their ID when asked again, and the
// requests that make no zone (empty OBJ2).
#include <gtest/gtest.h>

#include <string>

#include "geometry/envelope.h"
#include "partner_map_fixture.h"
#include "render/display_settings.h"
#include "render/draw_state.h"
#include "store/records/object_file.h"

namespace {

class PartnerZones : public PartnerMapTest {
 protected:
  void SetUp() override {
    PartnerMapTest::SetUp();
    // Zone requests can hold drawing, so the counter starts from 0 and is cleared again in
    // TearDown. The distance unit is put back as well, since a test switches it to kilometres.
    ResetDrawSuspension();
    SetDistanceUnit(5);
  }
  void TearDown() override {
    ResetDrawSuspension();
    SetDistanceUnit(5);
    PartnerMapTest::TearDown();
  }
  // The OBJ2 line of the answer ("(none)" without an answer).
  std::string Zone(const std::string& keys) {
    // The result has three forms: the new zone's ID, layer and map; an empty string when the
    // answer came with an empty OBJ2; or "(none) " and the raw reply when it was no NBH! answer at
    // all.
    std::string reply = Ask("NBH?", keys, 2000);
    std::string head = Reply("NBH!", "OBJ2|");
    return reply.compare(0, head.size(), head) == 0 ? reply.substr(head.size()) : "(none) " + reply;
  }
  static WRect RectOf(const std::string& id) {
    ObjectRef ref = Find(id.c_str());
    WRect r = EmptyWRect;
    i32 mi = 0, fi = 0;
    // The layer's object file has to be brought in first, because the read below works on
    // CurrentObjFile(). An unknown ID has mapID -1 and leaves the rectangle empty.
    if (ref.mapID != -1 && AllocateSpaceForFile(ref.mapID, ref.layerID, kObjFileType, 1024, &mi, &fi) == 0)
      FSGetObjectWorldRect(CurrentObjFile(), ref.position, &r);
    return r;
  }
};

// ID, layer and map of the source point. The request writes ^t where the answer has a real tab.
const char kStation[] = "OBJ1=33B2C8A1000A0001^tSites^tHarbor";

TEST_F(PartnerZones, ACircleOfTheRadiusInMilesAroundAPoint) {
  WRect at = RectOf("33B2C8A1000A0001");
  // Worked out before the unit changes to kilometres, so the comparison below shows that RAD_ is
  // taken in miles whatever unit is set.
  WRect mile = RadiusRectAroundPoint(1.0f, at.xMin, at.yMin);
  SetDistanceUnit(4);  // kilometres
  std::string line = Zone(std::string(kStation) + "|LYR2=Zones|MAP2=Harbor|NAME=Near|RAD_=1|SHOW=N");
  // 16 characters of ID and 13 for the two tabs and names, 29 in all.
  ASSERT_EQ(line.size(), 16u + std::string("\tSites\tHarbor").size()) << line;
  EXPECT_EQ(line.substr(16), "\tSites\tHarbor") << "no layer Zones: the source's layer";
  std::string id = line.substr(0, 16);
  WRect zone = RectOf(id);
  EXPECT_NEAR(zone.xMin, mile.xMin, 2);
  EXPECT_NEAR(zone.yMax, mile.yMax, 2);
  EXPECT_EQ(GetDrawSuspendCount(), 0);

  // Buffered files are closed before each snapshot, so that changes still held in memory are not
  // missed when the files are compared.
  CloseBufferedFiles();
  auto before = MapFiles();
  EXPECT_EQ(Zone(std::string(kStation) + "|LYR2=Sites|MAP2=Harbor|NAME=Near|RAD_=1|SHOW=N|ID2_=" + id), line);
  CloseBufferedFiles();
  EXPECT_TRUE(MapFiles() == before) << "an unchanged zone stays";

  // Same ID with twice the radius: the answer line stays the same while the rectangle grows.
  // Without SHOW=N the request also holds drawing, which the count of 1000 below shows.
  EXPECT_EQ(Zone(std::string(kStation) + "|LYR2=Sites|MAP2=Harbor|NAME=Near|RAD_=2|ID2_=" + id), line);
  EXPECT_GT(RectOf(id).xMax - RectOf(id).xMin, zone.xMax - zone.xMin) << "remade larger under its ID";
  EXPECT_EQ(GetDrawSuspendCount(), 1000) << "SHOW defaults to Y";
}

// The zone's graphics: the Color menu's red (position 15, which the store
// keeps as colour number 14), line style 2 and fill pattern 4.
TEST_F(PartnerZones, ZonesAreRedWithLineStyleTwoAndFillPatternFour) {
  // A point gives a circle and a polyline an envelope, two ways of making a zone that must end in
  // the same graphics.
  for (const char* source : {kStation, "OBJ1=33B2C8A1000A0002^tRoads^tHarbor"}) {
    std::string line = Zone(std::string(source) + "|LYR2=Sites|MAP2=Harbor|RAD_=1|SHOW=N");
    // Checked before the ID is cut off, since an empty OBJ2 has no ID to look up.
    ASSERT_GE(line.size(), 16u) << source;
    ObjectRef zone = Find(line.substr(0, 16).c_str());
    ObjectGraphics g = {};
    i32 mi = 0, fi = 0;
    ASSERT_EQ(AllocateSpaceForFile(zone.mapID, zone.layerID, kObjFileType, 1024, &mi, &fi), 0);
    ASSERT_EQ(FSGetObjectGraphics(CurrentObjFile(), zone.position, &g), 0);
    EXPECT_EQ(g.v[kGraphicsColor], 14) << source;
    EXPECT_EQ(g.v[kGraphicsLineStyle], 2) << source;
    EXPECT_EQ(g.v[kGraphicsFill], 4) << source;
  }
}

TEST_F(PartnerZones, AnEnvelopeAroundAPolylineAndNoneForOtherTypes) {
  std::string line = Zone("OBJ1=33B2C8A1000A0002^tRoads^tHarbor|LYR2=Roads|MAP2=Harbor|RAD_=0.5|SHOW=N");
  ASSERT_EQ(line.substr(16), "\tRoads\tHarbor") << line;
  ObjectRef zone = Find(line.substr(0, 16).c_str());
  u8 type = 0;
  i32 mi = 0, fi = 0;
  ASSERT_EQ(AllocateSpaceForFile(zone.mapID, zone.layerID, kObjFileType, 1024, &mi, &fi), 0);
  ASSERT_EQ(FSGetObjectType(CurrentObjFile(), zone.position, &type), 0);
  EXPECT_EQ(type, kObjectPolygon);

  AlertScript script;
  // The first request names an existing rectangle and the second an ID that is not on the map.
  // Both get an answer with an empty OBJ2, and the box tells the two cases apart.
  EXPECT_EQ(Zone("OBJ1=33B2C8A1000A0004^tRoads^tHarbor|LYR2=Roads|RAD_=1"), "");
  EXPECT_EQ(Zone("OBJ1=FFFFFFFFFFFFFFFF^tRoads^tHarbor|LYR2=Roads|RAD_=1"), "");
  ASSERT_EQ(script.boxes.size(), 2u);
  EXPECT_EQ(script.boxes[0].text, "Object for envelope is not of the proper type.");
  EXPECT_EQ(script.boxes[1].text, "Object for envelope zone not found on map.");
}

TEST_F(PartnerZones, BadRadiiForeignIDsAndRefusedMapsMakeNoZone) {
  std::string keys = std::string(kStation) + "|LYR2=Sites|MAP2=Harbor|SHOW=N";
  CloseBufferedFiles();
  auto before = MapFiles();
  // Zero, negative, not finite, too large, and text that is no number or only starts with one:
  // each is answered with an empty OBJ2.
  for (const char* radius : {"0", "-1", "nan", "inf", "12500.5", "1e9", "abc", "2 miles"})
    EXPECT_EQ(Zone(keys + "|RAD_=" + radius), "") << radius;
  // The radius is now a good one, so only the lock can refuse the zone. It is undone before the
  // files are compared.
  EditMapAt(MapNameToIndex("Harbor"))->locked = 1;
  EXPECT_EQ(Zone(keys + "|RAD_=1"), "") << "a locked map";
  EditMapAt(MapNameToIndex("Harbor"))->locked = 0;
  CloseBufferedFiles();
  EXPECT_TRUE(MapFiles() == before);

  // ID2_ names an object that is not a zone. The request still makes its zone, but under a fresh
  // ID, and the rectangle must survive.
  std::string line = Zone(std::string(kStation) + "|LYR2=Roads|MAP2=Harbor|RAD_=1|SHOW=N|ID2_=33B2C8A1000A0004");
  ASSERT_EQ(line.size(), 16u + std::string("\tRoads\tHarbor").size()) << line;
  EXPECT_NE(line.substr(0, 16), "33B2C8A1000A0004") << "the RECT with that ID is no zone of ours";
  EXPECT_NE(Find("33B2C8A1000A0004").mapID, -1);
}

}  // namespace
