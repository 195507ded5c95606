// The Layer List dialog run for real from its template, driven by scripted
// steps over a hand-built program folder with two maps: rows, enabling,
// refusals, and the tables and files after OK and Cancel.
#include <gtest/gtest.h>

#include <cstdio>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "render/map_images.h"
#include "resources/resource.h"
#include "shell/layers/layer_groups.h"
#include "shell/layers/layer_index.h"
#include "shell/layers/layer_list_dialog.h"
#include "shell/layers/layer_metadata.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_record.h"
#include "store/tables/map_table.h"
#include "support/alert_script.h"
#include "support/drawing_canvas.h"
#include "support/map_tree.h"
#include "support/screen_probes.h"
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/menu_choice.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/text/color_text.h"

namespace {

// Answers one pop-up menu from the test: the enabled items are recorded and
// the given command chosen.
struct MenuAnswer {
  // The hook is a plain function, so the choice and the record are static and outlast a test. A
  // test whose pop-up answer matters sets this first; 0 stands for a menu dismissed without a
  // choice.
  static inline i32 choose = 0;
  static inline std::vector<UINT> enabled;
  static i32 Answer(HMENU menu) {
    // Cleared at the start of each pop-up, so after the dialog closes the list describes the last
    // menu that was opened.
    enabled.clear();
    for (i32 i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
      UINT id = GetMenuItemID(menu, i);
      // GetMenuItemID gives (UINT)-1 for an entry that opens a submenu and 0 for a separator.
      // Neither is a command, and the state is asked by command id, so both are skipped before the
      // grayed test.
      if (id != (UINT)-1 && id != 0 && !(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED)) enabled.push_back(id);
    }
    return choose;
  }
};

// Fixture for the tests that open the dialog. A test queues its steps in an AlertScript and then
// calls LayerListDialog, which runs them while it is open and returns once it has closed. What the
// dialog edits is read inside a step through LayerListTables; what it left behind is read from the
// live tables afterwards.
class LayerListDialogTest : public MapTreeTest {
 protected:
  // The order matters: the files must be on disk before LoadTree reads them, and the lock states,
  // settings and groups are adjusted after it, since loading sets them up.
  void SetUp() override {
    MapTreeTest::SetUp();
    // Roads on Alpha (objects), Rivers on the locked map Shut, Spare on no map;
    // the group Water holds Rivers and Spare.
    WriteLayerList({{"Roads", 0}, {"Rivers", 0}, {"Spare", 0}, {"Temporary Layer", 0, 1}});
    // A group is stored as the names of its first and last layer. Here the range Rivers to Spare
    // covers layers 1 and 2, the indexes many tests use directly; Roads is 0 and Temporary Layer
    // is 3.
    WriteFile("GROUPS.VDN", GroupBytes("Water", "Rivers", "Spare", 0));
    MakeFolder("MAPA");
    WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha"));
    WriteLayerFile("MAPA\\", "ROADS", "Roads", MakeWRect(1000, 1000, 9000, 9000),
                   SumBytes(3, [](int k) { return MakeWRect(1000 + k, 1000, 1001 + k, 1001); }));
    MakeFolder("MAPL");
    WriteFile("MAPL\\NAME.MAP", NameDotMapBytes("Shut"));
    WriteLayerFile("MAPL\\", "RIVERS", "Rivers", MakeWRect(1000, 1000, 9000, 9000),
                   SumBytes(1, [](int) { return MakeWRect(1000, 1000, 2000, 2000); }));
    LoadTree();
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = kLockOwnUnlocked;  // the load locks every layer
    InstallGroupHooks();
    SortGroups();
    // Permission and draw order are the starting point that the tests count on. Those about
    // refusals or alphabetical order change these settings themselves before opening the dialog.
    EditSettings().EditPermission = 1;
    EditSettings().layerListAlphabetical = 0;
    // The remembered name decides which row is selected when the list opens, so it is reset here
    // to keep one test's selection out of the next.
    RememberLayerListName(0, "");
    previousMenu_ = InstallMenuChoiceAnswer(&MenuAnswer::Answer);
  }
  void TearDown() override {
    // The hook is global to the process, so the earlier one goes back before the base fixture
    // takes down its tree.
    InstallMenuChoiceAnswer(previousMenu_);
    MapTreeTest::TearDown();
  }

  static std::string Layers() { return Layers(LiveLayerTables()); }
  // The layers of a table record: the live ones, or the copy an open dialog edits.
  static std::string Layers(const LayerTables& tables) {
    std::string out;
    for (i32 i = 0; i < tables.layerCount; ++i) out += (i ? "," : "") + std::string(TablesLayerAt(tables, i)->name);
    return out;
  }
  // A group without layers has empty end names and prints as "Land(..)", while the starting group
  // prints as "Water(Rivers..Spare)".
  static std::string Groups(const LayerTables& tables) {
    std::string out;
    for (i32 j = 0; j < tables.groupCount; ++j) {
      const GroupRecord* g = TablesGroupAt(tables, j);
      out += (j ? "," : "") + std::string(g->name) + "(" + g->firstLayer + ".." + g->lastLayer + ")";
    }
    return out;
  }
  // Each layer's name and show mode: "Roads 2,Rivers 2,...".
  static std::string ShowModes(const LayerTables& tables) {
    std::string out;
    for (i32 i = 0; i < tables.layerCount; ++i) {
      const LayerRecord* layer = TablesLayerAt(tables, i);
      out += (i ? "," : "") + std::string(layer->name) + " " + std::to_string(layer->showMode);
    }
    return out;
  }
  // Rows in draw order: "Roads,[Water],>Rivers,>Spare,Temporary Layer".
  static i32 Row(const char* name) {
    // Searches the index of the open dialog and returns the first row with that name, or -1. The
    // index goes away with the dialog, so this gives a useful answer only from within a scripted
    // step.
    for (i32 row = 0; row < LayerIndexCount; ++row)
      if (std::string(LayerIndexRowName(row)) == name) return row;
    return -1;
  }
  static std::function<void(HWND)> SelectRow(const char* name) {
    // The row is looked up when the step runs, not when the script is written, so a name given by
    // an earlier rename step is found too. The pointer is captured, not the text, so callers pass
    // string literals.
    return [name](HWND dialog) { VLSelectAndNotify(GetDlgItem(dialog, kLayerListList), Row(name)); };
  }
  // A click in the list at the middle of the row's column between two boundary items.
  static std::function<void(HWND)> ClickColumn(const char* name, i16 item, i16 next) {
    // Selects the row first and then clicks, so the click falls on a row that is already selected.
    // FirstClickInColumn covers the other case.
    return [name, item, next](HWND dialog) {
      i32 row = Row(name);
      VLSelectAndNotify(GetDlgItem(dialog, kLayerListList), row);
      VListRec* list = VLFromWindow(GetDlgItem(dialog, kLayerListList));
      // Column positions and rows are measured within the list. With firstRow 1, row 4 is the
      // fourth one visible and its middle lies at 3 row heights plus half a height. firstRow is
      // read after the selection, so a scroll caused by selecting is taken into account.
      POINT pt = {(LayerListColumn(dialog, item) + LayerListColumn(dialog, next)) / 2,
                  (row - list->firstRow) * kVListRowHeight + kVListRowHeight / 2};
      // The button messages below go to the dialog, and a mouse message carries coordinates
      // relative to the window that receives it, so the point is converted from the list to the
      // dialog.
      MapWindowPoints(GetDlgItem(dialog, kLayerListList), dialog, &pt, 1);
      SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
      SendMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    };
  }
  static std::function<void(HWND)> Expect(i16 item, bool enabled) {
    // Captures by value because the step runs later, inside the dialog. Comparing with 0 turns the
    // control's state into a plain bool, and the control number is printed on failure.
    return [item, enabled](HWND dialog) { EXPECT_EQ(IsDialogItemEnabled(dialog, item) != 0, enabled) << item; };
  }

