#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/map_tree.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/records/place_text.h"

namespace {

TEST(PlaceCode, ReadFromTheLastSevenDigitsOfTheIDText) {
  struct {
    uint32_t word1;
    i32 status;
    i32 code;
  } cases[] = {
      {0x00600077, 0, 77},     // state 06, place 00077
      {0x00112345, 0, 12345},  // state 11
      {0x006000A7, -1, -1},    // a hex letter in the place
      {0x00A00077, -1, -1},    // a hex letter in the state
      {0xA0000001, 0, 1},      // the digit before the state does not count
  };
  for (auto c : cases) {
    ObjectID id = {0x12345678, c.word1};
    i32 code = 5;
    EXPECT_EQ(PlaceCodeFromObjectID(id, &code), c.status) << std::hex << c.word1;
    EXPECT_EQ(code, c.code);
  }
}

TEST(PlaceCache, WindowMovesAroundTheRowAskedFor) {
  ClearPlaceTextCache();
  WRect r = {1, 2, 3, 4};
  char out[64];
  StorePlaceText(7, r, 10, "Ten");
  StorePlaceText(8, r, 60, "Sixty");
  EXPECT_EQ(LookUpPlaceText(7, r, 10, out), 1);
  EXPECT_STREQ(out, "Ten");
  StorePlaceText(9, r, 90, "Ninety");  // base becomes 50: row 60 stays, row 10 goes
  EXPECT_EQ(LookUpPlaceText(8, r, 60, out), 1);
  EXPECT_STREQ(out, "Sixty");
  EXPECT_EQ(LookUpPlaceText(7, r, 10, out), 0);
  StorePlaceText(10, r, 500, "Far");  // base 460: the whole old window goes
  EXPECT_EQ(LookUpPlaceText(8, r, 60, out), 0);
  EXPECT_EQ(LookUpPlaceText(10, r, 500, out), 1);
  WRect other = {1, 2, 3, 5};
  EXPECT_EQ(LookUpPlaceText(10, other, 500, out), 0);  // the rect is part of the key
  StorePlaceText(0, r, 501, "no code");
  EXPECT_EQ(LookUpPlaceText(0, r, 501, out), 0);
  EXPECT_EQ(LookUpPlaceText(10, r, -1, out), 0);
}

// A POINT record with an empty prefix, the name and the place field.
std::vector<uint8_t> PointObject(const std::string& name, uint32_t place, WRect rect) {
  size_t size = 69 + name.size() + 2;
  Bytes r(size);
  r.Put32(0, (uint32_t)(size - 4)).Put32(21, 3).Put8(25, 3).Put32(26, 0x11111111).Put32(30, 0x00600077);
  r.Put32(34, (uint32_t)rect.xMin).Put32(38, (uint32_t)rect.yMin).Put32(42, (uint32_t)rect.xMax);
  r.Put32(46, (uint32_t)rect.yMax).Put32(50, 64000).PutText(54, "X00").Put32(58, place);
  r.Put8(67, 0).Put8(68, (uint8_t)name.size()).PutText(69, name);
  return r.b;
}

class PlaceTexts : public MapTreeTest {
 protected:
  // Objects back to back in an .OBJ, with their summary records.
  void WriteObjects(const std::string& folder, const std::string& base, const std::string& layer,
                    const std::vector<std::vector<uint8_t>>& objects, WRect rect) {
    std::vector<uint8_t> obj;
    Bytes sum;
    for (size_t i = 0; i < objects.size(); ++i) {
      positions_.push_back((i32)obj.size());
      sum.Put32(32 * i, (uint32_t)obj.size()).Put32(32 * i + 4, (uint32_t)rect.xMin);
      sum.Put32(32 * i + 8, (uint32_t)rect.yMin).Put32(32 * i + 12, (uint32_t)rect.xMax);
      sum.Put32(32 * i + 16, (uint32_t)rect.yMax).Put32(32 * i + 20, 0x11111111).Put32(32 * i + 24, 0x00600077);
      obj.insert(obj.end(), objects[i].begin(), objects[i].end());
    }
    WriteFile(folder + base + ".LYR", LyrBytes(layer, rect, (int)objects.size()));
    sum.Grow(32 * objects.size());
    WriteFile(folder + base + ".SUM", sum.b);
    WriteFile(folder + base + ".OBJ", obj);
  }
  std::string Text(const char* map, const char* layer, i32 position, i32 row) {
    i32 mapID = MapNameToID(map), layerID = LayerNameToID(layer), m = -1, f = -1;
    EXPECT_EQ(AllocateSpaceForFile(mapID, layerID, kObjFileType, 0, &m, &f), 0);
    char out[kPlaceTextBufferSize] = "unchanged";
    EXPECT_EQ(GetPlaceColumnText(mapID, layerID, CurrentObjFile(), position, out, row), 0);
    return out;
  }
  std::vector<i32> positions_;
};

TEST_F(PlaceTexts, ColumnNamesThePlaceTheNumberOrTheMap) {
  AlertScript alerts;
  ClearPlaceTextCache();
  WriteLayerList({{"Roads"}, {"Places"}, {"Temporary Layer", 1, 1}});
  WRect rect = MakeWRect(100, 100, 200, 200);
  MakeFolder("MAPA");
  WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
  WriteObjects("MAPA\\", "ROADS", "Roads", {PointObject("Main St", 0, rect)}, rect);
  MakeFolder("MAPB");
  WriteFile("MAPB\\NAME.MAP", NameDotMapBytes("Beta"));
  WriteObjects("MAPB\\", "PLACES", "Places", {PointObject("Springfield", 77, rect)}, rect);
  WriteObjects("MAPB\\", "ROADS", "Roads",
               {PointObject("Elm St", 0x80000000u | 77, rect), PointObject("Oak St", 88, rect)}, rect);
  LoadTree();
  // positions_: Alpha Main St, Beta Springfield, Beta Elm St, Beta Oak St.
  EXPECT_EQ(Text("Alpha", "Roads", positions_[0], 0), "Alpha");            // code 0: the map's name
  EXPECT_EQ(Text("Beta", "Places", positions_[1], 1), "Beta");             // the Places layer itself
  EXPECT_EQ(Text("Beta", "Roads", positions_[2], 2), "Springfield, ...");  // found on its own map, more places
  EXPECT_EQ(Text("Beta", "Roads", positions_[3], 3), "88");                // no place object: the number
  EXPECT_EQ(Text("Beta", "Roads", positions_[2], 2), "Springfield, ...");  // from the cache
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(PlaceTexts, ALongPlaceNameKeepsItsWholeTextAndTheMoreMark) {
  AlertScript alerts;
  ClearPlaceTextCache();
  WriteLayerList({{"Roads"}, {"Places"}, {"Temporary Layer", 1, 1}});
  WRect rect = MakeWRect(100, 100, 200, 200);
  const std::string name = "Village of Saint Mary of the Hills by the Long Water, Northern Part";  // 67 characters
  MakeFolder("MAPB");
  WriteFile("MAPB\\NAME.MAP", NameDotMapBytes("Beta"));
  WriteObjects("MAPB\\", "PLACES", "Places", {PointObject(name, 77, rect)}, rect);
  WriteObjects("MAPB\\", "ROADS", "Roads", {PointObject("Elm St", 0x80000000u | 77, rect)}, rect);
  LoadTree();
  EXPECT_EQ(Text("Beta", "Roads", positions_[1], 4), name + ", ...");
  EXPECT_EQ(Text("Beta", "Roads", positions_[1], 4), name + ", ...");  // asked again: too long to be cached
}

TEST_F(PlaceTexts, WithoutItsOwnPlacesAMapAsksTheCensusMapByIDAndArea) {
  AlertScript alerts;
  ClearPlaceTextCache();
  WriteLayerList({{"Roads"}, {"Places"}, {"Temporary Layer", 1, 1}});
  WRect here = MakeWRect(100, 100, 200, 200);
  MakeFolder("CENSUS");
  WriteFile("CENSUS\\NAME.MAP", NameDotMapBytes("CENSUS"));
  WriteObjects("CENSUS\\", "PLACES", "Places", {PointObject("Census Town", 0, here)}, here);  // code 77 in its ID
  MakeFolder("MAPG");
  WriteFile("MAPG\\NAME.MAP", NameDotMapBytes("Gamma"));
  WriteObjects("MAPG\\", "ROADS", "Roads", {PointObject("Near", 77, here)}, here);
  LoadTree();
  EXPECT_EQ(CensusMapHasPlaces(), 1);
  EXPECT_EQ(Text("Gamma", "Roads", positions_[1], 0), "Census Town");
  // A place object elsewhere does not name an object it cannot contain.
  i32 mapID = MapNameToID("Gamma"), m = -1, f = -1;
  ASSERT_EQ(AllocateSpaceForFile(mapID, LayerNameToID("Roads"), kObjFileType, 0, &m, &f), 0);
  char out[64] = "kept";
  EXPECT_EQ(FindPlaceName(mapID, LayerNameToID("Roads"), 77, out, MakeWRect(5000, 5000, 6000, 6000)), 0);
  EXPECT_STREQ(out, "kept");
}

}  // namespace
