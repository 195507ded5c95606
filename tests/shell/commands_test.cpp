/*
 * Sends menu command numbers through HandleMenuCommand and checks what they leave behind in the
 * settings, the current view, the message text, the clipboard, the help calls and the alert boxes.
 * An AlertScript must exist before a command that may open a box or dialog runs, because the test
 * reads its recorded boxes and dialogs afterwards. The settings, view, focus point and draw
 * suspension are globals shared by the tests, so a test first sets the values it relies on. The
 * last part paints a small map into a hidden window and asks whether the map image counts as
 * current.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/draw_state.h"
#include "render/drawing_fixture.h"
#include "render/latlong_text.h"
#include "render/map_images.h"
#include "render/set_view.h"
#include "render/view.h"
#include "resources/resource.h"
#include "shell/commands/idle_step.h"
#include "shell/commands/menu_command.h"
#include "shell/message_bar.h"
#include "shell/painting/map_painting.h"
#include "shell/shell_state.h"
#include "shell/window_classes.h"
#include "store/records/object_file.h"
#include "store/tables/object_lists.h"
#include "store/tables/redraw_flags.h"
#include "support/alert_script.h"
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

// A zero lParam and a command number in the low word of wParam are what Windows sends for a menu
// choice, so the handler takes the same path as for a real menu.
void RunCommand(i32 command) { HandleMenuCommand(nullptr, WM_COMMAND, (WPARAM)command, 0); }

TEST(MenuRemap, PopupItemsBecomeMainCommandsWithTheirPreferencesPage) {
  const struct {
    i32 item;
    // The page column is the expected out-parameter: 11 or 12 for a preferences page, 0 for a
    // remapped item without a page, and -1 where nothing may be written.
    i16 command, page;
  } cases[] = {
      {kCmdPointCoordinateFormat, kCmdPreferences, 11},
      {kCmdPointCenterOnFocusPoint, kCmdCenterOnFocusPoint, 0},
      {kCmdPointMarkFocusPoint, kCmdMarkFocusPoint, 0},
      {kCmdPointGoToLatLong, kCmdGoToLatLong, 0},
      {kCmdPointMarkVertex, kCmdMarkVertex, 0},
      {kCmdPointMoveVertexToMarkedPoint, kCmdMoveVertexToMarkedPoint, 0},
      {kCmdPointInsertVertexAtFocusPoint, kCmdInsertVertexAtFocusPoint, 0},
      {kCmdPointDeleteVertex, kCmdDeleteVertex, 0},
      {kCmdScaleFormat, kCmdPreferences, 12},
      {kCmdScaleZoomIn, kCmdZoomIn, 0},
      {kCmdScaleZoomOut, kCmdZoomOut, 0},
      {kCmdScaleSetScale, kCmdSetScale, 0},
      {kCmdMarkedPointMoveVertexToMarkedPoint, kCmdMoveVertexToMarkedPoint, 0},
      {kCmdMarkedPointMarkFocusPoint, kCmdMarkFocusPoint, 0},
      {kCmdMarkedPointCenterOnMarkedPoint, kCmdCenterOnMarkedPoint, 0},
      {kCmdMarkedPointDistanceToFocusPoint, kCmdDistanceToFocusPoint, 0},
      {kCmdMarkedPointRescaleToMarkedAndFocusPts, kCmdRescaleToMarkedAndFocusPts, 0},
      {kCmdMarkedPointClearMarkedPoint, kCmdClearMarkedPoint, 0},
      {kCmdMarkedPointCoordinateFormat, kCmdPreferences, 11},
      {kCmdMessageObjectSettings, kCmdObjectSettings, 0},
      {kCmdMessageSegmentSettings, kCmdSegmentSettings, 0},
      // Copy items have no row and stay themselves.
      {kCmdPointCopyCoordinates, kCmdPointCopyCoordinates, -1},
      {kCmdScaleCopyScale, kCmdScaleCopyScale, -1},
      {kCmdMessageCopyText, kCmdMessageCopyText, -1},
  };
  for (const auto& c : cases) {
    // Starting at -1 tells a written 0 from an untouched value: kCmdScaleZoomIn must turn it into
    // 0, while kCmdScaleCopyScale must leave it at -1.
    i16 page = -1;
    EXPECT_EQ(RemapMenuCommand(c.item, &page), c.command) << c.item;
    EXPECT_EQ(page, c.page) << c.item;
  }
}

TEST(MenuCommands, CoordinateAndScaleFormatOpenPreferencesOnTheirPage) {
  RegisterWindowClasses(GetModuleHandleA(nullptr));  // the legend preview control
  // Only the first element names its type; the list's element type is deduced from it and the
  // other two braces convert to it.
  for (auto c : {std::pair<i32, i16>{kCmdPointCoordinateFormat, 11},
                 {kCmdMarkedPointCoordinateFormat, 11},
                 {kCmdScaleFormat, 12}}) {
    AlertScript script;
    // The Cancel click is scripted before the command runs, so the dialog opened inside RunCommand
    // finds its answer waiting.
    script.Dialog(kPreferencesDialog).Click(kPrefsCancel);
    // Resetting to page 0 makes the 11 or 12 below the work of this command and not a remnant of
    // the round before.
    SetPreferencesPage(0);
    RunCommand(c.first);
    EXPECT_EQ(PreferencesPage, c.second) << c.first;
    EXPECT_TRUE(script.boxes.empty()) << c.first;
    ASSERT_EQ(script.dialogs.size(), 1u) << c.first;
    EXPECT_EQ(script.dialogs[0].templateNumber, 100) << "Preferences";
  }
}

TEST(MenuCommands, AnyCommandEndsADrawingSuspensionAndEditCommandsClearTheBar) {
  AlertScript script;
  for (i32 command : {kCmdCut, kCmdPaste}) {
    // Suspension and message are set again for each command, since the command before has ended
    // the one and cleared the other.
    SuspendDrawingUntilShown();
    SetMessageText("Elm Street");
    RunCommand(command);
    EXPECT_EQ(GetDrawSuspendCount(), 0) << command;
    EXPECT_STREQ(LastMessageText(), "") << command;
  }
  SetMessageText("Elm Street");
  // With seven suspensions a single step down would leave 6, so the 0 below proves that one
  // command drops them all.
  for (i32 i = 0; i < 7; ++i) SuspendDrawing();
  RunCommand(kCmdRedraw);
  EXPECT_EQ(GetDrawSuspendCount(), 0);
  EXPECT_STREQ(LastMessageText(), "Elm Street") << "Redraw keeps the message";
  EXPECT_TRUE(script.boxes.empty());
}

TEST(MenuCommands, MarkedPointCommandsSetAndClearTheSettingsField) {
  AlertScript script;
  EditSettings().MarkedPointShown = 0;
  SetFocusPoint(WPoint{123456789, 45678901});
  RunCommand(kCmdMarkFocusPoint);
  EXPECT_EQ(gSettings.MarkedPointShown, 1);
  EXPECT_EQ(gSettings.MarkedPoint.x, 123456789);
  EXPECT_EQ(gSettings.MarkedPoint.y, 45678901);
  RunCommand(kCmdMarkedPointClearMarkedPoint);  // Clear Marked Point in the marked point's pop-up
  EXPECT_EQ(gSettings.MarkedPointShown, 0);
  // The flag was just cleared, so the 1 below shows that this pop-up number reaches the same
  // action as kCmdMarkFocusPoint.
  RunCommand(kCmdPointMarkFocusPoint);  // Mark Focus Point in the point field's pop-up
  EXPECT_EQ(gSettings.MarkedPointShown, 1);
  // The settings outlive the test, so the mark is taken off again for the tests that follow.
  EditSettings().MarkedPointShown = 0;
}

TEST(MenuCommands, PreviousViewAndCenterOnFocusMoveTheView) {
  AlertScript script;
  WRect first = {100000000, 50000000, 101000000, 51000000};
  // The centres lie 20000000 apart in x and 10000000 in y, so the tolerance of 2000 below cannot
  // mistake one view for the other.
  WRect second = {120000000, 60000000, 121000000, 61000000};
  SetViewWRect(first, 1, 0, 0);
  // Read back from CurrentView because the view set can differ from the rectangle asked for.
  WRect shown = CurrentView;
  SetViewWRect(second, 1, 0, 0);
  RunCommand(kCmdGoToPreviousView);
  // Back to the first view, fitted to the map rectangle about its centre.
  EXPECT_NEAR((CurrentView.xMin + CurrentView.xMax) / 2, (shown.xMin + shown.xMax) / 2, 2000);
  EXPECT_NEAR((CurrentView.yMin + CurrentView.yMax) / 2, (shown.yMin + shown.yMax) / 2, 2000);
  // This point is 400000 from the centre of first on both axes, so the command has to move the
  // view to pass.
  SetFocusPoint(WPoint{first.xMin + 100000, first.yMin + 100000});
  RunCommand(kCmdPointCenterOnFocusPoint);  // Center on Focus Point
  EXPECT_EQ((CurrentView.xMin + CurrentView.xMax) / 2, FocusPoint.x);
}

// One recorded call; the strings are copies, so they stay valid after the caller's buffers are
// gone.
struct HelpCall {
  std::string file;
  UINT command;
  std::string key;
};
std::vector<HelpCall> gHelpCalls;
// What the recorder returns to the program: nonzero for success, 0 to play a help viewer that
// fails.
i32 gHelpResult = 1;
i32 RecordHelp(HWND, const char* file, UINT command, ULONG_PTR data) {
  // The data is read as a key string except for HELP_HELPONHELP, and a null pointer gives an empty
  // key.
  gHelpCalls.push_back({file, command, data && command != HELP_HELPONHELP ? (const char*)data : ""});
  return gHelpResult;
}

TEST(MenuCommands, HelpCommandsOpenTheHelpFileByKey) {
  HelpViewer previous = InstallHelpViewer(RecordHelp);
  gHelpCalls.clear();
  gHelpResult = 1;
  {
    AlertScript script;
    for (i32 command : {kCmdContents, kCmdAboutSharing, kCmdSearchForHelpOn, kCmdHowToUseHelp}) RunCommand(command);
    EXPECT_TRUE(script.boxes.empty());
  }
  ASSERT_EQ(gHelpCalls.size(), 4u);
  EXPECT_EQ(gHelpCalls[0].command, (UINT)HELP_KEY);
  EXPECT_EQ(gHelpCalls[0].key, "help index");
  EXPECT_EQ(gHelpCalls[1].key, "sharing menu");
  EXPECT_EQ(gHelpCalls[2].command, (UINT)HELP_PARTIALKEY);
  EXPECT_EQ(gHelpCalls[2].key, "");
  EXPECT_EQ(gHelpCalls[3].command, (UINT)HELP_HELPONHELP);
  const std::string& file = gHelpCalls[0].file;
  // "VELDRAN.HLP" has 11 characters; only the end is compared because the folder depends on where
  // the test program runs.
  EXPECT_EQ(file.substr(file.size() - 11), "VELDRAN.HLP");
  gHelpResult = 0;
  {
    AlertScript script;
    RunCommand(kCmdContents);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "Unable to activate help.");
    EXPECT_EQ(script.boxes[0].kind, kStopAlert);
  }
  InstallHelpViewer(previous);
}

TEST(MenuCommands, HelpWithoutTheHelpFileSaysSo) {
  // The program's own help window, beside a test program that ships no VELDRAN.HLP.
  char file[MAX_PATH + 16];
  GetHelpFilePath(file, sizeof file);
  // The test needs the file to be absent, so a copy beside the test program stops it here.
  ASSERT_EQ(GetFileAttributesA(file), INVALID_FILE_ATTRIBUTES) << file;
  for (i32 command : {kCmdContents, kCmdAboutSharing, kCmdSearchForHelpOn}) {
    AlertScript script;
    RunCommand(command);
    ASSERT_EQ(script.boxes.size(), 1u) << command;
    EXPECT_EQ(script.boxes[0].text, "Unable to activate help.") << command;
    EXPECT_EQ(script.boxes[0].kind, kStopAlert) << command;
  }
}

TEST(MenuCommands, NumbersBesideTheBoxSubmenusAreReportedAndOpenNoBox) {
  // Outside the box submenus' numbers no box is shown or hidden: the number
  // is a fault of its caller, told as such.
  for (i32 command : {kCmdBoxFirst - 1, kCmdBoxLast + 1}) {
    SCOPED_TRACE(command);
    AlertScript script;
    RunCommand(command);
    ASSERT_EQ(script.boxes.size(), 1u);
    // Only the function name is looked for, which leaves the rest of the wording free to change.
    EXPECT_NE(script.boxes[0].text.find("HandleMenuCommand()"), std::string::npos) << script.boxes[0].text;
  }
}

TEST(MenuCommands, CopyCoordinatesOfThePointFieldReachesTheClipboard) {
  HWND owner =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  NoteMainWindow(owner);
  EditSettings().LatLongFormat = 0;
  // The point is x 102963500 and y 128897700; y above 90000000 is a north latitude, which the last
  // check relies on.
  SetFocusPoint(WPoint{180000000 - 77036500, 90000000 + 38897700});
  RunCommand(kCmdPointCopyCoordinates);
  std::string text;
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_TEXT);
  // Without text on the clipboard the string stays empty and the comparison fails later, while the
  // clipboard is still closed. The handle belongs to the clipboard, so it is unlocked but not
  // freed.
  if (data) {
    text = (const char*)GlobalLock(data);
    GlobalUnlock(data);
  }
  CloseClipboard();
  // The window is withdrawn as main window before it is destroyed, so that the program keeps no
  // dead handle.
  NoteMainWindow(nullptr);
  DestroyWindow(owner);
  char latitude[32], longitude[32];
  FormatLatLong(FocusPoint.x, FocusPoint.y, latitude, longitude);
  EXPECT_EQ(text, std::string(latitude) + " " + longitude);
  // 0xB0 is the degree sign in the Windows Latin code page; the escape ends before N because N is
  // no hexadecimal digit.
  EXPECT_NE(text.find("\xB0N"), std::string::npos);
}

// A paint while drawing is suspended leaves the image out of date; once
// resumed the next paint draws the map and marks it current.
class MapPainting : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 700, 500, nullptr, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
    NoteMainWindow(window_);
    SetMainWindow(window_);
    SetMapDrawingEnabled(1);
    SetBatchMode(0);
    MakeMap({{"Things"}});
    AddBox("Things", kObjectRect, PixelWRect(30, 30, 60, 60), Graphics(kRed, 1, 1, 2));
    FlushBufferedFiles();
  }
  // Undoes SetUp: the images go and both main window settings are cleared while the window still
  // exists, and the base class cleans up last.
  void TearDown() override {
    DisposeMapImages();
    SetMapDrawingEnabled(0);
    NoteMainWindow(nullptr);
    SetMainWindow(nullptr);
    QDDisposeCachedPorts();
    DestroyWindow(window_);
    DrawingTest::TearDown();
  }
  // Asks GetMapImage only for its flag; the 0 start makes an unwritten flag count as out of date.
  static i32 Current() {
    i32 current = 0;
    GetMapImage(nullptr, &current);
    return current;
  }
  HWND window_ = nullptr;
};

TEST_F(MapPainting, SuspendedPaintDrawsNothingAndTheResumedOneDrawsTheMap) {
  AlertScript script;
  // Starting out of date means that the 1 further down can only come from the second paint.
  InvalidateMapImage();
  for (i32 i = 0; i < 2; ++i) SuspendDrawing();
  DrawMapWindow(window_);
  EXPECT_EQ(Current(), 0) << "a suspended drawing never marks the image current";
  // One call ends both suspensions, otherwise the next paint would draw nothing either.
  ResetDrawSuspension();
  DrawMapWindow(window_);
  EXPECT_EQ(Current(), 1);
  char title[64];
  GetWindowTextA(window_, title, sizeof title);
  EXPECT_STREQ(title, "VELDRAN - Alpha");
  InvalMapAndBoxes(kRedrawSparesRefView);
  EXPECT_EQ(Current(), 0) << "a full redraw makes the image out of date";
}

}  // namespace
