// The Preferences dialog run for real from its template and driven by
// scripted steps: each page's controls against the settings block's
// offsets after OK, Cancel storing nothing, the page shown and remembered,
// the legend list, and the legend picture's files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "render/boxes/legend.h"
#include "render/picture_fixtures.h"
#include "resources/resource.h"
#include "shell/commands/menu_command.h"
#include "shell/preferences/legend_picture.h"
#include "shell/preferences/preferences_dialog.h"
#include "shell/window_classes.h"
#include "store/tables/layer_table.h"
#include "store/tables/settings_block.h"
#include "shell/objects/picture_file_choice.h"
#include "support/alert_script.h"
#include "support/map_tree.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/drawing/bmp_file.h"

namespace {

// The chooser runs in its Explorer form where this system has one.
i16 PictureChooser() {
  // A scripted file choice names the chooser by its template number, so this has to give the
  // number of the form that this system really opens.
  return (i16)(kChoosePictureTemplate + (UsesExplorerForm(kChoosePictureTemplate) ? kExplorerTemplateOffset : 0));
}

void EmptyTheClipboard() {
  // Opening fails while another window holds the clipboard, and its contents then stay as they
  // are.
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

// Gives the tests a map folder with three layers, whose flags start at 0, and a known clipboard,
// page and legend state. Tests set whatever else they depend on before they open the dialog.
class PreferencesTest : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    // The list has to be on disk before LoadTree reads it.
    WriteLayerList({{"Roads"}, {"Parks"}, {"Water"}});
    LoadTree();
    RegisterWindowClasses(GetModuleHandleA(nullptr));  // the legend preview control
    SetMainWindow(nullptr);                            // no window of an earlier test owns the dialog
    // Choosing a legend picture first offers a picture found on the clipboard, so a leftover one
    // would bring up an alert the script does not expect.
    EmptyTheClipboard();
    // The dialog remembers its last page between runs, so each test is put back on the first one,
    // 9.
    SetPreferencesPage(9);
    EditSettings().LegendShown = 1;  // Set... follows it
  }
  void TearDown() override {
    EmptyTheClipboard();
    MapTreeTest::TearDown();
  }
  // Copies the whole block as bytes, so one comparison also catches a change in a field that the
  // test does not name.
  std::vector<uint8_t> Settings() const {
    const uint8_t* p = (const uint8_t*)&gSettings;
    return std::vector<uint8_t>(p, p + kSettingsBlockSize);
  }
  // Looks the layer up by name, so a check does not depend on the order of the table or of the
  // legend list.
  i32 LayerFlags(const char* name) const { return LayerAt(LayerNameToIndex(name))->flags; }
  // A step that records whether each item is shown.
  static std::function<void(HWND)> RecordShown(std::vector<i16> items, std::vector<bool>* shown) {
    // The step runs after this function has returned, so it holds its own copy of the items. The
    // result vector is held by pointer and must outlive the dialog. Results are appended, so two
    // steps sharing a vector record a before and an after.
    return [items, shown](HWND d) {
      for (i16 item : items) shown->push_back(!IsDialogItemHidden(d, item));
    };
  }
  // A double click on a row of the legend layer list, as the mouse gives it.
  static std::function<void(HWND)> DoubleClickRow(i32 row) {
    return [row](HWND d) {
      HWND list = GetDlgItem(d, kPrefsLegendList);
      // Aims at the middle of the row, counted from 0 at the top of an unscrolled list; row 1 is
      // one and a half row heights down.
      LPARAM at = MAKELPARAM(30, row * kVListRowHeight + kVListRowHeight / 2);
      SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
      SendMessageA(list, WM_LBUTTONUP, 0, at);
      // Windows sends the second press of a double click as WM_LBUTTONDBLCLK in place of a second
      // WM_LBUTTONDOWN, so the list gets the same four messages as from a mouse.
      SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
      SendMessageA(list, WM_LBUTTONUP, 0, at);
    };
  }
  std::string LegendBytes() const {
    std::vector<uint8_t> b = ReadFile("legend.bmp");
    return std::string(b.begin(), b.end());
  }
};