  // The hook found in SetUp, kept so that TearDown can put it back.
  MenuChoiceAnswer previousMenu_ = nullptr;
};

TEST_F(LayerListDialogTest, DeleteThenCancelKeepsTheLayerAndItsFiles) {
  AlertScript script;
  // Delete is confirmed while the Layer List is still open, so the alert's answer must be queued
  // before LayerListDialog is called, even though it stands after the list's own steps.
  script.Dialog(kLayerListDialog).Call(SelectRow("Roads")).Click(kLayerListDelete).Click(kLayerListCancel);
  script.Dialog(kDeleteLayerAlert).Click(kDeleteLayerOK);
  EXPECT_EQ(LayerListDialog(), 0);
  EXPECT_EQ(Layers(), "Roads,Rivers,Spare,Temporary Layer");
  // Confirming the alert removes the layer from the dialog's copy; the files go only with OK, so
  // after Cancel they are still there.
  EXPECT_TRUE(Exists("MAPA\\ROADS.LYR"));
  // Dialogs are recorded in the order they open: the list is 0 and the confirmation is 1.
  ASSERT_EQ(script.dialogs.size(), 2u);
  bool named = false;
  for (const auto& text : script.dialogs[1].shownTexts) named |= text.second.find("\"Roads\"") != std::string::npos;
  EXPECT_TRUE(named) << "the confirmation names the layer";
}

TEST_F(LayerListDialogTest, DeleteThenOKDeletesItsFilesAndSavesTheList) {
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Roads")).Click(kLayerListDelete).Click(kLayerListOK);
  script.Dialog(kDeleteLayerAlert).Click(kDeleteLayerOK);
  EXPECT_EQ(LayerListDialog(), 0);
  EXPECT_EQ(Layers(), "Rivers,Spare,Temporary Layer");
  EXPECT_FALSE(Exists("MAPA\\ROADS.LYR"));
  EXPECT_FALSE(Exists("MAPA\\ROADS.SUM"));
  // The saved table is a plain run of 88-byte records, so three remaining layers make 264 bytes. A
  // different size would mean the list was not saved after the deletion or a record was lost.
  EXPECT_EQ(ReadFile("LAYERS2.VDN").size(), 3u * 88u);
}

TEST_F(LayerListDialogTest, DeleteOfALayerOnALockedMapIsRefusedWithItsReason) {
  // Set on the live map after loading. Rivers has its objects on Shut, which makes this one flag
  // enough to block the layer.
  EditMapAt(MapNameToIndex("Shut"))->locked = 1;
  AlertScript script;
  script.Dialog(kLayerListDialog)
      .Call(SelectRow("Rivers"))
      .Call(Expect(kLayerListDelete, true))
      .Click(kLayerListDelete)
      .Click(kLayerListCancel);
  LayerListDialog();
  // Message boxes are collected in boxes and template dialogs in dialogs. The refusal is a box, so
  // the one entry expected in dialogs is the Layer List itself.
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("\"Rivers\" could not be deleted"), std::string::npos) << script.boxes[0].text;
  EXPECT_NE(script.boxes[0].text.find("locked map"), std::string::npos);
  EXPECT_EQ(script.dialogs.size(), 1u) << "no confirmation is asked";
}

TEST_F(LayerListDialogTest, DeleteOfALayerOnAnIndexedMapGivesTheIndexedText) {
  // Same layer and map as in the locked case, with the other flag set, so the difference in text
  // comes from the flag alone.
  EditMapAt(MapNameToIndex("Shut"))->indexed = 1;
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Rivers")).Click(kLayerListDelete).Click(kLayerListCancel);
  LayerListDialog();
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("indexed map or CDMap"), std::string::npos);
}

TEST_F(LayerListDialogTest, DeleteWithoutEditPermissionOnAnothersMapIsRefused) {
  // Roads lies on Alpha, which is neither locked nor indexed, so the missing permission is the one
  // thing that can stop the deletion here.
  EditSettings().EditPermission = 0;
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Roads")).Click(kLayerListDelete).Click(kLayerListCancel);
  LayerListDialog();
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("edit-level permission"), std::string::npos);
}

// Every refusal of Delete names its reason; nothing is asked or deleted.
TEST_F(LayerListDialogTest, DeleteRefusalsOfPartnersMapsAndThematicLayers) {
  // Each case prepares the live tables with a captureless lambda, which converts to a plain
  // function pointer, and names a piece of the refusal text that must appear.
  struct Case {
    void (*arrange)();
    const char* reason;
  } cases[] = {
      {[] {
         MapRecord* alpha = EditMapAt(MapNameToIndex("Alpha"));
         snprintf(alpha->code, sizeof alpha->code, "ABCD");
         alpha->permissions[0] = 1;
       },
       "does not allow it"},
      {[] { EditLayerFileAt(MapNameToIndex("Alpha"), 0)->controlNumber = 7; }, "thematic mode"},
  };
  for (const Case& c : cases) {
    c.arrange();
    AlertScript script;
    // Ends with OK rather than Cancel: a refused deletion must leave nothing pending in the copy
    // that OK could then carry out.
    script.Dialog(kLayerListDialog).Call(SelectRow("Roads")).Click(kLayerListDelete).Click(kLayerListOK);
    LayerListDialog();
    ASSERT_EQ(script.boxes.size(), 1u) << c.reason;
    EXPECT_NE(script.boxes[0].text.find(c.reason), std::string::npos) << script.boxes[0].text;
    EXPECT_EQ(Layers(), "Roads,Rivers,Spare,Temporary Layer");
    EXPECT_TRUE(Exists("MAPA\\ROADS.LYR"));
    // Puts back what either case may have changed, so that the second one is refused for its own
    // reason and not for the first one's.
    MapRecord* alpha = EditMapAt(MapNameToIndex("Alpha"));
    snprintf(alpha->code, sizeof alpha->code, "00000");
    alpha->permissions[0] = 0;
    EditLayerFileAt(MapNameToIndex("Alpha"), 0)->controlNumber = 0;
  }
}

