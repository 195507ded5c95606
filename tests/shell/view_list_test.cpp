/*
 * Drives the list of saved views from files to rows and back to files. A test writes .VEW files,
 * fills the list with FillList, deletes rows or edits records in place through the pointers
 * ViewInList returns, and then has SaveViewListChanges carry the result out. The checks look at
 * the folder, at the settings and reference view that mention a changed view, and at the alert
 * boxes caught by AlertScript. The list outlives a call, so rows must be looked up again after a
 * deletion.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "views_fixture.h"

namespace {

using ViewListChanges = ViewsTest;

// Starts a new list and then walks the views into it with AddViewToList, returning -1 or the
// walk's own result. The last two arguments include shared views but leave out the entire-map
// rows, so the row counts below come from files alone.
i32 FillList() {
  if (NewViewList() != 0) return -1;
  return ForEachView(AddViewToList, nullptr, 1, 0);
}

// Gives the first row whose name matches exactly, or -1. The index holds only until the next
// deletion.
i32 RowNamed(const char* name) {
  for (i32 row = 0; row < CountViewsInList(); ++row)
    if (strcmp(ViewInList(row)->viewName, name) == 0) return row;
  return -1;
}

TEST_F(ViewListChanges, ViewsOfUnlistedMapsAreLeftOut) {
  WriteView("VIEWS\\", "A.VEW", "A", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  WriteView("VIEWS\\", "G.VEW", "G", "Gamma", MakeWRect(2000, 2000, 3000, 3000));
  WriteView("VIEWS\\", "W.VEW", "W", "", WorldWRect);
  ASSERT_EQ(FillList(), 0);
  ASSERT_EQ(CountViewsInList(), 1);
  EXPECT_STREQ(ViewInList(0)->viewName, "A");
}

TEST_F(ViewListChanges, OkDeletesOnlyWhatTheUserDeletedAndRewritesTheRest) {
  WriteView("VIEWS\\", "KEEP.VEW", "Keep", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  WriteView("VIEWS\\", "GONE.VEW", "Gone", "Alpha", MakeWRect(4000, 4000, 5000, 5000));
  WriteFile("VIEWS\\GONE.BTS", SolidDIB(4, 4, 24, RGB(255, 0, 0)));
  WriteView("VIEWS\\", "OTHER.VEW", "Other", "Gamma", MakeWRect(2000, 2000, 3000, 3000));  // map not listed
  // Twenty bytes are fewer than the 134 of a view record, so this file gives no row. With OTHER
  // left out too, four .VEW files make the two rows expected below.
  std::vector<uint8_t> shortFile(20, 1);
  WriteFile("VIEWS\\SHORT.VEW", shortFile);
  ViewToSettings(SharedView("KEEP.VEW"), &EditSettings().EntryView);
  ViewToSettings(SharedView("GONE.VEW"), &EditSettings().ReferenceView);
  EditSettings().RefViewShown = 1;
  AlertScript script;
  ASSERT_EQ(FillList(), 0);
  ASSERT_EQ(CountViewsInList(), 2);
  ASSERT_EQ(DeleteViewFromList(RowNamed("Gone")), 0);
  // Fetched after the deletion, because deleting a row moves the later ones. The copies below
  // write straight into the list's record.
  ViewRecord* keep = ViewInList(RowNamed("Keep"));
  strcpy(keep->viewName, "Kept");
  strcpy(keep->mapName, "Beta");
  ASSERT_EQ(SaveViewListChanges(1), 0);
  EXPECT_FALSE(Exists("VIEWS\\GONE.VEW"));
  EXPECT_FALSE(Exists("VIEWS\\GONE.BTS"));
  EXPECT_TRUE(Exists("VIEWS\\OTHER.VEW"));
  EXPECT_EQ(ReadFile("VIEWS\\SHORT.VEW"), shortFile);
  ViewRecord kept = SharedView("KEEP.VEW");
  EXPECT_STREQ(kept.viewName, "Kept");
  EXPECT_STREQ(kept.mapName, "Beta");
  EXPECT_STREQ(gSettings.EntryView.viewName, "Kept") << "a rename reaches the entry view";
  EXPECT_EQ(gSettings.RefViewShown, 0) << "the box of a deleted view is hidden";
  EXPECT_EQ(gSettings.ReferenceView.bitmapMarker, -1);
}

TEST_F(ViewListChanges, TheChosenReferenceViewFollowsARenameAndLosesADeletedFile) {
  // The first case follows a rename, the second loses its file, and the third stays as it was
  // although another view is renamed.
  const struct {
    const char* chosen;
    const char* deleted;  // the row the user deletes, or none
    const char* viewName;
    const char* mapName;
    bool keepsFile;
  } cases[] = {
      {"KEEP.VEW", "Gone", "Kept", "Beta", true},
      {"GONE.VEW", "Gone", "Gone", "Alpha", false},
      {"GONE.VEW", nullptr, "Gone", "Alpha", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chosen) + (c.deleted ? " with Gone deleted" : ""));
    // Both files are written again on each pass, since the pass before renamed one and may have
    // deleted the other.
    WriteView("VIEWS\\", "KEEP.VEW", "Keep", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
    WriteView("VIEWS\\", "GONE.VEW", "Gone", "Alpha", MakeWRect(4000, 4000, 5000, 5000));
    ChooseReferenceView(SharedView(c.chosen));
    AlertScript script;
    ASSERT_EQ(FillList(), 0);
    if (c.deleted) ASSERT_EQ(DeleteViewFromList(RowNamed(c.deleted)), 0);
    ViewRecord* keep = ViewInList(RowNamed("Keep"));
    ASSERT_TRUE(keep);
    strcpy(keep->viewName, "Kept");
    strcpy(keep->mapName, "Beta");
    ASSERT_EQ(SaveViewListChanges(1), 0);
    EXPECT_STREQ(ChosenReferenceView.viewName, c.viewName);
    EXPECT_STREQ(ChosenReferenceView.mapName, c.mapName);
    EXPECT_EQ(ChosenReferenceView.bitmapMarker != kNoViewScale, c.keepsFile);
    EXPECT_TRUE(script.boxes.empty());
  }
}

TEST_F(ViewListChanges, FailedDeleteReportsItsCodeAndStops) {
  WriteView("VIEWS\\", "LOCKED.VEW", "Locked", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  // Windows refuses to delete a read-only file. Taking the row off the list still works, so the
  // failure first shows when the changes are saved.
  SetFileAttributesA(PathOf("VIEWS\\LOCKED.VEW").c_str(), FILE_ATTRIBUTE_READONLY);
  AlertScript script;
  ASSERT_EQ(FillList(), 0);
  ASSERT_EQ(DeleteViewFromList(0), 0);
  EXPECT_NE(SaveViewListChanges(1), 0);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("hdelete()"), std::string::npos);
  // A reported code of 0 would tell the user nothing about why the deletion failed.
  EXPECT_EQ(script.boxes[0].text.find("returned 0 in"), std::string::npos) << script.boxes[0].text;
  SetFileAttributesA(PathOf("VIEWS\\LOCKED.VEW").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(Exists("VIEWS\\LOCKED.VEW"));
}

TEST_F(ViewListChanges, DeletingMovesTheLaterRowsUp) {
  for (const char* n : {"A", "B", "C"})
    WriteView("VIEWS\\", std::string(n) + ".VEW", n, "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  ASSERT_EQ(FillList(), 0);
  ASSERT_EQ(CountViewsInList(), 3);
  // Copied as strings before the deletion moves the records. Reading the names from the list also
  // avoids assuming the order of the walk.
  std::string second = ViewInList(1)->viewName, third = ViewInList(2)->viewName;
  ASSERT_EQ(DeleteViewFromList(1), 0);
  ASSERT_EQ(CountViewsInList(), 2);
  EXPECT_EQ(ViewInList(1)->viewName, third);
  EXPECT_EQ(DeleteViewFromList(5), -1);
}

}  // namespace