// Every page's controls, clicked through their tabs, land at their offsets.
TEST_F(PreferencesTest, OKStoresEveryPageAtItsOffsets) {
  // The settings start at values other than those the script should store, so a control that fails
  // to store shows up. LegendShown is cleared again here because SetUp turned it on.
  EditSettings().backgroundColour = 1;
  SettingsBlock& settings = EditSettings();
  settings.arrowFromCorner = settings.zoomFromCorner = settings.rectFromCorner = settings.circleFromCorner = 1;
  EditSettings().LatLongFormat = 0;
  EditSettings().GridShown = 0;
  EditSettings().gridBelow = 0;
  EditSettings().ScaleDisplayMode = 0;
  EditSettings().DistanceUnit = 5;
  EditSettings().ScaleBarShown = 0;
  for (i32& part : EditSettings().ScaleBarParts) part = 0;
  EditSettings().LegendShown = 0;
  EditSettings().LegendMode = 0;
  EditSettings().TimeStampShown = 0;
  EditSettings().DateLineKind = 1;
  EditSettings().TimeLineKind = 1;
  AlertScript script;
  // The order of clicks matters within a page. The grid options stay disabled until Show Grid is
  // on, the stamp's controls until Show Stamp is on, and the custom date text until its radio
  // button is chosen.
  script.Dialog(kPreferencesDialog)
      .Select(kPrefsBackground, 1)
      .Click(kPrefsToolsTab)
      .Click(kPrefsArrowCircle)
      .Click(kPrefsZoomFromCenter)
      .Click(kPrefsRectangleFromCenter)
      .Click(kPrefsCircleFromCenter)
      .Click(kPrefsCoordinatesTab)
      .Click(kPrefsDegMinSec)
      .Click(kPrefsShowGrid)
      .Click(kPrefsShowIntermediate)
      .Click(kPrefsGridBelow)
      .Click(kPrefsScaleTab)
      .Click(kPrefsScaleWindow)
      .Select(kPrefsUnits, 3)
      .Click(kPrefsShowScaleBar)
      .Click(kPrefsMetricLine)
      .Click(kPrefsCentimetreLine)
      .Click(kPrefsLegendTab)
      .Click(kPrefsShowLegend)
      .Click(kPrefsLegendFromLayers)
      .Click(kPrefsStampTab)
      .Click(kPrefsShowStamp)
      .Click(kPrefsCustomDate)
      .Type(kPrefsCustomDateText, "Day %d")
      .Click(kPrefsCustomTime)
      .Type(kPrefsCustomTimeText, "Hour")
      .Type(kPrefsComment, "Printed for the survey")
      .Click(kPrefsOK);
  EXPECT_EQ(PreferencesDialog(), 0);
  EXPECT_TRUE(script.boxes.empty());
  // Row 1 is stored as 2, because the pop-up counts from 0 and the setting from 1. The unary plus
  // hands EXPECT_EQ a copy of the field's value and not a reference to the field.
  EXPECT_EQ(+gSettings.backgroundColour, 2) << "black background";
  EXPECT_EQ(+gSettings.arrowFromCorner, 0);
  EXPECT_EQ(+gSettings.zoomFromCorner, 0);
  EXPECT_EQ(+gSettings.rectFromCorner, 0);
  EXPECT_EQ(+gSettings.circleFromCorner, 0);
  EXPECT_EQ(+gSettings.LatLongFormat, 2);
  EXPECT_EQ(+gSettings.GridShown, 1);
  EXPECT_EQ(+gSettings.gridIntermediate, 1);
  EXPECT_EQ(+gSettings.gridBelow, 1);
  EXPECT_EQ(+gSettings.ScaleDisplayMode, 2);
  // The units follow the same rule: row 3 is stored as 4, just as miles, stored as 5, are row 4.
  EXPECT_EQ(+gSettings.DistanceUnit, 4) << "kilometers";
  EXPECT_EQ(+gSettings.ScaleBarShown, 1);
  // The metric and centimetre lines set parts 1 and 3; the other two must stay 0.
  EXPECT_EQ(+gSettings.ScaleBarParts[0], 0);
  EXPECT_EQ(+gSettings.ScaleBarParts[1], 1);
  EXPECT_EQ(+gSettings.ScaleBarParts[2], 0);
  EXPECT_EQ(+gSettings.ScaleBarParts[3], 1);
  EXPECT_EQ(+gSettings.LegendShown, 1);
  EXPECT_EQ(+gSettings.LegendMode, 1);
  EXPECT_EQ(+gSettings.TimeStampShown, 1);
  EXPECT_EQ(+gSettings.DateLineKind, 3);
  EXPECT_EQ(+gSettings.TimeLineKind, 3);
  EXPECT_EQ(std::string(gSettings.CustomDateText), "Day %d");
  EXPECT_EQ(std::string(gSettings.CustomTimeText), "Hour");
  EXPECT_EQ(std::string(gSettings.TimeStampComment), "Printed for the survey");
  EXPECT_EQ(PreferencesPage, 14) << "the last page shown is remembered";
}