TEST_F(LayerListDialogTest, RenameThenOKRenamesTheFilesOnEveryMap) {
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Roads")).Click(kLayerListRename).Click(kLayerListOK);
  // Renaming a layer goes through two windows: first a warning that has to be continued, then the
  // dialog that takes the name.
  script.Dialog(kRenameLayerAlert).Click(kRenameLayerAlertContinue);
  script.Dialog(kRenameLayerDialog).Type(kLayerNameEdit, "Streets").Click(kLayerNameOK);
  EXPECT_EQ(LayerListDialog(), 0);
  EXPECT_EQ(Layers(), "Streets,Rivers,Spare,Temporary Layer");
  EXPECT_FALSE(Exists("MAPA\\ROADS.LYR"));
  // The new file name is read from the table instead of being assumed, so the test holds whatever
  // base name the rename derives from "Streets".
  const LayerFileRecord* file = LayerFileAt(MapNameToIndex("Alpha"), 0);
  EXPECT_TRUE(Exists(std::string("MAPA\\") + file->baseName + ".LYR")) << file->baseName;
}

TEST_F(LayerListDialogTest, RenameAcceptsTheOwnNameAndRefusesAGroupsName) {
  // Both list orders are tried because the rows stand in different places in each, while the check
  // for a name in use must give the same result.
  for (i32 alphabetical : {0, 1}) {
    EditSettings().layerListAlphabetical = alphabetical;
    AlertScript script;
    script.Dialog(kLayerListDialog)
        .Call(SelectRow("Spare"))
        .Click(kLayerListRename)
        .Call(SelectRow("Water"))
        .Click(kLayerListRename)
        .Click(kLayerListOK);
    script.Dialog(kRenameLayerAlert).Click(kRenameLayerAlertContinue);
    // The first answer is refused because the group is called Water, and the name dialog stays
    // open for a second try. " Spare " is then taken as the layer's own name: the blanks at its
    // ends are dropped, as the unchanged layer list below shows.
    script.Dialog(kRenameLayerDialog)
        .Type(kLayerNameEdit, "Water")
        .Click(kLayerNameOK)
        .Type(kLayerNameEdit, " Spare ")
        .Click(kLayerNameOK);
    script.Dialog(kRenameLayerDialog).Click(kLayerNameOK);  // the group keeps its own name
    EXPECT_EQ(LayerListDialog(), 0);
    // One box per pass shows that keeping one's own name is accepted both for the layer and for
    // the group.
    ASSERT_EQ(script.boxes.size(), 1u) << "only the group's name is refused";
    EXPECT_EQ(script.boxes[0].text, "The name you have entered is already in use in the layer list.");
    EXPECT_EQ(Layers(), "Roads,Rivers,Spare,Temporary Layer");
    EXPECT_STREQ(GroupAt(0)->name, "Water");
  }
}

TEST_F(LayerListDialogTest, RenameOfALayerOnALockedMapIsRefused) {
  EditMapAt(MapNameToIndex("Shut"))->locked = 1;
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Rivers")).Click(kLayerListRename).Click(kLayerListCancel);
  LayerListDialog();
  ASSERT_EQ(script.boxes.size(), 1u);
  // The whole text is compared, so the layer's name, its quotes and the reason must all match
  // exactly.
  EXPECT_EQ(script.boxes[0].text, "The layer \"Rivers\" could not be renamed because it has objects on a locked map.");
}

TEST_F(LayerListDialogTest, HideOnAnExpandedGroupHidesEveryMemberAndCancelRestores) {
  AlertScript script;
  script.Dialog(kLayerListDialog)
      .Call(ClickColumn("Water", kLayerListHideColumn, kLayerListHideEnd))
      .Call([](HWND dialog) {
        // LayerListTables gives the copy being edited, which exists only while the dialog is open,
        // so the reference must not leave this step. Layers 1 and 2 are the members of Water;
        // layer 0 lies outside the group and must keep its mode.
        const LayerTables& copy = *LayerListTables(dialog);
        EXPECT_EQ(TablesLayerAt(copy, 1)->showMode, 0);
        EXPECT_EQ(TablesLayerAt(copy, 2)->showMode, 0);
        EXPECT_EQ(TablesLayerAt(copy, 0)->showMode, 2);
      })
      .Click(kLayerListCancel);
  LayerListDialog();
  // These are the live tables. They still hold 2 because Cancel drops the copy in which the
  // members were hidden.
  EXPECT_EQ(LayerAt(1)->showMode, 2);
  EXPECT_EQ(LayerAt(2)->showMode, 2);
}

