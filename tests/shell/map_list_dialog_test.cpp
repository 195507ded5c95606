// The Map List run for real from its template over a program folder with
// an outside map and a recorded map whose folder is gone: rows, Remove,
// Rename, Map Info and Find New Map, with XTRAMAPS.VDN, NAME.MAP and the
// folders after OK and Cancel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "geometry/proximity.h"
#include "partners/training_mode.h"
#include "render/view.h"
#include "resources/resource.h"
#include "shell/maps/map_list_dialog.h"
#include "store/tables/extra_maps.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "support/alert_script.h"
#include "support/map_tree.h"
#include "support/screen_probes.h"
#include "support/shot_handshake.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/files/write_faults.h"

namespace {

// Item number of the list of maps in the dialog, where SelectMap makes its selection.
constexpr i16 kList = 9;

// Sets up four kinds of row for the tests: Alpha and Beta from the standard tree, Faraway in a
// folder outside it that a record points to, and Lost, a record whose folder does not exist. The
// helpers read three places that can differ while the dialog is open: the live table, the dialog's
// copy and the records on disk.
class MapListDialogTest : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    BuildStandardTree();
    MakeFolder("OUT");
    MakeFolder("OUT\\FAR");
    WriteFile("OUT\\FAR\\NAME.MAP", NameDotMapBytes("Faraway"));
    // A record is 298 bytes, with the path at 0 and the name at 256, which leaves 42 bytes for the
    // name. The second record therefore starts at 298.
    std::vector<uint8_t> records(2 * 298, 0);
    MakeExtraMapRecord(PathOf("OUT\\FAR\\NAME.MAP").c_str(), "Faraway", records.data());
    MakeExtraMapRecord(PathOf("GONE\\NAME.MAP").c_str(), "Lost", records.data() + 298);
    WriteFile("XTRAMAPS.VDN", records);
    // The tables are loaded only after the folders and XTRAMAPS.VDN are in place, so that Faraway
    // is in the live table when a test starts.
    LoadTree();
    EditSettings().EditPermission = 1;
    // The tests compare whole lists of names, so they depend on this order.
    EditSettings().SortMapListByName = 1;
  }
  void TearDown() override {
    ResetTrainingMode();
    // OUT is this fixture's own addition to the tree, so it is removed here before the base class
    // does its part.
    RemoveTree(PathOf("OUT\\"));
    MapTreeTest::TearDown();
  }

  // Joins the names of the live table in table order, so one comparison checks members, count and
  // order together.
  static std::string Names() {
    std::string out;
    for (i32 i = 0; i < MapCount; ++i) out += (i ? "," : "") + std::string(MapAt(i)->name);
    return out;
  }
  // The rows of the open dialog: its copy of the table.
  static std::string RowNames(HWND dialog) {
    // Without rows the result is an empty string, which fails a comparison instead of crashing the
    // test.
    const MapTableCopy* rows = MapListRows(dialog);
    std::string out;
    for (i32 i = 0; rows && i < rows->count; ++i) out += (i ? "," : "") + std::string(MapCopyAt(*rows, i)->name);
    return out;
  }
  // Gives the row in the dialog's copy, or -1 when the name is not there. The copy can hold rows
  // the live table lacks, so this number must not be used with MapAt. Upper and lower case must
  // match.
  static i32 RowOf(HWND dialog, const char* name) {
    const MapTableCopy* rows = MapListRows(dialog);
    for (i32 row = 0; rows && row < rows->count; ++row)
      if (std::string(MapCopyAt(*rows, row)->name) == name) return row;
    return -1;
  }
  // Reads the names from the file itself, in file order, and so also works while the dialog is
  // open. A last piece shorter than 298 bytes is skipped: 596 bytes give the records at 0 and 298.
  std::vector<std::string> RecordNames() const {
    std::vector<uint8_t> list = ReadFile("XTRAMAPS.VDN");
    std::vector<std::string> names;
    for (size_t at = 0; at + 298 <= list.size(); at += 298) names.push_back((const char*)list.data() + at + 256);
    return names;
  }
  // Returns a step that looks the row up when it runs, because earlier steps may have added,
  // renamed or removed rows. Only the pointer is captured, so the name must outlive the script, as
  // a literal does. A name that is not found leaves the selection as it was.
  static std::function<void(HWND)> SelectMap(const char* name) {
    return [name](HWND dialog) {
      i32 row = RowOf(dialog, name);
      // The dialog is notified as well as the list, so that the buttons follow the new selection.
      if (row >= 0) VLSelectAndNotify(GetDlgItem(dialog, kList), row);
    };
  }
};