TEST_F(PreferencesTest, CancelStoresNothing) {
  std::vector<uint8_t> before = Settings();
  {
    // The block ends this script before the next one is made for the Esc run.
    AlertScript script;
    script.Dialog(kPreferencesDialog)
        .Select(kPrefsBackground, 1)
        .Click(kPrefsToolsTab)
        .Click(kPrefsArrowCircle)
        .Click(kPrefsScaleTab)
        .Select(kPrefsUnits, 0)
        .Click(kPrefsShowScaleBar)
        .Click(kPrefsLegendTab)
        .Click(kPrefsShowLegend)
        .Call(DoubleClickRow(0))
        .Click(kPrefsStampTab)
        .Click(kPrefsShowStamp)
        .Type(kPrefsComment, "never stored")
        .Click(kPrefsCancel);
    PreferencesDialog();
  }
  // Compares the whole block, so a setting stored by mistake from a page that the script only
  // passed through is caught too.
  EXPECT_EQ(Settings(), before);
  // The double click had marked a layer in the dialog; the layer table must not have taken that
  // mark.
  for (const char* name : {"Roads", "Parks", "Water"}) EXPECT_EQ(LayerFlags(name), 0) << name;
  {
    // Esc ends the dialog as Cancel does.
    AlertScript script;
    script.Dialog(kPreferencesDialog).Click(kPrefsCoordinatesTab).Click(kPrefsShowGrid).Key(VK_ESCAPE);
    PreferencesDialog();
  }
  // Byte 8 of the copy stands for GridShown as it was before both runs, so the grid click made
  // before Esc must have been dropped.
  EXPECT_EQ(+gSettings.GridShown, before[8]);
}

// A custom text longer than its field is cut to the field; the comment
// keeps 255 characters.
TEST_F(PreferencesTest, LongTextsAreCutToTheirFields) {
  AlertScript script;
  // The three texts use different letters, so one stored in another's field would show.
  script.Dialog(kPreferencesDialog)
      .Click(kPrefsStampTab)
      .Click(kPrefsShowStamp)
      .Click(kPrefsCustomDate)
      .Type(kPrefsCustomDateText, std::string(30, 'd'))
      .Click(kPrefsCustomTime)
      .Type(kPrefsCustomTimeText, std::string(25, 't'))
      .Type(kPrefsComment, std::string(300, 'c'))
      .Click(kPrefsOK);
  PreferencesDialog();
  // 30 and 25 typed characters both come back as 19, and 300 as 255. Building a string from the
  // field stops at its null, so this also checks that the cut text is terminated.
  EXPECT_EQ(std::string(gSettings.CustomDateText), std::string(19, 'd'));
  EXPECT_EQ(std::string(gSettings.CustomTimeText), std::string(19, 't'));
  EXPECT_EQ(std::string(gSettings.TimeStampComment), std::string(255, 'c'));
}