// While the dialog is open its edits (a rename, a move, a hidden layer, a
// new group) change only its copy: the map behind it and every other reader
// of the live tables see the rows as they were. OK puts the edited tables
// in place, Cancel leaves the live ones untouched.
TEST_F(LayerListDialogTest, EditsChangeACopyThatOKPutsInPlaceAndCancelDrops) {
  // The expected strings follow the script: Roads becomes Streets, Streets is hidden (2 to 0),
  // Temporary Layer moves from last to first, and an empty group Land is added. Water keeps its
  // ends, since neither of its members is touched.
  const std::string layersBefore = "Roads,Rivers,Spare,Temporary Layer";
  const std::string modesBefore = "Roads 2,Rivers 2,Spare 2,Temporary Layer 2";
  const std::string groupsBefore = "Water(Rivers..Spare)";
  const std::string layersAfter = "Temporary Layer,Streets,Rivers,Spare";
  const std::string modesAfter = "Temporary Layer 2,Streets 0,Rivers 2,Spare 2";
  const std::string groupsAfter = "Water(Rivers..Spare),Land(..)";
  // Cancel comes first because it leaves the starting state in place for the second pass. After OK
  // the tables differ, and the assertion at the top of a further pass would fail.
  for (i16 end : {kLayerListCancel, kLayerListOK}) {
    SCOPED_TRACE(end == kLayerListOK ? "OK" : "Cancel");
    ASSERT_EQ(Layers(), layersBefore);
    AlertScript script;
    script.Dialog(kLayerListDialog)
        .Call(SelectRow("Roads"))
        .Click(kLayerListRename)
        .Call(ClickColumn("Streets", kLayerListHideColumn, kLayerListHideEnd))
        .Call(SelectRow("Temporary Layer"))
        .Char(0x14)
        .Click(kLayerListNew)
        .Call([&](HWND dialog) {
          // Looks at both sets of tables in the same moment, while every edit is made and neither
          // button has been pressed.
          const LayerTables& copy = *LayerListTables(dialog);
          EXPECT_EQ(Layers(copy), layersAfter);
          EXPECT_EQ(ShowModes(copy), modesAfter);
          EXPECT_EQ(Groups(copy), groupsAfter);
          // The live tables, as the map's repaint reads them.
          EXPECT_EQ(LayerCount, 4);
          EXPECT_EQ(Layers(), layersBefore);
          EXPECT_EQ(ShowModes(LiveLayerTables()), modesBefore);
          EXPECT_EQ(Groups(LiveLayerTables()), groupsBefore);
          // Lookups by name and by id must answer from the live tables too: the new name is
          // unknown, and the id of layer 0 still leads to index 0 although the copy has a new
          // order.
          EXPECT_EQ(LayerNameToIndex("Streets"), -1);
          EXPECT_EQ(LayerIDToIndex(LayerAt(0)->layerID), 0);
        })
        .Click(end);
    script.Dialog(kRenameLayerAlert).Click(kRenameLayerAlertContinue);
    script.Dialog(kRenameLayerDialog).Type(kLayerNameEdit, "Streets").Click(kLayerNameOK);
    script.Dialog(kNewLayerDialog).Click(kNewLayerCreateGroup).Type(kLayerNameEdit, "Land").Click(kLayerNameOK);
    EXPECT_EQ(LayerListDialog(), 0);
    const bool ok = end == kLayerListOK;
    EXPECT_EQ(Layers(), ok ? layersAfter : layersBefore);
    EXPECT_EQ(ShowModes(LiveLayerTables()), ok ? modesAfter : modesBefore);
    EXPECT_EQ(Groups(LiveLayerTables()), ok ? groupsAfter : groupsBefore);
    // The handle must hold exactly the live number of records, without slack or shortage, after
    // the tables have been exchanged.
    EXPECT_EQ(GetHandleSize(LayerList), LayerCount * (i32)sizeof(LayerRecord));
    // The move changes the indexes of the layers, so the way from id to index must follow it. A
    // stale mapping would show here as an id that leads to another layer.
    for (i32 i = 0; i < LayerCount; ++i) EXPECT_EQ(LayerIDToIndex(LayerAt(i)->layerID), i) << LayerAt(i)->name;
    EXPECT_EQ(Exists("MAPA\\ROADS.LYR"), !ok) << "OK renames the layer's files, Cancel leaves them";
  }
}

TEST_F(LayerListDialogTest, HideOnACollapsedGroupDoesNothing) {
  // Set on the live group before the dialog opens, so the copy starts out collapsed. The test ends
  // with OK because Cancel would hide a wrong change.
  EditGroupAt(0)->collapsed = 1;
  AlertScript script;
  script.Dialog(kLayerListDialog)
      .Call(ClickColumn("Water", kLayerListHideColumn, kLayerListHideEnd))
      .Click(kLayerListOK);
  LayerListDialog();
  EXPECT_EQ(LayerAt(1)->showMode, 2);
  EXPECT_EQ(LayerAt(2)->showMode, 2);
}

// One click of the user's on a row not yet selected, in the middle of a
// column: the button-down reaches the list itself, as the mouse gives it.
std::function<void(HWND)> FirstClickInColumn(const char* name, i16 item, i16 next) {
  // Unlike ClickColumn, this neither selects the row first nor converts the point: the messages go
  // to the list window, whose coordinates the columns are already in. Selection and column action
  // must therefore both come from this single click.
  return [name, item, next](HWND dialog) {
    HWND window = GetDlgItem(dialog, kLayerListList);
    VListRec* list = VLFromWindow(window);
    i32 row = -1;
    for (i32 r = 0; r < LayerIndexCount; ++r)
      if (std::string(LayerIndexRowName(r)) == name) row = r;
    // An ASSERT ends the step at once, so no click is sent to a row that is missing or already
    // selected; such a click would test something else.
    ASSERT_GE(row, 0) << name;
    ASSERT_NE(list->selectedRow, row) << "the row is selected already";
    i32 x = (LayerListColumn(dialog, item) + LayerListColumn(dialog, next)) / 2;
    i32 y = (row - list->firstRow) * kVListRowHeight + kVListRowHeight / 2;
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  };
}

