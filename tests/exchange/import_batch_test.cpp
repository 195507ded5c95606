// An import of many records ends with the map files that importing the
// same records one file each leaves: .LYR, .SUM, .OBJ and .SM2 byte for
// byte, with a block-bounds file the objects widen and a record that
// replaces an object by its ID. And an import stopped by a bad record
// leaves the records before it counted as a recount counts them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "store/tables/layer_lists.h"

namespace {

// Record k of the Roads layer on the map Harbor: points and polylines in a
// grid, all dated so that the .OBJ holds no clock time.
std::string Record(i32 k, i32 idOf) {
  char text[512];
  i32 x = k % 7, y = k / 7;
  if (k % 3 == 2) {
    snprintf(text, sizeof text,
             "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Lane %ld\" 0 \"Roads\" \"Harbor\" POLYLINE "
             "\"%016lX\" 0 \"X00\" 0 ONLY 0 BLACK 1 BLACK BLACK { { FROM -122.%03ld 37.%03ld } { TO -122.%03ld "
             "37.%03ld } { TO -122.%03ld 37.%03ld } }\r\n",
             (long)k, (long)(0xA00 + idOf), (long)(100 + 10 * x), (long)(100 + 10 * y), (long)(104 + 10 * x),
             (long)(107 + 10 * y), (long)(109 + 10 * x), (long)(101 + 10 * y));
  } else {
    snprintf(text, sizeof text,
             "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Dock %ld\" 0 \"Roads\" \"Harbor\" POINT \"%016lX\" 0 "
             "\"X00\" 0 ONLY 0 RED 1 LANDMARK -122.%03ld 37.%03ld\r\n",
             (long)k, (long)(0xA00 + idOf), (long)(100 + 10 * x), (long)(100 + 10 * y));
  }
  return text;
}

class ImportBatch : public ImportTest {
 protected:
  // The first record alone, then an .SM2 of one block that holds only it,
  // as a compaction would leave.
  void ImportFirstWithBlockBounds() {
    ASSERT_EQ(Import(Record(0, 0), "first.QIE"), 0);
    i32 mi = MapNameToIndex("Harbor");
    ASSERT_GE(mi, 0);
    i32 fi = LayerIDToFileIndex(mi, LayerNameToID("Roads"));
    ASSERT_GE(fi, 0);
    const LayerFileRecord* lf = LayerFileAt(mi, fi);
    char folder[600];
    GetDirectoryFromID(lf->folder, folder);
    std::string rel = std::string(folder).substr(PathOf("").size()) + lf->baseName + ".SM2";
    WriteFile(rel, RectsBytes({lf->bounds}));
  }
};

}  // namespace

TEST_F(ImportBatch, AnImportEndsAsItsRecordsImportedOneByOne) {
  AlertScript script;
  const i32 n = 40;
  // Record 20 carries the first record's ID and replaces it.
  auto idOf = [](i32 k) { return k == 20 ? 0 : k; };
  ImportFirstWithBlockBounds();
  for (i32 k = 1; k < n; ++k) ASSERT_EQ(Import(Record(k, idOf(k)), "one.QIE"), 0) << k << Shown(script);
  std::map<std::string, std::vector<uint8_t>> oneByOne = MapFiles();

  StartEmpty();
  ImportFirstWithBlockBounds();
  std::string all;
  for (i32 k = 1; k < n; ++k) all += Record(k, idOf(k));
  ASSERT_EQ(Import(all, "all.QIE"), 0) << Shown(script);
  std::map<std::string, std::vector<uint8_t>> whole = MapFiles();

  ASSERT_EQ(oneByOne.size(), 4u);  // .LYR, .SUM, .OBJ and .SM2 of Roads on Harbor
  for (const auto& file : oneByOne) {
    SCOPED_TRACE(file.first);
    EXPECT_EQ(whole[file.first], file.second);
  }
  EXPECT_EQ(LiveObjects().size(), (size_t)n - 1);
}

TEST_F(ImportBatch, AnImportStoppedByABadRecordCountsTheRecordsBeforeIt) {
  AlertScript script;
  ImportFirstWithBlockBounds();
  std::string text;
  for (i32 k = 1; k < 12; ++k) text += Record(k, k);
  text += "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Broken\" 0 \"Roads\" \"Harbor\" POLYLINE \"0000000000000B00\" "
          "0 \"X00\" 0 ONLY 0 BLACK 1 BLACK BLACK { { FROM -122.5 oops } }\r\n";
  text += Record(13, 13);
  EXPECT_NE(Import(text, "bad.QIE"), 0);
  std::map<std::string, std::vector<uint8_t>> left = MapFiles();
  i32 mi = MapNameToIndex("Harbor");
  i32 fi = LayerIDToFileIndex(mi, LayerNameToID("Roads"));
  const LayerFileRecord kept = *LayerFileAt(mi, fi);
  EXPECT_EQ(kept.objectCount, 12);
  ASSERT_EQ(RecountLayerFile(kept.mapID, kept.layerID), 0);
  ASSERT_EQ(CloseBufferedFiles(), 0);
  EXPECT_EQ(MapFiles(), left);
  EXPECT_EQ(LayerFileAt(mi, fi)->objectCount, 12);
}

namespace {

// A record of the Buoys layer on Harbor.
std::string Buoy(i32 k) {
  char text[400];
  snprintf(text, sizeof text,
           "\"IMPT\" \"IMPT\" \"00000\" \"03/15/97\" 2 \"\" \"Buoy %ld\" 0 \"Buoys\" \"Harbor\" POINT \"%016lX\" 0 "
           "\"X00\" 0 ONLY 0 RED 1 LANDMARK -122.%03ld 37.500\r\n",
           (long)k, (long)(0xB00 + k), (long)(100 + k));
  return text;
}

}  // namespace

// An import that replaced an object by its ID far outside its block (its
// .SM2 widened) and then fails on another layer file puts every file of the
// layer file back byte for byte, the .SM2 among them.
TEST_F(ImportBatch, AFailedImportThatReplacedObjectsPutsTheBlockBoundsBack) {
  AlertScript script;
  ImportFirstWithBlockBounds();
  ASSERT_EQ(Import(Buoy(1), "buoy.QIE"), 0) << Shown(script);
  CloseBufferedFiles();
  const auto before = MapFiles();
  std::string sm2, buoysObj;
  for (const auto& f : before) {
    if (f.first.size() > 4 && f.first.substr(f.first.size() - 4) == ".SM2") sm2 = f.first;
    if (f.first.find("BUOYS.OBJ") != std::string::npos || f.first.find("Buoys.OBJ") != std::string::npos)
      buoysObj = f.first;
  }
  ASSERT_FALSE(sm2.empty());
  ASSERT_FALSE(buoysObj.empty());
  // The replacement of the first record lands 6 columns and 2 rows away
  // from the one block's rectangle; the buoy after it cannot be written.
  const std::string text = Record(20, 0) + Record(1, 1) + Buoy(2);
  SetFileAttributesA(PathOf(buoysObj).c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_NE(Import(text, "replace.QIE"), 0);
  SetFileAttributesA(PathOf(buoysObj).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(script.boxes.empty());
  CloseBufferedFiles();
  const auto after = MapFiles();
  ASSERT_EQ(after.count(sm2), 1u);
  EXPECT_EQ(after.at(sm2), before.at(sm2)) << sm2;
  EXPECT_EQ(after, before);
}