// Lost comes from its record alone: it has a row in the copy with mapID 0 and no entry in the live
// table. Removing it can therefore show only in XTRAMAPS.VDN, where Faraway's record has to stay.
TEST_F(MapListDialogTest, AMissingRecordedMapShowsAsNotFoundAndRemoveDropsItsRecord) {
  AlertScript script;
  script.Dialog(kMapListDialog)
      .Call([this](HWND dialog) {
        EXPECT_EQ(RowNames(dialog), "Alpha,Beta,Faraway,Lost");
        EXPECT_EQ(Names(), "Alpha,Beta,Faraway") << "the placeholder is a row of the copy alone";
        i32 lost = RowOf(dialog, "Lost");
        ASSERT_GE(lost, 0);
        const MapRecord& placeholder = *MapCopyAt(*MapListRows(dialog), lost);
        EXPECT_EQ(placeholder.mapID, 0);
        char folder[256];
        GetMapFolderText(placeholder, folder);
        // The folder text ends in a backslash, so a file name can be added to it directly.
        EXPECT_EQ(std::string(folder), PathOf("GONE\\"));
      })
      .Call(SelectMap("Lost"))
      .Click(kMapListRemove)
      .Click(kMapListOK);
  // The answers for a box opened from within the dialog are also laid down beforehand, since
  // MapListDialog returns only when all is over.
  script.Dialog(kRemoveMapAlert).Click(kRemoveMapAlertOK);
  EXPECT_EQ(MapListDialog(), 0);
  EXPECT_EQ(Names(), "Alpha,Beta,Faraway");
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Faraway"}));
  EXPECT_FALSE(Exists("XTRAMAPS.TMP"));
}

// The removal is confirmed in its own box, yet the Cancel of the list still has the last word over
// both the table and the file.
TEST_F(MapListDialogTest, RemoveThenCancelKeepsTheMapAndItsRecord) {
  AlertScript script;
  script.Dialog(kMapListDialog).Call(SelectMap("Faraway")).Click(kMapListRemove).Click(kMapListCancel);
  script.Dialog(kRemoveMapAlert).Click(kRemoveMapAlertOK);
  EXPECT_EQ(MapListDialog(), 0);
  EXPECT_EQ(Names(), "Alpha,Beta,Faraway");
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Faraway", "Lost"}));
}

TEST_F(MapListDialogTest, ARemoveThatFailsKeepsTheRowAndEveryRowAfterIt) {
  AlertScript script;
  script.Dialog(kMapListDialog)
      .Call(SelectMap("Faraway"))
      .Call([](HWND) { SetBlockSizeLimit(8); })  // the smaller table cannot be had
      .Click(kMapListRemove)
      .Call([](HWND dialog) {
        // The limit is lifted before the rows are read, so that the checks and the later OK run
        // with memory available again.
        SetBlockSizeLimit(-1);
        EXPECT_EQ(RowNames(dialog), "Alpha,Beta,Faraway,Lost");
      })
      .Click(kMapListOK);
  script.Dialog(kRemoveMapAlert).Click(kRemoveMapAlertOK);
  EXPECT_EQ(MapListDialog(), 0);
  // Lifts the limit again in case the step above never ran; otherwise it would carry over into
  // later tests.
  SetBlockSizeLimit(-1);
  EXPECT_EQ(Names(), "Alpha,Beta,Faraway");
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Faraway", "Lost"}));
  EXPECT_EQ(script.boxes.size(), 1u) << "the failed removal is told once";
}

// The rename itself ends with OK and only the list is cancelled, so neither the live name nor the
// folder MAPA may change.
TEST_F(MapListDialogTest, RenameThenCancelLeavesNameAndFolder) {
  AlertScript script;
  script.Dialog(kMapListDialog).Call(SelectMap("Alpha")).Click(kMapListRename).Click(kMapListCancel);
  script.Dialog(kRenameMapAlert).Click(kRenameMapAlertContinue);
  script.Dialog(kRenameMapDialog).Type(kRenameMapName, "Gamma").Click(kRenameMapOK);
  MapListDialog();
  EXPECT_EQ(Names(), "Alpha,Beta,Faraway");
  EXPECT_TRUE(Exists("MAPA\\NAME.MAP"));
}

