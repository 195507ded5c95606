// The layer and map choosers, scripted: which rows they offer for the
// selection and the rights, what they give back, and the moves with Undo.
#include <gtest/gtest.h>

#include "resources/resource.h"
#include "shell/choosers/move_to_layer_dialog.h"
#include "shell/choosers/move_to_map_dialog.h"
#include "shell/choosers/pick_layer_dialog.h"
#include "shell/choosers/select_layers_dialog.h"
#include "shell/commands/menu_command.h"
#include "store/edits/selection_edits.h"
#include "store/edits/undo.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/vlist.h"
#include "editing_fixture.h"
#include "support/list_probes.h"
#include "support/screen_probes.h"
#include "support/shot_handshake.h"

namespace {

// Gives -1 when the dialog has no list behind that item, so a missing list can't pass for an empty
// one, whose count would be 0.
i32 RowCount(HWND dialog, i16 item) {
  VListRec* list = VLFromWindow(GetDlgItem(dialog, item));
  return list ? list->rowCount : -1;
}

// Adds flag and chooser helpers to the editing fixture, which supplies the maps and layers the
// tests name, such as alpha_ and roads_. The helpers run a real dialog against a script, so each
// test needs only the row number and the ID it expects back.
class Choosers : public EditingTest {
 protected:
  // workingFlag is kept in the layer table, which is reached by index, so the ID is translated
  // first.
  i32 LayerFlag(i32 id) { return LayerAt(LayerIDToIndex(id))->workingFlag; }
  // Puts every layer in the same state, the hidden one too, so that a test knows each flag before
  // a dialog touches it.
  void SetLayerFlags(i32 flag) {
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->workingFlag = flag;
  }
  // The layer that Move to Layer offers in row k (its dialog run once).
  i32 MoveToLayerRow(i32 k) {
    // The script has to be filled in before the dialog is called, because the call returns only
    // when the dialog has ended. Rows count from 0.
    AlertScript script;
    script.Dialog(kMoveToLayerDialog).Select(kMoveToLayerList, k).Click(kMoveToLayerMove);
    // The tests call this once for each row with the same selection, so they rely on this form of
    // the call giving back the layer's ID while the objects stay where they are.
    return MoveToLayerDialog(-1, false);
  }
  // Gives the ID of the map offered in row k, counted from 0. As with the layers, the test asks
  // several rows in turn and relies on the selection not moving in between.
  i32 MoveToMapRow(i32 k) {
    AlertScript script;
    script.Dialog(kMoveToMapDialog).Select(kMoveToMapList, k).Click(kMoveToMapSelect);
    return MoveToMapDialog(-1, true, false, false, nullptr, "Move to Map...");
  }
};

TEST_F(Choosers, SelectOnLayersListsShownLayersAndKeepsTheAllLayersBoxInStep) {
  SetLayerFlags(1);
  // 11 is a raise of 10 on top of a tick of 1. The last check expects 1 here, so the dialog must
  // take the raise off a layer it doesn't even list.
  EditLayerAt(LayerIDToIndex(hidden_))->workingFlag = 11;  // a one-click raise
  AlertScript script;
  struct Seen {
    i32 rows = -1, all = -1, selectEnabled = -1;
  };
  // One entry for each stop of the script, checked after the dialog has closed. The starting
  // values of -1 can't be mistaken for an unticked box or a disabled button, which read 0.
  std::vector<Seen> seen;
  // Reads the list, the All Layers box and the Select button at the same moment, so each entry
  // shows whether the three agree after the step before it.
  auto note = [&](HWND d) {
    seen.push_back({RowCount(d, kSelectLayersList), GetItemValue(d, kSelectLayersAll),
                    IsDialogItemEnabled(d, kSelectLayersSelect)});
  };
  script.Dialog(kSelectLayersDialog)
      .Call(note)
      .Select(kSelectLayersList, 0)  // Locked unticked
      .Call(note)
      .Click(kSelectLayersAll)  // every row ticked again
      .Call(note)
      .Click(kSelectLayersAll)  // every row cleared
      .Call(note)
      .Select(kSelectLayersList, 3)  // Roads ticked
      .Call(note)
      .Click(kSelectLayersSelect);
  // 1 is the result for Select; the Cancel test below gets 3.
  EXPECT_EQ(SelectLayersDialog(), 1);
  ASSERT_EQ(seen.size(), 5u);
  // Locked, Places, Rivers, Roads, Temporary Layer: Hidden is never listed.
  EXPECT_EQ(seen[0].rows, 5);
  EXPECT_EQ(seen[0].all, 1);
  EXPECT_EQ(seen[1].all, 0);
  // Four of the five rows are still ticked, so Select stays enabled although the All Layers box
  // has gone off.
  EXPECT_EQ(seen[1].selectEnabled, 1);
  EXPECT_EQ(seen[2].all, 1);
  EXPECT_EQ(seen[3].all, 0);
  // With no row ticked there is nothing to select on, so the button is disabled until Roads is
  // ticked in the next step.
  EXPECT_EQ(seen[3].selectEnabled, 0);
  EXPECT_EQ(seen[4].all, 0);
  EXPECT_EQ(seen[4].selectEnabled, 1);
  EXPECT_EQ(LayerFlag(roads_), 1);
  // The temporary and the locked layer are listed and cleared like the others.
  for (i32 id : {places_, rivers_, locked_, temporary_}) EXPECT_EQ(LayerFlag(id), 0) << id;
  EXPECT_EQ(LayerFlag(hidden_), 1) << "the raise is taken off; the hidden layer keeps its tick";
}

// Cancel doesn't roll the ticks back: choosing row 1 sets the flag of Places from 0 to 1, and it
// is still 1 after the dialog has been cancelled.
TEST_F(Choosers, SelectOnLayersCancelKeepsTheTicksAsLeft) {
  SetLayerFlags(0);
  AlertScript script;
  script.Dialog(kSelectLayersDialog).Select(kSelectLayersList, 1).Click(kSelectLayersCancel);
  EXPECT_EQ(SelectLayersDialog(), 3);
  EXPECT_EQ(LayerFlag(places_), 1);
  EXPECT_EQ(LayerFlag(roads_), 0);
}

TEST_F(Choosers, PickLayerGivesTheChosenShownLayerOrNothing) {
  {
    AlertScript script;
    script.Dialog(kPickLayerDialog)
        .Call([](HWND d) { EXPECT_EQ(RowCount(d, kPickLayerList), 5); })
        .Select(kPickLayerList, 1)
        .Click(kPickLayerSelect);
    i32 id = -1;
    // 0 reports success and is not a row number: the choice was row 1, and its layer comes back
    // through the pointer.
    EXPECT_EQ(PickLayerDialog(&id), 0);
    EXPECT_EQ(id, places_);
  }
  {
    AlertScript script;
    script.Dialog(kPickLayerDialog).Select(kPickLayerList, 1).Click(kPickLayerCancel);
    // -7 is neither a layer's ID nor the -1 used for failure, so finding it again proves that a
    // cancelled dialog wrote nothing.
    i32 id = -7;
    EXPECT_EQ(PickLayerDialog(&id), -1);
    EXPECT_EQ(id, -7);
  }
  {
    // Select needs a row: with none the click does nothing and the dialog is cancelled.
    AlertScript script;
    script.Dialog(kPickLayerDialog)
        .Call([](HWND d) { VLSetSelect(-1, VLFromWindow(GetDlgItem(d, kPickLayerList))); })
        .Click(kPickLayerSelect);
    i32 id = -7;
    EXPECT_EQ(PickLayerDialog(&id), -1);
  }
}

TEST_F(Choosers, MoveToLayerOffersUnlockedLayersOtherThanTheSelectionsOwn) {
  // a and c share Roads while b is on Places, so one pair spans two layers and the other has a
  // single layer to leave out.
  ObjectRef a = Make(alpha_, roads_, kObjectPoint, {{100000000, 50000000}, {100001000, 50001000}});
  ObjectRef b = Make(alpha_, places_, kObjectPoint, {{100002000, 50000000}, {100003000, 50001000}});
  ObjectRef c = Make(alpha_, roads_, kObjectPoint, {{100004000, 50000000}, {100005000, 50001000}});
  struct Case {
    std::vector<ObjectRef> selection;
    // The expected layers in list order. With a and b selected, Roads and Places both stay on
    // offer, since each is a new layer for one of the objects; with a and c, Roads drops out. The
    // locked layer is in neither list, but the hidden one is in both.
    std::vector<i32> rows;
  } cases[] = {
      {{a, b}, {hidden_, places_, rivers_, roads_, temporary_}},
      {{a, c}, {hidden_, places_, rivers_, temporary_}},
  };
  for (const Case& t : cases) {
    // The selection is kept from one case to the next unless it is cleared, and a leftover b would
    // bring Roads back into the second list.
    RemoveAllSelectedObjects();
    for (const ObjectRef& r : t.selection) AddSelectedObject(r.mapID, r.layerID, r.position);
    {
      AlertScript script;
      i32 rows = -1;
      script.Dialog(kMoveToLayerDialog)
          .Call([&](HWND d) { rows = RowCount(d, kMoveToLayerList); })
          .Click(kMoveToLayerCancel);
      EXPECT_EQ(MoveToLayerDialog(-1, false), -1);
      EXPECT_EQ(rows, (i32)t.rows.size());
    }
    // The count above can't tell which layers were listed, so every row is chosen once and its ID
    // compared.
    for (size_t k = 0; k < t.rows.size(); ++k) EXPECT_EQ(MoveToLayerRow((i32)k), t.rows[k]) << k;
  }
  RemoveAllSelectedObjects();
  AlertScript script;
  EXPECT_EQ(MoveToLayerDialog(-1, true), -1) << "nothing selected: no dialog";
  // Shows that -1 came back without a dialog being opened, where a cancelled one would give the
  // same result.
  EXPECT_TRUE(script.dialogs.empty());
}

TEST_F(Choosers, MoveObjectsToLayerMovesTheSelectionAndUndoTakesItBack) {
  ObjectRef a = Make(alpha_, roads_, kObjectPoint, {{100000000, 50000000}, {100001000, 50001000}});
  ObjectRef b = Make(alpha_, roads_, kObjectPoint, {{100002000, 50000000}, {100003000, 50001000}});
  Select({a, b});
  {
    AlertScript script;
    script.Dialog(kMoveToLayerDialog).Select(kMoveToLayerList, 2).Click(kMoveToLayerMove);  // Hidden, Places, Rivers
    // Goes through the menu command, not the dialog function, so the move and its undo record are
    // tested together.
    HandleMenuCommand(nullptr, WM_COMMAND, (WPARAM)kCmdMoveObjectsToLayer, 0);
  }
  // Undo below depends on this kind being recorded; without it the objects couldn't be brought
  // back.
  EXPECT_EQ(gSettings.UndoKind, kUndoMoveToLayer);
  EXPECT_EQ(LiveObjects(alpha_, roads_).size(), 0u);
  EXPECT_EQ(LiveObjects(alpha_, rivers_).size(), 2u);
  AlertScript script;
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(LiveObjects(alpha_, roads_).size(), 2u);
  EXPECT_EQ(LiveObjects(alpha_, rivers_).size(), 0u);
}

TEST_F(Choosers, MoveToLayerRefusesAnObjectWhoseIDTheTargetHolds) {
  // One ID is given to two objects on different layers, which sets up the clash that moving a to
  // Rivers would cause.
  ObjectID id;
  NewObjectID(&id);
  ObjectRef a = Make(alpha_, roads_, kObjectPoint, {{100000000, 50000000}, {100001000, 50001000}}, "a", &id);
  Make(alpha_, rivers_, kObjectPoint, {{100000000, 50000000}, {100001000, 50001000}}, "twin", &id);
  Select({a});
  AlertScript script;
  script.Dialog(kMoveToLayerDialog).Select(kMoveToLayerList, 2).Click(kMoveToLayerMove);
  // The chosen layer is returned even though the move was refused, so the result alone doesn't say
  // whether anything moved. The message and the two counts below do.
  EXPECT_EQ(MoveToLayerDialog(-1, true), rivers_);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("same ID"), std::string::npos) << script.boxes[0].text;
  EXPECT_EQ(LiveObjects(alpha_, roads_).size(), 1u);
  EXPECT_EQ(LiveObjects(alpha_, rivers_).size(), 1u);
}

