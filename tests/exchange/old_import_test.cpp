/*
 * Feeds version 1 text to the old-format importer and checks the objects that end up in the store.
 * Run copies a text into a handle, imports it with options_ and returns the ID list; tests then
 * look at LiveObjects and read shapes back with RectOf. Tests change options_ before calling Run,
 * and the import leaves a layer name in layer_. The last two tests go through ImportChosenFile
 * instead, with the answers to its questions scripted beforehand.
 */
#include <gtest/gtest.h>

#include <string>

#include "exchange/import/import_dialogs.h"
#include "exchange/import/old_import.h"
#include "import_fixture.h"
#include "resources/resource.h"
#include "store/records/object_delete.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lock.h"
#include "store/tables/map_create.h"
#include "store/tables/object_lists.h"

namespace {

// Closes each complete record in these texts, after the record's own line and any line of points.
const char kSevenLines[] = " a\r b\r c\r d\r e\r f\r g\r";

class OldImport : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    char name[42] = "Survey";
    i32 index;
    ASSERT_EQ(CreateMap(programVolume_, programFolder_, name, nullptr, "00000", &index), 0);
    // CreateMap hands back a table index, but the import options and object references use the
    // map's ID.
    mapID_ = MapAt(index)->mapID;
    options_ = {'R', 0, 1, 0, 0, 0, 'M', mapID_, 0};
  }
  // Imports the text; the returned IDs as text.
  std::string Run(const std::string& text, i32* status) {
    // The extra byte holds the terminating zero, which the copy below takes along from c_str().
    Handle h = MyNewHandle((i32)text.size() + 1);
    memcpy(*h, text.c_str(), text.size() + 1);
    OldImportSource source;
    source.text = h;
    Handle ids = OldImportObjects(source, options_, layer_, status);
    // The list may be null, which reads as empty text. Otherwise it is copied out before the
    // handle is disposed of, since the caller owns it.
    std::string out = ids ? *ids : "";
    if (ids) DisposeHandle(ids);
    return out;
  }
  WRect RectOf(const ObjectRef& r, u8* type) {
    i32 mi, fi;
    // Must come first: the two reads below go through CurrentObjFile() and do not name a file
    // themselves.
    AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi);
    WRect rect = {};
    FSGetObjectWorldRect(CurrentObjFile(), r.position, &rect);
    FSGetObjectType(CurrentObjFile(), r.position, type);
    return rect;
  }
  i32 mapID_ = 0;
  OldImportOptions options_;
  char layer_[32] = "";
};

TEST_F(OldImport, TableLayerIsMadeLockedAndPositionsAreWestPositive) {
  AlertScript script;
  i32 status;
  std::string ids = Run(std::string("1\r*3 Wells  \r0000000000000001 3 3 38.5, 122.25, 38.5, 122.25, 15 0 0 0 -1 -1 "
                                    "-1 51 Well A\r") +
                            kSevenLines,
                        &status);
  ASSERT_EQ(status, 0) << Shown(script);
  EXPECT_EQ(ids, "0000000000000001\r");
  // The name in the text has two trailing blanks, which are gone from the layer's name.
  EXPECT_STREQ(layer_, "Wells");
  i32 index = LayerNameToIndex("Wells");
  ASSERT_GE(index, 0);
  EXPECT_EQ(LayerAt(index)->lockState, kLockOwnLocked);
  EXPECT_NE(Shown(script).find("new layers were created"), std::string::npos);
  std::vector<ObjectRef> refs = LiveObjects();
  ASSERT_EQ(refs.size(), 1u);
  u8 type;
  WRect r = RectOf(refs[0], &type);
  EXPECT_EQ(type, kObjectPoint);
  // Stored units are millionths of a degree, counted east from 180 W and north from the south
  // pole: 122.25 W becomes 57750000 and 38.5 N becomes 128500000.
  EXPECT_EQ(r.xMin, 180000000 - 122250000);
  EXPECT_EQ(r.yMin, 90000000 + 38500000);
}