// Rows 2 and 3, metres and kilometres, are measured in centimetres on paper, and the other rows
// tested in inches.
TEST_F(PreferencesTest, SecondScaleFormatNamesThePaperUnitOfTheChosenUnit) {
  struct {
    i32 line;
    const char* text;
  } cases[] = {{3, "1 cm = N km"}, {2, "1 cm = N m"}, {4, "1 in = N mi"}, {0, "1 in = N ft"}, {5, "1 in = N nm"}};
  for (const auto& c : cases) {
    AlertScript script;
    // Ending with Cancel keeps the stored unit out of it, so the label has to follow the row just
    // selected.
    script.Dialog(kPreferencesDialog).Click(kPrefsScaleTab).Select(kPrefsUnits, c.line).Click(kPrefsCancel);
    PreferencesDialog();
    ASSERT_EQ(script.dialogs.size(), 1u);
    EXPECT_EQ(script.dialogs[0].endTexts[kPrefsScalePaper], c.text) << c.line;
  }
  // Unit 4 is row 3, kilometres. No row is selected in this run, so the text read as the dialog
  // opens can come only from the setting.
  EditSettings().DistanceUnit = 4;
  AlertScript script;
  script.Dialog(kPreferencesDialog).Click(kPrefsCancel);
  PreferencesDialog();
  EXPECT_EQ(script.dialogs[0].shownTexts[kPrefsScalePaper], "1 cm = N km") << "set from the stored unit";
}

TEST_F(PreferencesTest, OpensOnTheChosenPageAndShowsOnlyItsItems) {
  struct {
    // Pages run from 9 to 14. A remembered number outside that range, such as 0 or 15, opens the
    // first page.
    i16 page, opened;
  } cases[] = {{13, 13}, {11, 11}, {0, 9}, {15, 9}, {14, 14}};
  for (const auto& c : cases) {
    SetPreferencesPage(c.page);
    std::vector<bool> shown;
    AlertScript script;
    script.Dialog(kPreferencesDialog)
        .Call(RecordShown({kPrefsBackground, kPrefsArrowRectangle, kPrefsShowGrid, kPrefsShowScaleBar, kPrefsShowLegend,
                           kPrefsComment},
                          &shown))
        .Click(kPrefsCancel);
    PreferencesDialog();
    const i16 pages[] = {9, 10, 11, 12, 13, 14};
    ASSERT_EQ(shown.size(), 6u);
    // Exactly one entry may be true: for page 13 it is entry 4, the legend check box.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shown[i], pages[i] == c.opened) << c.page << " item of page " << pages[i];
    EXPECT_EQ(PreferencesPage, c.opened);
  }
}

// The states are read once as the dialog opens and once after the clicks. Disabled controls can be
// read on pages that are not showing, since being enabled does not depend on being visible.
TEST_F(PreferencesTest, EnablingFollowsTheirCheckBoxesAndRadios) {
  EditSettings().TimeStampShown = 0;
  EditSettings().DateLineKind = 1;
  EditSettings().TimeLineKind = 1;
  EditSettings().GridShown = 0;
  struct Probe {
    std::vector<bool> enabled;
  } off, on;
  // The returned step keeps a pointer to its Probe, so off and on are declared outside and outlive
  // the dialog.
  auto record = [](Probe* p) {
    return [p](HWND d) {
      for (i16 item : {kPrefsShowIntermediate, kPrefsGridAbove, kPrefsShortDate, kPrefsCustomDateText,
                       kPrefsCustomTimeText, kPrefsComment})
        p->enabled.push_back(IsDialogItemEnabled(d, item) != 0);
    };
  };
  AlertScript script;
  script.Dialog(kPreferencesDialog)
      .Call(record(&off))
      .Click(kPrefsCoordinatesTab)
      .Click(kPrefsShowGrid)
      .Click(kPrefsStampTab)
      .Click(kPrefsShowStamp)
      .Click(kPrefsCustomDate)
      .Call(record(&on))
      .Click(kPrefsCancel);
  PreferencesDialog();
  EXPECT_EQ(off.enabled, (std::vector<bool>{false, false, false, false, false, false}));
  // The custom time text stays disabled because only the custom date was chosen; the two radio
  // groups are independent.
  EXPECT_EQ(on.enabled, (std::vector<bool>{true, true, true, true, false, true})) << "605 with 604, not 612";
}