TEST_F(Choosers, MoveToMapNeverOffersTheOwnOrALockedMapAndLeavesTheMapListAlone) {
  // Of the four maps, Alpha is the selection's own and Gamma is now locked, which leaves Beta in
  // row 0 and the user's map in row 1.
  EditMapAt(MapNameToIndex("Gamma"))->locked = 1;
  ObjectRef a = Make(alpha_, roads_, kObjectPoint, {{100000000, 50000000}, {100001000, 50001000}});
  Select({a});
  // The names are copied in table order before any dialog runs, so a chooser that sorted or
  // changed the shared map table would be found out at the end.
  std::vector<std::string> before;
  for (i32 i = 0; i < MapCount; ++i) before.push_back(MapAt(i)->name);
  EXPECT_EQ(MoveToMapRow(0), beta_);
  EXPECT_EQ(MoveToMapRow(1), user_);
  {
    AlertScript script;
    i32 rows = -1;
    script.Dialog(kMoveToMapDialog)
        .Call([&](HWND d) { rows = RowCount(d, kMoveToMapList); })
        .Select(kMoveToMapList, 0)
        .Click(kMoveToMapSelect);
    HandleMenuCommand(nullptr, WM_COMMAND, (WPARAM)kCmdMoveObjectsToMap, 0);
    EXPECT_EQ(rows, 2);
    ASSERT_EQ(script.dialogs.size(), 1u);
    // The menu command gives the dialog its own title, unlike the one MoveToMapRow passes in.
    EXPECT_EQ(script.dialogs[0].title, "Move Selected Objects to Map...");
  }
  EXPECT_EQ(gSettings.UndoKind, kUndoMoveToMap);
  EXPECT_EQ(LiveObjects(beta_, roads_).size(), 1u);
  EXPECT_EQ(LiveObjects(alpha_, roads_).size(), 0u);
  std::vector<std::string> after;
  for (i32 i = 0; i < MapCount; ++i) {
    after.push_back(MapAt(i)->name);
    // The lookup from ID to index must still agree with the table; equal names alone wouldn't show
    // that.
    EXPECT_EQ(MapIDToIndex(MapAt(i)->mapID), i);
  }
  EXPECT_EQ(after, before);
  AlertScript script;
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(LiveObjects(alpha_, roads_).size(), 1u);
  EXPECT_EQ(LiveObjects(beta_, roads_).size(), 0u);
}

