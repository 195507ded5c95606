// The scale ranges axis: positions, clamps and keys, and dialog 900 run
// from the layer list with its bars moved by keys and by a scripted drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "resources/resource.h"
#include "shell/layers/layer_groups.h"
#include "shell/layers/layer_index.h"
#include "shell/layers/layer_list_dialog.h"
#include "shell/layers/scale_ranges.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"
#include "support/alert_script.h"
#include "support/drawing_canvas.h"
#include "support/map_tree.h"
#include "support/screen_probes.h"
#include "support/shot_handshake.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/glue/mouse_tracking.h"

namespace {

TEST(ScaleRangesAxis, PositionsAndScales) {
  // Each position doubles the scale, from 500 at 0 to 500 x 2^19 = 262,144,000 at 19. So 64,000,
  // which is 500 x 128, stands at 7.
  EXPECT_EQ(RangePositionToScale(0), 500);
  EXPECT_EQ(RangePositionToScale(19), 262144000);
  EXPECT_DOUBLE_EQ(RangeScaleToPosition(64000), 7.0);
  EXPECT_DOUBLE_EQ(RangeScaleToPosition(300000000), 19.0) << "clamped before the logarithm";
  // Zero and negative scales have no logarithm, so they have to be raised to the low end before
  // one is taken.
  EXPECT_DOUBLE_EQ(RangeScaleToPosition(0), 0.0);
  EXPECT_DOUBLE_EQ(RangeScaleToPosition(-5), 0.0);
  EXPECT_EQ(RangeAxisPosition(100, 50, 50), 0.0) << "equal tick heights divide by nothing";
  // The axis runs upwards: the top tick, y 50, is position 19 and the bottom tick, y 240, is 0,
  // which makes 10 pixels a position. A y of 300 lies below the axis and stops at 0.
  EXPECT_DOUBLE_EQ(RangeAxisPosition(50, 50, 240), 19.0);
  EXPECT_DOUBLE_EQ(RangeAxisPosition(300, 50, 240), 0.0);
}

TEST(ScaleRangesAxis, KeysMoveAlongTheAxis) {
  struct Case {
    i32 scale;
    UINT key;
    i32 expected;
  } cases[] = {
      {64000, VK_PRIOR, 128000},
      {64000, VK_NEXT, 32000},
      {64000, VK_UP, (i32)(std::pow(2.0, 6.1) * 1000.0)},
      {300000000, VK_HOME, 262144000},
      {300000000, VK_UP, 262144000},
      // One step below the bar's own scale (about 1:150,000,000), not below the top end.
      {300000000, VK_NEXT, (i32)(std::pow(2.0, std::log2(300000000 / 1000.0) - 1.0) * 1000.0)},
      {300000000, VK_PRIOR, 262144000},
      {100, VK_PRIOR, 500},
      {0, VK_PRIOR, 1000},
      {-5, VK_NEXT, 500},
      {800, VK_END, 500},
      {64000, 'A', 64000},
  };
  // Page Up doubles the scale, Page Down halves it and Up moves a tenth of a position. Results are
  // held between 500 and 262,144,000, but the start is treated differently at the two ends: 0
  // counts as 500 before doubling and gives 1,000, while 300,000,000 is halved as it stands. A
  // scale of 100 doubles to 200 and is then raised to 500.
  for (const Case& c : cases) EXPECT_EQ(RangeScaleAfterKey(c.scale, c.key), c.expected) << c.scale << " " << c.key;
  // A check that does not repeat the formula of the table: halving 300,000,000 gives about
  // 150,000,000, whereas halving the clamped 262,144,000 would give 131,072,000.
  EXPECT_GT(RangeScaleAfterKey(300000000, VK_NEXT), 149999000);
  EXPECT_LT(RangeScaleAfterKey(300000000, VK_NEXT), 150001000);
}

class ScaleRangesDialogTest : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    // The tests address layers by their place in this list: 0 is Roads, and 1 and 2 are Rivers and
    // Spare, the two members of the group Water.
    WriteLayerList({{"Roads", 0}, {"Rivers", 0}, {"Spare", 0}, {"Temporary Layer", 0, 1}});
    WriteFile("GROUPS.VDN", GroupBytes("Water", "Rivers", "Spare", 0));
    LoadTree();
    // Has to follow LoadTree, which fills the layer list that this loop walks.
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = kLockOwnUnlocked;
    InstallGroupHooks();
    SortGroups();
    EditSettings().layerListAlphabetical = 0;
  }
  // A key pressed on a bar, sent to it as the focused bar would receive it.
  static std::function<void(HWND)> PressOnBar(i16 bar, UINT key) {
    // The bar and the key are captured by value because the function runs later, inside the
    // dialog, when this call has long returned.
    return [bar, key](HWND dialog) {
      SetFocus(GetDlgItem(dialog, bar));
      // SendMessageA returns after the bar has handled the key, so the script's next click finds
      // it already moved.
      SendMessageA(GetDlgItem(dialog, bar), WM_KEYDOWN, key, 0);
      SendMessageA(GetDlgItem(dialog, bar), WM_KEYUP, key, 0);
    };
  }
  static std::function<void(HWND)> SelectRow(const char* name) {
    return [name](HWND dialog) {
      // Rows are found by name because the list shows groups as well as layers, so a row number is
      // not a layer number. A name that is not listed leaves the selection alone.
      for (i32 row = 0; row < LayerIndexCount; ++row)
        if (std::string(LayerIndexRowName(row)) == name) VLSelectAndNotify(GetDlgItem(dialog, kLayerListList), row);
    };
  }
};