// A partner's legend mode hides the picture and layer controls and survives OK.
TEST_F(PreferencesTest, PartnerLegendModeHidesTheLegendChoiceAndStays) {
  EditSettings().LegendMode = kLegendFromList;
  // Opens on the legend page itself, so an item found hidden is hidden by the mode and not because
  // another page is showing.
  SetPreferencesPage(13);
  std::vector<bool> shown;
  AlertScript script;
  script.Dialog(kPreferencesDialog)
      .Call(RecordShown({kPrefsShowLegend, kPrefsLegendFromPicture, kPrefsLegendFromLayers, kPrefsSetPicture,
                         kPrefsLegendPreview, kPrefsLegendList, kPrefsLegendHint},
                        &shown))
      .Click(kPrefsOK);
  PreferencesDialog();
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, false, false, false}));
  // No radio button on the page stands for this mode, so OK must leave the stored value alone and
  // not write a default.
  EXPECT_EQ(gSettings.LegendMode, kLegendFromList);
}

TEST_F(PreferencesTest, DoubleClickedRowLeavesTheLegendAndChoosesLegendFromLayers) {
  EditSettings().LegendShown = 1;
  // Starts from the picture legend, so ending on layers shows that the double clicks switched the
  // choice; no radio button is clicked.
  EditSettings().LegendMode = kLegendFromPicture;
  SetPreferencesPage(13);
  std::vector<bool> hint;
  AlertScript script;
  // Rows by name: Parks, Roads, Water. Parks goes out and back; Roads goes out.
  script.Dialog(kPreferencesDialog)
      .Call(RecordShown({kPrefsLegendHint}, &hint))
      .Call(DoubleClickRow(0))
      .Call(DoubleClickRow(1))
      .Call(DoubleClickRow(0))
      .Call(RecordShown({kPrefsLegendHint}, &hint))
      .Click(kPrefsOK);
  PreferencesDialog();
  // The layer's flags were 0, so the whole value can be compared. A row keeps its place when its
  // layer leaves the legend: row 1 is still Roads after Parks has gone out.
  EXPECT_EQ(LayerFlags("Roads"), kNotInLegendFlag);
  EXPECT_EQ(LayerFlags("Parks"), 0);
  EXPECT_EQ(LayerFlags("Water"), 0);
  EXPECT_EQ(gSettings.LegendMode, kLegendFromLayers);
  // The hint is hidden at the start and shown once the double clicks have switched the legend to
  // layers.
  EXPECT_EQ(hint, (std::vector<bool>{false, true}));
}

TEST_F(PreferencesTest, SingleClickOnARowChangesNothing) {
  EditSettings().LegendShown = 1;
  EditSettings().LegendMode = kLegendFromPicture;
  SetPreferencesPage(13);
  AlertScript script;
  // Ends with OK, so a change made by merely selecting the row would be stored and found below.
  script.Dialog(kPreferencesDialog).Select(kPrefsLegendList, 1).Click(kPrefsOK);
  PreferencesDialog();
  for (const char* name : {"Roads", "Parks", "Water"}) EXPECT_EQ(LayerFlags(name), 0) << name;
  EXPECT_EQ(gSettings.LegendMode, kLegendFromPicture);
}

