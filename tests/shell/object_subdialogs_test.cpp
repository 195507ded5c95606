// The small dialogs of the object settings: class, place and place code,
// driven by scripted steps over the working copy, and the picture preview
// probed in a DIB section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "shell/objects/object_picture.h"
#include "shell/objects/set_class_dialog.h"
#include "shell/objects/set_place_dialog.h"
#include "support/bitmap_file.h"
#include "support/drawing_canvas.h"
#include "tests/shell/object_settings_fixture.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Gives -2 when the control has no list behind it, so that case differs from the -1 left in place
// when the probe never ran.
i32 SelectedRow(HWND dialog) {
  VListRec* list = VLFromWindow(GetDlgItem(dialog, kSetClassList));
  return list ? list->selectedRow : -2;
}

// SetClassDialog returns only once the dialog has closed, so the steps are scripted first and run
// while it is open; the selected row is therefore read inside Call. The result is 1 for Select and
// 3 for Cancel.
TEST_F(ObjectSettingsTest, SetClassSelectsTheCurrentCodeOrX00AndTakesTheChosenRow) {
  struct Case {
    const char* code;
    i32 expectedRow;  // 0-based row of list 300
  } cases[] = {{"A11", 0}, {"ZZZ", 188}};
  for (const Case& c : cases) {
    char cfcc[4];
    snprintf(cfcc, sizeof cfcc, "%s", c.code);
    AlertScript script;
    i32 row = -1;
    script.Dialog(kSetClassDialog)
        .Call([&](HWND d) { row = SelectedRow(d); })
        .Select(kSetClassList, 2)
        .Click(kSetClassSelect);
    EXPECT_EQ(SetClassDialog(cfcc), 1);
    EXPECT_EQ(row, c.expectedRow) << c.code;
    char expected[256];
    // Rows count from 0 and the strings of a list from 1, so row 2 is string 3; only the first
    // three characters of that string are the code.
    GetIndStringQuiet(expected, 300, 3);
    EXPECT_EQ(std::string(cfcc), std::string(expected, 3));
  }
  char cfcc[4] = "A11";
  AlertScript script;
  // Row 5 is selected before Cancel, so an unchanged code shows that the choice is written on
  // Select and not while the selection moves.
  script.Dialog(kSetClassDialog).Select(kSetClassList, 5).Click(kSetClassCancel);
  EXPECT_EQ(SetClassDialog(cfcc), 3);
  EXPECT_STREQ(cfcc, "A11") << "Cancel changes nothing";
}

TEST_F(ObjectSettingsTest, SetPlaceWithoutPlacesListsOnlyTheMap) {
  ObjectRef r = Make(kObjectRect, roads_, beta_);
  ObjectEdit edit;
  ASSERT_EQ(ReadObjectEdit(&edit, r, 0), 0);
  edit.place = 7;
  AlertScript script;
  script.Dialog(kSetPlaceDialog).Select(kSetPlaceList, 0).Click(kSetPlaceSelect);
  EXPECT_EQ(SetPlaceDialog(&edit, roads_, beta_), 0);
  EXPECT_EQ(edit.place, 0);
  EXPECT_STREQ(edit.placeText, "Beta");
}

// Springfield is made first but sorts after Shelbyville, so choosing row 2 yields code 42. The
// object starts with 43, hence row 1 on opening.
TEST_F(ObjectSettingsTest, SetPlaceTakesAPlaceAndMarksMorePlaces) {
  Make(kObjectPolygon, places_, alpha_, "Springfield", "", 42);
  Make(kObjectPolygon, places_, alpha_, "Shelbyville", "", 43);
  ObjectRef r = Make(kObjectRect, roads_, alpha_, "Elm", "", 43);
  ObjectEdit edit;
  ASSERT_EQ(ReadObjectEdit(&edit, r, 0), 0);
  AlertScript script;
  i32 row = -1;
  // Rows by name key: map, Shelbyville, Springfield.
  script.Dialog(kSetPlaceDialog)
      .Call([&](HWND d) { row = SelectedRow(d); })
      .Select(kSetPlaceList, 2)
      .Click(kSetPlaceMorePlaces)
      .Click(kSetPlaceSelect);
  EXPECT_EQ(SetPlaceDialog(&edit, roads_, alpha_), 0);
  EXPECT_EQ(row, 1) << "the object's own place is selected";
  // The flag is kept in the same field as the code, so code that compares or looks up a place has
  // to allow for it.
  EXPECT_EQ(edit.place, (i32)(42 | kPlaceMoreFlag));
  EXPECT_STREQ(edit.placeText, "Springfield, ...");
}

