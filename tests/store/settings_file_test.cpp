/*
 * Checks how settings travel between the block in memory and SETTING2.VDN. The file is the raw
 * 1213-byte block. A load takes it only at exactly that size, otherwise uses defaults, and then
 * resets the run state, ends the texts and points both views at the folders of this run. Which
 * folder the file comes from depends on the user, and so does whether a bad one may be deleted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/map_tree.h"
#include "store/tables/settings_block.h"
#include "store/tables/settings_file.h"
#include "geometry/great_circle.h"

namespace {

class SettingsFile : public MapTreeTest {
 protected:
  // The file has no encoding of its own, so a change to the block's layout changes the file format
  // too.
  std::vector<uint8_t> Image(const SettingsBlock& b) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&b);
    return std::vector<uint8_t>(p, p + sizeof b);
  }
};

TEST_F(SettingsFile, SavedImageIsTheBlockAndLoadsBackWithRunStateReset) {
  AlertScript alerts;
  SetSettingsDefaults(&EditSettings());
  EditSettings().DistanceUnit = 3;
  strcpy(EditSettings().TimeStampComment, "survey");
  EditSettings().MarkedPoint.x = 123456789;
  EditSettings().NextMapID = 1042;
  EditSettings().LegendMode = 7;
  EditSettings().EditMapID = 1005;
  ASSERT_EQ(SaveSettings(), 0);
  std::vector<uint8_t> file = ReadFile("SETTING2.VDN");
  ASSERT_EQ(file.size(), 1213u);
  SettingsBlock saved = gSettings;
  EXPECT_EQ(file, Image(saved));
  // Cleared so that the values checked below can only have come from the file.
  memset(&EditSettings(), 0, sizeof EditSettings());
  LoadSettings();
  EXPECT_EQ(gSettings.DistanceUnit, 3);
  EXPECT_STREQ(gSettings.TimeStampComment, "survey");
  EXPECT_EQ(gSettings.MarkedPoint.x, 123456789);
  EXPECT_EQ(gSettings.NextMapID, 1000);
  EXPECT_EQ(gSettings.EditMapID, -1);
  EXPECT_EQ(gSettings.LegendMode, 1);
  EXPECT_EQ(gSettings.EditPermission, 1);
  EXPECT_TRUE(alerts.boxes.empty());
}

TEST_F(SettingsFile, WrongSizedFileInTheUsersFolderIsDeletedAndDefaultsApply) {
  // One byte too short and one too long: the size must match exactly.
  for (size_t size : {1212u, 1214u}) {
    WriteFile("SETTING2.VDN", std::vector<uint8_t>(size, 0x11));
    memset(&EditSettings(), 0x22, sizeof EditSettings());
    LoadSettings();
    EXPECT_FALSE(Exists("SETTING2.VDN")) << size;
    EXPECT_EQ(gSettings.DistanceUnit, 5);
    EXPECT_EQ(gSettings.IncludeSharedViews, 1);
    EXPECT_EQ(gSettings.EntryView.bitmapMarker, 0);
  }
}

TEST_F(SettingsFile, OrdinaryUserStartsFromTheProgramFoldersFileAndNeverDeletesIt) {
  SettingsBlock program;
  SetSettingsDefaults(&program);
  program.DistanceUnit = 6;
  WriteFile("SETTING2.VDN", Image(program));
  BecomeOrdinaryUser(1);
  LoadSettings();
  EXPECT_EQ(gSettings.DistanceUnit, 6);
  EXPECT_EQ(gSettings.EditPermission, 0);  // browse user
  // The second load must drop the 6 read earlier and go back to the default 5, not keep the old
  // value.
  WriteFile("SETTING2.VDN", std::vector<uint8_t>(1212, 0));
  LoadSettings();
  EXPECT_TRUE(Exists("SETTING2.VDN"));  // not the user's file to remove
  EXPECT_EQ(gSettings.DistanceUnit, 5);
}

TEST_F(SettingsFile, DistancesAreMeasuredInTheLoadedUnit) {
  // The installed unit source is removed first, so the load has to put it back.
  InstallDistanceUnit(nullptr);
  SettingsBlock b;
  SetSettingsDefaults(&b);
  b.DistanceUnit = 3;
  WriteFile("SETTING2.VDN", Image(b));
  LoadSettings();
  EXPECT_EQ(CurrentDistanceUnit(), 3);
  // Changing the block alone is enough: the unit is read from it at each request, not copied at
  // load time.
  EditSettings().DistanceUnit = 4;
  EXPECT_EQ(CurrentDistanceUnit(), 4);
}

TEST_F(SettingsFile, LoadEndsTextsAndRepointsBothViewsAtThisRunsFolders) {
  BecomeOrdinaryUser(2);
  MakeFolder("VIEWS");
  SettingsBlock b;
  SetSettingsDefaults(&b);
  memset(b.CustomDateText, 'd', sizeof b.CustomDateText);
  memset(b.EntryView.viewName, 'v', sizeof b.EntryView.viewName);
  b.EntryView.inUserFolder = 1;
  // A folder reference from an earlier run means nothing now. The load replaces it, choosing the
  // user's views folder or the program's by inUserFolder.
  b.EntryView.dirRef = 987654;
  b.ReferenceView.inUserFolder = 0;
  b.ReferenceView.dirRef = 123456;
  WriteFile("USERS\\JO\\SETTING2.VDN", Image(b));
  LoadSettings();
  EXPECT_EQ(strlen(gSettings.CustomDateText), 19u);
  EXPECT_EQ(strlen(gSettings.EntryView.viewName), 31u);
  EXPECT_EQ(gSettings.EntryView.dirRef, CurrentUser.viewsFolder);
  EXPECT_EQ(gSettings.ReferenceView.dirRef, FolderRef("VIEWS\\"));
  EXPECT_EQ(gSettings.EntryView.volume, programVolume_);
}

TEST_F(SettingsFile, FailedSaveAlertsAndKeepsTheOldFile) {
  AlertScript alerts;
  std::vector<uint8_t> old(1213, 0x44);
  WriteFile("SETTING2.VDN", old);
  // The read-only attribute makes the save fail while the old contents can still be read back and
  // compared.
  SetFileAttributesA(PathOf("SETTING2.VDN").c_str(), FILE_ATTRIBUTE_READONLY);
  SetSettingsDefaults(&EditSettings());
  EXPECT_NE(SaveSettings(), 0);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text.substr(0, 33), "Unable to save settings.\r\nFile:\r\n");
  EXPECT_NE(alerts.boxes[0].text.find(PathOf("SETTING2.VDN")), std::string::npos) << alerts.boxes[0].text;
  EXPECT_EQ(ReadFile("SETTING2.VDN"), old);
}

TEST_F(SettingsFile, SaveAllWritesSettingsAndLayerLists) {
  AlertScript alerts;
  BuildStandardTree();
  LoadTree();
  // Removed so that the file found afterwards must have been written by the save.
  DeleteFileA(PathOf("LAYERS2.VDN").c_str());
  WriteFile("SETTINGS.VDN", {1, 2, 3});  // the obsolete file goes
  SaveAllState();
  EXPECT_EQ(ReadFile("SETTING2.VDN").size(), 1213u);
  // Three layers in the list, at 88 bytes each.
  EXPECT_EQ(ReadFile("LAYERS2.VDN").size(), 3u * 88u);
  EXPECT_FALSE(Exists("SETTINGS.VDN"));
}

}  // namespace