TEST_F(OldImport, ConvertedOffsetsPutEastAndNorthWhereTheySay) {
  // Origin 100 W on the equator: 69 miles are one degree both ways.
  options_.mode = 'N';
  options_.convert = 1;
  options_.originLongitude = 100;
  options_.originLatitude = 0;
  options_.unit = 'M';
  // Offsets are divided by 69 and east is taken off the west longitude: -34.5 is half a degree,
  // giving 100 + 0.5 = 100.5 W, and 138 is two degrees, giving 98 W.
  const struct {
    const char* north;
    const char* east;
    i32 x, y;
  } cases[] = {
      {"69", "69", 180000000 - 99000000, 90000000 + 1000000},     // north-east: 99 W, 1 N
      {"-34.5", "-34.5", 180000000 - 100500000, 90000000 - 500000},  // south-west: 100.5 W, 0.5 S
      {"0", "138", 180000000 - 98000000, 90000000},                // due east: 98 W
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.east);
    AlertScript script;
    i32 status;
    // The record puts north before east, and a point repeats the pair as both corners of its
    // rectangle.
    std::string at = std::string(c.north) + ", " + c.east;
    // Each case on a layer of its own: the import leaves its new layers locked.
    const std::string n = std::to_string(&c - cases + 1);
    Run("1\r*1 Marks " + n + "\r00000000000000D" + n + " 1 3 " + at + ", " + at + ", 15 0 0 0 -1 -1 -1 51 Mark\r" + kSevenLines,
        &status);
    ASSERT_EQ(status, 0) << Shown(script);
    std::vector<ObjectRef> refs = LiveObjects();
    ASSERT_EQ(refs.size(), 1u);
    u8 type;
    WRect r = RectOf(refs[0], &type);
    EXPECT_EQ(r.xMin, c.x);
    EXPECT_EQ(r.yMin, c.y);
    // Removed so that the next pass again finds exactly one live object, its own.
    ASSERT_EQ(MarkObjectDeleted(refs[0].mapID, refs[0].layerID, refs[0].position, 0, 0, 0), 0);
  }
}

TEST_F(OldImport, ClosedPolylineBecomesPolygonAndModeMSkipsUnknownIDs) {
  AlertScript script;
  i32 status;
  // The four points are 1 1, 1 2, 2 2 and 1 1; the last equals the first, which turns a record of
  // type 6 into a polygon.
  std::string rec = std::string(
                        "1\r*1 Roads\r00000000000000B1 1 6 1, 1, 2, 2, 1 0 0 0 -1 -1 -1 -1 Loop\r"
                        " 4 1 1 1 2 2 2 1 1\r") +
                    kSevenLines;
  Run(rec, &status);
  ASSERT_EQ(status, 0) << Shown(script);
  std::vector<ObjectRef> refs = LiveObjects();
  ASSERT_EQ(refs.size(), 1u);
  u8 type;
  RectOf(refs[0], &type);
  EXPECT_EQ(type, kObjectPolygon);
  options_.mode = 'M';
  std::string both = rec + "00000000000000B2 1 6 1, 1, 2, 2, 1 0 0 0 -1 -1 -1 -1 Other\r 2 1 1 3 3\r" + kSevenLines;
  std::string ids = Run(both, &status);
  ASSERT_EQ(status, 0) << Shown(script);
  // The list names B2, whose ID was on no layer, and not B1, which the first Run stored. The live
  // count stays at 1, so B2 was not created.
  EXPECT_EQ(ids, "00000000000000B2\r");
  EXPECT_EQ(LiveObjects().size(), 1u);
}