TEST_F(LayerListDialogTest, OneClickOnAnUnselectedRowActsByTheColumnUnderTheMouse) {
  // In the last two fields -1 means that the case makes no statement about that value. Each row
  // names the column that is clicked and the boundary after it, between which the click is
  // centred.
  const struct {
    const char* what;
    const char* row;
    i16 item, next;
    i32 lock, show;  // the layer's lock state and show mode after the click
  } cases[] = {
      {"lock column", "Spare", kLayerListLockColumn, kLayerListNameColumn, 1, -1},
      {"hide column", "Roads", kLayerListHideColumn, kLayerListHideEnd, -1, 0},
      {"names column", "Roads", kLayerListNamesColumn, kLayerListShowColumn, -1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case ends with OK and so changes the live tables. Resetting every layer keeps a lock or
    // show mode from an earlier case out of the next check.
    for (i32 i = 0; i < LayerCount; ++i) {
      EditLayerAt(i)->lockState = kLockOwnUnlocked;
      EditLayerAt(i)->showMode = 2;
    }
    RememberLayerListName(0, "Temporary Layer");  // another row is selected when the list opens
    AlertScript script;
    script.Dialog(kLayerListDialog).Call(FirstClickInColumn(c.row, c.item, c.next)).Click(kLayerListOK);
    LayerListDialog();
    const LayerRecord* layer = LayerAt(LayerNameToIndex(c.row));
    if (c.lock >= 0) {
      EXPECT_EQ(layer->lockState, c.lock);
    }
    if (c.show >= 0) {
      EXPECT_EQ(layer->showMode, c.show);
    }
  }
}

TEST_F(LayerListDialogTest, LockingALayerAndOKSavesTheLayerTableAtOnce) {
  AlertScript script;
  script.Dialog(kLayerListDialog)
      .Call(ClickColumn("Spare", kLayerListLockColumn, kLayerListNameColumn))
      .Click(kLayerListOK);
  LayerListDialog();
  EXPECT_EQ(LayerAt(2)->lockState, kLockOwnLocked);
  std::vector<uint8_t> saved = ReadFile("LAYERS2.VDN");
  ASSERT_EQ(saved.size(), 4u * 88u);
  // Spare is the third record, so its lock byte is at 2 * 88 + 55 = 231. Reading it from the file
  // proves that OK wrote the change and did not just keep it in memory.
  EXPECT_EQ(saved[2 * 88 + 55], 1);
}

TEST_F(LayerListDialogTest, MoveMenuEnablesByRowAndMovesTheLayer) {
  // The command must be chosen before the dialog runs, since the menu hook answers in the middle
  // of the Move click.
  MenuAnswer::choose = kCmdMoveDown;  // Down
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Rivers")).Click(kLayerListMove).Click(kLayerListOK);
  LayerListDialog();
  // Rivers is the first member of Water, so the upward moves are missing from the enabled entries.
  EXPECT_EQ(MenuAnswer::enabled,
            (std::vector<UINT>{kCmdMoveDown, kCmdMoveBottom, kCmdMoveIntoGroup, kCmdMoveOutOfGroup}));
  EXPECT_EQ(Layers(), "Roads,Spare,Rivers,Temporary Layer");
  // Moving down swaps the two members, and since the group is stored by the names of its ends,
  // both names must be exchanged. Otherwise the range would run backwards.
  EXPECT_STREQ(GroupAt(0)->firstLayer, "Spare");
  EXPECT_STREQ(GroupAt(0)->lastLayer, "Rivers");
}

TEST_F(LayerListDialogTest, AlphabeticalOrderDisablesMovesAndTheirKeys) {
  EditSettings().layerListAlphabetical = 1;
  // The menu is opened only to record what it enables. The two control characters then try the
  // same moves from the keyboard, where no menu state stands in the way, so the unchanged order
  // shows that the keys are held back as well.
  MenuAnswer::choose = 0;
  AlertScript script;
  script.Dialog(kLayerListDialog)
      .Call(SelectRow("Roads"))
      .Click(kLayerListMove)
      .Char(0x14)
      .Char(0x04)
      .Click(kLayerListOK);
  LayerListDialog();
  EXPECT_EQ(MenuAnswer::enabled, (std::vector<UINT>{kCmdMoveIntoGroup}));
  EXPECT_EQ(Layers(), "Roads,Rivers,Spare,Temporary Layer");
}

TEST_F(LayerListDialogTest, ControlKeysMoveInDrawOrder) {
  AlertScript script;
  // 0x14 is the character Ctrl+T produces. It takes the last layer straight to the top, not up by
  // a single place.
  script.Dialog(kLayerListDialog).Call(SelectRow("Temporary Layer")).Char(0x14).Click(kLayerListOK);
  LayerListDialog();
  EXPECT_EQ(Layers(), "Temporary Layer,Roads,Rivers,Spare");
}

TEST_F(LayerListDialogTest, NewGroupAndLayerAppearAndCancelTakesThemBack) {
  AlertScript script;
  // The two clicks on New open the same template twice; the answers queued for it further down
  // serve them in order, first the layer and then the group.
  script.Dialog(kLayerListDialog)
      .Click(kLayerListNew)
      .Click(kLayerListNew)
      .Call([](HWND dialog) {
        EXPECT_EQ(Layers(*LayerListTables(dialog)), "Lakes,Roads,Rivers,Spare,Temporary Layer");
        EXPECT_EQ(LayerListTables(dialog)->groupCount, 2);
      })
      .Click(kLayerListCancel);
  script.Dialog(kNewLayerDialog).Type(kLayerNameEdit, "Lakes").Click(kLayerNameOK);
  script.Dialog(kNewLayerDialog).Click(kNewLayerCreateGroup).Type(kLayerNameEdit, "Land").Click(kLayerNameOK);
  LayerListDialog();
  EXPECT_EQ(Layers(), "Roads,Rivers,Spare,Temporary Layer");
  // The copy counted two groups, Water and Land. One is left because the new group existed only in
  // the copy.
  EXPECT_EQ(GroupCount, 1);
}

// Restore Defaults edits the dialog's copy like any other edit: Cancel
// leaves every layer as it was, byte for byte; OK then keeps the defaults
// the settings file gives (show mode, scale range, graphics, colour).
TEST_F(LayerListDialogTest, RestoreDefaultsThenCancelKeepsEveryLayerAndOKKeepsTheDefaults) {
  for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = kLockOwnLocked;  // as the start leaves them
  Bytes roads;
  roads.b = LayerBytes({"Roads", 1, 0, 1}, 7);  // Show within range
  // Builds the record as it lies on disk. The checks after OK tie each offset to a field: 38 is
  // the low scale, 58 starts the graphics values at two bytes each, and 84 is the first colour
  // byte.
  roads.Put32(38, 2000).Put16(58 + 2 * kGraphicsColor, (uint16_t)ColorIndexToNum(15)).Put8(84, 200);
  // The file holds records for Roads and Rivers alone, so the other two layers have no defaults
  // and must keep show mode 2.
  std::vector<uint8_t> file = roads.b, rivers = LayerBytes({"Rivers", 1, 0, 0}, 8);  // hidden
  file.insert(file.end(), rivers.begin(), rivers.end());
  WriteFile("DEFAULTS.VDN", file);
  // Compares layers in their disk form, which covers the stored fields and leaves out padding and
  // other bytes of the memory layout that carry no meaning.
  auto records = [] {
    std::vector<uint8_t> all;
    for (i32 i = 0; i < LayerCount; ++i) {
      uint8_t out[kLayerRecordSize];
      LayerRecordToDisk(*LayerAt(i), out);
      all.insert(all.end(), out, out + kLayerRecordSize);
    }
    return all;
  };
  const std::vector<uint8_t> before = records();
  const std::string modesBefore = "Roads 2,Rivers 2,Spare 2,Temporary Layer 2";
  const std::string modesDefault = "Roads 1,Rivers 0,Spare 2,Temporary Layer 2";
  ASSERT_EQ(ShowModes(LiveLayerTables()), modesBefore);
  for (i16 end : {kLayerListCancel, kLayerListOK}) {
    SCOPED_TRACE(end == kLayerListOK ? "OK" : "Cancel");
    AlertScript script;
    script.Dialog(kLayerListDialog)
        .Call([](HWND dialog) { EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kLayerListDefaults))); })
        .Click(kLayerListDefaults)
        .Call([&](HWND dialog) {
          EXPECT_EQ(ShowModes(*LayerListTables(dialog)), modesDefault) << "the copy";
          EXPECT_EQ(ShowModes(LiveLayerTables()), modesBefore) << "the live tables";
        })
        .Click(end);
    // Marks the map image as current just before the dialog runs, so a 0 afterwards can only come
    // from this opening asking for a redraw.
    SetMapImageCurrent(1);
    EXPECT_EQ(LayerListDialog(), 0);
    if (end == kLayerListCancel) {
      EXPECT_EQ(records(), before) << "every layer as it was";
      EXPECT_EQ(MapImages.mainCurrent, 1) << "nothing to redraw";
      // The checks below are for OK. Cancel runs first, so the OK pass starts from the same
      // untouched layers.
      continue;
    }
    EXPECT_EQ(ShowModes(LiveLayerTables()), modesDefault);
    const LayerRecord* r = LayerAt(LayerNameToIndex("Roads"));
    EXPECT_EQ(r->lowScale, 2000);
    EXPECT_EQ(r->defaultGraphics.v[kGraphicsColor], ColorIndexToNum(15));
    EXPECT_EQ(r->colour[0], 200);
    EXPECT_EQ(r->lockState, kLockOwnLocked) << "the lock is not a default";
    EXPECT_EQ(MapImages.mainCurrent, 0) << "the map is drawn again";
  }
  // The image state is global, so it is left as not current for whatever runs next.
  SetMapImageCurrent(0);
}