TEST_F(ScaleRangesDialogTest, KeysOnTheFocusedBarAndOKNotesForAHiddenLayer) {
  EditLayerAt(0)->showMode = 0;
  EditLayerAt(0)->dotScale = 64000;
  AlertScript script;
  // The script has to be complete before LayerListDialog runs, since that call returns only when
  // the list is closed. The click on the ranges button opens the second dialog, which is answered
  // by its own entry below, and then the list goes on to its OK.
  script.Dialog(kLayerListDialog).Call(SelectRow("Roads")).Click(kLayerListScaleRanges).Click(kLayerListOK);
  script.Dialog(kScaleRangesDialog)
      .Call([](HWND dialog) { SetFocus(GetDlgItem(dialog, kScaleRangesDotsBar)); })
      .Key(VK_PRIOR)
      .Click(kScaleRangesOK);
  LayerListDialog();
  // One Page Up doubles 64,000.
  EXPECT_EQ(LayerAt(0)->dotScale, 128000);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("appear as dots will take effect only"), std::string::npos);
}

TEST_F(ScaleRangesDialogTest, CancelKeepsTheScales) {
  EditLayerAt(0)->highScale = 64000;
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Roads")).Click(kLayerListScaleRanges).Click(kLayerListOK);
  // Home would take the bar to 262,144,000, so a value saved in spite of Cancel could not be
  // missed. The list itself is closed with OK, which leaves the inner Cancel as the reason the
  // scale stays.
  script.Dialog(kScaleRangesDialog).Call(PressOnBar(kScaleRangesShowBar, VK_HOME)).Click(kScaleRangesCancel);
  LayerListDialog();
  EXPECT_EQ(LayerAt(0)->highScale, 64000);
}

TEST_F(ScaleRangesDialogTest, AGroupAsksWhenItsRangesDifferAndSetsEveryMember) {
  EditLayerAt(1)->lowScale = 1000;
  EditLayerAt(2)->lowScale = 2000;
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Water")).Click(kLayerListScaleRanges).Click(kLayerListOK);
  // The members start at 1,000 and 2,000, and that difference brings up this question before the
  // ranges dialog opens.
  script.Dialog(kGroupScaleAlert).Click(kGroupScaleOK);
  script.Dialog(kScaleRangesDialog).Call(PressOnBar(kScaleRangesHideBar, VK_END)).Click(kScaleRangesOK);
  LayerListDialog();
  EXPECT_EQ(LayerAt(1)->lowScale, 500);
  EXPECT_EQ(LayerAt(2)->lowScale, 500);
  EXPECT_TRUE(script.boxes.empty()) << "no mode notes for several layers";
}

TEST_F(ScaleRangesDialogTest, AnEmptyGroupHasNoRangesToEdit) {
  AddGroup("Empty");
  SortGroups();
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Empty")).Click(kLayerListScaleRanges).Click(kLayerListOK);
  LayerListDialog();
  // The layer list is the one dialog that came up; the ranges dialog did not follow the click.
  EXPECT_EQ(script.dialogs.size(), 1u);
}