// The legend picture: a chosen file waits as lgndtemp.bmp until OK, which
// makes it legend.bmp; Cancel keeps legend.bmp, and the next run drops the
// waiting file.
TEST_F(PreferencesTest, ChosenPictureBecomesTheLegendOnlyOnOK) {
  WriteFile("legend.bmp", SolidBmpBytes(4, 4, RGB(255, 0, 0)));
  MakeFolder("ART");
  // The chosen file has the same name as the program's own legend but lies in another folder, so
  // the two have to be told apart by path. Size and colour differ, so their bytes do too.
  WriteFile("ART\\legend.bmp", SolidBmpBytes(6, 2, RGB(0, 0, 255)));
  const std::string old = LegendBytes();
  EditSettings().LegendMode = kLegendFromLayers;
  bool pendingWhileOpen = false;
  {
    AlertScript script;
    // The chooser opens from inside the dialog's Set... step, so its answer is queued before the
    // dialog runs.
    script.ChooseFile(PictureChooser(), PathOf("ART\\legend.bmp"));
    script.Dialog(kPreferencesDialog)
        .Click(kPrefsLegendTab)
        .Click(kPrefsLegendFromLayers)
        .Click(kPrefsSetPicture)
        .Call([&](HWND) { pendingWhileOpen = Exists("lgndtemp.bmp"); })
        .Click(kPrefsCancel);
    PreferencesDialog();
    EXPECT_TRUE(script.boxes.empty());
  }
  EXPECT_TRUE(pendingWhileOpen);
  EXPECT_EQ(LegendBytes(), old) << "Cancel keeps the legend picture";
  EXPECT_EQ(gSettings.LegendMode, kLegendFromLayers) << "Cancel";
  {
    // The waiting file from the cancelled run still exists here. It has to be dropped as the
    // dialog opens, or this OK would make it the legend.
    AlertScript script;
    script.Dialog(kPreferencesDialog).Click(kPrefsOK);
    PreferencesDialog();
  }
  EXPECT_FALSE(Exists("lgndtemp.bmp")) << "dropped when the dialog opened again";
  EXPECT_EQ(LegendBytes(), old);
  {
    AlertScript script;
    script.ChooseFile(PictureChooser(), PathOf("ART\\legend.bmp"));
    script.Dialog(kPreferencesDialog).Click(kPrefsLegendTab).Click(kPrefsSetPicture).Click(kPrefsOK);
    PreferencesDialog();
  }
  // OK moves the waiting file into place, so none is left behind.
  EXPECT_FALSE(Exists("lgndtemp.bmp"));
  std::vector<uint8_t> art = ReadFile("ART\\legend.bmp");
  EXPECT_EQ(ReadFile("legend.bmp"), art) << "the copy is the chosen picture";
  EXPECT_EQ(gSettings.LegendMode, kLegendFromPicture) << "Set... chooses the picture legend";
}