// Renames one map of the tree and one found through a record in the same opening. The two sets of
// answers for the alert and the name box are used in the order they were laid down, so Alpha gets
// the first name and Faraway the second.
TEST_F(MapListDialogTest, RenameThenOKRenamesTheFolderAndTheExtraMapRecord) {
  AlertScript script;
  script.Dialog(kMapListDialog)
      .Call(SelectMap("Alpha"))
      .Click(kMapListRename)
      .Call(SelectMap("Faraway"))
      .Click(kMapListRename)
      .Click(kMapListOK);
  script.Dialog(kRenameMapAlert).Click(kRenameMapAlertContinue);
  script.Dialog(kRenameMapDialog).Type(kRenameMapName, "Gamma").Click(kRenameMapOK);
  script.Dialog(kRenameMapAlert).Click(kRenameMapAlertContinue);
  // A Windows file name cannot hold double quotes, and the name also becomes the folder's name;
  // the checks below expect apostrophes in their place.
  script.Dialog(kRenameMapDialog).Type(kRenameMapName, "Far \"Away\"").Click(kRenameMapOK);
  EXPECT_EQ(MapListDialog(), 0);
  // The renamed rows are sorted anew: Alpha was first and stands last as Gamma.
  EXPECT_EQ(Names(), "Beta,Far 'Away',Gamma");
  EXPECT_FALSE(Exists("MAPA\\NAME.MAP"));
  EXPECT_TRUE(Exists("Gamma\\NAME.MAP"));
  std::vector<uint8_t> list = ReadFile("XTRAMAPS.VDN");
  // There are still two records, so the rename changed Faraway's in place and added none.
  ASSERT_EQ(list.size(), 2u * 298u);
  EXPECT_STREQ((const char*)list.data() + 256, "Far 'Away'");
  char path[256];
  GetMapFolderText(*MapAt(MapNameToIndex("Far 'Away'")), path);
  // The folder is taken from the live table, so this checks that table and record agree on where
  // the map now lies.
  EXPECT_EQ(std::string((const char*)list.data()), std::string(path) + "NAME.MAP");
}

TEST_F(MapListDialogTest, ADuplicateNameKeepsRenameOpen) {
  AlertScript script;
  script.Dialog(kMapListDialog).Call(SelectMap("Alpha")).Click(kMapListRename).Click(kMapListCancel);
  script.Dialog(kRenameMapAlert).Click(kRenameMapAlertContinue);
  // The name differs from Beta only in case and is refused all the same. The click on Cancel needs
  // the box to be still open after the refused OK.
  script.Dialog(kRenameMapDialog).Type(kRenameMapName, "beta").Click(kRenameMapOK).Click(kRenameMapCancel);
  MapListDialog();
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "The map name you have entered is already being used as the name of another map.");
}

TEST_F(MapListDialogTest, RenameIsDisabledForLockedAndPartnersMaps) {
  EditMapAt(MapNameToIndex("Beta"))->locked = 1;
  // The limit of 6 bytes is room for five characters and the closing zero, as in the code 00000 of
  // a map that is no partner's.
  snprintf(EditMapAt(MapNameToIndex("Faraway"))->code, 6, "ABCD");
  AlertScript script;
  script.Dialog(kMapListDialog)
      .Call(SelectMap("Beta"))
      .Call([](HWND dialog) { EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kMapListRename))); })
      .Call(SelectMap("Faraway"))
      .Call([](HWND dialog) { EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kMapListRename))); })
      .Call(SelectMap("Lost"))
      .Call([](HWND dialog) {
        // A placeholder has no folder that could be renamed or described, so Remove is the one of
        // these three buttons left to it.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kMapListRename)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kMapListMapInfo)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kMapListRemove)));
      })
      .Click(kMapListCancel);
  MapListDialog();
}

