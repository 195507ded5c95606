// Segment Settings on a fixture map, scripted: which dialog and texts a
// segment gets by its direction and the rights, what a commit writes, and
// what Previous, Next, Cancel and Undo leave.
#include <gtest/gtest.h>

#include <cstdio>

#include "render/view.h"
#include "resources/resource.h"
#include "shell/editing/segment_settings_dialog.h"
#include "shell/editing/segment_target.h"
#include "store/edits/undo.h"
#include "store/records/object_vertex_edit.h"
#include "street_editing_fixture.h"
#include "support/screen_probes.h"
#include "support/shot_handshake.h"

namespace {

// In the scale of millionths of a degree, counted from 180 W and 90 S, this origin is 80 W 40 S. A
// step of 10000 is therefore a hundredth of a degree.
constexpr i32 kX = 100000000, kY = 50000000;

// Each test builds a street, selects it and sets the Focus Point, which decides the segment the
// dialog opens on. The scripted answers must be queued before EditSegmentSettings() is called,
// since the test reads the results only once that call returns.
class SegmentSettings : public StreetEditingTest {
 protected:
  // A segment's attributes sit on the vertex that ends it: vertex 1 holds those of segment 1,
  // vertex 2 those of segment 2. Vertex 0 ends no segment.
  static i32 Value(const ObjectRef& r, i32 vertex, i32 attr) { return Vertices(r)[vertex].values[attr]; }
  // Asked again after a commit or an undo, so that the values read belong to the object selected
  // now and not to a reference taken before the edit. With nothing selected it gives
  // NoObjectRef().
  static ObjectRef Selected() {
    std::vector<ObjectRef> s = Selection();
    return s.empty() ? NoObjectRef() : s[0];
  }
};

// kEast and kWest are the same line drawn in opposite directions, so left and right change places
// while north and south stay. Each street has three vertices and so two segments.
const std::vector<Pt> kEast = {{kX, kY, true}, {kX + 10000, kY}, {kX + 20000, kY}};
const std::vector<Pt> kWest = {{kX + 20000, kY, true}, {kX + 10000, kY}, {kX, kY}};
const std::vector<Pt> kNorth = {{kX, kY, true}, {kX, kY + 10000}, {kX, kY + 20000}};

TEST(SegmentTexts, VersionsAndValuesReadAsTheMapShowsThem) {
  struct {
    i32 version;
    const char* text;
  } versions[] = {{1094, "1094"}, {1394, "--94"}, {21, "0021"}, {-1, "----"}, {2405, "0005"}, {0, "0000"}};
  // The two halves of the number are treated apart: 1394 keeps its 94 but gets dashes for the 13,
  // while 2405 keeps its 05 and gets zeros for the 24. Short numbers are padded to four digits,
  // and -1 is all dashes.
  for (auto& t : versions) {
    char text[32];
    FormatSegmentVersion(t.version, text);
    EXPECT_STREQ(text, t.text) << t.version;
  }
  struct {
    i32 value, zip, editable;
    const char* text;
  } values[] = {{0, 0, 1, ""}, {0, 0, 0, "-----"}, {42, 0, 0, "42"}, {501, 1, 1, "00501"}, {0, 1, 0, "-----"}};
  // Zero means no value: it is blank where the user can type and five dashes where he can't. Only
  // a ZIP is padded to five digits, so 501 reads "00501" but 42 stays "42".
  for (auto& t : values) {
    char text[32];
    FormatSegmentValue(t.value, t.zip, t.editable, text);
    EXPECT_STREQ(text, t.text) << t.value;
  }
}

// Item 17 shows the ZIP of the north side for the streets running east or west. Going east, north
// is on the left and 12345 appears; going west, it is on the right and 54321 appears. A locked
// layer changes the dialog but not the values.
TEST_F(SegmentSettings, DirectionAndRightsChooseTheDialogAndTheSides) {
  struct Case {
    std::vector<Pt> pts;
    bool locked;
    i16 dialog;
    const char* item13;
    const char* item17;
  } cases[] = {
      {kEast, false, kSegmentSettingsEditNorthSouth, "100", "12345"},
      {kWest, false, kSegmentSettingsEditNorthSouth, "199", "54321"},
      {kNorth, false, kSegmentSettingsEditDialog, "100", "12345"},
      {kEast, true, kSegmentSettingsNorthSouth, "100", "12345"},
  };
  for (const Case& t : cases) {
    ObjectRef r = Street(t.locked ? locked_ : roads_, t.pts);
    Select({r});
    // The middle of the first two vertices, for kEast kX + 5000, lies on segment 1 in every case.
    // That is why items 6 and 7 read "1" and "2", segment 1 of 2, whichever way the street runs.
    SetFocusPoint(WPoint{(t.pts[0].x + t.pts[1].x) / 2, (t.pts[0].y + t.pts[1].y) / 2});
    AlertScript script;
    script.Dialog(t.dialog).Click(kSegmentSettingsCancel);
    EXPECT_EQ(EditSegmentSettings(), 0);
    ASSERT_EQ(script.dialogs.size(), 1u);
    auto& shown = script.dialogs[0].shownTexts;
    EXPECT_EQ(shown[13], t.item13) << t.dialog;
    EXPECT_EQ(shown[17], t.item17) << t.dialog;
    EXPECT_EQ(shown[21], "777");
    EXPECT_EQ(shown[22], "1094");
    EXPECT_EQ(shown[6], "1");
    EXPECT_EQ(shown[7], "2");
    EXPECT_EQ(shown[10], "Main St");
  }
}

TEST_F(SegmentSettings, ABrowseUserSeesTheReadOnlyDialog) {
  ObjectRef r = Street(roads_, kEast);
  Select({r});
  // The street is on the unlocked layer, so the missing permission alone has to bring up the
  // read-only dialog.
  EditSettings().EditPermission = 0;
  SetFocusPoint(WPoint{kX + 15000, kY});  // the second segment: no addresses of its own
  AlertScript script;
  // Starts as true so that the check below fails if the callback never runs.
  bool setEnabled = true;
  script.Dialog(kSegmentSettingsNorthSouth)
      .Call([&](HWND d) { setEnabled = IsWindowEnabled(GetDlgItem(d, kSegmentSettingsSetClass)) != 0; })
      .Click(kSegmentSettingsOK);
  EXPECT_EQ(EditSegmentSettings(), 0);
  ASSERT_EQ(script.dialogs.size(), 1u);
  auto& shown = script.dialogs[0].shownTexts;
  EXPECT_EQ(shown[6], "2");
  // Vertex 2 stores zeros of its own (full form), so nothing is shown.
  EXPECT_EQ(shown[13], "-----");
  EXPECT_EQ(shown[21], "-----");
  EXPECT_EQ(shown[9], "1") << "its shape comes from segment 1";
  EXPECT_FALSE(setEnabled);
  // OK in the read-only dialog must not register an edit.
  EXPECT_EQ(gSettings.UndoKind, kUndoNothing);
}

TEST_F(SegmentSettings, OKCommitsExactNumbersAndUndoTakesThemBack) {
  ObjectRef r = Street(roads_, kEast);
  Select({r});
  SetFocusPoint(WPoint{kX + 5000, kY});
  {
    // The block ends this script before the one for Undo begins, so the two never overlap.
    AlertScript script;
    script.Dialog(kSegmentSettingsEditNorthSouth)
        .Type(kSegmentSettingsFrom1, "2147483641")
        .Type(kSegmentSettingsZip1, "02139")
        .Click(kSegmentSettingsOK);
    EXPECT_EQ(EditSegmentSettings(), 0);
  }
  ObjectRef now = Selected();
  EXPECT_EQ(Value(now, 1, kAttrSAL), 2147483641) << "read as an exact whole number";
  // The leading zero of "02139" is not stored; it comes back only when the ZIP is formatted.
  EXPECT_EQ(Value(now, 1, kAttrZCL), 2139);
  EXPECT_EQ(gSettings.UndoKind, kUndoSegmentAttributes);
  AlertScript script;
  ASSERT_EQ(Undo(), 0);
  now = Selected();
  EXPECT_EQ(Value(now, 1, kAttrSAL), 100);
  EXPECT_EQ(Value(now, 1, kAttrZCL), 12345);
}

TEST_F(SegmentSettings, AZipOfSixDigitsIsNotTaken) {
  ObjectRef r = Street(roads_, kEast);
  Select({r});
  SetFocusPoint(WPoint{kX + 5000, kY});
  AlertScript script;
  script.Dialog(kSegmentSettingsEditNorthSouth).Type(kSegmentSettingsZip1, "123456").Click(kSegmentSettingsOK);
  EXPECT_EQ(EditSegmentSettings(), 0);
  EXPECT_EQ(Value(Selected(), 1, kAttrZCL), 12345);
}

// Segment 1 gets 5 and Next, segment 2 gets 6 and Previous, then 7 is typed and left without a
// move. Cancel must undo both finished steps as well as drop the 7, bringing back 100 and 0. The
// loop does it once with the button and once with Escape, each time on a new street.
TEST_F(SegmentSettings, NextThenPreviousThenCancelRestoresEverythingAndLeavesNothingToUndo) {
  for (bool escape : {false, true}) {
    ObjectRef r = Street(roads_, kEast);
    Select({r});
    SetFocusPoint(WPoint{kX + 5000, kY});
    // A copy, because the Focus Point is expected back where it was after the moves between
    // segments.
    WPoint start = FocusPoint;
    AlertScript script;
    // The callback below fills these by reference while the dialog runs, so they must outlive the
    // EditSegmentSettings() call.
    std::vector<std::string> segment, nextEnabled;
    auto note = [&](HWND d) {
      char text[32];
      GetDlgItemTextA(d, kSegmentSettingsSegment, text, sizeof text);
      segment.push_back(text);
      nextEnabled.push_back(IsWindowEnabled(GetDlgItem(d, kSegmentSettingsNext)) ? "on" : "off");
    };
    // Kept as a reference so that the last step, Escape or the button, can be added to the same
    // queue.
    DialogAnswers& steps = script.Dialog(kSegmentSettingsEditNorthSouth)
                               .Type(kSegmentSettingsFrom1, "5")
                               .Click(kSegmentSettingsNext)
                               .Call(note)
                               .Type(kSegmentSettingsFrom1, "6")
                               .Click(kSegmentSettingsPrevious)
                               .Call(note)
                               .Type(kSegmentSettingsFrom1, "7");
    if (escape)
      steps.Key(VK_ESCAPE);
    else
      steps.Click(kSegmentSettingsCancel);
    EXPECT_EQ(EditSegmentSettings(), 0);
    EXPECT_EQ(segment, (std::vector<std::string>{"2", "1"}));
    // Next is off on segment 2, the last one, and on again after going back to segment 1.
    EXPECT_EQ(nextEnabled, (std::vector<std::string>{"off", "on"}));
    ObjectRef now = Selected();
    EXPECT_EQ(Value(now, 1, kAttrSAL), 100) << escape;
    EXPECT_EQ(Value(now, 2, kAttrSAL), 0) << escape;
    EXPECT_EQ(gSettings.UndoKind, kUndoNothing) << "Cancel took the commits back: no redo is offered";
    EXPECT_EQ(FocusPoint.x, start.x);
  }
}

TEST_F(SegmentSettings, FocusAwayFromTheObjectOpensNoDialog) {
  ObjectRef r = Street(roads_, kEast);
  Select({r});
  // Four degrees north of a street only 0.02 degrees long, so no segment can count as near.
  SetFocusPoint(WPoint{kX + 5000, kY + 4000000});
  AlertScript script;
  EXPECT_EQ(EditSegmentSettings(), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "The Focus Point is not near a segment of the selected object.");
  EXPECT_TRUE(script.dialogs.empty());
}

// On a real screen (Xvfb, see choosers_screenshot.sh) the editable dialog
// stays up for a picture to be taken, once what it shows is checked.
TEST_F(SegmentSettings, OnScreen) {
  const char* seconds = getenv("VELDRAN_CHOOSERS_ON_SCREEN");
  // The variable holds the number of seconds to keep the dialog up, used at the end of the
  // callback.
  if (!seconds || !*seconds) GTEST_SKIP() << "runs on Xvfb through choosers_screenshot.sh";
  ObjectRef r = Street(roads_, kEast);
  Select({r});
  SetFocusPoint(WPoint{kX + 5000, kY});
  AlertScript script;
  script.Dialog(kSegmentSettingsEditNorthSouth)
      .Call([&](HWND d) {
        // The focus on a button: no blinking caret in the field probed.
        SetFocus(GetDlgItem(d, kSegmentSettingsCancel));
        // Runs the message loop so that the dialog and the focus change are painted before pixels
        // are read.
        PumpFor(800);
        ExpectWindowShows(d, "Segment Settings",
                          {{6, "1"}, {7, "2"}, {10, "Main St"}, {13, "100"}, {17, "12345"}, {21, "777"},
                           {22, "1094"}, {19, "Set"}, {24, "< Previous"}, {25, "Next >"}, {1, "OK"}, {3, "Cancel"}});
        // The From field of the north side: the window colour inside its
        // frame, with the text of its "100" at the left.
        HWND field = GetDlgItem(d, kSegmentSettingsFrom1);
        WindowPicture shot = TakeWindowPicture(field);
        // Keeps the probe 4 pixels from the right edge inside the picture. A failed ASSERT returns
        // from this callback only, so the Cancel click still follows and closes the dialog.
        ASSERT_GT(shot.width, 10);
        const DWORD paper = PictureColour(GetSysColor(COLOR_WINDOW));
        POINT ink;
        // One pixel is left out at the edges for the frame, and only the left half is searched,
        // where the text begins. The first pixel that isn't paper counts as ink.
        ASSERT_TRUE(FindPixel(
            shot, RECT{1, 1, shot.width / 2, shot.height - 1}, [&](DWORD p) { return p != paper; }, &ink))
            << "the field's text is drawn";
        ReportScreenProbe("segment-settings", "from-text", field, shot, ink.x, ink.y);
        ExpectScreenPixel("segment-settings", "from-field", field, shot, POINT{shot.width - 4, shot.height / 2},
                          GetSysColor(COLOR_WINDOW));
        printf("screen probes done %s\n", "segment-settings");
        // Output to a pipe is buffered, so without the flush the line could arrive only after the
        // wait, with the dialog already gone.
        fflush(stdout);
        PumpFor(1000 * (DWORD)atoi(seconds));
      })
      .Click(kSegmentSettingsCancel);
  EditSegmentSettings();
}

}  // namespace
