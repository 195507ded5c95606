// Object lines as partners send them: the three fields and their limits,
// and the map code that stands for a CD map's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "partners/commands/object_lines.h"
#include "store/tables/map_table.h"
#include "toolbox/memory/memory.h"

namespace {

// Runs each test on a map table of its own holding two maps, one with the code 00000 and one with
// 39049, and puts the program's table back afterwards.
class ObjectLines : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCount_ = MapCount;
    savedList_ = ReplaceMapTable(MyNewHandle(0), 0);
    AddMap("Ohio Roads", 1000, "00000");
    AddMap("Census Tracts", 1001, "39049");
  }
  void TearDown() override {
    // ReplaceMapTable hands back the table it replaces, so the test's own table is disposed as the
    // saved one returns. The ID cache still describes the test's maps and must be rebuilt after
    // that.
    DisposeHandle(ReplaceMapTable(savedList_, savedCount_));
    RebuildMapIDCache();
  }
  void AddMap(const char* name, i32 id, const char* code) {
    MapRecord rec;
    memset(&rec, 0, sizeof rec);
    snprintf(rec.name, sizeof rec.name, "%s", name);
    snprintf(rec.code, sizeof rec.code, "%s", code);
    rec.mapID = id;
    rec.inUse = 1;
    ASSERT_EQ(AppendMapRecord(rec), 0);
    RebuildMapIDCache();
  }
  Handle savedList_ = nullptr;
  i32 savedCount_ = 0;
};

TEST_F(ObjectLines, FieldsEndAtTabsAndLineEndsWithinTheirLimits) {
  // The ID must be exactly 16 hex digits, and a layer name may have 31 characters but not 32.
  // Missing fields are allowed and leave empty text and map ID -1. A code that belongs to a map is
  // replaced by its name, 39049 by Census Tracts, while 99999 matches none and stays as text.
  // Names match in any case but keep the sender's spelling.
  struct {
    const char* line;
    i32 status;
    const char* layer;
    const char* map;
    i32 mapID;
  } cases[] = {
      {"0123456789ABCDEF\tRoads\tOhio Roads", 0, "Roads", "Ohio Roads", 1000},
      {"0123456789abcdef\tRoads\tohio roads\tPOINT\tName", 0, "Roads", "ohio roads", 1000},
      {"0123456789ABCDEF\tRoads\tOhio Roads\r\nFEDCBA9876543210\tx\ty", 0, "Roads", "Ohio Roads", 1000},
      {"0123456789ABCDEF", 0, "", "", -1},
      {"0123456789ABCDEF\tRoads", 0, "Roads", "", -1},
      {"0123456789ABCDEF\tRoads\t39049", 0, "Roads", "Census Tracts", 1001},
      {"0123456789ABCDEF\tRoads\t99999", 0, "Roads", "99999", -1},
      {"0123456789ABCDE\tRoads\tOhio Roads", -1, "", "", -1},
      {"0123456789ABCDEF0\tRoads\tOhio Roads", -1, "", "", -1},
      {"0123456789ABCDEG\tRoads\tOhio Roads", -1, "", "", -1},
      {"0123456789ABCDEF\t12345678901234567890123456789012\tOhio Roads", -1, "", "", -1},
      {"0123456789ABCDEF\t1234567890123456789012345678901\tOhio Roads", 0, "1234567890123456789012345678901",
       "Ohio Roads", 1000},
      {"0123456789ABCDEF\tRoads\t123456789012345678901234567890123456789012", -1, "", "", -1},
  };
  for (const auto& c : cases) {
    ObjectLine line;
    ASSERT_EQ(ParseObjectLine(c.line, &line), c.status) << c.line;
    // A refused line promises nothing about the fields, so they are not compared.
    if (c.status != 0) continue;
    EXPECT_STREQ(line.layerText, c.layer) << c.line;
    EXPECT_STREQ(line.mapText, c.map) << c.line;
    EXPECT_EQ(line.mapID, c.mapID) << c.line;
    EXPECT_EQ(strlen(line.idText), 16u);
  }
}

}  // namespace
