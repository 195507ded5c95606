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

constexpr i16 kPrefs = 100;
// The chooser runs in its Explorer form where this system has one.
i16 PictureChooser() {
  return (i16)(kChoosePictureTemplate + (UsesExplorerForm(kChoosePictureTemplate) ? kExplorerTemplateOffset : 0));
}

i16 I16At(i32 offset) {
  i16 v;
  memcpy(&v, (const uint8_t*)&gSettings + offset, 2);
  return v;
}
i32 I32At(i32 offset) {
  i32 v;
  memcpy(&v, (const uint8_t*)&gSettings + offset, 4);
  return v;
}
u8 U8At(i32 offset) { return *((const uint8_t*)&gSettings + offset); }
std::string TextAt(i32 offset) { return std::string((const char*)&gSettings + offset); }

void EmptyTheClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

class PreferencesTest : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    WriteLayerList({{"Roads"}, {"Parks"}, {"Water"}});
    LoadTree();
    RegisterWindowClasses(GetModuleHandleA(nullptr));  // the legend preview control
    SetMainWindow(nullptr);                            // no window of an earlier test owns the dialog
    EmptyTheClipboard();
    PreferencesPage = 9;
    EditSettings().LegendShown = 1;  // Set... follows it
  }
  void TearDown() override {
    EmptyTheClipboard();
    MapTreeTest::TearDown();
  }
  std::vector<uint8_t> Settings() const {
    const uint8_t* p = (const uint8_t*)&gSettings;
    return std::vector<uint8_t>(p, p + kSettingsBlockSize);
  }
  i32 LayerFlags(const char* name) const { return LayerAt(LayerNameToIndex(name))->flags; }
  // A step that records whether each item is shown.
  static std::function<void(HWND)> RecordShown(std::vector<i16> items, std::vector<bool>* shown) {
    return [items, shown](HWND d) {
      for (i16 item : items) shown->push_back(!IsDialogItemHidden(d, item));
    };
  }
  // A double click on a row of the legend layer list, as the mouse gives it.
  static std::function<void(HWND)> DoubleClickRow(i32 row) {
    return [row](HWND d) {
      HWND list = GetDlgItem(d, 506);
      LPARAM at = MAKELPARAM(30, row * kVListRowHeight + kVListRowHeight / 2);
      SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
      SendMessageA(list, WM_LBUTTONUP, 0, at);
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
  script.Dialog(kPrefs)
      .Select(102, 1)
      .Click(10)
      .Click(202)
      .Click(206)
      .Click(210)
      .Click(214)
      .Click(11)
      .Click(303)
      .Click(306)
      .Click(307)
      .Click(309)
      .Click(12)
      .Click(403)
      .Select(407, 3)
      .Click(408)
      .Click(410)
      .Click(412)
      .Click(13)
      .Click(501)
      .Click(503)
      .Click(14)
      .Click(601)
      .Click(604)
      .Type(605, "Day %d")
      .Click(611)
      .Type(612, "Hour")
      .Type(617, "Printed for the survey")
      .Click(1);
  EXPECT_EQ(PreferencesDialog(), 0);
  EXPECT_TRUE(script.boxes.empty());
  EXPECT_EQ(I16At(0), 2) << "black background";
  EXPECT_EQ(U8At(2), 0);
  EXPECT_EQ(U8At(3), 0);
  EXPECT_EQ(U8At(4), 0);
  EXPECT_EQ(U8At(5), 0);
  EXPECT_EQ(I16At(6), 2);
  EXPECT_EQ(I32At(8), 1);
  EXPECT_EQ(I32At(12), 1);
  EXPECT_EQ(I16At(16), 1);
  EXPECT_EQ(I16At(18), 2);
  EXPECT_EQ(I16At(20), 4) << "kilometers";
  EXPECT_EQ(I32At(22), 1);
  EXPECT_EQ(I32At(30), 0);
  EXPECT_EQ(I32At(34), 1);
  EXPECT_EQ(I32At(38), 0);
  EXPECT_EQ(I32At(42), 1);
  EXPECT_EQ(I32At(46), 1);
  EXPECT_EQ(I16At(54), 1);
  EXPECT_EQ(I32At(56), 1);
  EXPECT_EQ(I16At(64), 3);
  EXPECT_EQ(I16At(66), 3);
  EXPECT_EQ(TextAt(68), "Day %d");
  EXPECT_EQ(TextAt(88), "Hour");
  EXPECT_EQ(TextAt(108), "Printed for the survey");
  EXPECT_EQ(PreferencesPage, 14) << "the last page shown is remembered";
}

TEST_F(PreferencesTest, CancelStoresNothing) {
  std::vector<uint8_t> before = Settings();
  {
    AlertScript script;
    script.Dialog(kPrefs)
        .Select(102, 1)
        .Click(10)
        .Click(202)
        .Click(12)
        .Select(407, 0)
        .Click(408)
        .Click(13)
        .Click(501)
        .Call(DoubleClickRow(0))
        .Click(14)
        .Click(601)
        .Type(617, "never stored")
        .Click(3);
    PreferencesDialog();
  }
  EXPECT_EQ(Settings(), before);
  for (const char* name : {"Roads", "Parks", "Water"}) EXPECT_EQ(LayerFlags(name), 0) << name;
  {
    // Esc ends the dialog as Cancel does.
    AlertScript script;
    script.Dialog(kPrefs).Click(11).Click(306).Key(VK_ESCAPE);
    PreferencesDialog();
  }
  EXPECT_EQ(I32At(8), before[8]);
}

// A custom text longer than its field is cut to the field; the comment
// keeps 255 characters.
TEST_F(PreferencesTest, LongTextsAreCutToTheirFields) {
  AlertScript script;
  script.Dialog(kPrefs)
      .Click(14)
      .Click(601)
      .Click(604)
      .Type(605, std::string(30, 'd'))
      .Click(611)
      .Type(612, std::string(25, 't'))
      .Type(617, std::string(300, 'c'))
      .Click(1);
  PreferencesDialog();
  EXPECT_EQ(TextAt(68), std::string(19, 'd'));
  EXPECT_EQ(TextAt(88), std::string(19, 't'));
  EXPECT_EQ(TextAt(108), std::string(255, 'c'));
}

TEST_F(PreferencesTest, SecondScaleFormatNamesThePaperUnitOfTheChosenUnit) {
  struct {
    i32 line;
    const char* text;
  } cases[] = {{3, "1 cm = N km"}, {2, "1 cm = N m"}, {4, "1 in = N mi"}, {0, "1 in = N ft"}, {5, "1 in = N nm"}};
  for (const auto& c : cases) {
    AlertScript script;
    script.Dialog(kPrefs).Click(12).Select(407, c.line).Click(3);
    PreferencesDialog();
    ASSERT_EQ(script.dialogs.size(), 1u);
    EXPECT_EQ(script.dialogs[0].endTexts[402], c.text) << c.line;
  }
  EditSettings().DistanceUnit = 4;
  AlertScript script;
  script.Dialog(kPrefs).Click(3);
  PreferencesDialog();
  EXPECT_EQ(script.dialogs[0].shownTexts[402], "1 cm = N km") << "set from the stored unit";
}

TEST_F(PreferencesTest, OpensOnTheChosenPageAndShowsOnlyItsItems) {
  struct {
    i16 page, opened;
  } cases[] = {{13, 13}, {11, 11}, {0, 9}, {15, 9}, {14, 14}};
  for (const auto& c : cases) {
    PreferencesPage = c.page;
    std::vector<bool> shown;
    AlertScript script;
    script.Dialog(kPrefs).Call(RecordShown({102, 201, 306, 408, 501, 617}, &shown)).Click(3);
    PreferencesDialog();
    const i16 pages[] = {9, 10, 11, 12, 13, 14};
    ASSERT_EQ(shown.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shown[i], pages[i] == c.opened) << c.page << " item of page " << pages[i];
    EXPECT_EQ(PreferencesPage, c.opened);
  }
}

TEST_F(PreferencesTest, EnablingFollowsTheirCheckBoxesAndRadios) {
  EditSettings().TimeStampShown = 0;
  EditSettings().DateLineKind = 1;
  EditSettings().TimeLineKind = 1;
  EditSettings().GridShown = 0;
  struct Probe {
    std::vector<bool> enabled;
  } off, on;
  auto record = [](Probe* p) {
    return [p](HWND d) {
      for (i16 item : {307, 308, 602, 605, 612, 617}) p->enabled.push_back(IsDialogItemEnabled(d, item) != 0);
    };
  };
  AlertScript script;
  script.Dialog(kPrefs)
      .Call(record(&off))
      .Click(11)
      .Click(306)
      .Click(14)
      .Click(601)
      .Click(604)
      .Call(record(&on))
      .Click(3);
  PreferencesDialog();
  EXPECT_EQ(off.enabled, (std::vector<bool>{false, false, false, false, false, false}));
  EXPECT_EQ(on.enabled, (std::vector<bool>{true, true, true, true, false, true})) << "605 with 604, not 612";
}

// A partner's legend mode hides the picture and layer controls and survives OK.
TEST_F(PreferencesTest, PartnerLegendModeHidesTheLegendChoiceAndStays) {
  EditSettings().LegendMode = kLegendFromList;
  PreferencesPage = 13;
  std::vector<bool> shown;
  AlertScript script;
  script.Dialog(kPrefs).Call(RecordShown({501, 502, 503, 504, 505, 506, 508}, &shown)).Click(1);
  PreferencesDialog();
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, false, false, false}));
  EXPECT_EQ(gSettings.LegendMode, kLegendFromList);
}

