/*
 * Checks how saved views are found on disk, follow a map's new name and get their file names. Most
 * tests write view files into the fixture's folders, walk them or rename a map, then compare the
 * records, the raw bytes and the alerts shown. The file name tests need no folder, since the check
 * for a taken name is passed in as a callback. The closing tests damage a file or make disk
 * changes fail one by one, to show that a rename that cannot finish reports it and leaves each
 * view whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "shell/views/view_file_name.h"
#include "support/file_change_faults.h"
#include "views_fixture.h"

namespace {

using ViewFiles = ViewsTest;

TEST_F(ViewFiles, WalkGivesUserViewsThenSharedThenEntireMaps) {
  BecomeOrdinaryUser(2);
  WriteView("VIEWS\\", "SHARED.VEW", "Shared", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  // Byte 94 says shared; the user's folder says private.
  WriteFile("USERS\\JO\\VIEWS\\MINE.vew",
            ViewFileBytes("Mine", "Beta", MakeWRect(51000, 51000, 52000, 52000), 9000, 0));
  std::vector<ViewRecord> views = AllViews();
  // One view from the user's folder, one from the shared folder and one entire-map view for each
  // of Alpha and Beta.
  ASSERT_EQ(views.size(), 4u);
  EXPECT_STREQ(views[0].viewName, "Mine");
  EXPECT_EQ(views[0].inUserFolder, 1);
  EXPECT_STREQ(views[0].fileName, "MINE.vew");
  EXPECT_EQ(views[0].dirRef, FolderRef("USERS\\JO\\VIEWS\\"));
  EXPECT_STREQ(views[1].viewName, "Shared");
  EXPECT_EQ(views[1].inUserFolder, 0);
  EXPECT_EQ(views[1].dirRef, FolderRef("VIEWS\\"));
  EXPECT_EQ(views[1].volume, programVolume_);
  EXPECT_STREQ(views[2].viewName, "<entire map>");
  EXPECT_STREQ(views[2].mapName, "Alpha");
  EXPECT_EQ(views[2].bitmapMarker, 100000);
  EXPECT_TRUE(EqualWRects(views[2].rect, kAlphaBounds));
  // An entire-map view comes from the map's bounds and not from a file, so it has no folder
  // reference and an empty file name.
  EXPECT_EQ(views[2].dirRef, -1);
  EXPECT_EQ(views[2].fileName[0], 0);
  EXPECT_STREQ(views[3].mapName, "Beta");
  EXPECT_EQ(AllViews(0, 0).size(), 1u) << "without shared and entire-map views only the user's own";
  SetUseEntireMapViews(0);
  // With entire-map views switched off, Mine and Shared remain, even though the walk is asked for
  // every kind.
  EXPECT_EQ(AllViews().size(), 2u);
}

TEST_F(ViewFiles, SingleUserViewsAreSharedAndWalkedOnce) {
  WriteView("VIEWS\\", "ONE.VEW", "One", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  // The last argument differs from the one MINE.vew gets in the test above, yet this view must
  // count as shared: the folder decides, not the byte in the file.
  WriteFile("VIEWS\\TWO.VEW", ViewFileBytes("Two", "Alpha", MakeWRect(2000, 2000, 3000, 3000), 9000, 1));
  std::vector<ViewRecord> views = AllViews(1, 0);
  ASSERT_EQ(views.size(), 2u);
  for (const ViewRecord& v : views) EXPECT_EQ(v.inUserFolder, 0) << v.viewName;
}

TEST_F(ViewFiles, DamagedFilesAreSkippedReportedOnceAndLeftAsTheyAre) {
  WriteView("VIEWS\\", "GOOD.VEW", "Good", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  std::vector<uint8_t> shortFile(133, 0x41);
  WriteFile("VIEWS\\SHORT.VEW", shortFile);
  // A folder whose name ends like a view file is passed over, and the single alert expected below
  // is not about it.
  MakeFolder("VIEWS\\FOLDER.VEW");
  std::string longName(28, 'L');
  longName += ".VEW";  // 32 characters: more than the record holds
  WriteView("VIEWS\\", longName, "Long", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  // Here .VEW is inside the name but not at its end, so the file is no view.
  WriteView("VIEWS\\", "NOTVIEW.VEW.OLD", "Old", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  AlertScript script;
  for (int run = 0; run < 2; ++run) {
    // Re-arming before both walks matters: the silence of the second one then comes from the
    // damage having been told already, not from alerts being held back.
    SetUseAlertBox(1);  // as every idle step re-arms it
    std::vector<ViewRecord> views = AllViews(1, 0);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_STREQ(views[0].viewName, "Good");
  }
  // One box a step: the first damaged file's; the second walk tells nothing again.
  ASSERT_EQ(script.boxes.size(), 1u);
  // Either damaged file may be met first, so the test accepts the name of either.
  EXPECT_TRUE(script.boxes[0].text.find("SHORT.VEW") != std::string::npos ||
              script.boxes[0].text.find(longName) != std::string::npos)
      << script.boxes[0].text;
  EXPECT_EQ(ReadFile("VIEWS\\SHORT.VEW"), shortFile);
}

TEST_F(ViewFiles, RectsReadFromFilesAreOrderedAndPinned) {
  // The x values 9000 and 1000 are swapped. The y values 400000000 and 1000 are swapped as well,
  // and the larger is then cut to 180000000, the north pole at a million units a degree counted
  // from the south pole.
  WriteView("VIEWS\\", "WILD.VEW", "Wild", "Alpha", MakeWRect(9000, 400000000, 1000, 1000));
  ViewRecord v = SharedView("WILD.VEW");
  EXPECT_TRUE(EqualWRects(v.rect, MakeWRect(1000, 1000, 9000, 180000000)));
}

TEST_F(ViewFiles, MapWithoutBoundsHasNoEntireMapView) {
  MakeFolder("MAPC");
  WriteFile("MAPC\\NAME.MAP", NameDotMapBytes("Empty"));
  // The tables were loaded before this folder existed, so they are emptied and read again to bring
  // the third map in.
  ResetTables();
  LoadTree();
  std::vector<ViewRecord> views = AllViews(1, 1);
  for (const ViewRecord& v : views) EXPECT_STRNE(v.mapName, "Empty");
  // Alpha and Beta still give one entire-map view each, which shows that the walk did not stop at
  // the map without bounds.
  EXPECT_EQ(views.size(), 2u);
}

TEST_F(ViewFiles, ExistsComparesBothNamesExactly) {
  WriteView("VIEWS\\", "HARBOR.VEW", "Harbor", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  EXPECT_TRUE(ViewExists("Harbor", "Alpha"));
  EXPECT_FALSE(ViewExists("harbor", "Alpha")) << "names that differ in case are two views";
  EXPECT_FALSE(ViewExists("Harbor", "Beta"));
  // No file holds this view; the search covers the entire-map views too.
  EXPECT_TRUE(ViewExists("<entire map>", "Beta"));
}

TEST_F(ViewFiles, MapRenameReachesFilesAndTheSettingsViews) {
  WriteView("VIEWS\\", "A.VEW", "A", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  WriteView("VIEWS\\", "B.VEW", "B", "Beta", MakeWRect(51000, 51000, 52000, 52000));
  ViewRecord a = SharedView("A.VEW");
  // The same view is copied into both settings views and the chosen reference view. Each copy
  // holds its own map name, and one the rename missed would go on naming a map that is gone.
  ViewToSettings(a, &EditSettings().EntryView);
  ViewToSettings(a, &EditSettings().ReferenceView);
  ChooseReferenceView(a);
  ASSERT_EQ(RenameMapInViews("ALPHA", "Gamma"), 0);  // map names match as MapNameExists does
  EXPECT_STREQ(SharedView("A.VEW").mapName, "Gamma");
  EXPECT_STREQ(SharedView("B.VEW").mapName, "Beta");
  EXPECT_STREQ(gSettings.EntryView.mapName, "Gamma");
  EXPECT_STREQ(gSettings.ReferenceView.mapName, "Gamma");
  EXPECT_STREQ(ChosenReferenceView.mapName, "Gamma");
}

TEST(ViewFileNames, NewNamesFitTheRecordWithOneDot) {
  struct Case {
    const char* viewName;
    // The limit counts the characters before the dot. With 27 of them, .VEW brings the name to 31,
    // the longest the record holds.
    i32 limit;
    // Spaces and inner dots turn into underscores, so the dot before VEW is the only one. CON is a
    // device name on Windows and loses its first letter, and a name with nothing usable left
    // becomes View.
    const char* expected;
  } cases[] = {
      {"Harbor", 27, "Harbor.VEW"},
      {"A view name that is much longer than the field", 27, "A_view_name_that_is_much_lo.VEW"},
      {"Old.Town", 27, "Old_Town.VEW"},
      {"Downtown", 8, "Downtown.VEW"},
      {"Downtown West", 8, "Downtown.VEW"},
      {"CON", 27, "_ON.VEW"},
      {"???", 27, "View.VEW"},
      {"   ", 27, "View.VEW"},
  };
  for (const Case& c : cases) {
    char out[512];
    // With no callback no name counts as taken, so the result depends on the view name and the
    // limit alone.
    ASSERT_EQ(MakeViewFileNameWith(c.viewName, c.limit, nullptr, nullptr, out), 0) << c.viewName;
    EXPECT_STREQ(out, c.expected) << c.viewName;
    EXPECT_LE(strlen(out), 31u);
  }
}

TEST(ViewFileNames, TakenNamesAreNumberedAndTheTenthAlikeIsRefused) {
  std::vector<std::string> taken;
  // The lambda captures nothing and gets the list of taken names through the context pointer.
  auto exists = [](const char* name, void* context) -> i32 {
    auto* t = static_cast<std::vector<std::string>*>(context);
    return std::find(t->begin(), t->end(), name) != t->end() ? 1 : 0;
  };
  // A base that already fills the limit leaves no room to append a number, so the number has to
  // replace the last character.
  std::string base(27, 'x');
  for (int i = 1; i <= 9; ++i) {
    char out[512];
    ASSERT_EQ(MakeViewFileNameWith(base.c_str(), 27, exists, &taken, out), 0);
    EXPECT_EQ(strlen(out), 31u);
    // The second name is 26 x's and a 2, the ninth 26 x's and a 9; the first has no number.
    if (i > 1) EXPECT_EQ(out[26], '0' + i);
    taken.push_back(out);
  }
  AlertScript script;
  char out[512];
  // The plain name and the numbers 2 to 9 make nine names, and a tenth would need a second digit.
  EXPECT_EQ(MakeViewFileNameWith(base.c_str(), 27, exists, &taken, out), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "There are too many files with the same name.");
}

}  // namespace

namespace {

// A view file that cannot be read keeps the old map name: the rename says
// so and names the file, rather than passing for done.
TEST_F(ViewFiles, MapRenameFailsAndSaysWhichViewItCouldNotRead) {
  WriteView("VIEWS\\", "A.VEW", "A", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  std::vector<uint8_t> damaged(100, 0x41);  // shorter than a view record
  WriteFile("VIEWS\\SHORT.VEW", damaged);
  MakeFolder("VIEWS\\FOLDER.VEW");  // a folder is no view left behind
  AlertScript script;
  EXPECT_NE(RenameMapInViews("Alpha", "Gamma"), 0);
  // A.VEW could be read and written, but one unreadable neighbour stops the rename for it as well.
  EXPECT_STREQ(SharedView("A.VEW").mapName, "Alpha") << "no view names the map under its new name either";
  EXPECT_EQ(ReadFile("VIEWS\\SHORT.VEW"), damaged);
  ASSERT_GE(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes.back().text.find("SHORT.VEW"), std::string::npos) << script.boxes.back().text;
}

// Every change the rename makes to the disk fails in turn: the run says
// so, and the view file it was writing keeps its old bytes whole.
TEST_F(ViewFiles, EveryFailedChangeOfAMapRenameIsReportedAndLeavesWholeViews) {
  WriteView("VIEWS\\", "A.VEW", "A", "Alpha", MakeWRect(2000, 2000, 3000, 3000));
  WriteView("VIEWS\\", "B.VEW", "B", "Alpha", MakeWRect(3000, 3000, 4000, 4000));
  const std::string root = PathOf("VIEWS\\");
  const FolderImage before = TakeFolderImage(root);
  FolderImage renamed;
  {
    AlertScript script;
    ASSERT_EQ(RenameMapInViews("Alpha", "Gamma"), 0);
    // The images before and after a rename that works are the only two states a file may be in
    // later. The folder is then put back to the first.
    renamed = TakeFolderImage(root);
    RestoreFolderImage(root, before);
  }
  std::vector<ShownAlert> boxes;
  // The first lambda is run again for each disk change, with that change failing, and the second
  // checks what the run left behind.
  int runs = RunWithEachFileChangeFailing(
      [&] {
        // An earlier run may have renamed one of the files before it failed, so each run starts
        // from the same bytes.
        RestoreFolderImage(root, before);
        AlertScript script;
        int status = RenameMapInViews("Alpha", "Gamma");
        // The script ends with this lambda, so its alerts are copied out for the check that
        // follows.
        boxes = script.boxes;
        return status;
      },
      [&](const FaultRun& run) {
        ASSERT_NE(run.status, 0) << "change " << run.n;
        ASSERT_EQ(boxes.size(), 1u) << "change " << run.n;
        // Each file is either its old self or its renamed self, never half.
        FolderImage after = TakeFolderImage(root);
        // An equal count also rules out a temporary file left in the folder. The files are judged
        // one by one, so A.VEW renamed and B.VEW still old is accepted.
        ASSERT_EQ(after.size(), before.size()) << DescribeImageChanges(before, after);
        for (const auto& f : after)
          EXPECT_TRUE(f.second == before.at(f.first) || f.second == renamed.at(f.first)) << f.first;
      });
  // Two views have to be rewritten, so fewer than two runs would mean that the failures never
  // reached both.
  EXPECT_GE(runs, 2);
}

}  // namespace
