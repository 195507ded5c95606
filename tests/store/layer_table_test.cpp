/*
 * Checks the layer table in memory: the defaults of a new layer, when it is shown at a map scale,
 * finding it by ID, clashing names, locks, sorted copies and settings files. A test fills an empty
 * table by name, so index 0 is the first name given, then changes records through EditLayerAt and
 * reads them back through LayerAt. The map scale comes from a store hook that the fixture points
 * at a variable of this file, which a test sets before it asks what is shown. Files for the
 * settings tests go into the program folder of the map tree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/map_tree.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/store_hooks.h"

namespace {

// CurrentScale hands this out through the hook, so assigning it is how a test zooms. SetUp puts it
// back to 64000 so that no test starts at the scale the last one left.
i32 gScale = 64000;
i32 CurrentScale() { return gScale; }

class LayerTable : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    EditStoreHooks().getMapScale = CurrentScale;
    gScale = 64000;
  }
  void TearDown() override {
    // The hook is cleared before the base tears down, so code run later does not get this
    // fixture's scale.
    EditStoreHooks().getMapScale = nullptr;
    MapTreeTest::TearDown();
  }
  // Adds layers by name at the end, with the given lock states.
  void Fill(const std::vector<std::pair<std::string, int>>& layers) {
    for (const auto& l : layers) {
      // AddLayer writes the name it settled on back into its argument, so it is given a writable
      // copy and not the caller's string.
      char name[64];
      snprintf(name, sizeof name, "%s", l.first.c_str());
      i32 index = -1;
      ASSERT_EQ(AddLayer(name, 0, 0, 0, 0, &index), 0);
      SetLayerLockState(index, l.second);
    }
    // One rebuild after the last layer serves the whole batch.
    RebuildLayerIDCache();
  }
};

TEST_F(LayerTable, NewLayerGetsTheDefaults) {
  Fill({{"Roads", 0}});
  const LayerRecord* r = LayerAt(0);
  // The first layer of an empty table gets ID 1000.
  EXPECT_EQ(r->layerID, 1000);
  EXPECT_EQ(r->showMode, 2);
  EXPECT_EQ(r->lowScale, 500);
  EXPECT_EQ(r->highScale, 262144000);
  EXPECT_EQ(r->nameScale, 64000);
  EXPECT_EQ(r->dotScale, 512000);
  EXPECT_EQ(r->alternateFont, 100);
  EXPECT_STREQ(r->defaultCFCC, "X00");
  // All eight values are compared in one go, as 16 bytes in a row.
  const int16_t graphics[8] = {51, 1, 1, 1, 2, 3, 0, 1};
  EXPECT_EQ(memcmp(r->defaultGraphics.v, graphics, sizeof graphics), 0);
}

// Both limits lie outside the shown range. With lowScale at 500, scale 500 hides the layer and 501
// shows it; the upper end mirrors this at 262144000.
TEST_F(LayerTable, ShowModeOneHidesAtBothLimitsExactly) {
  Fill({{"Roads", 0}});
  EditLayerAt(0)->showMode = 1;
  struct {
    i32 scale;
    i32 shown;
  } cases[] = {{500, 0}, {501, 1}, {262143999, 1}, {262144000, 0}};
  for (auto c : cases) {
    gScale = c.scale;
    EXPECT_EQ(IsLayerShown(0), c.shown) << c.scale;
  }
  // Mode 0 hides the layer even at 10000, well between the two limits.
  EditLayerAt(0)->showMode = 0;
  gScale = 10000;
  EXPECT_EQ(IsLayerShown(0), 0);
}

// The name limit is inclusive, unlike the layer's own limits: names still show at exactly 64000
// and go at 64001. The scale is passed in here and does not come from the hook.
TEST_F(LayerTable, NamesShownUpToTheLimitOrAlwaysInModeThree) {
  Fill({{"Roads", 0}});
  EXPECT_EQ(AreLayerNamesShown(64000, 0), 1);
  EXPECT_EQ(AreLayerNamesShown(64001, 0), 0);
  EditLayerAt(0)->showMode = 3;
  EXPECT_EQ(AreLayerNamesShown(100000000, 0), 1);
}

// Fill cached B at index 1. Inserting at the front moves A to 1 and B to 2, and the test does not
// rebuild the cache, so a lookup that trusted the cached index would answer with A's place.
TEST_F(LayerTable, LookupAfterFrontInsertAnswersBeforeTheCacheIsRebuilt) {
  Fill({{"A", 0}, {"B", 0}});
  i32 bID = LayerAt(1)->layerID;
  EXPECT_EQ(LayerIDToIndex(bID), 1);
  char name[32] = "Front";
  i32 index = -1;
  ASSERT_EQ(AddLayer(name, 1, 0, 0, 0, &index), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(LayerIDToIndex(bID), 2);
  EXPECT_EQ(LayerIDToIndex(LayerAt(0)->layerID), 0);
  EXPECT_EQ(LayerIDToIndex(99999), -1);
  char out[32];
  EXPECT_STREQ(LayerIDToName(bID, out), "B");
  // An ID that is not in the table gives an empty string, not a null pointer.
  EXPECT_STREQ(LayerIDToName(5, out), "");
}

TEST_F(LayerTable, TakenNamesGetASpaceAndADigitAfterACutTo29) {
  AlertScript alerts;
  Fill({{"Roads", 0}, {"Roads 2", 0}, {std::string(31, 'L'), 0}});
  struct {
    std::string asked;
    std::string given;
  } cases[] = {
      {"Roads", "Roads 3"},
      {std::string(35, 'L'), std::string(29, 'L') + " 2"},  // cut to 31 first, then taken
      {"roads", "roads 4"},                                 // taken under collation
      {"Fresh", "Fresh"},
  };
  // The rows run in order on one growing table, so their order matters: the first row adds "Roads
  // 3", which is why "roads" in the third row has to move on to 4. The long name shows the
  // arithmetic: 29 letters plus a space and a digit fill the 31 characters again.
  for (const auto& c : cases) {
    char name[64];
    snprintf(name, sizeof name, "%s", c.asked.c_str());
    i32 index = -1;
    ASSERT_EQ(AddLayer(name, 0, 0, 0, 0, &index), 0) << c.asked;
    EXPECT_EQ(std::string(name), c.given);
    EXPECT_STREQ(LayerAt(index)->name, c.given.c_str());
  }
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(LayerTable, AllEightSuffixesTakenRefusesWithAnAlert) {
  AlertScript alerts;
  Fill({{"X", 0}});
  // Together with "X" itself this takes "X 2" to "X 9", every name that a single digit can give.
  for (int n = 2; n <= 9; ++n) Fill({{"X " + std::to_string(n), 0}});
  char name[64] = "X";
  i32 index = -1, before = LayerCount;
  EXPECT_EQ(AddLayer(name, 0, 0, 0, 0, &index), -1);
  // A refusal leaves both the table and the caller's name as they were.
  EXPECT_EQ(LayerCount, before);
  EXPECT_STREQ(name, "X");
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_NE(alerts.boxes[0].text.find("too many layers"), std::string::npos);
}

TEST_F(LayerTable, EditLayerIsTheFirstOwnUnlockedLayer) {
  AlertScript alerts;
  Fill({{"Partner", 2}, {"Locked", 1}, {"Mine", 0}});
  EXPECT_EQ(ChooseEditLayer(), 2);
  // This takes away the last layer that is both own and unlocked. The own locked layer at index 1
  // does not count, so the answer is -1 with an alert.
  SetLayerLockState(2, kLockPartnerLocked);
  EXPECT_EQ(ChooseEditLayer(), -1);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, "There must be at least one unlocked layer to add an object or perform other edits.");
}

TEST_F(LayerTable, ImportLayerFallsBackToLockedThenToANewUntitledAtTheFront) {
  Fill({{"Partner", 2}, {"Locked", 1}});
  // No own unlocked layer exists, so an import settles for the own locked one, where
  // ChooseEditLayer would refuse.
  EXPECT_EQ(ChooseImportLayer(), 1);
  SetLayerLockState(1, kLockPartnerLocked);
  // Now both layers are the partner's, so a new layer is made at index 0. It moves the other two
  // back by one, and indexes taken before this call no longer fit.
  i32 index = ChooseImportLayer();
  EXPECT_EQ(index, 0);
  EXPECT_STREQ(LayerAt(0)->name, "untitled");
  EXPECT_EQ(LayerAt(0)->lockState, kLockOwnUnlocked);
  EXPECT_EQ(LayerCount, 3);
}

TEST_F(LayerTable, DeleteLockFollowsTheLockStateAndThePartnerFlag) {
  Fill({{"Own", 0}, {"OwnLocked", 1}, {"Partner", 2}, {"PartnerLocked", 3}});
  EXPECT_EQ(IsLayerLockedForDelete(0), 0);
  EXPECT_EQ(IsLayerLockedForDelete(1), 1);
  EXPECT_EQ(IsLayerLockedForDelete(2), 0);
  // The flag alone blocks deleting; the lock state stays 2, which allowed it a moment ago.
  EditLayerAt(2)->flags = 1;
  EXPECT_EQ(IsLayerLockedForDelete(2), 1);
  EXPECT_EQ(IsLayerLockedForDelete(3), 1);
}

TEST_F(LayerTable, ProtectedLayers) {
  Fill({{"Temporary Layer", 1}, {"Places", 0}, {"Partner", 2}});
  EXPECT_EQ(IsProtectedLayer(LayerAt(0)->layerID, 0), 1);
  EXPECT_EQ(IsProtectedLayer(LayerAt(1)->layerID, 0), 0);  // no map holds a place
  EXPECT_EQ(IsProtectedLayer(LayerAt(2)->layerID, 0), 0);
  // The second argument decides whether a partner's layer counts as protected: the same layer
  // gives 0 without it and 1 with it.
  EXPECT_EQ(IsProtectedLayer(LayerAt(2)->layerID, 1), 1);
  EXPECT_EQ(IsProtectedLayer(4242, 1), 0);
}

TEST_F(LayerTable, SortedCopiesPutTheFirstPartFirstEachByName) {
  Fill({{"delta", 0}, {"Alpha", 1}, {"charlie", 0}, {"Bravo", 0}});
  // Hiding charlie moves it to the second part, so it comes last although its name sorts before
  // delta.
  EditLayerAt(2)->showMode = 0;
  i32 shown = 0;
  Handle h = SortLayersByShownPlusName(&shown);
  ASSERT_NE(h, nullptr);
  const LayerRecord* r = reinterpret_cast<const LayerRecord*>(*h);
  EXPECT_EQ(shown, 3);
  EXPECT_STREQ(r[0].name, "Alpha");
  EXPECT_STREQ(r[1].name, "Bravo");
  EXPECT_STREQ(r[2].name, "delta");
  EXPECT_STREQ(r[3].name, "charlie");
  DisposeHandle(h);
  i32 unlocked = 0;
  // The excluded layer is not dropped from the copy. Bravo is unlocked but goes to the second
  // part, so the count is 2 while the handle still holds four records.
  h = SortLayersByUnlockedPlusName(&unlocked, LayerAt(3)->layerID);  // Bravo excluded
  r = reinterpret_cast<const LayerRecord*>(*h);
  EXPECT_EQ(unlocked, 2);
  EXPECT_STREQ(r[0].name, "charlie");
  EXPECT_STREQ(r[1].name, "delta");
  EXPECT_STREQ(r[2].name, "Alpha");
  EXPECT_STREQ(r[3].name, "Bravo");
  DisposeHandle(h);
  EXPECT_STREQ(LayerAt(0)->name, "delta");  // the table itself keeps its order
}

TEST_F(LayerTable, DefaultSettingsFileAppliesDisplayValuesOnly) {
  AlertScript alerts;
  Fill({{"Roads", 0}, {"Temporary Layer", 1}});
  LayerSpec roads{"Roads", 1, 0, 1}, temp{"Temporary Layer", 1, 1, 0};
  std::vector<uint8_t> file = LayerBytes(roads, 7), t = LayerBytes(temp, 8);
  file.insert(file.end(), t.begin(), t.end());
  WriteFile("DEFAULTS.VDN", file);
  EXPECT_EQ(HaveDefaultLayerSettings(), 1);
  EXPECT_EQ(ApplyDefaultLayerSettings(), 0);
  EXPECT_EQ(LayerAt(0)->showMode, 1);
  EXPECT_EQ(LayerAt(0)->lockState, kLockOwnUnlocked);  // the lock is not a display value
  EXPECT_EQ(LayerAt(0)->colour[0], 10);
  EXPECT_EQ(LayerAt(1)->showMode, 2);  // the Temporary Layer keeps its own
  // A file of 100 zero bytes is refused with -1 and without an alert, and HaveDefaultLayerSettings
  // does not count it. A missing file gives -2, so a caller can tell the two apart.
  WriteFile("DEFAULTS.VDN", std::vector<uint8_t>(100, 0));
  EXPECT_EQ(ApplyLayerSettingsFile(programVolume_, programFolder_, "DEFAULTS.VDN"), -1);
  EXPECT_EQ(HaveDefaultLayerSettings(), 0);
  EXPECT_TRUE(alerts.boxes.empty());
  EXPECT_EQ(ApplyLayerSettingsFile(programVolume_, programFolder_, "NONE.VDN"), -2);
}

TEST_F(LayerTable, BadDefaultRecordStopsTheFileAfterWhatWasApplied) {
  AlertScript alerts;
  Fill({{"A", 0}, {"B", 0}});
  std::vector<uint8_t> file = LayerBytes({"A", 1, 0, 3}, 1), bad = LayerBytes({"B", 1, 0, 3}, 2);
  Bytes b;
  b.b = bad;
  b.Put32(46, 0);  // name scale limit 0
  file.insert(file.end(), b.b.begin(), b.b.end());
  WriteFile("DEFAULTS.VDN", file);
  // Records are applied as they are read and not taken back: A already has mode 3 when B's record
  // fails the file, and B keeps its default 2.
  EXPECT_EQ(ApplyLayerSettingsFile(programVolume_, programFolder_, "DEFAULTS.VDN"), -1);
  EXPECT_EQ(LayerAt(0)->showMode, 3);
  EXPECT_EQ(LayerAt(1)->showMode, 2);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_NE(alerts.boxes[0].text.find("is not of the right format."), std::string::npos);
}

TEST_F(LayerTable, FourthLinkedListKeepsAllFour) {
  Fill({{"A0", 0}, {"A1", 0}, {"A2", 0}, {"A3", 0}});
  for (int i = 0; i < 4; ++i) {
    std::string name = "L" + std::to_string(i) + ".LNX";
    // Each linked file names one layer only, so an entry lost from the list shows up as a layer
    // still in mode 2.
    WriteFile(name, LayerBytes({"A" + std::to_string(i), 1, 0, 3}, 1));
    AddLnxFile(programVolume_, programFolder_, name.c_str(), root_.substr(0, 2).c_str());
  }
  // Linked files alone are enough for this to answer 1.
  EXPECT_EQ(HaveDefaultLayerSettings(), 1);
  ApplyDefaultLayerSettings();  // no DEFAULTS.VDN: -2
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LayerAt(i)->showMode, 3) << i;
}

}  // namespace
