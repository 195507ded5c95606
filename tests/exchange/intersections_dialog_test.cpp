/*
 * Drives the intersections, address and collection dialogs through scripted steps and checks what
 * they show, return and leave behind. A test queues its steps in an AlertScript before it calls
 * the dialog function, and the steps run while that call is open. What a dialog chose is then read
 * from shared state such as PendingShowList, LastCollectionRow and HideUncollectedObjects. That
 * state outlives a dialog, so the collection test sets it before each case and puts it back at the
 * end.
 */
#include <cstring>
#include <vector>

#include "exchange/intersections/intersection_search.h"
#include "exchange/intersections/intersections_dialog.h"
#include "exchange/search/collection_dialog.h"
#include "exchange/search/collection_rows.h"
#include "exchange/search/search_state.h"
#include "exchange/search/show_on_map.h"
#include "intersections_fixture.h"
#include "render/object_refs.h"
#include "resources/resource.h"
#include "store/edits/object_create.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/vlist.h"

namespace {

// World coordinates are millionths of a degree from 180 W and 90 S, so this point is 80 W, 40 S.
constexpr i32 X0 = 100000000, Y0 = 50000000;

typedef IntersectionsTest IntersectionsDialogs;

TEST_F(IntersectionsDialogs, ZoomButtonShowsTheChosenPairAndAllLayersSearchesAgain) {
  AlertScript script;
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}});
  ObjectRef oak = Line(alpha_, roads_, "Oak Ave", {{X0 + 1000, Y0}, {X0 + 1000, Y0 + 700}});
  Line(alpha_, places_, "Park", {{X0, Y0}, {X0, Y0 - 500}});
  std::string countBefore, countAfter;
  bool noteHidden = false;
  // The second click on the all-layers box turns it off again, so the list is back to its one row
  // and row 0 is Oak Ave.
  script.Dialog(kIntersectionsDialog)
      .Call([&](HWND d) {
        char t[300];
        countBefore = GetItemText(d, kIntersectionsCount, t, 255);
        noteHidden = IsDialogItemHidden(d, kIntersectionsStoppedNote) != 0;
      })
      .Click(kIntersectionsAllLayers)
      .Call([&](HWND d) {
        char t[300];
        countAfter = GetItemText(d, kIntersectionsCount, t, 255);
      })
      .Click(kIntersectionsAllLayers)
      .Select(kIntersectionsList, 0)
      .Click(kIntersectionsShowZoom);
  EXPECT_EQ(IntersectionsDialog(main.mapID, main.layerID, main.position), 15);
  EXPECT_EQ(countBefore, "1");
  EXPECT_EQ(countAfter, "2") << "the Places line counts with all layers";
  EXPECT_TRUE(noteHidden);
  // Asserted before the list is read, because q[1] exists only when two objects are pending.
  ASSERT_EQ(CountPendingObjects(), 2);
  const ObjectRef* q = (const ObjectRef*)*PendingShowList.objects;
  EXPECT_TRUE(EqualObjectRefs(q[1], oak));
  EXPECT_EQ(PendingShowList.zoomMode, kZoom4500);
  // The view centres on the vertex the two streets share, which is the end of Main St and not its
  // start.
  EXPECT_EQ(PendingShowList.focus.x, X0 + 1000);
}

TEST_F(IntersectionsDialogs, StreetWithoutAddressesOpensAnEmptyList) {
  AlertScript script;
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}});
  script.Dialog(kAddressDialog).Click(kAddressCancel);
  EXPECT_EQ(AddressDialog(main.mapID, main.layerID, main.position), 3);
  // The result 3 alone does not prove that a list opened, since AddressDialog also returns it when
  // the object file is damaged; the script's record of dialogs does.
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(script.dialogs[0].shownTexts[6], "Main St");
  EXPECT_EQ(script.dialogs[0].shownTexts[7], "Roads");
  EXPECT_EQ(script.dialogs[0].shownTexts[8], "Alpha");
  EXPECT_EQ(CountPendingObjects(), 0);
}

i32 OpenIntersections(const ObjectRef* o) { return IntersectionsDialog(o->mapID, o->layerID, o->position); }
i32 OpenAddresses(const ObjectRef* o) { return AddressDialog(o->mapID, o->layerID, o->position); }