// The dialog's controls drawn into DIB sections: each bar and marker from
// its own bitmap, the panel's pointers, and the drag outline.
class ScaleRangesPictures : public ScaleRangesDialogTest {
 protected:
  void SetUp() override {
    ScaleRangesDialogTest::SetUp();
    // A copy is changed and handed to the dialog, so the record in the layer list keeps its own
    // scales. The four values stand at positions 2, 13, 8 and 11 of the axis, far enough apart
    // that no bar covers another.
    LayerRecord layer = *LayerAt(0);
    layer.lowScale = 2000;
    layer.highScale = 4096000;
    layer.nameScale = 128000;
    layer.dotScale = 1024000;
    SetScaleRangesLayer(layer);
  }
  void TearDown() override {
    // The canvas is a local of the test body and is gone by now, so the port must not go on
    // pointing at it.
    QDSetPort(nullptr);
    ScaleRangesDialogTest::TearDown();
  }
  // Runs dialog 900 with the probe, then cancels it.
  static void WithDialog(std::function<void(HWND)> probe) {
    // The probe runs while the dialog is up, and the click on Cancel then ends it. A failed ASSERT
    // in the probe leaves only the probe, so the dialog is still closed.
    AlertScript script;
    script.Dialog(kScaleRangesDialog).Call(probe).Click(kScaleRangesCancel);
    ScaleRangesDialog(0);
  }
  static RECT RectIn(HWND dialog, i16 item) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, item), &r);
    // Turns both corners from screen coordinates into the dialog's own, which lets rectangles of
    // different controls be compared.
    MapWindowPoints(nullptr, dialog, (POINT*)&r, 2);
    return r;
  }
};

TEST_F(ScaleRangesPictures, BarsAndMarkersAreDrawnFromTheirBitmaps) {
  const COLORREF kDarkGreen = RGB(0, 128, 0), kRedInk = RGB(255, 0, 0), kBlueInk = RGB(0, 0, 255),
                 kPurple = RGB(128, 0, 128);
  struct Case {
    i16 item;
    COLORREF middle;  // the second row's middle pixel
  } cases[] = {
      {kScaleRangesShowBar, kDarkGreen},
      {kScaleRangesShowBarLeft, kDarkGreen},
      {kScaleRangesHideBar, kRedInk},
      {kScaleRangesHideBarRight, kRedInk},
      {kScaleRangesNamesBar, kBlueInk},
      {kScaleRangesNamesBarLeft, kBlueInk},
      {kScaleRangesDotsBar, kPurple},
      {kScaleRangesDotsBarRight, kPurple},
      {kScaleRangesCurrentLine, RGB(255, 255, 255)},  // the current-scale line is hollow
  };
  WithDialog([&](HWND dialog) {
    for (const Case& t : cases) {
      HWND control = GetDlgItem(dialog, t.item);
      RECT client;
      GetClientRect(control, &client);
      // The test reads row 1 as the inside, which takes a rim row above it and one below.
      ASSERT_GE(client.bottom, 3) << t.item;
      // Made anew for each control, in its size, and before the call: DrawRangeControl is given
      // just the window and draws on the canvas that is current.
      DrawingCanvas canvas(client.right, client.bottom);
      EXPECT_EQ(DrawRangeControl(control), 0) << t.item;
      int mid = client.right / 2;
      EXPECT_EQ(canvas.At(mid, 0), RGB(0, 0, 0)) << t.item << ": the rim";
      EXPECT_EQ(canvas.At(mid, 1), t.middle) << t.item;
    }
    // The current-scale arrow: dark red along its middle row.
    HWND arrow = GetDlgItem(dialog, kScaleRangesCurrentArrow);
    RECT client;
    GetClientRect(arrow, &client);
    DrawingCanvas canvas(client.right, client.bottom);
    EXPECT_EQ(DrawRangeControl(arrow), 0);
    EXPECT_EQ(canvas.At(client.right / 2, 4), RGB(128, 0, 0));
    EXPECT_EQ(DrawRangeControl(GetDlgItem(dialog, kScaleRangesName)), -1) << "no bitmap for the name";
  });
}