TEST_F(LayerListDialogTest, GraphicsChoiceOnAGroupAsksOnceAndSetsEveryMember) {
  // Command 1015 ends up as colour index 15, as the checks below show.
  MenuAnswer::choose = 1015;  // red
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Water")).Click(kLayerListSetGraphics).Click(kLayerListOK);
  // A single answer is queued for the alert although the group has two members: the question is
  // for the group as a whole.
  script.Dialog(kGroupGraphicsAlert).Click(kGroupGraphicsOK);
  LayerListDialog();
  EXPECT_EQ(LayerAt(1)->defaultGraphics.v[kGraphicsColor], ColorIndexToNum(15));
  EXPECT_EQ(LayerAt(2)->defaultGraphics.v[kGraphicsColor], ColorIndexToNum(15));
  // Roads lies outside Water and must not pick up the colour.
  EXPECT_NE(LayerAt(0)->defaultGraphics.v[kGraphicsColor], ColorIndexToNum(15));
}

// OK redraws the map exactly when an edit of that opening changed how it
// looks, whether the edit came from the list, a header button or the
// graphics box's pop-up; Cancel and an untouched OK leave the image alone.
TEST_F(LayerListDialogTest, OKRedrawsTheMapOnlyAfterAnEditThatChangesHowItLooks) {
  using Steps = std::function<void(DialogAnswers&)>;
  const Steps none = [](DialogAnswers&) {};
  const Steps hide = [](DialogAnswers& d) { d.Call(ClickColumn("Roads", kLayerListHideColumn, kLayerListHideEnd)); };
  const Steps colour = [](DialogAnswers& d) { d.Call(SelectRow("Roads")).Click(kLayerListSetGraphics); };
  const Steps lock = [](DialogAnswers& d) { d.Call(ClickColumn("Spare", kLayerListLockColumn, kLayerListNameColumn)); };
  const Steps allNames = [](DialogAnswers& d) { d.Click(kLayerListAllNames); };
  const struct {
    const char* what;
    Steps before;  // an earlier opening, ended with Cancel (none: no earlier opening)
    Steps steps;
    i16 end;
    bool redrawn;
  } cases[] = {
      {"untouched OK", nullptr, none, kLayerListOK, false},
      {"hide in the list", nullptr, hide, kLayerListOK, true},
      {"colour from the pop-up", nullptr, colour, kLayerListOK, true},
      {"names for all", nullptr, allNames, kLayerListOK, true},
      {"lock only", nullptr, lock, kLayerListOK, false},
      {"colour then Cancel", nullptr, colour, kLayerListCancel, false},
      {"untouched OK after a cancelled edit", colour, none, kLayerListOK, false},
  };
  MenuAnswer::choose = 1015;  // red
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A nullptr in the table becomes an empty function, which tests as false, so cases without an
    // earlier opening skip this part. The last case needs it to show that a cancelled edit does
    // not count towards the next OK.
    if (c.before) {
      // Declared inside this block so that the earlier script is gone before the next one starts.
      AlertScript earlier;
      DialogAnswers& d = earlier.Dialog(kLayerListDialog);
      c.before(d);
      d.Click(kLayerListCancel);
      LayerListDialog();
    }
    // Set after the earlier opening, so that only the opening under test decides the result.
    // Layers are not reset between cases: what an OK has kept stays in force for the ones that
    // follow.
    SetMapImageCurrent(1);
    AlertScript script;
    DialogAnswers& d = script.Dialog(kLayerListDialog);
    c.steps(d);
    d.Click(c.end);
    LayerListDialog();
    EXPECT_EQ(MapImages.mainCurrent == 0, c.redrawn);
  }
  SetMapImageCurrent(0);
}