TEST_F(MapListDialogTest, MapInfoRefusesBlankNamesAndKeepsPartnerCodesApart) {
  AlertScript script;
  script.Dialog(kMapListDialog).Call(SelectMap("Alpha")).Click(kMapListMapInfo).Click(kMapListOK);
  // After the refused blank name the same box takes the next steps, so the second OK ends it with
  // the last name typed.
  script.Dialog(kMapInfoDialog)
      .Type(kMapInfoName, "  ")
      .Click(kMapInfoOK)
      .Type(kMapInfoName, "Alpha 2")
      .Type(kMapInfoCode, "WXYZ")
      .Click(kMapInfoOK);
  MapListDialog();
  EXPECT_EQ(Names(), "Alpha 2,Beta,Faraway");
  EXPECT_STREQ(MapAt(MapNameToIndex("Alpha 2"))->code, "00000") << "a code never turns a map into a partner's";
}

TEST_F(MapListDialogTest, MapInfoShowsTheChosenRowAndOnlyOKKeepsItsInUseBox) {
  struct Case {
    const char* map;
    i16 ending;
    i32 layerRows;
    i32 inUseAfter;
  };
  // Layer rows are the files a map's folder holds besides NAME.MAP, so Faraway has 0. Each case
  // unchecks the box, so the last column is 1 after Cancel and 0 after OK.
  const Case cases[] = {
      {"Alpha", kMapInfoCancel, 1, 1},
      {"Alpha", kMapInfoOK, 1, 0},
      {"Beta", kMapInfoOK, 1, 0},
      {"Faraway", kMapInfoCancel, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.map) + (c.ending == kMapInfoOK ? " OK" : " Cancel"));
    // Set again in each round, because the OK of an earlier case leaves the map out of use.
    EditMapAt(MapNameToIndex(c.map))->inUse = 1;
    std::string code = MapAt(MapNameToIndex(c.map))->code;
    AlertScript script;
    script.Dialog(kMapListDialog).Call(SelectMap(c.map)).Click(kMapListMapInfo).Click(kMapListOK);
    script.Dialog(kMapInfoDialog)
        .Call([&](HWND dialog) {
          char text[64] = "";
          GetDlgItemTextA(dialog, kMapInfoName, text, sizeof text);
          EXPECT_STREQ(text, c.map);
          GetDlgItemTextA(dialog, kMapInfoCode, text, sizeof text);
          EXPECT_EQ(std::string(text), code);
          EXPECT_EQ(IsDlgButtonChecked(dialog, kMapInfoInUse), BST_CHECKED);
          VListRec* list = VLFromWindow(GetDlgItem(dialog, kMapInfoList));
          // A failed ASSERT leaves only this step; the script still goes on to close both dialogs.
          ASSERT_NE(list, nullptr);
          EXPECT_EQ(list->rowCount, c.layerRows) << "one row for each of the map's layer files";
        })
        .Click(kMapInfoInUse)
        .Call([](HWND dialog) { EXPECT_EQ(IsDlgButtonChecked(dialog, kMapInfoInUse), BST_UNCHECKED); })
        .Click(c.ending);
    EXPECT_EQ(MapListDialog(), 0);
    EXPECT_EQ(MapAt(MapNameToIndex(c.map))->inUse, c.inUseAfter);
  }
}

TEST_F(MapListDialogTest, GoToAMapNotInUseSetsTheViewAndSaysWhyNothingShows) {
  // Changed in the live table before the dialog opens, so the copy starts with Alpha out of use.
  EditMapAt(MapNameToIndex("Alpha"))->inUse = 0;
  AlertScript script;
  // Beta (in use, one object) is counted first; its count stands for Alpha.
  script.Dialog(kMapListDialog).Call(SelectMap("Beta")).Call(SelectMap("Alpha")).Click(kMapListGoToMap);
  EXPECT_EQ(MapListDialog(), 0);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "The map to be shown is not visible because it is not in use.");
  // 8 is the item number of the Go to Map button, so the dialog ended through it despite the
  // message.
  EXPECT_EQ(script.dialogs[0].endCode, 8);
}

TEST_F(MapListDialogTest, TrainingModeOnlyShowsItsMessage) {
  // The hook has to be in place for the dialog to learn of the mode; TearDown resets the mode for
  // the tests that follow.
  InstallTrainingModeHook();
  SwitchTrainingModeOn();
  AlertScript script;
  EXPECT_EQ(MapListDialog(), 0);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Map List unavailable while in training mode.");
  EXPECT_TRUE(script.dialogs.empty());
}