TEST_F(ScaleRangesPictures, ThePanelPointsAtEachBarAndFillsTheFocusedBarsPointer) {
  WithDialog([&](HWND dialog) {
    // The focus decides which pointer is filled, so it is set before the panel is drawn.
    SetFocus(GetDlgItem(dialog, kScaleRangesDotsBar));
    HWND panel = GetDlgItem(dialog, kScaleRangesPanel);
    RECT client;
    GetClientRect(panel, &client);
    DrawingCanvas canvas(client.right, client.bottom);
    DrawRangeControl(panel);
    // The bars' places are known in dialog coordinates, while the canvas starts at the panel's
    // corner, so the panel's top is subtracted below.
    RECT panelRect = RectIn(dialog, kScaleRangesPanel);
    for (i16 bar : {kScaleRangesShowBar, kScaleRangesHideBar, kScaleRangesNamesBar, kScaleRangesDotsBar}) {
      // A bar's top sits 2 pixels above its axis position.
      int y = RectIn(dialog, bar).top + 2 - panelRect.top;
      EXPECT_EQ(canvas.At(0, y), RGB(0, 0, 0)) << bar << ": the pointer's back";
      // Three pixels in is the inside of the pointer: red for the bar with the focus, white for
      // the other three.
      EXPECT_EQ(canvas.At(3, y), bar == kScaleRangesDotsBar ? RGB(255, 0, 0) : RGB(255, 255, 255)) << bar;
      EXPECT_TRUE(canvas.IsWhite(3, y + 8)) << bar << ": nothing below the pointer";
    }
  });
}

TEST_F(ScaleRangesPictures, TheDragOutlineCrossesAxisAndBarAndDrawingItAgainRemovesIt) {
  WithDialog([&](HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    DrawingCanvas canvas(client.right, client.bottom);
    RECT axis = RectIn(dialog, kScaleRangesAxis), bar = RectIn(dialog, kScaleRangesNamesBar);
    // The outline goes 15 pixels beyond whichever of axis and bar reaches further on each side.
    int left = (int)std::min(axis.left, bar.left) - 15, right = (int)std::max(axis.right, bar.right) + 15, y = 100;
    DrawRangeDragOutline(dialog, kScaleRangesNamesBar, y);
    for (int x : {left, (int)axis.left, (int)bar.left + 3, right}) EXPECT_FALSE(canvas.IsWhite(x, y)) << x;
    EXPECT_TRUE(canvas.IsWhite(left - 1, y));
    EXPECT_TRUE(canvas.IsWhite(right + 1, y));
    // The strokes at the ends reach 3 pixels up and down from the line, 7 in all; the fourth pixel
    // must be untouched.
    for (int x : {left, right}) {
      EXPECT_FALSE(canvas.IsWhite(x, y - 3)) << x << ": the end strokes";
      EXPECT_FALSE(canvas.IsWhite(x, y + 3)) << x;
      EXPECT_TRUE(canvas.IsWhite(x, y - 4)) << x;
      EXPECT_TRUE(canvas.IsWhite(x, y + 4)) << x;
    }
    EXPECT_TRUE(canvas.IsWhite(left + 1, y - 1)) << "an outline, not a band";
    // Drawing by XOR lets a drag take the outline away without repainting what is under it,
    // provided the second call gets the same bar and the same y.
    DrawRangeDragOutline(dialog, kScaleRangesNamesBar, y);
    EXPECT_EQ(canvas.CountDrawn(), 0) << "XOR twice leaves no trace";
  });
}

// A scripted drag: the button held for a few polls with the mouse far
// below the axis stops the bar at 1:500.
struct DragScript {
  // The callbacks are plain functions and ignore their argument, so the count is kept here. It has
  // to be set back to 0 before a drag, or the button would read as already released.
  static inline int polls = 0;
  // Down for polls 0 to 4 and up from the sixth call on, which ends the drag.
  static i32 Button(void*) { return polls++ < 5; }
  static void Mouse(Point* pt, void*) {
    pt->v = 2000;
    pt->h = 100;
  }
  static i32 No(void*) { return 0; }
};

TEST_F(ScaleRangesDialogTest, DraggingBelowTheZoomedInEndStopsAt500) {
  EditLayerAt(0)->nameScale = 64000;
  TrackInput input = {&DragScript::Button, &DragScript::Mouse, &DragScript::No,
                      &DragScript::No,     &DragScript::No,    nullptr};
  DragScript::polls = 0;
  AlertScript script;
  script.Dialog(kLayerListDialog).Call(SelectRow("Roads")).Click(kLayerListScaleRanges).Click(kLayerListOK);
  script.Dialog(kScaleRangesDialog)
      .Call([&input](HWND dialog) {
        // The drag is tracked inside the handling of the button message, so the scripted input is
        // needed for the length of SendMessageA. It is removed at once, as it points to a local of
        // this test.
        SetTrackInput(&input);
        SendMessageA(GetDlgItem(dialog, kScaleRangesNamesBar), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SetTrackInput(nullptr);
      })
      .Click(kScaleRangesOK);
  EditLayerAt(0)->showMode = 2;
  LayerListDialog();
  EXPECT_EQ(LayerAt(0)->nameScale, 500);
}

}  // namespace