// Rows drawn into a DIB: the padlock, the show-mode check mark and the
// graphics sample land in their columns.
TEST_F(LayerListDialogTest, RowsDrawPadlockCheckAndSampleInTheirColumns) {
  EditLayerAt(1)->lockState = kLockOwnLocked;
  EditLayerAt(1)->showMode = 2;
  // This flag chooses the column: 1 puts the sample of the layer's default graphics in the Default
  // column, 0 puts a check in the Individual column instead, as Spare shows below.
  EditLayerAt(1)->commonGraphics = 1;
  EditLayerAt(1)->defaultGraphics.v[kGraphicsSymbol] = 34;
  EditLayerAt(1)->defaultGraphics.v[kGraphicsColor] = ColorIndexToNum(2);  // white: drawn dark grey
  EditLayerAt(2)->commonGraphics = 0;
  AlertScript script;
  script.Dialog(kLayerListDialog)
      .Call([](HWND dialog) {
        GrafPtr port = nullptr;
        // The canvas gets a scope of its own, so the drawing port is put back only after the
        // canvas is gone.
        QDGetPort(&port);
        {
          DrawingCanvas canvas(700, kVListRowHeight);
          // A Rect lists top, left, bottom, right, so this is one full row 700 pixels wide.
          Rect row = {0, 0, (i16)kVListRowHeight, 700};
          DrawLayerListRow(dialog, &row, Row("Rivers"));
          // Counts the pixels that are not white between two column boundaries. It stays 2 pixels
          // off the left boundary, 1 off the right one and clear of the top and bottom edges, so
          // that separating lines do not count and an empty column gives exactly 0.
          auto drawnBetween = [&](i16 a, i16 b) {
            int n = 0;
            for (int x = LayerListColumn(dialog, a) + 2; x < LayerListColumn(dialog, b) - 1; ++x)
              for (int y = 1; y < kVListRowHeight - 2; ++y) n += !canvas.IsWhite(x, y);
            return n;
          };
          EXPECT_GT(drawnBetween(kLayerListLockColumn, kLayerListNameColumn), 20) << "a closed padlock";
          EXPECT_EQ(drawnBetween(kLayerListNamesColumn, kLayerListShowColumn), 0) << "no check under Show + Names";
          EXPECT_GT(drawnBetween(kLayerListShowColumn, kLayerListRangeColumn), 5) << "the check under Show";
          EXPECT_EQ(drawnBetween(kLayerListRangeColumn, kLayerListHideColumn), 0);
          EXPECT_EQ(drawnBetween(kLayerListHideColumn, kLayerListHideEnd), 0);
          EXPECT_GT(drawnBetween(kLayerListDefaultColumn, kLayerListIndividualColumn), 10)
              << "the area sample in the common column";
          bool grey = false;
          // Searches the whole column without the inset, since one pixel of the exact grey is
          // enough here.
          for (int x = LayerListColumn(dialog, kLayerListDefaultColumn);
               x < LayerListColumn(dialog, kLayerListIndividualColumn); ++x)
            for (int y = 0; y < kVListRowHeight; ++y) grey |= canvas.At(x, y) == RGB(64, 64, 64);
          EXPECT_TRUE(grey) << "white graphics are drawn dark grey";
          // All rows are drawn on the same canvas, so it is wiped first; leftovers of the previous
          // row would spoil the check for an empty column.
          canvas.Clear(RGB(255, 255, 255));
          DrawLayerListRow(dialog, &row, Row("Spare"));
          EXPECT_EQ(drawnBetween(kLayerListDefaultColumn, kLayerListIndividualColumn), 0);
          EXPECT_GT(drawnBetween(kLayerListIndividualColumn, kLayerListGraphicsEnd), 5)
              << "individual graphics: a check";
          canvas.Clear(RGB(255, 255, 255));
          DrawLayerListRow(dialog, &row, Row("Water"));
          EXPECT_GT(drawnBetween(kLayerListLockColumn, kLayerListNameColumn), 10) << "the group's triangle";
          EXPECT_GT(drawnBetween(kLayerListHideColumn, kLayerListHideEnd), 5) << "an expanded group's column triangle";
        }
        QDSetPort(port);
      })
      .Click(kLayerListCancel);
  LayerListDialog();
}

// Stands in for the help viewer. The members are static because the hook is a plain function with
// no object to write to.
struct HelpCalls {
  static inline std::vector<std::string> files, keys;
  static i32 Viewer(HWND, const char* file, UINT command, ULONG_PTR data) {
    files.push_back(file);
    // The data argument points to a text only for HELP_KEY. For other commands an empty key is
    // stored, so files and keys keep matching indexes.
    keys.push_back(command == HELP_KEY ? (const char*)data : "");
    // Non-zero is how WinHelp reports success.
    return 1;
  }
};

TEST_F(LayerListDialogTest, MetadataButtonOpensTheTopicFromAFolderAbove) {
  // The flag sits on the layer file of Roads on Alpha, which is why the button shows for Roads and
  // not for Spare, a layer with no file on any map.
  EditLayerFileAt(MapNameToIndex("Alpha"), 0)->indexFlag = 1;
  // Written to the top folder while the map lies in MAPA, so the search has to climb one level to
  // find it. The content does not matter, as the replaced viewer does not open the file.
  WriteFile("metadata.hlp", {1, 2, 3});
  HelpCalls::files.clear();
  HelpViewer previous = InstallHelpViewer(&HelpCalls::Viewer);
  AlertScript script;
  script.Dialog(kLayerListDialog)
      .Call(SelectRow("Spare"))
      .Call([](HWND dialog) { EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kLayerListMetadata))); })
      .Call(SelectRow("Roads"))
      .Call([](HWND dialog) { EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kLayerListMetadata))); })
      .Click(kLayerListMetadata)
      .Click(kLayerListCancel);
  LayerListDialog();
  // Put back before the first ASSERT, which would leave the test early and keep the replaced
  // viewer in place.
  InstallHelpViewer(previous);
  ASSERT_EQ(HelpCalls::files.size(), 1u);
  EXPECT_EQ(HelpCalls::files[0], PathOf("metadata.hlp"));
  EXPECT_EQ(HelpCalls::keys[0], "Roads");
}

TEST_F(LayerListDialogTest, MissingMetadataGivesOneAlertForAllFlaggedFiles) {
  EditLayerFileAt(MapNameToIndex("Alpha"), 0)->indexFlag = 1;
  HelpCalls::files.clear();
  HelpViewer previous = InstallHelpViewer(&HelpCalls::Viewer);
  // Must exist before the calls below, since it catches the message box. No dialog is opened here;
  // the metadata function is called directly with layer ids.
  AlertScript script;
  ShowLayerMetadata(LayerNameToID("Roads"));
  ShowLayerMetadata(LayerNameToID("Spare"));  // nothing flagged: nothing at all
  InstallHelpViewer(previous);
  EXPECT_TRUE(HelpCalls::files.empty());
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "The metadata file could not be found. metadata.hlp.");
}

TEST_F(LayerListDialogTest, SymbolEntriesOfTheGraphicsMenu) {
  // The symbol is the command less 2048: 2081 gives 33 and 2303 gives 255. Command 2048 would give
  // 0 and is raised to 1, so it has the same result as 2049.
  struct Case {
    i32 command;
    i16 symbol;
  } cases[] = {{2048, 1}, {2049, 1}, {2081, 33}, {2303, 255}};
  for (const Case& c : cases) {
    MenuAnswer::choose = c.command;
    AlertScript script;
    script.Dialog(kLayerListDialog).Call(SelectRow("Roads")).Click(kLayerListSetGraphics).Click(kLayerListOK);
    LayerListDialog();
    EXPECT_EQ(LayerAt(0)->defaultGraphics.v[kGraphicsSymbol], c.symbol) << c.command;
  }
}

}  // namespace