// Find New Map writes its record to XTRAMAPS.VDN at once, while the map itself waits in the copy.
// Cancel thus has to undo a change on disk as well as drop the copy.
TEST_F(MapListDialogTest, CancelTakesBackAMapFindNewMapAddedWithItsRecord) {
  MakeFolder("OUT\\NEW");
  WriteFile("OUT\\NEW\\NAME.MAP", NameDotMapBytes("Newcomer"));
  AlertScript script;
  script.ChooseFile(kFindNewMapExplorer, PathOf("OUT\\NEW\\NAME.MAP"));
  script.Dialog(kMapListDialog)
      .Click(kMapListFindNewMap)
      .Call([this](HWND dialog) {
        EXPECT_GE(RowOf(dialog, "Newcomer"), 0);
        EXPECT_EQ(MapNameToIndex("Newcomer"), -1) << "the found map is the copy's until OK";
        EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Faraway", "Lost", "Newcomer"}));
      })
      .Click(kMapListCancel);
  MapListDialog();
  EXPECT_EQ(Names(), "Alpha,Beta,Faraway");
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Faraway", "Lost"}));
}

// Every edit of the open dialog changes its copy: the live table that the
// map and partners read stays as it was until OK puts the copy in place,
// and Cancel drops it.
TEST_F(MapListDialogTest, EditsChangeACopyThatOKPutsInPlaceAndCancelDrops) {
  MakeFolder("OUT\\NEW");
  WriteFile("OUT\\NEW\\NAME.MAP", NameDotMapBytes("Newcomer"));
  const i32 alpha = MapAt(MapNameToIndex("Alpha"))->mapID;
  // Cancel comes first because it leaves tables and files as they were, so the OK round starts
  // from the same state. After OK there would be no Beta left to rename.
  for (i16 ending : {kMapListCancel, kMapListOK}) {
    SCOPED_TRACE(ending == kMapListOK ? "OK" : "Cancel");
    EditMapAt(MapNameToIndex("Alpha"))->inUse = 1;
    AlertScript script;
    script.ChooseFile(kFindNewMapExplorer, PathOf("OUT\\NEW\\NAME.MAP"));
    script.Dialog(kMapListDialog)
        .Call(SelectMap("Alpha"))
        .Click(kMapListMapInfo)
        .Call(SelectMap("Beta"))
        .Click(kMapListRename)
        .Call(SelectMap("Faraway"))
        .Click(kMapListRemove)
        .Click(kMapListFindNewMap)
        .Call([alpha](HWND dialog) {
          // The copy shows all four edits at once: Beta as Gamma, Faraway gone, Newcomer added and
          // Alpha out of use. Lost stays as a placeholder.
          EXPECT_EQ(RowNames(dialog), "Alpha,Gamma,Lost,Newcomer");
          EXPECT_EQ(MapCopyAt(*MapListRows(dialog), RowOf(dialog, "Alpha"))->inUse, 0);
          EXPECT_EQ(Names(), "Alpha,Beta,Faraway") << "the live table is as it was";
          EXPECT_EQ(MapAt(MapNameToIndex("Alpha"))->inUse, 1);
          // Looking a map up by its ID must also go on using the live table while the copy is
          // being edited.
          EXPECT_EQ(MapIDToIndex(alpha), MapNameToIndex("Alpha"));
          EXPECT_EQ(MapNameToIndex("Newcomer"), -1);
        })
        .Click(ending);
    script.Dialog(kMapInfoDialog).Click(kMapInfoInUse).Click(kMapInfoOK);
    script.Dialog(kRenameMapAlert).Click(kRenameMapAlertContinue);
    script.Dialog(kRenameMapDialog).Type(kRenameMapName, "Gamma").Click(kRenameMapOK);
    script.Dialog(kRemoveMapAlert).Click(kRemoveMapAlertOK);
    EXPECT_EQ(MapListDialog(), 0);
    if (ending == kMapListCancel) {
      EXPECT_EQ(Names(), "Alpha,Beta,Faraway");
      EXPECT_EQ(MapAt(MapNameToIndex("Alpha"))->inUse, 1);
      EXPECT_TRUE(Exists("MAPB\\NAME.MAP"));
      EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Faraway", "Lost"}));
    } else {
      // Lost does not enter the live table on OK, although its record stays in the file.
      EXPECT_EQ(Names(), "Alpha,Gamma,Newcomer");
      EXPECT_EQ(MapAt(MapNameToIndex("Alpha"))->inUse, 0);
      EXPECT_TRUE(Exists("Gamma\\NAME.MAP"));
      EXPECT_FALSE(Exists("MAPB\\NAME.MAP"));
      // Faraway's record is taken out and the rest keep their order, with the newly found map
      // last.
      EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Lost", "Newcomer"}));
      EXPECT_GE(MapIDToIndex(MapAt(MapNameToIndex("Newcomer"))->mapID), 0);
    }
  }
}