namespace {

TEST_F(ScaleRangesDialogTest, ScaleRangesOnScreen) {
  const char* seconds = getenv("VELDRAN_DIALOGS_ON_SCREEN");
  // An unset or empty variable skips the test, since it needs a real screen and someone to compare
  // the probes.
  if (!seconds || !*seconds) GTEST_SKIP() << "runs on Xvfb through dialogs_screenshot.sh";
  EditLayerAt(0)->lowScale = 2000;
  EditLayerAt(0)->highScale = 4096000;
  EditLayerAt(0)->nameScale = 128000;
  EditLayerAt(0)->dotScale = 1024000;
  SetScaleRangesLayer(*LayerAt(0));
  AlertScript script;
  script.Dialog(kScaleRangesDialog)
      .Call([seconds](HWND dialog) {
        // Gives the windows a second to paint before their pictures are taken.
        PumpFor(1000);
        ExpectWindowShows(dialog, "Layer Scale Ranges",
                          {{kScaleRangesOK, "OK"},
                           {kScaleRangesCancel, "Cancel"},
                           {kScaleRangesKey, "&?"},
                           {kScaleRangesPanel, nullptr},
                           {kScaleRangesShowBar, nullptr},
                           {kScaleRangesHideBar, nullptr},
                           {kScaleRangesNamesBar, nullptr},
                           {kScaleRangesDotsBar, nullptr}});
        // The four bars stand on the axis by their scales, the most
        // zoomed-out on top: Show (4,096,000), Dots, Names, Hide (2,000).
        auto top = [dialog](int item) {
          RECT r;
          GetWindowRect(GetDlgItem(dialog, item), &r);
          return r.top;
        };
        // A smaller top is higher on the screen.
        EXPECT_LT(top(kScaleRangesShowBar), top(kScaleRangesDotsBar));
        EXPECT_LT(top(kScaleRangesDotsBar), top(kScaleRangesNamesBar));
        EXPECT_LT(top(kScaleRangesNamesBar), top(kScaleRangesHideBar));
        // Each bar is drawn, and the panel labels it on its own height.
        HWND panel = GetDlgItem(dialog, kScaleRangesPanel);
        WindowPicture labels = TakeWindowPicture(panel);
        for (int bar : {kScaleRangesShowBar, kScaleRangesHideBar, kScaleRangesNamesBar, kScaleRangesDotsBar}) {
          HWND window = GetDlgItem(dialog, bar);
          WindowPicture shot = TakeWindowPicture(window);
          POINT ink;
          std::string name = "bar" + std::to_string(bar);
          // Looks for any dark pixel, which shows that the bar has been painted and gives the
          // probe a point to report.
          ASSERT_TRUE(FindPixel(
              shot, RECT{0, 0, shot.width, shot.height}, [](DWORD p) { return Brightness(p) < 3 * 0x60; }, &ink))
              << name << " is drawn";
          ReportScreenProbe("scale-ranges", name.c_str(), window, shot, ink.x, ink.y);
          RECT r;
          GetWindowRect(window, &r);
          // The middle of the bar's height is taken on the screen and carried over to the panel,
          // because the two windows have different origins.
          POINT middle = {r.left, (r.top + r.bottom) / 2};
          ScreenToClient(panel, &middle);
          POINT text = {-1, -1};
          // Searches a strip 16 pixels high around the bar's middle. Starting 20 pixels in keeps
          // the pointer at the panel's left edge from being taken for a label.
          EXPECT_TRUE(FindPixel(
              labels, RECT{20, middle.y - 8, labels.width - 20, middle.y + 8},
              [](DWORD p) { return Brightness(p) < 3 * 0x60; }, &text))
              << name << " has its label";
          // Still -1 if no label was found; that failure is already noted and there is no point to
          // report.
          if (text.x >= 0) ReportScreenProbe("scale-ranges", (name + "-label").c_str(), panel, labels, text.x, text.y);
        }
        printf("screen probes done %s\n", "scale-ranges");
        // Output to a pipe is buffered, so without the flush a waiting script would not see the
        // line while the dialog is still up.
        fflush(stdout);
        // The first second has been spent above, so a setting of 5 waits 4,000 ms more.
        PumpFor(1000 * (DWORD)atoi(seconds) - 1000);
      })
      .Click(kScaleRangesCancel);
  ScaleRangesDialog(0);
}

}  // namespace
