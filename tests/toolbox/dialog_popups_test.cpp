/*
 * Checks the pop-up menus of dialogs: combo boxes tied to table rows that name a dialog, an item,
 * a string list and a current choice. Most tests go through RunWithPopups, which binds the Search
 * Criteria table, opens a real dialog and runs the checks while it is up. The tables are shared by
 * the whole program and keep their values after a dialog closes, so a test that changes a row must
 * restore it for the tests that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/alert_script.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/dialog_popups.h"
#include "dialog_test_templates.h"
#include "resources/resource.h"

namespace {

i32 Lines(HWND dialog, int item) { return (i32)SendDlgItemMessageA(dialog, item, CB_GETCOUNT, 0, 0); }
// Zero-based as Windows counts, and -1 when no line is selected; the pop-up functions count from 1
// instead.
i32 Selected(HWND dialog, int item) { return (i32)SendDlgItemMessageA(dialog, item, CB_GETCURSEL, 0, 0); }
// CB_GETLBTEXT takes no buffer size, so lines read here must be shorter than 256 characters. For a
// line that doesn't exist the result stays empty.
std::string Line(HWND dialog, int item, int line) {
  char text[256] = "";
  SendDlgItemMessageA(dialog, item, CB_GETLBTEXT, (WPARAM)line, (LPARAM)text);
  return text;
}

// Fills the boxes during set-up, before the scripted checks run. Returning 0 lets the dialog go
// on; another value would end it.
i16 InitSearchPopups(HWND dialog, void*) {
  InitPopups(200, dialog);
  return 0;
}

i16 IgnoreHits(HWND, i32, i32, void*) { return 0; }

// Runs the pop-up dialog with the Search Criteria table; the checks run inside it.
void RunWithPopups(std::function<void(HWND)> checks) {
  // The script and the table must be in place before the dialog opens, because InitPopups uses the
  // table during set-up. End(1) closes the dialog, since IgnoreHits never does.
  AlertScript script;
  script.Dialog(kPopupDialog).Call(std::move(checks)).End(1);
  SetPopupTable(EditPopupTables().searchCriteria);
  RunModalDialog(kPopupDialog, nullptr, nullptr, InitSearchPopups, IgnoreHits);
}

TEST(PopupMenus, InitFillsEachComboBoxFromItsStringList) {
  RunWithPopups([](HWND dialog) {
    EXPECT_EQ(Lines(dialog, kSearchCriteriaCriterion), 7);
    EXPECT_EQ(Line(dialog, kSearchCriteriaCriterion, 0), "with any name");
    EXPECT_EQ(Line(dialog, kSearchCriteriaCriterion, 6), "that are outside of and not touched by...");
    EXPECT_EQ(Lines(dialog, kSearchCriteriaUnits), 6);
    EXPECT_EQ(Line(dialog, kSearchCriteriaUnits, 5), "nm");
    EXPECT_EQ(Lines(dialog, kSearchCriteriaReference), 4);
    EXPECT_EQ(Lines(dialog, kSearchCriteriaLayersChoice), 3);
    EXPECT_EQ(Lines(dialog, kSearchCriteriaMapsChoice), 3);
    EXPECT_EQ(Lines(dialog, kSearchCriteriaMode), 3);
    EXPECT_EQ(Lines(dialog, kSearchCriteriaLayerGroup), 0) << "an empty list: its dialog fills it";
  });
}

TEST(PopupMenus, ChoicesAreOneBasedAndKeptInTheTable) {
  RunWithPopups([](HWND dialog) {
    SetPopupValue(dialog, kSearchCriteriaCriterion, 3);
    EXPECT_EQ(Selected(dialog, kSearchCriteriaCriterion), 2);
    EXPECT_EQ(GetPopupValue(dialog, kSearchCriteriaCriterion), 3);

    // Changes the box alone, as CB_SETCURSEL sends the dialog no notification; ReadPopup then has
    // to fetch line index 4 as choice 5 and store it in the table.
    SendDlgItemMessageA(dialog, kSearchCriteriaUnits, CB_SETCURSEL, 4, 0);
    // No read gives -7, so the checks on out prove that it was written.
    i32 out = -7;
    EXPECT_EQ(ReadPopup(dialog, kSearchCriteriaUnits, &out), 5);
    EXPECT_EQ(out, 5);

    // Index -1 clears the selection. ReadPopup stores the resulting 0 too, replacing the earlier
    // choice.
    SendDlgItemMessageA(dialog, kSearchCriteriaReference, CB_SETCURSEL, (WPARAM)-1, 0);
    EXPECT_EQ(ReadPopup(dialog, kSearchCriteriaReference, &out), 0) << "no line selected";
    EXPECT_EQ(GetPopupValue(dialog, kSearchCriteriaReference), 0);

    EXPECT_EQ(GetPopupValue(dialog, 77), 0) << "no row";
    EXPECT_EQ(ReadPopup(dialog, 77, &out), 0);
    EXPECT_EQ(out, 0);
  });
  EXPECT_EQ(PopupTables.searchCriteria[0].choice, 3) << "the choice outlives the dialog";
  EXPECT_EQ(PopupTables.searchCriteria[1].choice, 5);
  // The three choices changed above go back to 1, which later tests expect to find.
  PopupEntry* rows = EditPopupTables().searchCriteria;
  rows[0].choice = rows[1].choice = rows[2].choice = 1;
}

TEST(PopupMenus, DisabledRowsAreGreyedAndNotRead) {
  // Must be set before the dialog opens, because the row's state reaches the control during
  // set-up.
  EditPopupTables().searchCriteria[3].disabled = 1;  // the layers choice
  RunWithPopups([](HWND dialog) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kSearchCriteriaLayersChoice)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kSearchCriteriaMapsChoice)));
    // A disabled box still obeys messages, so its selection really moves; the 0 below comes from
    // the row's disabled flag.
    SendDlgItemMessageA(dialog, kSearchCriteriaLayersChoice, CB_SETCURSEL, 2, 0);
    i32 out = -7;
    EXPECT_EQ(ReadPopup(dialog, kSearchCriteriaLayersChoice, &out), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(GetPopupValue(dialog, kSearchCriteriaLayersChoice), 1) << "the stored choice stays";
  });
  EditPopupTables().searchCriteria[3].disabled = 0;
}

TEST(PopupMenus, ItemOfAnotherDialogHasNoRow) {
  RunWithPopups([](HWND dialog) {
    HWND other = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Carries the same item number as a bound row but sits in another window, so a row has to be
    // matched by dialog as well as by item.
    HWND box =
        CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 50, 50, other, (HMENU)kSearchCriteriaCriterion, nullptr, nullptr);
    UpdatePopup(other, kSearchCriteriaCriterion);  // beeps
    SetPopupValue(other, kSearchCriteriaCriterion, 2);
    EXPECT_TRUE(IsWindowEnabled(box));
    EXPECT_EQ(GetPopupValue(other, kSearchCriteriaCriterion), 0);
    EXPECT_EQ(GetPopupValue(dialog, kSearchCriteriaCriterion), 1) << "the bound row is untouched";
    // Destroys the combo box too, as it is a child of this window.
    DestroyWindow(other);
  });
}

TEST(PopupMenus, ProgramTablesNameFilledListsExceptTheDialogFilledOnes) {
  HWND box =
      CreateWindowA("COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  struct Table {
    const PopupEntry* rows;
    int count;
  };
  const PopupTablesRec& p = PopupTables;
  // The counts are written by hand and have to follow the length of each table.
  const Table tables[] = {{p.latLong, 2},   {p.objectSettings, 43}, {p.newPolygon, 1},
                          {p.layerList, 1}, {p.preferences, 2},     {p.searchCriteria, 7}};
  // String lists that hold no lines because their dialogs add them at run time. The check works
  // both ways: these must be empty and every other list must not be.
  const std::vector<i32> empty = {154, 160, 173, 177};
  for (const Table& t : tables) {
    for (int i = 0; i < t.count; i++) {
      // Clears the lines of the previous list, since one box serves all the rows.
      SendMessageA(box, CB_RESETCONTENT, 0, 0);
      i32 lines = FillPopupLines(box, t.rows[i].stringList);
      bool isEmpty = std::find(empty.begin(), empty.end(), t.rows[i].stringList) != empty.end();
      EXPECT_EQ(lines == 0, isEmpty) << "dialog " << t.rows[i].dialogNumber << " item " << t.rows[i].item;
      // Holds only if earlier tests have put the choices they changed back to 1.
      EXPECT_EQ(t.rows[i].choice, 1);
    }
  }
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(FillPopupLines(box, 150), 17);
  DestroyWindow(box);
  int positionRows = 0;
  for (const PopupEntry& row : PopupTables.objectSettings) positionRows += row.dialogNumber == 2301;
  EXPECT_EQ(positionRows, 4);
}

}  // namespace