// Go to Map ends the dialog as OK does: the edits of the opening are kept
// (the map out of use, the rename with its folder, the removal with its
// record), and the view goes to the chosen map under its new name.
TEST_F(MapListDialogTest, GoToMapKeepsTheEditsAsOKDoes) {
  EditMapAt(MapNameToIndex("Alpha"))->inUse = 1;
  AlertScript script;
  script.Dialog(kMapListDialog)
      .Call(SelectMap("Alpha"))
      .Click(kMapListMapInfo)
      .Call(SelectMap("Beta"))
      .Click(kMapListRename)
      .Call(SelectMap("Faraway"))
      .Click(kMapListRemove)
      .Call(SelectMap("Gamma"))
      .Call([](HWND dialog) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kMapListGoToMap))) << "Gamma holds an object";
        EXPECT_EQ(Names(), "Alpha,Beta,Faraway") << "the live table is as it was";
      })
      .Click(kMapListGoToMap);
  script.Dialog(kMapInfoDialog).Click(kMapInfoInUse).Click(kMapInfoOK);
  script.Dialog(kRenameMapAlert).Click(kRenameMapAlertContinue);
  script.Dialog(kRenameMapDialog).Type(kRenameMapName, "Gamma").Click(kRenameMapOK);
  script.Dialog(kRemoveMapAlert).Click(kRemoveMapAlertOK);
  EXPECT_EQ(MapListDialog(), 0);
  // The Map List opened first, so it is entry 0, ahead of the boxes opened from it.
  EXPECT_EQ(script.dialogs[0].endCode, kMapListGoToMap);
  EXPECT_EQ(Names(), "Alpha,Gamma");
  EXPECT_EQ(MapAt(MapNameToIndex("Alpha"))->inUse, 0);
  EXPECT_TRUE(Exists("Gamma\\NAME.MAP"));
  EXPECT_FALSE(Exists("MAPB\\NAME.MAP"));
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Lost"}));
  const i32 gamma = MapAt(MapNameToIndex("Gamma"))->mapID;
  WRect shown = GetMapWRectByID(gamma);
  // The view is not compared with the map's rectangle, because it takes the shape of the window;
  // the middle of the map has to lie inside it.
  WPoint middle = WRectCenter(shown.xMin, shown.yMin, shown.xMax, shown.yMax);
  EXPECT_TRUE(WPtInWRect(middle.x, middle.y, CurrentView)) << "the view went to Gamma";
}

// The copy is what Find New Map checks: a second folder of a name found
// earlier in the same opening is refused as already listed.
TEST_F(MapListDialogTest, FindNewMapRefusesANameTheCopyAlreadyHolds) {
  MakeFolder("OUT\\NEW");
  WriteFile("OUT\\NEW\\NAME.MAP", NameDotMapBytes("Newcomer"));
  MakeFolder("OUT\\TWIN");
  WriteFile("OUT\\TWIN\\NAME.MAP", NameDotMapBytes("Newcomer"));
  AlertScript script;
  script.ChooseFile(kFindNewMapExplorer, PathOf("OUT\\NEW\\NAME.MAP"));
  // The two files are handed out in order, one for each click on Find New Map.
  script.ChooseFile(kFindNewMapExplorer, PathOf("OUT\\TWIN\\NAME.MAP"));
  script.Dialog(kMapListDialog)
      .Click(kMapListFindNewMap)
      .Click(kMapListFindNewMap)
      .Call([](HWND dialog) { EXPECT_EQ(RowNames(dialog), "Alpha,Beta,Faraway,Lost,Newcomer"); })
      .Click(kMapListOK);
  EXPECT_EQ(MapListDialog(), 0);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "The map you chose is already in the list.");
  EXPECT_EQ(Names(), "Alpha,Beta,Faraway,Newcomer");
  char folder[256];
  GetMapFolderText(*MapAt(MapNameToIndex("Newcomer")), folder);
  // The map keeps the folder of the first find, so the refused second one did not replace it.
  EXPECT_EQ(std::string(folder), PathOf("OUT\\NEW\\"));
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Faraway", "Lost", "Newcomer"}));
}