// A map without a Places file borrows the CENSUS map's places, only those
// meeting the object.
TEST_F(ObjectSettingsTest, SetPlaceOnAMapWithoutPlacesListsTheCensusPlacesMeetingTheObject) {
  Make(kObjectPolygon, places_, alpha_, "Springfield", "", 42);
  Make(kObjectPolygon, places_, alpha_, "Shelbyville", "", 43);
  // The name is what makes this map the lender of places; the object itself is on the other map,
  // Beta.
  snprintf(EditMapAt(MapIDToIndex(alpha_))->name, sizeof MapAt(0)->name, "%s", "CENSUS");
  ASSERT_TRUE(CensusMapHasPlaces());
  ObjectRef r = Make(kObjectRect, roads_, beta_);
  // With both places met there are 1 + 2 = 3 rows, and row 1 is Shelbyville by name. Ten million
  // units away none is met, so just the map's row is left and gives place 0.
  const struct {
    const char* what;
    WRect rect;
    i32 rows;  // the map, then the places found
    i32 chosenRow;
    i32 place;
    const char* placeText;
  } cases[] = {
      {"meets both", MakeWRect(100000000, 50000000, 100001000, 50001000), 3, 1, 43, "Shelbyville"},
      {"meets none", MakeWRect(90000000, 40000000, 90001000, 40001000), 1, 0, 0, "Beta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectEdit edit;
    ASSERT_EQ(ReadObjectEdit(&edit, r, 0), 0);
    // The stored object is the same in both cases, so the differing lists show that the working
    // copy's rectangle decides which places are offered.
    edit.rect = c.rect;
    AlertScript script;
    i32 rows = -1;
    script.Dialog(kSetPlaceDialog)
        .Call([&](HWND d) { rows = VLFromWindow(GetDlgItem(d, kSetPlaceList))->rowCount; })
        .Select(kSetPlaceList, c.chosenRow)
        .Click(kSetPlaceSelect);
    EXPECT_EQ(SetPlaceDialog(&edit, roads_, beta_), 0);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(edit.place, c.place);
    EXPECT_STREQ(edit.placeText, c.placeText);
  }
}

// For an object of places_ SetPlaceDialog opens the code dialog instead of the list. Code 42
// belongs to Springfield, so after both alerts the dialog is still open and takes the Cancel,
// which leaves 43.
TEST_F(ObjectSettingsTest, APlaceObjectsCodeMayNotRepeatAnotherPlaces) {
  Make(kObjectPolygon, places_, alpha_, "Springfield", "", 42);
  ObjectRef self = Make(kObjectPolygon, places_, alpha_, "Shelbyville", "", 43);
  ObjectEdit edit;
  ASSERT_EQ(ReadObjectEdit(&edit, self, 0), 0);
  edit.openingPlace = edit.place;
  {
    AlertScript script;
    script.Dialog(kSetPlaceCodeDialog).Type(kSetPlaceCodeCode, "42").Click(kSetPlaceCodeOK).Click(kSetPlaceCodeCancel);
    script.Dialog(kChangePlaceCodeAlert).Click(kChangePlaceCodeOK);  // OK: change it
    script.Dialog(kDuplicatePlaceCodeAlert).Click(kDuplicatePlaceCodeOK);
    EXPECT_EQ(SetPlaceDialog(&edit, places_, alpha_), 3);
    EXPECT_EQ(edit.place, 43);
  }
  AlertScript script;
  script.Dialog(kSetPlaceCodeDialog).Type(kSetPlaceCodeCode, "44").Click(kSetPlaceCodeOK);
  script.Dialog(kChangePlaceCodeAlert).Click(kChangePlaceCodeOK);
  EXPECT_EQ(SetPlaceDialog(&edit, places_, alpha_), 1);
  EXPECT_EQ(edit.place, 44);
}

// A 24-bit bitmap file of one colour.
std::vector<uint8_t> SolidBitmap(int w, int h, COLORREF c) {
  return MakeBitmapFile(w, h, [c](int, int) { return c; });
}

TEST_F(ObjectSettingsTest, PicturePreviewDrawsTheMapsPictureFittedAndFramed) {
  ObjectRef r = Make(kObjectPicture, roads_);
  WriteFile("MAPA\\PIC.bmp", SolidBitmap(20, 10, RGB(255, 0, 0)));
  ObjectEdit edit;
  ASSERT_EQ(ReadObjectEdit(&edit, r, 0), 0);
  DrawingCanvas canvas(80, 60);
  ASSERT_TRUE(canvas.ok());
  Rect target = {10, 0, 50, 80};  // top, left, bottom, right: 80 x 40, the picture's 2:1
  DrawObjectPictureInRect(edit, target);
  // The target runs from y 10 to 50, so y 30 is its middle, while 5 and 55 lie outside it.
  EXPECT_EQ(canvas.At(40, 30), RGB(255, 0, 0)) << "the picture inside";
  EXPECT_TRUE(canvas.IsWhite(40, 5)) << "nothing above the target";
  EXPECT_TRUE(canvas.IsWhite(40, 55)) << "nothing below the target";
  // A name that is not a bare file name of the map's folder draws the fill, never the file.
  snprintf(edit.pictureFile, sizeof edit.pictureFile, "..\\PIC");
  // Without clearing, red left over from the first drawing would be taken for the picture.
  canvas.Clear(RGB(255, 255, 255));
  DrawObjectPictureInRect(edit, target);
  EXPECT_NE(canvas.At(40, 30), RGB(255, 0, 0));
}

}  // namespace