TEST_F(OldImport, RefusesUnknownModesUnitsAndOriginsAndBadLines) {
  std::string good = std::string("1\r00000000000000C1 1000 3 1, 1, 1, 1, 1 0 0 0 -1 -1 -1 -1 P\r") + kSevenLines;
  // The last two rows disagree with their own point lists: both give two points, but one claims
  // 99999999 and the other 3. Such a count has to be refused before it is trusted for reading.
  struct {
    const char* what;
    char mode, unit;
    i32 convert;
    double originLat;
    std::string text;
  } cases[] = {
      {"mode", 'X', 'M', 0, 0, good},
      {"unit", 'N', 'Q', 1, 0, good},
      {"origin at the pole", 'N', 'M', 1, 90, good},
      {"short first line", 'N', 'M', 0, 0, "1\r00000000000000C1 1000 3 1, 1, 1\r"},
      {"type 9", 'N', 'M', 0, 0, "1\r00000000000000C1 1000 9 1, 1, 1, 1, 1 0 0 0 -1 -1 -1 -1 P\r"},
      {"huge count", 'N', 'M', 0, 0,
       "1\r00000000000000C1 1000 4 1, 1, 2, 2, 1 0 0 0 -1 -1 -1 -1 L\r 99999999 1 1 2 2\r"},
      {"count beyond the line", 'N', 'M', 0, 0,
       "1\r00000000000000C1 1000 4 1, 1, 2, 2, 1 0 0 0 -1 -1 -1 -1 L\r 3 1 1 2 2\r"},
  };
  for (auto& c : cases) {
    AlertScript script;
    // options_ lives through the whole loop, so every field a row can alter is set again on each
    // pass.
    options_.mode = c.mode;
    options_.unit = c.unit;
    options_.convert = c.convert;
    options_.originLatitude = c.originLat;
    // Starts as success, so a nonzero value afterwards must have come from the import.
    i32 status = 0;
    Run(c.text, &status);
    EXPECT_NE(status, 0) << c.what;
    EXPECT_NE(Shown(script).find("Error importing old-format file."), std::string::npos) << c.what;
    // A refused text leaves nothing behind, not even the part read before the bad line.
    EXPECT_EQ(LiveObjects().size(), 0u) << c.what;
  }
}

TEST_F(OldImport, FileImportAsksAndPutsAVersionOneFileOnANewMapNamedAfterIt) {
  AlertScript script;
  std::string text = std::string("1\r00000000000000D1 1000 3 1, 1, 1, 1, 1 0 0 0 -1 -1 -1 -1 P\r") + kSevenLines;
  MakeFolder("IN");
  WriteFile("IN\\old.txt", std::vector<uint8_t>(text.begin(), text.end()));
  // Both answers are scripted before the import starts, in the order the questions come up.
  script.Dialog(kVersionOneQuestion).Click(kVersionOneQuestionYes);  // Yes, a version 1 file
  script.Dialog(kWhichMapQuestion).Click(kWhichMapQuestionNewMap);   // onto a new map
  // The object lists exist only around this call, and are disposed of before the results are
  // examined.
  CreateObjectLists();
  ASSERT_EQ(ImportChosenFile(programVolume_, FolderRef("IN\\"), "old.txt"), 0) << Shown(script);
  DisposeObjectLists();
  // The new map keeps the whole file name, extension included.
  i32 index = MapNameToIndex("old.txt");
  ASSERT_GE(index, 0);
  std::vector<ObjectRef> refs = LiveObjects();
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(refs[0].mapID, MapAt(index)->mapID);
}

TEST_F(OldImport, AnsweringNoReadsTheFileAsQIE) {
  AlertScript script;
  // The lone 1 on the first line is enough to bring up the version question, although the rest is
  // no version 1 record.
  WriteFile("one.txt", {'1', '\r', '2', ' ', '\t', 'x', '\r'});
  script.Dialog(kVersionOneQuestion).Click(kVersionOneQuestionNo);
  EXPECT_NE(ImportChosenFile(programVolume_, programFolder_, "one.txt"), 0);
  // Only the version question appeared; the import failed without asking for a map, and nothing
  // was stored.
  EXPECT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(LiveObjects().size(), 0u);
}

}  // namespace