// A map found and renamed in one opening is renamed on OK as any other:
// its folder and its XTRAMAPS.VDN record follow the new name.
TEST_F(MapListDialogTest, AMapFoundAndRenamedInOneOpeningTakesItsFolderAlong) {
  MakeFolder("OUT\\NEW");
  WriteFile("OUT\\NEW\\NAME.MAP", NameDotMapBytes("Newcomer"));
  AlertScript script;
  script.ChooseFile(kFindNewMapExplorer, PathOf("OUT\\NEW\\NAME.MAP"));
  script.Dialog(kMapListDialog)
      .Click(kMapListFindNewMap)
      .Call(SelectMap("Newcomer"))
      .Click(kMapListRename)
      .Click(kMapListOK);
  script.Dialog(kRenameMapAlert).Click(kRenameMapAlertContinue);
  script.Dialog(kRenameMapDialog).Type(kRenameMapName, "Fresh").Click(kRenameMapOK);
  EXPECT_EQ(MapListDialog(), 0);
  EXPECT_EQ(Names(), "Alpha,Beta,Faraway,Fresh");
  EXPECT_FALSE(Exists("OUT\\NEW\\NAME.MAP"));
  // Only the last part of the path takes the new name: OUT\\NEW becomes OUT\\Fresh and stays
  // within OUT.
  EXPECT_TRUE(Exists("OUT\\Fresh\\NAME.MAP"));
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Faraway", "Lost", "Fresh"}));
  std::vector<uint8_t> list = ReadFile("XTRAMAPS.VDN");
  ASSERT_EQ(list.size(), 3u * 298u);
  // Faraway and Lost take up the first two records, so the found map's path starts at 2 * 298 =
  // 596.
  EXPECT_EQ(std::string((const char*)list.data() + 2 * 298), PathOf("OUT\\Fresh\\NAME.MAP"));
}

// A map found and removed again in one opening leaves no record behind,
// whichever button ends the dialog.
TEST_F(MapListDialogTest, AMapFoundAndRemovedAgainLeavesNoRecord) {
  MakeFolder("OUT\\NEW");
  WriteFile("OUT\\NEW\\NAME.MAP", NameDotMapBytes("Newcomer"));
  // Either ending has to leave the standard state, so the second round can use the same folder
  // again.
  for (i16 ending : {kMapListCancel, kMapListOK}) {
    SCOPED_TRACE(ending == kMapListOK ? "OK" : "Cancel");
    AlertScript script;
    script.ChooseFile(kFindNewMapExplorer, PathOf("OUT\\NEW\\NAME.MAP"));
    script.Dialog(kMapListDialog)
        .Click(kMapListFindNewMap)
        .Call(SelectMap("Newcomer"))
        .Click(kMapListRemove)
        .Call([](HWND dialog) { EXPECT_EQ(RowOf(dialog, "Newcomer"), -1); })
        .Click(ending);
    script.Dialog(kRemoveMapAlert).Click(kRemoveMapAlertOK);
    EXPECT_EQ(MapListDialog(), 0);
    EXPECT_EQ(Names(), "Alpha,Beta,Faraway");
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Faraway", "Lost"}));
  }
}

// Faraway's record no longer matches any name in the table, but its folder does, so it stays. Lost
// matches by neither and is dropped.
TEST_F(MapListDialogTest, PruneKeepsRecordsByNameOrFolder) {
  // A listed map renamed since its record was written is kept by its folder.
  snprintf(EditMapAt(MapNameToIndex("Faraway"))->name, 42, "Renamed");
  PruneXtraMapsFile();
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Faraway"}));
  EXPECT_FALSE(Exists("XTRAMAPS.TMP"));
}