// Gives -1 when the list, its record or a selection is lacking.
i32 SelectedCollectionRow(HWND dialog) {
  HWND list = GetItemWindow(dialog, kSearchCollectionList);
  VListRec* rec = list ? VLFromWindow(list) : nullptr;
  i32 row = -1;
  return rec && VLGetSelect(&row, rec) ? row : -1;
}

// Cancel in a street's list brings the collection back, not fresh: the
// street's row selected again, its buttons enabled, the hiding box kept.
TEST_F(IntersectionsDialogs, CancelInAStreetsListReopensTheCollectionOnItsRow) {
  ObjectRef park = Make(alpha_, places_, "", "Park");
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}});
  Line(alpha_, roads_, "Oak Ave", {{X0 + 1000, Y0}, {X0 + 1000, Y0 + 700}});
  std::vector<CollectionEntry> rows;
  for (const ObjectRef& o : {park, main}) {
    // The name key starts as zeros and is filled in below, before the rows are handed over.
    CollectionEntry e = {o.mapID, (i16)o.layerID, 0, o.position, {0, 0, 0, 0}};
    rows.push_back(e);
  }
  MakeNameKey("Park", (uint8_t*)rows[0].nameKey);
  MakeNameKey("Main St", (uint8_t*)rows[1].nameKey);
  ASSERT_EQ(AppendCollectedRows(rows.data(), (i32)rows.size(), "test"), 0);
  ForgetSegmentedObjectAnswer();  // the kept answer may be an earlier test's object at main's place
  // The collection dialog reaches the street lists through these two functions, so they must be
  // installed before it opens.
  InstallCollectionObjectDialogs(OpenIntersections, OpenAddresses);
  const struct {
    i16 button;
    i16 listDialog;
    i16 listCancel;
  } cases[] = {{kSearchCollectionIntersections, kIntersectionsDialog, kIntersectionsCancel},
               {kSearchCollectionAddresses, kAddressDialog, kAddressCancel}};
  for (const auto& c : cases) {
    // The first case leaves row 1 noted; without this reset the second could pass on that old
    // value.
    NoteLastCollectionRow(-1);
    SetHideUncollectedObjects(1);  // the fresh opening clears it
    // These start values differ from the expected ones, so a callback that never runs makes the
    // checks fail.
    i32 reopenedRow = -2, hideBox = -1, streetButton = -1;
    std::string listed;
    AlertScript script;
    script.Dialog(kSearchCollectionDialog)
        .Call([](HWND d) { EXPECT_EQ(GetItemValue(d, kSearchCollectionHideOthers), 0) << "fresh"; })
        .Select(kSearchCollectionList, 1)
        .Click(kSearchCollectionHideOthers)
        .Click(c.button);
    // The two lists hold the street's name in different items, so the item is picked by the
    // dialog.
    script.Dialog(c.listDialog)
        .Call([&](HWND d) {
          char t[300];
          listed = GetItemText(d, c.listDialog == kIntersectionsDialog ? kIntersectionsName : kAddressName, t, 255);
        })
        .Click(c.listCancel);
    script.Dialog(kSearchCollectionDialog)
        .Call([&](HWND d) {
          reopenedRow = SelectedCollectionRow(d);
          hideBox = GetItemValue(d, kSearchCollectionHideOthers);
          streetButton = IsDialogItemEnabled(d, c.button) ? 1 : 0;
        })
        .Click(kSearchCollectionClose);
    // One call runs through all three scripted dialogs, and its result is the button that closed
    // the reopened collection.
    EXPECT_EQ(SearchCollectionDialog(1), kSearchCollectionClose) << c.button;
    EXPECT_EQ(listed, "Main St") << c.button;
    EXPECT_EQ(reopenedRow, 1) << c.button;
    EXPECT_EQ(hideBox, 1) << c.button;
    EXPECT_EQ(streetButton, 1) << c.button;
    EXPECT_EQ(HideUncollectedObjects, 1) << c.button;
    EXPECT_EQ(LastCollectionRow, 1) << c.button;
    EXPECT_TRUE(EqualObjectRefs(ChosenCollectedObject, main)) << c.button;
  }
  // The installed functions and the settings are global and would otherwise carry over into later
  // tests.
  InstallCollectionObjectDialogs(nullptr, nullptr);
  SetHideUncollectedObjects(0);
  NoteLastCollectionRow(-1);
}

}  // namespace