TEST(MapsForMove, EligibilityFollowsExclusionLocksUseAndBounds) {
  MapRecord plain = {};
  plain.mapID = 1001;
  plain.inUse = 1;
  // The copies are made after the ID and inUse are set, so each one differs from plain in a single
  // field.
  MapRecord locked = plain, unused = plain, universal = plain;
  locked.locked = 1;
  unused.inUse = 0;
  universal.universal = 'Y';
  // The view from 50 to 60 lies inside nearby and well away from distant, which starts at 1000.
  WRect nearby = MakeWRect(0, 0, 100, 100), distant = MakeWRect(1000, 1000, 1100, 1100),
        view = MakeWRect(50, 50, 60, 60);
  struct Case {
    const MapRecord* map;
    WRect bounds;
    // The offer holds the ID to leave out (-1 for none), whether locked maps are refused, whether
    // unused maps are refused, and a view to be met, or null. Plain has ID 1001, so {1001, ...}
    // refuses it. With a view, plain passes when nearby and fails when distant, while the
    // universal map passes even when distant.
    MapMoveOffer offer;
    i32 eligible;
  } cases[] = {
      {&plain, distant, {-1, false, false, nullptr}, 1},   {&plain, distant, {1001, false, false, nullptr}, 0},
      {&locked, nearby, {-1, true, false, nullptr}, 0},    {&locked, nearby, {-1, false, false, nullptr}, 1},
      {&unused, nearby, {-1, false, true, nullptr}, 0},    {&unused, nearby, {-1, false, false, nullptr}, 1},
      {&plain, nearby, {-1, false, false, &view}, 1},      {&plain, distant, {-1, false, false, &view}, 0},
      {&universal, distant, {-1, false, false, &view}, 1},
  };
  // The pointer difference is the case's place in the table, counted from 0, and names the row
  // that failed.
  for (const Case& t : cases) EXPECT_EQ(IsMapEligibleForMove(*t.map, t.bounds, t.offer), t.eligible) << &t - cases;
  MapRecord a = plain, b = plain;
  std::snprintf(a.name, sizeof a.name, "Zeta");
  std::snprintf(b.name, sizeof b.name, "alpha");
  // Zeta comes before alpha here although its name sorts later, so eligibility is compared before
  // the name.
  EXPECT_LT(CompareMapsForMove(a, 1, b, 0), 0) << "eligible first";
  // By character code 'Z' is 90 and 'a' is 97, so a comparison that minded case would put Zeta
  // first and fail here.
  EXPECT_GT(CompareMapsForMove(a, 1, b, 1), 0) << "then by name, without regard to case";
  EXPECT_EQ(CompareMapsForMove(a, 0, a, 0), 0);
}

}  // namespace