// Removing a found map whose record XTRAMAPS.VDN cannot lose (the disk
// refuses every change): the dialog does not pass for done, a box names
// the file, and the file keeps the record it had.
TEST_F(MapListDialogTest, ARemovalXtraMapsCannotRecordIsToldNamingTheFile) {
  // The bytes are kept from before, so the check at the end covers the paths as well as the names.
  const std::vector<uint8_t> list = ReadFile("XTRAMAPS.VDN");
  AlertScript script;
  script.Dialog(kMapListDialog).Call(SelectMap("Faraway")).Click(kMapListRemove).Click(kMapListOK);
  script.Dialog(kRemoveMapAlert).Click(kRemoveMapAlertOK);
  FailFileChangesFrom(1);
  i32 status = MapListDialog();
  // The fault is lifted right after the call, before the checks and the clean-up in TearDown touch
  // files again.
  FailNthFileChange(0);
  EXPECT_NE(status, 0);
  // The texts of all boxes are joined, so the test does not depend on which of them names the
  // file.
  std::string shown;
  for (const ShownAlert& b : script.boxes) shown += b.text + "|";
  EXPECT_NE(shown.find(PathOf("XTRAMAPS.VDN")), std::string::npos) << shown;
  EXPECT_EQ(ReadFile("XTRAMAPS.VDN"), list);
  EXPECT_FALSE(Exists("XTRAMAPS.TMP"));
}

// A found map's rename that XTRAMAPS.VDN refuses at any of its changes
// leaves the file as it was, byte for byte, so the next start finds the map
// by its record.
TEST_F(MapListDialogTest, AFailedRenameOfAFoundMapLeavesXtraMapsAsItWas) {
  const std::vector<uint8_t> list = ReadFile("XTRAMAPS.VDN");
  const std::string folder = PathOf("OUT\\FAR\\");
  int failures = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("change " + std::to_string(n));
    // Each round starts from the same bytes, whatever the one before left behind.
    WriteFile("XTRAMAPS.VDN", list);
    FailNthFileChange(n);
    // Old and new folder are the same, so only the name in the record is to change.
    i32 status = RenameExtraMapRecords(folder.c_str(), folder.c_str(), "Faraway", "Far Away");
    // Whether the fault was reached is asked before it is switched off; this tells a failed round
    // from the final one that ran through.
    bool hit = FileChangeFaultHit() != 0;
    FailNthFileChange(0);
    if (!hit) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Far Away", "Lost"}));
      break;
    }
    ++failures;
    EXPECT_NE(status, 0);
    EXPECT_EQ(ReadFile("XTRAMAPS.VDN"), list);
    // Emptying the tables and loading them again stands for the next start: Faraway lies outside
    // the tree and can come back only through its record.
    ResetTables();
    LoadTree();
    EXPECT_GE(MapNameToIndex("Faraway"), 0) << "the map is found by its record";
  }
  // Guards against a loop that ends at once because no change was ever made to fail.
  EXPECT_GE(failures, 2);
}

}  // namespace

namespace {

TEST_F(MapListDialogTest, MapListOnScreen) {
  const char* seconds = getenv("VELDRAN_DIALOGS_ON_SCREEN");
  if (!seconds || !*seconds) GTEST_SKIP() << "runs on Xvfb through dialogs_screenshot.sh";
  AlertScript script;
  script.Dialog(kMapListDialog)
      .Call(SelectMap("Faraway"))
      .Call([seconds](HWND dialog) {
        // Gives the dialog a second to paint before its pixels are probed.
        PumpFor(1000);
        ExpectWindowShows(dialog, "Map List",
                          {{1, "OK"}, {3, "Cancel"}, {8, "&Go to Map"}, {6, "Map &Info"}, {7, "&Rename"},
                           {5, "Find &New Map"}, {14, "R&emove"}, {18, "&Find Next"}, {15, "Name"}, {16, "Path"},
                           {9, nullptr}, {17, nullptr}});
        VListRec* list = VLFromWindow(GetDlgItem(dialog, kMapListList));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->rowCount, 2);
        // Picks a row that is not selected: with the first row at 0 the probe takes 0, or 1 when
        // row 0 is the selected one. The check above makes sure there is a second row.
        ExpectListRowsShown("map-list", dialog, 9, list->selectedRow == list->firstRow ? list->firstRow + 1 : list->firstRow);
        printf("screen probes done %s\n", "map-list");
        // Output to a pipe is buffered, so without the flush the line could arrive only after the
        // dialog has closed.
        fflush(stdout);
        // The second spent before the probes is taken off: with 5 asked for, the dialog stays
        // another 4000 ms.
        PumpFor(1000 * (DWORD)atoi(seconds) - 1000);
      })
      .Click(kMapListCancel);
  MapListDialog();
}

}  // namespace