TEST_F(PreferencesTest, DoubleClickedRowLeavesTheLegendAndChoosesLegendFromLayers) {
  EditSettings().LegendShown = 1;
  EditSettings().LegendMode = kLegendFromPicture;
  PreferencesPage = 13;
  std::vector<bool> hint;
  AlertScript script;
  // Rows by name: Parks, Roads, Water. Parks goes out and back; Roads goes out.
  script.Dialog(kPrefs)
      .Call(RecordShown({508}, &hint))
      .Call(DoubleClickRow(0))
      .Call(DoubleClickRow(1))
      .Call(DoubleClickRow(0))
      .Call(RecordShown({508}, &hint))
      .Click(1);
  PreferencesDialog();
  EXPECT_EQ(LayerFlags("Roads"), kNotInLegendFlag);
  EXPECT_EQ(LayerFlags("Parks"), 0);
  EXPECT_EQ(LayerFlags("Water"), 0);
  EXPECT_EQ(gSettings.LegendMode, kLegendFromLayers);
  EXPECT_EQ(hint, (std::vector<bool>{false, true}));
}

TEST_F(PreferencesTest, SingleClickOnARowChangesNothing) {
  EditSettings().LegendShown = 1;
  EditSettings().LegendMode = kLegendFromPicture;
  PreferencesPage = 13;
  AlertScript script;
  script.Dialog(kPrefs).Select(506, 1).Click(1);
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
  WriteFile("ART\\legend.bmp", SolidBmpBytes(6, 2, RGB(0, 0, 255)));
  const std::string old = LegendBytes();
  EditSettings().LegendMode = kLegendFromLayers;
  bool pendingWhileOpen = false;
  {
    AlertScript script;
    script.ChooseFile(PictureChooser(), PathOf("ART\\legend.bmp"));
    script.Dialog(kPrefs)
        .Click(13)
        .Click(503)
        .Click(504)
        .Call([&](HWND) { pendingWhileOpen = Exists("lgndtemp.bmp"); })
        .Click(3);
    PreferencesDialog();
    EXPECT_TRUE(script.boxes.empty());
  }
  EXPECT_TRUE(pendingWhileOpen);
  EXPECT_EQ(LegendBytes(), old) << "Cancel keeps the legend picture";
  EXPECT_EQ(gSettings.LegendMode, kLegendFromLayers) << "Cancel";
  {
    AlertScript script;
    script.Dialog(kPrefs).Click(1);
    PreferencesDialog();
  }
  EXPECT_FALSE(Exists("lgndtemp.bmp")) << "dropped when the dialog opened again";
  EXPECT_EQ(LegendBytes(), old);
  {
    AlertScript script;
    script.ChooseFile(PictureChooser(), PathOf("ART\\legend.bmp"));
    script.Dialog(kPrefs).Click(13).Click(504).Click(1);
    PreferencesDialog();
  }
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
  std::vector<bool> pending;
  AlertScript script;
  script.ChooseFile(PictureChooser(), PathOf("ART\\other.bmp"));
  script.ChooseFile(PictureChooser(), PathOf("legend.bmp"));
  script.Dialog(kPrefs)
      .Click(13)
      .Click(504)
      .Call([&](HWND) { pending.push_back(Exists("lgndtemp.bmp")); })
      .Click(504)
      .Call([&](HWND) { pending.push_back(Exists("lgndtemp.bmp")); })
      .Click(1);
  PreferencesDialog();
  EXPECT_EQ(pending, (std::vector<bool>{true, false}));
  EXPECT_EQ(LegendBytes(), old);
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(PreferencesTest, CancelledOrUnreadableChoiceKeepsTheLegend) {
  WriteFile("legend.bmp", SolidBmpBytes(4, 4, RGB(255, 0, 0)));
  WriteFile("broken.bmp", std::vector<uint8_t>{'B', 'M', 1, 2, 3});
  const std::string old = LegendBytes();
  AlertScript script;
  script.CancelFile(PictureChooser());
  script.ChooseFile(PictureChooser(), PathOf("broken.bmp"));
  script.Dialog(kPrefs).Click(13).Click(504).Click(504).Click(1);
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
  HANDLE held =
      CreateFileA(PathOf("legend.bmp").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  AlertScript script;
  script.ChooseFile(PictureChooser(), PathOf("ART\\other.bmp"));
  script.Dialog(kPrefs).Click(13).Click(504).Click(1);
  PreferencesDialog();
  CloseHandle(held);
  EXPECT_EQ(LegendBytes(), old);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("MoveFileExA()"), std::string::npos) << script.boxes[0].text;
}

// The clipboard's picture, when the user takes it (alert 3700).
class LegendClipboardTest : public PreferencesTest {
 protected:
  static void PutOnClipboard(UINT format, HANDLE data) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(format, data);
    CloseClipboard();
  }
  // Without a clipboard to hold it (no system clipboard here) there is nothing to test.
  static bool ClipboardHolds(UINT format) { return IsClipboardFormatAvailable(format) != 0; }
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
  if (!ClipboardHolds(CF_DIB)) GTEST_SKIP() << "no clipboard";
  AlertScript script;
  script.Dialog(3700).Click(1);
  EXPECT_EQ(ChooseLegendPicture(), 0);
  std::vector<uint8_t> written = ReadFile("lgndtemp.bmp");
  ASSERT_GT(written.size(), 54u);
  EXPECT_EQ(written[0], 'B');
  std::vector<uint8_t> expected = SolidBmpBytes(5, 3, RGB(0, 128, 0));
  EXPECT_EQ(std::vector<uint8_t>(written.begin() + 54, written.end()),
            std::vector<uint8_t>(expected.begin() + 54, expected.end()));
}

