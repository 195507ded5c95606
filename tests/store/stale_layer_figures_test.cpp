// A .LYR whose count a stopped change left behind its records is recounted
// at the start and told in its box. A map that may be written gets the
// right figures on disk; a locked map's .LYR is never written, so the box
// says the figures hold for this run only instead of claiming a mend.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "support/alert_script.h"
#include "support/map_tree.h"

namespace {

class StaleLayerFigures : public MapTreeTest {};

TEST_F(StaleLayerFigures, ARecountIsWrittenOrToldAsForThisRunOnALockedMap) {
  const WRect bounds = MakeWRect(1000, 1000, 1003, 1001);
  const auto rect = [](int k) { return MakeWRect(1000 + k, 1000, 1001 + k, 1001); };
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked map" : "map that may be written");
    ResetTables();
    RemoveTree(root_);
    CreateDirectoryA(root_.c_str(), nullptr);
    WriteLayerList({{"Roads"}});
    MakeFolder("MAPA");
    WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
    // Three live records; the .LYR still counts the five of before a deletion.
    WriteLayerFile("MAPA\\", "ROADS", "Roads", bounds, SumBytes(3, rect));
    const std::vector<uint8_t> stale = LyrBytes("Roads", bounds, 5);
    WriteFile("MAPA\\ROADS.LYR", stale);
    if (locked) SetFileAttributesA(PathOf("MAPA\\NAME.MAP").c_str(), FILE_ATTRIBUTE_READONLY);
    {
      AlertScript script;
      LoadTree();
      ASSERT_EQ(script.boxes.size(), 1u);
      const std::string& shown = script.boxes[0].text;
      EXPECT_NE(shown.find("Map \"Alpha\", " + PathOf("MAPA\\ROADS.LYR")), std::string::npos) << shown;
      EXPECT_NE(shown.find("It counted 5 objects where its records hold 3"), std::string::npos) << shown;
      const char* said = locked ? "the count and bounds are corrected for this run (the map is locked, so its .LYR "
                                  "was left as it is)."
                                : "the count and bounds were corrected.";
      EXPECT_NE(shown.find(said), std::string::npos) << shown;
    }
    EXPECT_EQ(ReadFile("MAPA\\ROADS.LYR"), locked ? stale : LyrBytes("Roads", bounds, 3));
    const i32 alpha = MapNameToIndex("Alpha");
    ASSERT_GE(alpha, 0);
    const i32 file = LayerIDToFileIndex(alpha, LayerAt(LayerNameToIndex("Roads"))->layerID);
    ASSERT_GE(file, 0);
    EXPECT_EQ(LayerFileAt(alpha, file)->objectCount, 3) << "the run counts the records";
    if (locked) SetFileAttributesA(PathOf("MAPA\\NAME.MAP").c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

}  // namespace