namespace {

// Keeps the running dialog on screen for the seconds given, for a picture
// (see choosers_screenshot.sh); the dialog's own messages go on meanwhile.
void StayOnScreen(HWND dialog, const char* seconds) {
  // Marks the whole client area for repainting, background included, before the wait below lets
  // the paint message through.
  InvalidateRect(dialog, nullptr, TRUE);
  // atoi gives 0 for text that is no number, so the wait is then 0 ms.
  PumpFor(1000 * (DWORD)atoi(seconds));
}

TEST_F(Choosers, SelectOnLayersOnScreen) {
  // Without the variable, or with an empty one, the test skips itself, so an ordinary run needs no
  // screen. Its value is also the number of seconds the dialog stays up.
  const char* seconds = getenv("VELDRAN_CHOOSERS_ON_SCREEN");
  if (!seconds || !*seconds) GTEST_SKIP() << "runs on Xvfb through choosers_screenshot.sh";
  SetLayerFlags(0);
  EditLayerAt(LayerIDToIndex(roads_))->workingFlag = 1;
  EditLayerAt(LayerIDToIndex(places_))->workingFlag = 1;
  AlertScript script;
  script.Dialog(kSelectLayersDialog)
      .Call([&](HWND d) {
        // The dialog must have had time to paint before its pixels are read.
        PumpFor(800);
        ExpectWindowShows(d, "Select on Layers...", {{1, "Select"}, {3, "Cancel"}, {5, nullptr}, {8, "all layers"}});
        EXPECT_EQ(GetItemValue(d, kSelectLayersAll), 0) << "two of the five layers are ticked";
        EXPECT_EQ(RowCount(d, kSelectLayersList), 5);
        // Rows by name: Locked, Places, Rivers, Roads, Temporary Layer; a
        // tick in the check column of Places and Roads only, a name in each.
        ListShot shot = ShootList(d, kSelectLayersList, {kSelectLayersCheckColumn, kSelectLayersNameColumn});
        // A failed ASSERT leaves just this lambda, so the script still goes on to Cancel and the
        // dialog is closed.
        ASSERT_TRUE(shot.taken);
        HWND list = GetDlgItem(d, kSelectLayersList);
        for (int row = 0; row < 5; ++row) {
          const bool ticked = row == 1 || row == 3;
          // Both ways are tested: marks in the check column of rows 1 and 3, and none in rows 0, 2
          // and 4.
          EXPECT_EQ(!shot.Runs(row, shot.columns[0], shot.columns[1]).empty(), ticked) << "check column, row " << row;
          EXPECT_FALSE(shot.Runs(row, shot.columns[1], shot.picture.width).empty()) << "name, row " << row;
          POINT at;
          const int top = shot.Top(row), bottom = top + shot.rowHeight;
          std::string name = "row" + std::to_string(row);
          // Finds one dark pixel of the tick to report: red, green and blue must add up to less
          // than 3 * 160 = 480, where white gives 765. The search is kept to this row's check
          // cell.
          if (ticked &&
              FindPixel(
                  shot.picture, RECT{shot.columns[0], top, shot.columns[1], bottom},
                  [](DWORD p) { return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 0xA0; }, &at)) {
            ReportScreenProbe("select-on-layers", (name + "-tick").c_str(), list, shot.picture, at.x, at.y);
          }
          // With no tick to look for, the middle of the cell is expected to be pure white.
          if (!ticked) {
            ExpectScreenPixel("select-on-layers", (name + "-no-tick").c_str(), list, shot.picture,
                              POINT{(shot.columns[0] + shot.columns[1]) / 2, (top + bottom) / 2}, RGB(255, 255, 255));
          }
        }
        printf("screen probes done %s\n", "select-on-layers");
        // Output to a pipe is buffered, so it is pushed out now, before the long wait, while the
        // dialog is still on screen.
        fflush(stdout);
        StayOnScreen(d, seconds);
      })
      .Click(kSelectLayersCancel);
  SelectLayersDialog();
}

}  // namespace
