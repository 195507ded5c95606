/*
 * Exercises look-ups, bounds, counts, thematic state and the "Edit Which Map?" chooser on a map
 * table built in memory. The fixture gives each test an empty table and a current view the test
 * can move, and tests append records whose row number is the order of the calls. They then change
 * marks, codes or layer file fields in place and ask the table again. Where a dialog is expected,
 * its answer is scripted before the call that opens it, because that call returns only when the
 * dialog has closed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "support/map_tree.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/store_hooks.h"
#include "store/tables/thematic_layers.h"
#include "toolbox/dialogs/vlist.h"

namespace {

// The view hook takes no argument, so the rectangle it answers with has to live outside the
// fixture, where a test can set it.
WRect gView;
WRect CurrentViewRect() { return gView; }

class MapTable : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    gView = WorldWRect;
    EditStoreHooks().getCurrentView = CurrentViewRect;
    // Starting from no rows lets the tests use 0, 1 and 2 as row numbers directly.
    ReplaceMapTable(MyNewHandle(0), 0);
  }
  void TearDown() override {
    // The hook goes before the base class tears down, so nothing run there asks this file for a
    // view.
    EditStoreHooks().getCurrentView = nullptr;
    MapTreeTest::TearDown();
  }
  // Appends a map with one layer file per rect (layer IDs 1000 upward).
  i32 AddMapRecord(const char* name, i32 id, const std::vector<WRect>& files, const char* code = "00000") {
    MapRecord rec;
    // Zeroing leaves the universal byte and the mark at 0, which the partner and chooser tests
    // start from.
    memset(&rec, 0, sizeof rec);
    snprintf(rec.name, sizeof rec.name, "%s", name);
    snprintf(rec.code, sizeof rec.code, "%s", code);
    rec.mapID = id;
    rec.inUse = 1;
    // The map's own bounds stay empty, so any extent a test reads back has to come from the layer
    // files.
    rec.bounds = EmptyWRect;
    rec.layerFiles = MyNewHandle((i32)(files.size() * sizeof(LayerFileRecord)));
    rec.layerFileCount = (i32)files.size();
    for (size_t i = 0; i < files.size(); ++i) {
      LayerFileRecord* lf = reinterpret_cast<LayerFileRecord*>(*rec.layerFiles) + i;
      lf->bounds = files[i];
      lf->mapID = id;
      // Numbering restarts at 1000 for each map, so the first files of two maps share a layer.
      // CountLayerObjects is tested on that.
      lf->layerID = 1000 + (i32)i;
      lf->controllingPartner = -1;
    }
    if (AppendMapRecord(rec) != 0) return -1;
    // The sign is dropped before comparing: an own map with ID -1001 moves NextMapID to 1002, just
    // as 1001 would.
    if (abs(id) >= gSettings.NextMapID) EditSettings().NextMapID = abs(id) + 1;
    // Has to follow the append, so that look-ups by ID find the new row.
    RebuildMapIDCache();
    return MapCount - 1;
  }
};

// A negative ID marks the user's own map, and that is how "User's Map" finds the row named "Jo's
// map". Byte D5 is the curly apostrophe of the Mac character set; the escape ends before the s,
// which is no hex digit.
TEST_F(MapTable, UsersMapNameFindsTheOwnMapWhateverItsStoredName) {
  AddMapRecord("Alpha", 1000, {});
  AddMapRecord("Jo's map", -1001, {});
  EXPECT_EQ(MapNameToIndex("User\xD5s Map"), 1);
  EXPECT_EQ(MapNameToIndex("User's Map"), 1);
  EXPECT_EQ(MapNameToIndex("ALPHA"), 0);
  EXPECT_EQ(MapNameToIndex("Gamma"), -1);
  EXPECT_EQ(MapIDToIndex(-1001), 1);
  EXPECT_EQ(MapIDToIndex(1001), -1);  // the sign is part of the ID
}

// Codes of digits alone, "1234" and "00000", name no partner, while "AB12" does. The universal
// byte outranks the code: N takes the status from "FNRA" and Y gives it to "00000", while the 0
// left by AddMapRecord lets the code decide. A row past the end answers 0.
TEST_F(MapTable, PartnerAndUniversalMapsAreToldByCodeAndUniversalByte) {
  AddMapRecord("Digits", 1000, {}, "1234");
  AddMapRecord("Partner", 1001, {}, "AB12");
  AddMapRecord("Ordinary", 1002, {}, "00000");
  AddMapRecord("Sibling", 1003, {}, "FNRA");
  EXPECT_EQ(IsPartnerMap(0), 0);
  EXPECT_EQ(IsPartnerMap(1), 1);
  EXPECT_EQ(IsPartnerMap(2), 0);
  EXPECT_EQ(IsUniversalMap(3), 1);
  EditMapAt(3)->universal = 'N';
  EXPECT_EQ(IsUniversalMap(3), 0);
  EditMapAt(2)->universal = 'Y';
  EXPECT_EQ(IsUniversalMap(2), 1);
  EXPECT_EQ(IsUniversalMap(7), 0);
}

TEST_F(MapTable, BoundsAreTheUnionOfTheLayerFilesAndEmptyWithoutAny) {
  AddMapRecord("Empty", 1000, {});
  AddMapRecord("Two", 1001, {MakeWRect(10, 10, 20, 20), MakeWRect(30, 5, 40, 15)});
  EXPECT_TRUE(EqualWRects(GetMapWRect(0), EmptyWRect));
  EXPECT_EQ(MapIntersectsRect(0, WorldWRect), 0);
  // The first two numbers take the minimum and the last two the maximum: min(10, 30) = 10, min(10,
  // 5) = 5, max(20, 40) = 40, max(20, 15) = 20.
  EXPECT_TRUE(EqualWRects(GetMapWRect(1), MakeWRect(10, 5, 40, 20)));
  // A row out of range quietly gives EmptyWRect, whereas an unknown ID gives ZeroWRect and a box.
  EXPECT_TRUE(EqualWRects(GetMapWRect(9), EmptyWRect));
  AlertScript alerts;
  EXPECT_TRUE(EqualWRects(GetMapWRectByID(4242), ZeroWRect));
  EXPECT_EQ(alerts.boxes.size(), 1u);  // the walk reports the unknown ID
}

// All three maps meet the rectangle, yet the answer is 2, so callers must read 2 as "more than
// one" and not as a total.
TEST_F(MapTable, CountingMapsInARectStopsAtTwo) {
  AddMapRecord("A", 1000, {MakeWRect(0, 0, 10, 10)});
  AddMapRecord("B", 1001, {MakeWRect(5, 5, 15, 15)});
  AddMapRecord("C", 1002, {MakeWRect(8, 8, 9, 9)});
  char name[64] = "";
  i32 id = 0;
  EXPECT_EQ(CountMapsInRect(name, &id, MakeWRect(0, 0, 20, 20), 0), 2);
  EXPECT_EQ(CountMapsInRect(name, &id, MakeWRect(100, 100, 200, 200), 1), 0);
  EXPECT_EQ(NoMapInRect(MakeWRect(100, 100, 200, 200), &id), 1);
}

TEST_F(MapTable, EditMapWithOneMapInViewNeedsNoDialog) {
  AlertScript script;  // a dialog would fail the test: none is scripted
  AddMapRecord("In", 1000, {MakeWRect(0, 0, 10, 10)});
  AddMapRecord("Out", 1001, {MakeWRect(500, 500, 600, 600)});
  gView = MakeWRect(0, 0, 20, 20);
  EXPECT_EQ(ChooseEditMap(), 0);
}

// Double-clicks the row of the "Edit Which Map?" list.
void DoubleClickMapRow(HWND dialog, int row) {
  // Rows are 18 pixels high below a 1-pixel edge, and the click lands 5 pixels into the row: row 1
  // gives y = 1 + 18 + 5 = 24. SendMessage returns after the click has been handled.
  SendMessageA(GetDlgItem(dialog, kEditWhichMapList), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 1 + 18 * row + 5));
}

// List rows and table rows differ here: "Two" is row 1 of the list, since "Far" misses the view,
// but row 2 of the table, and the table row is what ChooseEditMap returns.
TEST_F(MapTable, EditMapDialogIsAskedWhenSeveralMapsMeetTheView) {
  AlertScript script;
  AddMapRecord("One", 1000, {MakeWRect(0, 0, 10, 10)});
  AddMapRecord("Far", 1001, {MakeWRect(500, 500, 600, 600)});
  AddMapRecord("Two", 1002, {MakeWRect(5, 5, 15, 15)});
  gView = MakeWRect(0, 0, 20, 20);
  script.Dialog(kEditWhichMapDialog).Click(kEditWhichMapCancel);
  EXPECT_EQ(ChooseEditMap(), -1);                                     // cancelled
  EXPECT_EQ(gSettings.EditMapID, -1);                                 // nothing remembered
  script.Dialog(kEditWhichMapDialog).Call([](HWND d) { DoubleClickMapRow(d, 1); });  // the second marked map: "Two"
  EXPECT_EQ(ChooseEditMap(), 2);
  EXPECT_EQ(gSettings.EditMapID, 1002);
  EXPECT_EQ(ChooseEditMap(), 2);  // remembered and in view: no dialog
  // Forgetting the remembered map makes the next call ask again.
  EditSettings().EditMapID = -1;
  // The list record hangs on the dialog's user data; clearing its selection first leaves Select
  // with no row to take.
  script.Dialog(kEditWhichMapDialog)
      .Call([](HWND d) { VLSetSelect(-1, (VListRec*)GetWindowLongPtrA(d, GWLP_USERDATA)); })
      .Click(kEditWhichMapSelect);
  EXPECT_EQ(ChooseEditMap(), -1);  // Select without a row
  // Four calls opened three dialogs, as the remembered map answered one of them.
  ASSERT_EQ(script.dialogs.size(), 3u);
}

// The chooser lists every map with a non-zero mark, answers with the row
// the user took (never another marked map) and leaves the marks as the
// caller set them.
TEST_F(MapTable, ChooseMapAnswersTheChosenRowAndLeavesTheMarksAlone) {
  AddMapRecord("A", 1000, {MakeWRect(0, 0, 10, 10)});
  AddMapRecord("B", 1001, {MakeWRect(0, 0, 10, 10)});
  AddMapRecord("C", 1002, {MakeWRect(0, 0, 10, 10)});
  const struct {
    const char* what;
    std::vector<i16> marks;
    i32 row;  // double-clicked; -1: Cancel
    i32 chosen;
  } cases[] = {
      {"second marked map", {1, 0, 1}, 1, 2},
      {"first marked map", {1, 0, 1}, 0, 0},
      {"a mark of 2 is a listed map like any other", {2, 1, 0}, 1, 1},
      {"Cancel over a mark of 2", {1, 2, 1}, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (i32 i = 0; i < 3; ++i) EditMapAt(i)->mark = c.marks[i];
    AlertScript script;
    if (c.row >= 0) {
      i32 row = c.row;
      script.Dialog(kEditWhichMapDialog).Call([row](HWND d) { DoubleClickMapRow(d, row); });
    } else {
      script.Dialog(kEditWhichMapDialog).Click(kEditWhichMapCancel);
    }
    i32 rows = 0;
    // Counts marked maps instead of adding marks: {2, 1, 0} gives 2 rows, where a sum would give
    // 3.
    for (i16 m : c.marks) rows += m != 0;
    EXPECT_EQ(ChooseMapDialog(rows), c.chosen);
    for (i32 i = 0; i < 3; ++i) EXPECT_EQ(MapAt(i)->mark, c.marks[i]) << i;
  }
}

// The view is still the whole world, so it is the lock and not the position that rules the map
// out.
TEST_F(MapTable, NoEditableMapAlerts) {
  AlertScript alerts;
  AddMapRecord("Locked", 1000, {MakeWRect(0, 0, 10, 10)});
  SetMapLocked(0, 1);
  EXPECT_EQ(ChooseEditMap(), -1);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text,
            "There must be at least one map in use and editable to add an object or perform other edits.");
}

// Layer 1001 is the second file of the map. Its control number decides whether it is thematic, and
// a plain layer resets the caller's partner from 7 to -1. With partner 4 in control, 4 itself is
// not an "other" but 2 is.
TEST_F(MapTable, ThematicModeFollowsTheControlNumber) {
  AddMapRecord("A", 1000, {MakeWRect(0, 0, 1, 1), MakeWRect(0, 0, 1, 1)});
  i32 partner = 7;
  EXPECT_EQ(IsLayerThematic(1001, &partner), 0);
  EXPECT_EQ(partner, -1);
  EditLayerFileAt(0, 1)->controlNumber = 3;
  EXPECT_EQ(IsMapThematicByOther(0, 2), 0);  // controlling partner -1 is nobody
  EditLayerFileAt(0, 1)->controllingPartner = 4;
  EXPECT_EQ(IsLayerThematic(1001, &partner), 1);
  EXPECT_EQ(partner, 4);
  EXPECT_EQ(IsMapThematicByOther(0, 4), 0);
  EXPECT_EQ(IsMapThematicByOther(0, 2), 1);
  EXPECT_EQ(IsLayerThematicCached(1001, &partner, 0), 1);
  EditLayerFileAt(0, 1)->controlNumber = 0;
  EXPECT_EQ(IsLayerThematicCached(1001, &partner, 0), 1);  // the kept answer
  // A call with the last argument 1 drops the kept answers, so the next query reads the control
  // number 0 set above.
  EXPECT_EQ(IsLayerThematicCached(0, nullptr, 1), 0);
  EXPECT_EQ(IsLayerThematicCached(1001, &partner, 0), 0);
}

// A 0 for the layer or the map means no restriction: 5 + 7 + 11 = 23. Layer 1000 gives 5 + 11 = 16
// and map 1000 gives 5 + 7 = 12; the two IDs are equal, so swapped arguments would show. The file
// count may be null.
TEST_F(MapTable, CountLayerObjectsSumsOverMapsOrOneMap) {
  AddMapRecord("A", 1000, {MakeWRect(0, 0, 1, 1), MakeWRect(0, 0, 1, 1)});
  AddMapRecord("B", 1001, {MakeWRect(0, 0, 1, 1)});
  EditLayerFileAt(0, 0)->objectCount = 5;
  EditLayerFileAt(0, 1)->objectCount = 7;
  EditLayerFileAt(1, 0)->objectCount = 11;
  i32 sum = 0, files = 0;
  CountLayerObjects(0, 0, &sum, &files);
  EXPECT_EQ(sum, 23);
  EXPECT_EQ(files, 3);
  CountLayerObjects(1000, 0, &sum, &files);
  EXPECT_EQ(sum, 16);
  EXPECT_EQ(files, 2);
  CountLayerObjects(0, 1000, &sum, nullptr);
  EXPECT_EQ(sum, 12);
}

}  // namespace