TEST_F(LegendClipboardTest, FileAnswerSkipsTheClipboard) {
  PutOnClipboard(CF_DIB, PackedBytes(SolidBmpBytes(5, 3, RGB(0, 128, 0)), 0));
  if (!ClipboardHolds(CF_DIB)) GTEST_SKIP() << "no clipboard";
  AlertScript script;
  script.Dialog(3700).Click(2);
  script.CancelFile(PictureChooser());
  EXPECT_EQ(ChooseLegendPicture(), -1);
  EXPECT_FALSE(Exists("lgndtemp.bmp"));
}

// A DIB whose header promises more bytes than it holds is never copied.
TEST_F(LegendClipboardTest, ShortClipboardDIBIsNotTaken) {
  PutOnClipboard(CF_DIB, PackedBytes(SolidBmpBytes(16, 16, RGB(0, 128, 0)), 200));
  if (!ClipboardHolds(CF_DIB)) GTEST_SKIP() << "no clipboard";
  AlertScript script;
  script.Dialog(3700).Click(1);
  i32 status = ChooseLegendPicture();
  if (status == 0) {
    // The system made a bitmap of it: what was written is a whole picture.
    std::vector<uint8_t> written = ReadFile("lgndtemp.bmp");
    PackedDIB dib = nullptr;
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
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, 3, 2};
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  PutOnClipboard(CF_BITMAP, bitmap);
  if (!ClipboardHolds(CF_BITMAP)) GTEST_SKIP() << "no clipboard";
  AlertScript script;
  script.Dialog(3700).Click(1);
  EXPECT_EQ(ChooseLegendPicture(), 0);
  std::vector<uint8_t> written = ReadFile("lgndtemp.bmp");
  PackedDIB dib = nullptr;
  ASSERT_EQ(DIBFromBmpBytes(written.data(), written.size(), &dib), 0);
  const void* header = GlobalLock(dib);
  EXPECT_EQ(DIBWidth(header), 3);
  EXPECT_EQ(DIBHeight(header), 2);
  GlobalUnlock(dib);
  DisposeDIB(dib);
}

}  // namespace
