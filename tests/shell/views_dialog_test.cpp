/*
 * Runs the view dialogs to their end with scripted answers and checks their results, settings,
 * files and messages. A test queues the steps for each dialog on an AlertScript before calling the
 * dialog function, and Call steps inspect the live window between clicks. Rows are chosen by
 * index, so the scripts depend on the views written in SetUp and on the sort order. SavingViews
 * adds a painted map image, which saving a view needs for its thumbnail, and the row drawing test
 * at the end needs no fixture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "geometry/proximity.h"
#include "render/map_images.h"
#include "render/set_view.h"
#include "resources/resource.h"
#include "shell/views/save_view_dialog.h"
#include "shell/views/views_dialog.h"
#include "shell/window_classes.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/drawing/dib.h"
#include "shell/views/view_thumbnail.h"
#include "support/drawing_canvas.h"
#include "views_fixture.h"

namespace {

// Near the equator, so that thumbnails of these views have a square aspect.
constexpr WRect kKeepRect = {179000000, 89000000, 179100000, 89100000};
// Starts at 179200000, beyond Keep's right edge at 179100000, so no view inside one rectangle lies
// in the other.
constexpr WRect kGoneRect = {179200000, 89200000, 179300000, 89300000};

class ViewsDialogs : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    RegisterWindowClasses(GetModuleHandleA(nullptr));  // the MiniView control
    WriteView("VIEWS\\", "KEEP.VEW", "Keep", "Alpha", kKeepRect);
    WriteView("VIEWS\\", "GONE.VEW", "Gone", "Alpha", kGoneRect);
    WriteView("VIEWS\\", "OTHER.VEW", "Other", "Gamma", kKeepRect);  // its map is not listed
    // Lies inside Keep's rectangle and outside Gone's. The reference view test relies on this to
    // have one row that qualifies and one that does not.
    SetViewWRect(MakeWRect(179040000, 89040000, 179060000, 89060000), 1, 1, 0);
  }
  void TearDown() override {
    // SavingViews creates map images but has no TearDown of its own, so they are released here
    // before the base class clears its state.
    DisposeMapImages();
    ViewsTest::TearDown();
  }
};

// Rows by name: "<entire map>, Alpha", "<entire map>, Beta", "Gone, Alpha", "Keep, Alpha".
TEST_F(ViewsDialogs, GoToViewGoesToTheChosenRow) {
  AlertScript script;
  script.Dialog(kGoToViewDialog).Select(kViewsList, 3).Click(kViewsOK);
  EXPECT_EQ(GoToViewDialog(0), 1);
  // The current view only has to contain Keep's rectangle and may be larger.
  EXPECT_TRUE(WRectInWRect(kKeepRect, CurrentView));
  ASSERT_EQ(script.dialogs.size(), 1u);
}

TEST_F(ViewsDialogs, GoToViewSortsByMapAndFindsByContainment) {
  AlertScript script;
  i32 found = -1;
  // "EEP" sits inside "Keep" and differs in case, so a match on the start of the name or on exact
  // case would miss it. The selection is read before Cancel, while the list window still exists.
  script.Dialog(kGoToViewDialog)
      .Click(kViewsByMap)
      .Type(kViewsFindText, "EEP")
      .Click(kViewsFindNext)
      .Call([&](HWND d) {
        VListRec* list = VLFromWindow(GetDlgItem(d, kViewsList));
        VLGetSelect(&found, list);
      })
      .Click(kViewsCancel);
  EXPECT_EQ(GoToViewDialog(0), 3);
  EXPECT_EQ(gSettings.SortViewsByMap, 1) << "a flipped setting stays after Cancel";
  // By map: Alpha's three rows (entire map, Gone, Keep), then Beta's.
  EXPECT_EQ(found, 2);
  // Cancel does not undo the flip, so the test sets it back itself.
  EditSettings().SortViewsByMap = 0;
}

TEST_F(ViewsDialogs, StartupWithAnEntryViewGoesThereWithoutAsking) {
  ViewToSettings(SharedView("KEEP.VEW"), &EditSettings().EntryView);
  AlertScript script;
  EXPECT_EQ(GoToViewDialog(1), 1);
  EXPECT_TRUE(script.dialogs.empty());
  EXPECT_TRUE(WRectInWRect(kKeepRect, CurrentView));
}

TEST_F(ViewsDialogs, StartupWithoutEntryViewAsksAndItsCancelIsTold) {
  // A marker of -1 stands for no entry view, the same value the None button stores in
  // EntryViewSetNoneAndLast.
  EditSettings().EntryView.bitmapMarker = -1;
  AlertScript script;
  script.Dialog(kGoToViewDialog).Click(kViewsCancel);
  EXPECT_EQ(GoToViewDialog(1), 3);
}

TEST_F(ViewsDialogs, StartupWithNoMapsAndNoViewsShowsTheWorld) {
  // With the tables reset there are no maps to give entire-map rows, and with the files gone there
  // are no saved views, so nothing is left to choose from.
  ResetTables();
  for (const char* f : {"VIEWS\\KEEP.VEW", "VIEWS\\GONE.VEW", "VIEWS\\OTHER.VEW"}) DeleteFileA(PathOf(f).c_str());
  EditSettings().EntryView.bitmapMarker = -1;
  AlertScript script;
  EXPECT_EQ(GoToViewDialog(1), 1);
  EXPECT_TRUE(script.dialogs.empty());
  EXPECT_TRUE(WRectInWRect(MakeWRect(1, 1, 359999999, 179999999), CurrentView));
}

// Row 0 is selected twice on purpose: it is Gone at first, and once Gone is deleted Keep moves up
// into its place and is the one renamed.
TEST_F(ViewsDialogs, EditViewsRenamesAndDeletesOnlyOnOk) {
  // Makes Keep the reference view, so the last check can show that the rename reaches the settings
  // as well as the file.
  ViewToSettings(SharedView("KEEP.VEW"), &EditSettings().ReferenceView);
  AlertScript script;
  // Rows: Gone, Keep (no entire-map views in Edit Views).
  script.Dialog(kEditViewsDialog)
      .Select(kViewsList, 0)
      .Click(kEditViewsDelete)
      .Select(kViewsList, 0)
      .Click(kEditViewsRename)
      .Click(kViewsOK);
  // Answers the dialog that the Rename button opens while Edit Views is still running.
  script.Dialog(kRenameViewDialog).Type(kSaveViewName, "Kept").Click(kSaveViewOK);
  EXPECT_EQ(EditViewsDialog(), 0);
  EXPECT_FALSE(Exists("VIEWS\\GONE.VEW"));
  EXPECT_STREQ(SharedView("KEEP.VEW").viewName, "Kept");
  EXPECT_TRUE(Exists("VIEWS\\OTHER.VEW")) << "a view of an unlisted map is never deleted";
  EXPECT_STREQ(gSettings.ReferenceView.viewName, "Kept");
}

TEST_F(ViewsDialogs, EditViewsCancelTouchesNoFile) {
  // The bytes are kept from before the dialog, so the check would notice a rewritten file as well
  // as a deleted one.
  std::vector<uint8_t> gone = ReadFile("VIEWS\\GONE.VEW");
  AlertScript script;
  script.Dialog(kEditViewsDialog).Select(kViewsList, 0).Click(kEditViewsDelete).Click(kViewsCancel);
  EXPECT_EQ(EditViewsDialog(), 0);
  EXPECT_EQ(ReadFile("VIEWS\\GONE.VEW"), gone);
}

TEST_F(ViewsDialogs, RenameToAnotherRowsNameIsRefusedAndUnchangedIsAccepted) {
  AlertScript script;
  script.Dialog(kEditViewsDialog)
      .Select(kViewsList, 1)
      .Click(kEditViewsRename)
      .Select(kViewsList, 1)
      .Click(kEditViewsRename)
      .Click(kViewsOK);
  // The refused name leaves the rename dialog open, so this script has to end with Cancel. The two
  // rename scripts are used in the order they are queued.
  script.Dialog(kRenameViewDialog).Type(kSaveViewName, "Gone").Click(kSaveViewOK).Click(kSaveViewCancel);
  script.Dialog(kRenameViewDialog).Click(kSaveViewOK);  // "Keep" unchanged
  EXPECT_EQ(EditViewsDialog(), 0);
  // One box for two renames shows that a view's own name does not count as a duplicate.
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "There is already a view with that name on this map.");
  EXPECT_STREQ(SharedView("KEEP.VEW").viewName, "Keep");
  EXPECT_TRUE(Exists("VIEWS\\GONE.VEW"));
}

// Set stores the chosen view with its scale, 24000 by WriteView's default, while None stores -1
// and Last stores 0.
TEST_F(ViewsDialogs, EntryViewSetNoneAndLast) {
  struct {
    i16 item;
    i32 scale;
  } cases[] = {{kEntryViewSet, 24000}, {kEntryViewNone, -1}, {kEntryViewLast, 0}};
  for (auto& c : cases) {
    MakeWorldSettingsView(&EditSettings().EntryView);
    // Differs from all three expected markers, so each button must really have written its own
    // value.
    EditSettings().EntryView.bitmapMarker = 9000;
    AlertScript script;
    // Rows: two entire-map views, Gone, Keep.
    script.Dialog(kEntryViewDialog).Select(kViewsList, 3).Click(c.item).Click(kViewsOK);
    EXPECT_EQ(EntryViewDialog(), 1);
    EXPECT_EQ(gSettings.EntryView.bitmapMarker, c.scale) << c.item;
    if (c.item == kEntryViewSet) EXPECT_STREQ(gSettings.EntryView.viewName, "Keep");
  }
  MakeWorldSettingsView(&EditSettings().EntryView);
  AlertScript script;
  script.Dialog(kEntryViewDialog).Select(kViewsList, 3).Click(kEntryViewSet).Click(kViewsCancel);
  EntryViewDialog();
  // Had Set taken effect despite Cancel, the marker would be 24000.
  EXPECT_EQ(gSettings.EntryView.bitmapMarker, 0) << "Cancel keeps the entry view";
}

TEST_F(ViewsDialogs, SetReferenceViewNeedsAViewHoldingTheCurrentOne) {
  AlertScript script;
  // Starts at -1 so that a Call step that never ran is not mistaken for a disabled button.
  i32 enabledForGone = -1;
  // Rows: Gone, Keep. Gone does not hold the current view.
  script.Dialog(kSetReferenceViewDialog)
      .Select(kViewsList, 0)
      .Call([&](HWND d) { enabledForGone = IsDialogItemEnabled(d, kViewsOK); })
      .Select(kViewsList, 1)
      .Click(kViewsOK);
  EXPECT_EQ(SetReferenceViewDialog(), 1);
  EXPECT_EQ(enabledForGone, 0);
  EXPECT_STREQ(gSettings.ReferenceView.viewName, "Keep");
  // The choice goes both to the stored settings and to the reference view in use.
  EXPECT_STREQ(ChosenReferenceView.viewName, "Keep");
}

TEST_F(ViewsDialogs, IncludeSharedViewsRereadsTheFolders) {
  BecomeOrdinaryUser(2);
  // The only view in the user's own folder. The views from SetUp are in the shared folder and must
  // drop out once the box is cleared.
  WriteView("USERS\\JO\\VIEWS\\", "MINE.VEW", "Mine", "Beta", MakeWRect(51000, 51000, 52000, 52000));
  AlertScript script;
  i32 rows = -1;
  script.Dialog(kSetReferenceViewDialog)
      .Click(kViewsShared)
      .Call([&](HWND d) { rows = VLFromWindow(GetDlgItem(d, kViewsList))->rowCount; })
      .Click(kViewsCancel);
  EXPECT_EQ(SetReferenceViewDialog(), 3);
  EXPECT_EQ(rows, 1) << "only the user's own view";
  // Like the sort order, this setting keeps its new value although the dialog was cancelled.
  EXPECT_EQ(gSettings.IncludeSharedViews, 0);
}

// Adds a map image filled with one known green, so a saved thumbnail can be recognised by its
// colour.
class SavingViews : public ViewsDialogs {
 protected:
  void SetUp() override {
    ViewsDialogs::SetUp();
    ASSERT_EQ(UpdateMapImages(), 0);
    RECT all = {0, 0, 2000, 2000};
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    FillRect(MapImages.main.dc, &all, green);
    DeleteObject(green);
    // Marks the image as drawn, without which SaveViewDialog refuses to start. It comes last,
    // after the image is made and painted.
    SetMapImageCurrent(1);
  }
};

TEST_F(SavingViews, SaveWritesTheViewAndAThumbnailOfTheMapImage) {
  AlertScript script;
  // The dot in the name becomes an underscore in the file name, while the name stored inside the
  // record keeps it.
  script.Dialog(kSaveViewDialog).Type(kSaveViewName, "Harbor.North").Click(kSaveViewOK);
  EXPECT_EQ(SaveViewDialog(), 0);
  std::vector<uint8_t> vew = ReadFile("VIEWS\\Harbor_North.VEW");
  // The record has a fixed length. The checks below read the view name at 0, the map name at 32,
  // the private byte at 94 and the file's own name at 96.
  ASSERT_EQ(vew.size(), 134u);
  EXPECT_EQ(std::string((const char*)vew.data()), "Harbor.North");
  EXPECT_EQ(std::string((const char*)vew.data() + 32), "Alpha");
  EXPECT_EQ(vew[94], 0) << "single-user views are shared";
  EXPECT_EQ(std::string((const char*)vew.data() + 96), "Harbor_North.VEW");
  std::vector<uint8_t> bts = ReadFile("VIEWS\\Harbor_North.BTS");
  ASSERT_GT(bts.size(), 40u);
  EXPECT_EQ(CheckPackedDIB(bts.data(), bts.size()), 0);
  EXPECT_LE(DIBWidth(bts.data()), 150);
  EXPECT_LE(DIBHeight(bts.data()), 150);
  ViewRecord saved = SharedView("Harbor_North.VEW");
  EXPECT_TRUE(EqualWRects(saved.rect, CurrentView));
  EXPECT_EQ(saved.bitmapMarker, GetMapScale());
  // The thumbnail shows the map image's green.
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 200;
  info.bmiHeader.biHeight = 200;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bm);
  // DrawViewThumbnail takes no device context and draws into the current port, so the port must be
  // set first.
  QDSetPort(dc);
  Rect box;
  QDSetRect(&box, 0, 0, 150, 150);
  Rect f = DrawViewThumbnail(saved, box);
  // GDI may hold drawing calls in a batch, and this completes them before the pixel is checked.
  GdiFlush();
  EXPECT_EQ(GetPixel(dc, (f.left + f.right) / 2, (f.top + f.bottom) / 2), RGB(0, 128, 0));
  // The port lets go of the device context before it is deleted, and the old bitmap is selected
  // back because GDI cannot properly delete a bitmap still in use by a context.
  QDSetPort(nullptr);
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
}

TEST_F(SavingViews, DuplicateNameKeepsTheDialogOpen) {
  AlertScript script;
  script.Dialog(kSaveViewDialog).Type(kSaveViewName, "Keep").Click(kSaveViewOK).Click(kSaveViewCancel);
  // A successful save returns 0 as well, so it is the message and the missing file that show
  // nothing was saved.
  EXPECT_EQ(SaveViewDialog(), 0);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "There is already a view with that name on this map.");
  EXPECT_FALSE(Exists("VIEWS\\Keep2.VEW"));
}

TEST_F(SavingViews, ThumbnailThatCannotBeWrittenTakesTheViewFileWithIt) {
  // A folder of that name keeps the thumbnail file from being created, so the save fails at its
  // second file and must not leave the first behind.
  MakeFolder("VIEWS\\Harbor.BTS");  // a folder where the thumbnail goes
  AlertScript script;
  script.Dialog(kSaveViewDialog).Type(kSaveViewName, "Harbor").Click(kSaveViewOK);
  EXPECT_EQ(SaveViewDialog(), -1);
  EXPECT_FALSE(Exists("VIEWS\\Harbor.VEW"));
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("Harbor.BTS"), std::string::npos) << script.boxes[0].text;
}

TEST_F(SavingViews, RefusedWithoutMapsOrWithAnUndrawnImage) {
  {
    // Checked before any dialog opens, so no script is queued. The inner block ends this
    // AlertScript before the next one starts, and each counts only its own boxes.
    SetMapImageCurrent(0);
    AlertScript script;
    EXPECT_EQ(SaveViewDialog(), -1);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text.find("Not enough memory"), std::string::npos);
    EXPECT_TRUE(script.dialogs.empty());
  }
  // The image is still marked as undrawn here, yet the message is about the missing map, so that
  // check comes first.
  ResetTables();
  AlertScript script;
  EXPECT_EQ(SaveViewDialog(), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "There is no map to associate a view with.");
}

}  // namespace

namespace {

TEST(ViewRows, EntryViewRowCarriesTheMarkerBeforeItsText) {
  ViewRecord v = MakeEmptyView();
  strcpy(v.viewName, "Harbor");
  strcpy(v.mapName, "Alpha");
  Rect row;
  QDSetRect(&row, 0, 0, 200, 18);
  for (bool marked : {true, false}) {
    DrawingCanvas canvas(200, 18);
    // The text starts at x 20 and the marker stays to the left of it. Pixels are counted
    // separately for x 0 to 11 and from 20 on, so neither can pass for the other.
    DrawViewRowContent(v, &row, 20, marked);
    int markerPixels = 0, textPixels = 0;
    for (int y = 0; y < 18; ++y) {
      for (int x = 0; x < 12; ++x) markerPixels += !canvas.IsWhite(x, y);
      for (int x = 20; x < 200; ++x) textPixels += !canvas.IsWhite(x, y);
    }
    // Up to 10 stray pixels still count as no marker.
    EXPECT_EQ(markerPixels > 10, marked);
    EXPECT_GT(textPixels, 20) << "the names are drawn either way";
    if (marked) EXPECT_EQ(canvas.At(3, 13 - 6), RGB(0, 0, 0)) << "the triangle's middle, 12 above the baseline";
  }
}

}  // namespace

namespace {

class SavingUserViews : public SavingViews {};

TEST_F(SavingUserViews, PrivateViewsGoToTheUsersFolderAndBrowsersNeverShare) {
  struct {
    int access;
    bool clickShare;  // the box starts checked (shared) for a fresh state
    const char* folder;
    uint8_t privateByte;
  } cases[] = {
      {2, true, "USERS\\JO\\VIEWS\\", 1},  // unchecked: the user's own
      {2, false, "VIEWS\\", 0},            // left checked: shared
      {1, true, "USERS\\JO\\VIEWS\\", 1},  // browse only: the box is disabled, never shared
  };
  // Gives each pass a name of its own, Mine1 to Mine3, so no save is refused as a duplicate.
  int n = 0;
  for (auto& c : cases) {
    BecomeOrdinaryUser(c.access);
    std::string name = "Mine" + std::to_string(++n);
    AlertScript script;
    i32 shareEnabled = -1;
    DialogAnswers& d = script.Dialog(kSaveViewDialog);
    d.Type(kSaveViewName, name).Call([&](HWND dialog) { shareEnabled = IsDialogItemEnabled(dialog, kSaveViewShare); });
    // A first save by an editor starts shared; make sure of the wanted state.
    d.Call([&](HWND dialog) {
      // Sets the box outright instead of clicking it, so the outcome does not depend on its
      // starting state. A disabled box is left alone, so in the browse-only case the dialog itself
      // must make the view private.
      if (IsDialogItemEnabled(dialog, kSaveViewShare)) SetItemValue(dialog, kSaveViewShare, c.clickShare ? 0 : 1);
    });
    d.Click(kSaveViewOK);
    ASSERT_EQ(SaveViewDialog(), 0) << name;
    std::vector<uint8_t> vew = ReadFile(c.folder + name + ".VEW");
    ASSERT_EQ(vew.size(), 134u) << name;
    EXPECT_EQ(vew[94], c.privateByte) << name;
    EXPECT_TRUE(Exists(c.folder + name + ".BTS")) << name;
    // Only access 2 may share, so the box must be enabled in the first two cases and disabled in
    // the third.
    EXPECT_EQ(shareEnabled, c.access >= 2 ? 1 : 0) << name;
  }
}

}  // namespace