// Picking the program folder's own legend.bmp writes nothing and drops a
// picture chosen before it, so OK keeps the legend as it is.
TEST_F(PreferencesTest, PickingTheOwnLegendDropsThePendingPicture) {
  WriteFile("legend.bmp", SolidBmpBytes(4, 4, RGB(255, 0, 0)));
  MakeFolder("ART");
  WriteFile("ART\\other.bmp", SolidBmpBytes(6, 2, RGB(0, 0, 255)));
  const std::string old = LegendBytes();
  // Looks for the waiting file after both picks: the first creates it and the second, of the
  // program's own legend, removes it.
  std::vector<bool> pending;
  AlertScript script;
  // Both answers go to the same chooser and are used in the order they are queued.
  script.ChooseFile(PictureChooser(), PathOf("ART\\other.bmp"));
  script.ChooseFile(PictureChooser(), PathOf("legend.bmp"));
  script.Dialog(kPreferencesDialog)
      .Click(kPrefsLegendTab)
      .Click(kPrefsSetPicture)
      .Call([&](HWND) { pending.push_back(Exists("lgndtemp.bmp")); })
      .Click(kPrefsSetPicture)
      .Call([&](HWND) { pending.push_back(Exists("lgndtemp.bmp")); })
      .Click(kPrefsOK);
  PreferencesDialog();
  EXPECT_EQ(pending, (std::vector<bool>{true, false}));
  EXPECT_EQ(LegendBytes(), old);
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(PreferencesTest, CancelledOrUnreadableChoiceKeepsTheLegend) {
  WriteFile("legend.bmp", SolidBmpBytes(4, 4, RGB(255, 0, 0)));
  // Five bytes with the right first two letters: enough to look like a bitmap, but shorter than
  // the 14-byte file header.
  WriteFile("broken.bmp", std::vector<uint8_t>{'B', 'M', 1, 2, 3});
  const std::string old = LegendBytes();
  AlertScript script;
  // The first Set... is cancelled and the second picks the broken file. A cancelled choice reports
  // nothing, which is why one box is expected and not two.
  script.CancelFile(PictureChooser());
  script.ChooseFile(PictureChooser(), PathOf("broken.bmp"));
  script.Dialog(kPreferencesDialog)
      .Click(kPrefsLegendTab)
      .Click(kPrefsSetPicture)
      .Click(kPrefsSetPicture)
      .Click(kPrefsOK);
  PreferencesDialog();
  EXPECT_FALSE(Exists("lgndtemp.bmp"));
  EXPECT_EQ(LegendBytes(), old);
  ASSERT_EQ(script.boxes.size(), 1u) << "the unreadable file is reported";
  EXPECT_EQ(script.boxes[0].kind, kStopAlert);
}

// A legend picture that cannot be replaced stays in use; the failure is reported.
TEST_F(PreferencesTest, LegendThatCannotBeReplacedStaysAndIsReported) {
  WriteFile("legend.bmp", SolidBmpBytes(4, 4, RGB(255, 0, 0)));
  MakeFolder("ART");
  WriteFile("ART\\other.bmp", SolidBmpBytes(6, 2, RGB(0, 0, 255)));
  const std::string old = LegendBytes();
  // Sharing for reading lets the dialog and the test read the file, but Windows refuses to replace
  // it while this handle is open.
  HANDLE held =
      CreateFileA(PathOf("legend.bmp").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  AlertScript script;
  script.ChooseFile(PictureChooser(), PathOf("ART\\other.bmp"));
  script.Dialog(kPreferencesDialog).Click(kPrefsLegendTab).Click(kPrefsSetPicture).Click(kPrefsOK);
  PreferencesDialog();
  // Released only after OK has tried the move; closing it earlier would let the replacement
  // succeed.
  CloseHandle(held);
  EXPECT_EQ(LegendBytes(), old);
  ASSERT_EQ(script.boxes.size(), 1u);
  // The report names the system call that failed, which shows that the failure came from the move
  // and not from reading the chosen picture.
  EXPECT_NE(script.boxes[0].text.find("MoveFileExA()"), std::string::npos) << script.boxes[0].text;
}

// The clipboard's picture, when the user takes it (alert 3700).
class LegendClipboardTest : public PreferencesTest {
 protected:
  // Returns void because ASSERT_TRUE needs it; a failure there leaves this helper but not the
  // test. The system owns the data once the clipboard has taken it, so callers do not free it.
  static void PutOnClipboard(UINT format, HANDLE data) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(format, data);
    CloseClipboard();
  }
  // Without a clipboard to hold it (no system clipboard here) there is nothing to test.
  static bool ClipboardHolds(UINT format) { return IsClipboardFormatAvailable(format) != 0; }
  // A clipboard DIB is a bitmap file without its 14-byte file header. cut drops that many bytes
  // from the end while the header still promises them. The bitmap must be longer than 14 plus cut,
  // or the unsigned size would wrap.
  static HGLOBAL PackedBytes(const std::vector<uint8_t>& bmp, size_t cut) {
    size_t size = bmp.size() - 14 - cut;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(h), bmp.data() + 14, size);
    GlobalUnlock(h);
    return h;
  }
};