namespace {

// The folders searched for metadata.hlp: from the map folder up to the root
// of its volume, never above it.
TEST(LayerMetadata, SearchClimbsToTheRootAndNoFurther) {
  // One folder is cut off per step until the root is reached, and the root itself is the last
  // level. For a network path the root is the share, so the search stops there and does not try
  // the server name. A folder that does not lie under the given root yields no level at all.
  struct Case {
    const char* folder;
    const char* root;
    std::vector<std::string> levels;
  } cases[] = {
      {"D:\\maps\\east\\", "D:", {"D:\\maps\\east\\", "D:\\maps\\", "D:\\"}},
      {"D:\\", "D:", {"D:\\"}},
      {"\\\\srv\\share\\maps\\", "\\\\srv\\share", {"\\\\srv\\share\\maps\\", "\\\\srv\\share\\"}},
      {"E:\\maps\\", "D:", {}},
  };
  for (const Case& c : cases) {
    char out[8][260];
    i32 n = MetadataSearchFolders(c.folder, c.root, out, 8);
    // Builds one string from each filled buffer; the returned count says how many of the 8 were
    // written.
    std::vector<std::string> levels(out, out + n);
    EXPECT_EQ(levels, c.levels) << c.folder;
  }
}

}  // namespace

namespace {

// Keeps the running dialog on screen for the Xvfb pictures (see
// dialogs_screenshot.sh): messages are served for the given seconds.
void ServeMessagesFor(DWORD seconds) {
  // The scripted step holds up the dialog's own message loop, so without serving messages here
  // nothing would be painted. The inner loop empties the queue for every window of the thread, and
  // the short sleep keeps the wait from using the processor fully.
  DWORD end = GetTickCount() + 1000 * seconds;
  while (GetTickCount() < end) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    Sleep(20);
  }
}

// Taken from the environment by the on-screen test and read by the menu hook, which has no
// parameter for it.
DWORD gMenuSeconds = 0;
// Runs from the menu's own message loop. The timer would repeat, so it is removed first, by the id
// the system gave it because it has no window; ending the menu then lets TrackPopupMenu return.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  EndMenu();
}
// The real pop-up menu, closed again after a while.
i32 RealMenuForAWhile(HMENU menu) {
  // The timer must be started first, because TrackPopupMenu does not return until the menu is
  // closed.
  SetTimer(nullptr, 0, 1000 * gMenuSeconds, CloseMenu);
  POINT where;
  GetCursorPos(&where);
  HWND owner = GetActiveWindow();
  RECT r;
  // The menu opens at the top left corner of the graphics box. Without an active window or that
  // control, it stays at the mouse position read above.
  if (owner && GetWindowRect(GetDlgItem(owner, kLayerListGraphics), &r)) where = POINT{r.left, r.top};
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, where.x, where.y, 0, owner, nullptr);
  // Whatever was picked on screen is ignored, and the dialog is told that nothing was chosen.
  return 0;
}

TEST_F(LayerListDialogTest, LayerListAndGraphicsMenuOnScreen) {
  const char* seconds = getenv("VELDRAN_DIALOGS_ON_SCREEN");
  // Without the variable the test is skipped, so an ordinary run neither waits nor needs a screen.
  if (!seconds || !*seconds) GTEST_SKIP() << "runs on Xvfb through dialogs_screenshot.sh";
  gMenuSeconds = (DWORD)atoi(seconds);
  EditLayerAt(0)->commonGraphics = 1;
  EditLayerAt(0)->defaultGraphics.v[kGraphicsSymbol] = 33;
  EditLayerAt(1)->lockState = kLockOwnLocked;
  EditLayerAt(1)->commonGraphics = 1;
  EditLayerAt(1)->defaultGraphics.v[kGraphicsSymbol] = 34;
  EditLayerAt(1)->defaultGraphics.v[kGraphicsColor] = ColorIndexToNum(6);
  AlertScript script;
  script.Dialog(kLayerListDialog)
      .Call(SelectRow("Rivers"))
      .Call([](HWND dialog) {
        // A first second of messages lets the dialog paint itself before its window and rows are
        // examined. The later wait is one second shorter to make up for it.
        ServeMessagesFor(1);
        ExpectWindowShows(dialog, "Layer List",
                          {{1, "OK"}, {3, "Cancel"}, {6, "&New..."}, {7, "&Delete"}, {29, "&Rename..."},
                           {8, "&Scale Ranges..."}, {9, "&Move..."}, {35, "S&et..."}, {10, nullptr}, {17, nullptr}});
        ExpectListRowsShown("layer-list", dialog, kLayerListList, Row("Roads"));
        printf("screen probes done %s\n", "layer-list");
        // Output to a pipe or file is buffered, so it is flushed for a reader to see the line
        // while the dialog is still on screen.
        fflush(stdout);
      })
      .Call([](HWND) { ServeMessagesFor(gMenuSeconds - 1); })
      .Call([](HWND) { InstallMenuChoiceAnswer(&RealMenuForAWhile); })
      .Click(kLayerListSetGraphics)
      .Click(kLayerListCancel);
  LayerListDialog();
}

}  // namespace

namespace {

TEST_F(LayerListDialogTest, IntoGroupChoosesFromTheOtherGroupsByName) {
  AddGroup("Aaa");
  AddGroup("Zzz");
  // Index 2 is Zzz at this point, after Water and Aaa. This has to come before the sort, which may
  // change the positions.
  EditGroupAt(2)->collapsed = 1;
  SortGroups();
  MenuAnswer::choose = kCmdMoveIntoGroup;
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Roads")).Click(kLayerListMove).Click(kLayerListOK);
  // Listed by name: Aaa, Water, Zzz; Zzz is collapsed and empty.
  script.Dialog(kChooseGroupDialog).Select(kChooseGroupList, 2).Click(kChooseGroupMove);
  LayerListDialog();
  EXPECT_EQ(Layers(), "Rivers,Spare,Temporary Layer,Roads") << "into an empty group: to the end";
  // The group is looked up by name, since its index after the dialog is not taken for granted.
  i32 zzz = -1;
  for (i32 j = 0; j < GroupCount; ++j)
    if (std::string(GroupAt(j)->name) == "Zzz") zzz = j;
  ASSERT_GE(zzz, 0);
  // A group with a single member names that layer as both its first and its last.
  EXPECT_STREQ(GroupAt(zzz)->firstLayer, "Roads");
  EXPECT_STREQ(GroupAt(zzz)->lastLayer, "Roads");
  EXPECT_EQ(RememberedLayerListRow(), -1) << "the index is gone after the dialog";
}

TEST_F(LayerListDialogTest, DeletingAGroupAsksAndKeepsMembersWithObjects) {
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Water")).Click(kLayerListDelete).Click(kLayerListOK);
  script.Dialog(kDeleteGroupAlert).Click(kDeleteGroupOK);
  LayerListDialog();
  // Deleting a group also removes the members that have no objects. Rivers stays in the list as an
  // ordinary layer because of its object on Shut.
  EXPECT_EQ(Layers(), "Roads,Rivers,Temporary Layer") << "Spare held nothing; Rivers holds an object";
  EXPECT_EQ(GroupCount, 0);
}

}  // namespace