TEST_F(LegendClipboardTest, ClipboardDIBIsWrittenAsThePendingPicture) {
  PutOnClipboard(CF_DIB, PackedBytes(SolidBmpBytes(5, 3, RGB(0, 128, 0)), 0));
  // Checked after the put, since only then does the format's absence mean that the clipboard could
  // not hold it.
  if (!ClipboardHolds(CF_DIB)) GTEST_SKIP() << "no clipboard";
  AlertScript script;
  script.Dialog(kUseClipboardAlert).Click(kUseClipboardClipboard);
  EXPECT_EQ(ChooseLegendPicture(), 0);
  std::vector<uint8_t> written = ReadFile("lgndtemp.bmp");
  // Guards the comparison below, which starts 54 bytes in, after the 14-byte file header and the
  // 40-byte info header.
  ASSERT_GT(written.size(), 54u);
  EXPECT_EQ(written[0], 'B');
  std::vector<uint8_t> expected = SolidBmpBytes(5, 3, RGB(0, 128, 0));
  EXPECT_EQ(std::vector<uint8_t>(written.begin() + 54, written.end()),
            std::vector<uint8_t>(expected.begin() + 54, expected.end()));
}

// The file answer leads on to the chooser even though the clipboard holds a good picture.
// Cancelling there gives -1 and writes nothing.
TEST_F(LegendClipboardTest, FileAnswerSkipsTheClipboard) {
  PutOnClipboard(CF_DIB, PackedBytes(SolidBmpBytes(5, 3, RGB(0, 128, 0)), 0));
  if (!ClipboardHolds(CF_DIB)) GTEST_SKIP() << "no clipboard";
  AlertScript script;
  script.Dialog(kUseClipboardAlert).Click(kUseClipboardFile);
  script.CancelFile(PictureChooser());
  EXPECT_EQ(ChooseLegendPicture(), -1);
  EXPECT_FALSE(Exists("lgndtemp.bmp"));
}

// A DIB whose header promises more bytes than it holds is never copied.
TEST_F(LegendClipboardTest, ShortClipboardDIBIsNotTaken) {
  // The header still says 16 by 16, but the last 200 bytes are gone.
  PutOnClipboard(CF_DIB, PackedBytes(SolidBmpBytes(16, 16, RGB(0, 128, 0)), 200));
  if (!ClipboardHolds(CF_DIB)) GTEST_SKIP() << "no clipboard";
  AlertScript script;
  script.Dialog(kUseClipboardAlert).Click(kUseClipboardClipboard);
  i32 status = ChooseLegendPicture();
  // Windows can offer a bitmap made from a DIB on the clipboard, so success is possible by that
  // route. Both outcomes are accepted, as long as a short picture is not written.
  if (status == 0) {
    // The system made a bitmap of it: what was written is a whole picture.
    std::vector<uint8_t> written = ReadFile("lgndtemp.bmp");
    PackedDIB dib = nullptr;
    // Reading the file back as a DIB is the check that its pixels match what its header promises.
    ASSERT_EQ(DIBFromBmpBytes(written.data(), written.size(), &dib), 0);
    DisposeDIB(dib);
  } else {
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(Exists("lgndtemp.bmp"));
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "Technical error: Unable to read picture from clipboard.");
  }
}

TEST_F(LegendClipboardTest, ClipboardBitmapIsConverted) {
  HDC screen = GetDC(nullptr);
  // Made from the screen's DC and not from a new memory DC, which would give a monochrome bitmap.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, 3, 2};
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  // The bitmap is taken out of the memory DC before it goes to the clipboard, since a bitmap
  // should not be handed over while selected into a DC.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  PutOnClipboard(CF_BITMAP, bitmap);
  if (!ClipboardHolds(CF_BITMAP)) GTEST_SKIP() << "no clipboard";
  AlertScript script;
  script.Dialog(kUseClipboardAlert).Click(kUseClipboardClipboard);
  EXPECT_EQ(ChooseLegendPicture(), 0);
  std::vector<uint8_t> written = ReadFile("lgndtemp.bmp");
  PackedDIB dib = nullptr;
  ASSERT_EQ(DIBFromBmpBytes(written.data(), written.size(), &dib), 0);
  // The DIB is a movable global block, so it is locked to read its header and unlocked before
  // being disposed of.
  const void* header = GlobalLock(dib);
  EXPECT_EQ(DIBWidth(header), 3);
  EXPECT_EQ(DIBHeight(header), 2);
  GlobalUnlock(dib);
  DisposeDIB(dib);
}

}  // namespace
