// Menu commands whose actions live in other libraries, run through
// HandleMenuCommand on a drawn fixture map: the picture file written, the
// printer reached through the device seam, the clipboard filled, and the
// graphics submenus' number ranges changing the selected objects.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/drawing_fixture.h"
#include "render/output/picture_save.h"
#include "render/output/print_dialog.h"
#include "render/output/print_job.h"
#include "resources/resource.h"
#include "shell/commands/menu_command.h"
#include "shell/message_bar.h"
#include "shell/shell_state.h"
#include "store/compaction/compact_maps.h"
#include "store/edits/edit_hooks.h"
#include "store/records/object_file.h"
#include "store/tables/store_test_seams.h"
#include "store/tables/layer_lock.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "store/users/administration.h"
#include "support/alert_script.h"
#include "support/fake_printer.h"
#include "toolbox/drawing/dib.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

// Sends the command the way the main window would, but with a null window handle.
void RunCommand(i32 command) { HandleMenuCommand(nullptr, WM_COMMAND, (WPARAM)command, 0); }

// Sets up a drawn map with one red box on an editable layer, a hidden main window and the object
// and undo lists, which the commands below act on. SetUp changes global state, so everything it
// touches has to be put back in TearDown.
class WiredCommands : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // A copy of the whole settings block, taken before the first change, so that TearDown can
    // restore it in one assignment.
    saved_ = gSettings;
    EditSettings().LegendShown = EditSettings().ScaleBarShown = EditSettings().TimeStampShown = 0;
    EditSettings().MarkedPointShown = 0;
    SetSelectedOnlyForPictures(0);
    // A plain popup without WS_VISIBLE, so it never appears; it has the size of the canvas the
    // tests measure against.
    window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, kCanvasW, kCanvasH, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    // The window is made known in two places, and both are set to null in TearDown before it is
    // destroyed.
    NoteMainWindow(window_);
    SetMainWindow(window_);
    MakeMap({{"Things"}});
    things_ = Layer("Things");
    // Loading locks every layer; the user may edit this one.
    EditLayerAt(LayerIDToIndex(things_))->lockState = kLockOwnUnlocked;
    EditSettings().EditPermission = 1;
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    box_ = AddBox("Things", kObjectRect, PixelWRect(100, 100, 200, 150), Graphics(kRed, 1, 1, 1));
    // Writes out what the drawing calls left in the buffers, so that the tests start with the map
    // complete in its files.
    FlushBufferedFiles();
  }
  // Undoes SetUp roughly in reverse. The hooks and seams go first, so no test's replacement is
  // called during the cleanup; the undo state is emptied before its list is disposed of; the
  // window is destroyed after nothing refers to it, and the base fixture comes last.
  void TearDown() override {
    InstallEditHooks(nullptr);
    EditStoreTestSeams() = StoreTestSeams{};
    SetUndoNothing();
    DisposeObjectLists();
    DisposeUndoList();
    EditSettings() = saved_;
    DisposeMapImages();
    NoteMainWindow(nullptr);
    SetMainWindow(nullptr);
    QDSetPort(nullptr);
    // Only the printing test installs the fake printer.
    if (FakePrinter::dc) FakePrinter::Remove();
    QDDisposeCachedPorts();
    DestroyWindow(window_);
    DrawingTest::TearDown();
  }
  // Draws the map into the main image, as the map window's paint does.
  void Paint() {
    FlushBufferedFiles();
    ResetAbortPollThrottle();
    DrawFlags flags = {};
    // A failed ASSERT in a helper ends the helper but not the test that called it, so later checks
    // may fail as well.
    ASSERT_EQ(DrawMap(window_, DrawingTestState::mapRect, CurrentView, flags), kMapDrawn);
    SetMapImageCurrent(1);
  }
  ObjectGraphics StoredGraphics(i32 position) {
    // The graphics are read from the file, so a change still in the buffers must be written first.
    FlushBufferedFiles();
    ObjectGraphics g = {};
    // EXPECT is used because ASSERT needs a function returning void; after a failed read the
    // result is checked anyway.
    EXPECT_EQ(FSGetObjectGraphics(Obj(things_), position, &g), 0);
    return g;
  }
  // A file that can't be opened gives an empty vector, which the size check in the caller then
  // catches.
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
  }

  HWND window_ = nullptr;
  SettingsBlock saved_;
  i32 things_ = 0;
  i32 box_ = -1;
};

TEST_F(WiredCommands, SaveAsPictureWritesTheFileChosenInTheSaveDialog) {
  Paint();
  std::string path = PathOf("view.bmp");
  AlertScript script;
  script.ChooseFile(kSavePictureTemplate + 50, path, 1, kPictureBitmap);
  RunCommand(kCmdSaveAsPicture);
  ASSERT_EQ(script.files.size(), 1u);
  EXPECT_TRUE(script.files[0].isSave);
  std::vector<uint8_t> bytes = Bytes(path);
  // A bitmap file begins with a 14-byte file header and a 40-byte info header, 54 bytes together,
  // so anything longer has more than headers in it.
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  // Skips the 14-byte file header to reach the info header, where the width and height are.
  EXPECT_EQ(DIBWidth(bytes.data() + 14), kCanvasW);
  EXPECT_EQ(DIBHeight(bytes.data() + 14), kCanvasH);
  EXPECT_TRUE(script.boxes.empty());

  script.CancelFile(kSavePictureTemplate + 50);
  RunCommand(kCmdSaveAsPicture);
  // Compares the whole contents with those of the first save, not just the size.
  EXPECT_EQ(Bytes(path), bytes) << "a cancelled save leaves the file alone";
}

// Both dialogs are cancelled: the test shows that each command opens the right one, and nothing is
// read or written.
TEST_F(WiredCommands, ImportAndExportOpenTheirDialogs) {
  AlertScript script;
  script.CancelFile(kImportOpenExplorer);
  RunCommand(kCmdImport);
  ASSERT_EQ(script.files.size(), 1u);
  EXPECT_FALSE(script.files[0].isSave);
  EXPECT_EQ(script.files[0].templateNumber, kImportOpenExplorer);

  script.Dialog(kExportDialog).Click(kExportCancel);
  RunCommand(kCmdExport);
  ASSERT_FALSE(script.dialogs.empty());
  EXPECT_EQ(script.dialogs.back().templateNumber, kExportDialog);
  EXPECT_TRUE(script.dialogs.back().ended);
}

TEST_F(WiredCommands, PrintSetupAndPrintReachThePrinterThroughTheDeviceSeam) {
  FakePrinter::Install();
  AlertScript script;
  RunCommand(kCmdPrintSetup);
  ASSERT_EQ(FakePrinter::dialogFlags.size(), 1u);
  EXPECT_TRUE(FakePrinter::dialogFlags[0] & PD_PRINTSETUP);
  EXPECT_TRUE(FakePrinter::pages.empty());

  script.Dialog(kPrintDialog).Click(kPrintOkItem);
  RunCommand(kCmdPrint);
  // The count is 1 and not 2 because Print Setup went through the fake printer's dialog and not
  // through the script.
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(script.dialogs[0].templateNumber, kPrintDialog);
  ASSERT_EQ(FakePrinter::pages.size(), 1u);
  EXPECT_EQ(FakePrinter::ended, 1);
  // The map lands 1:1 at the printable rect's corner (24, 96): the red box's middle.
  EXPECT_EQ(FakePagePixel(FakePrinter::pages[0], 24 + 150, 96 + 125), (COLORREF)ColorTable[kRed]);

  // Cancelling the Print dialog prints nothing.
  script.Dialog(kPrintDialog).Click(kPrintCancelItem);
  RunCommand(kCmdPrint);
  // This is still the page printed before; a second one would make it 2.
  EXPECT_EQ(FakePrinter::pages.size(), 1u);
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(WiredCommands, CopyPutsTheMapOnTheClipboardAndKeepsTheMessage) {
  Paint();
  AlertScript script;
  SetMessageText("Elm Street");
  RunCommand(kCmdCopy);
  EXPECT_STREQ(LastMessageText(), "Elm Street");
  // A box here means the copy failed, which happens where no clipboard can be had, so the test is
  // skipped instead of failed.
  if (!script.boxes.empty()) GTEST_SKIP() << "no clipboard here: " << script.boxes[0].text;
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_DIB);
  ASSERT_NE(data, nullptr);
  // A CF_DIB block starts with the info header itself, so there is no file header to skip as in
  // the saved picture. The clipboard owns the memory: it is unlocked here but not freed.
  const uint8_t* dib = static_cast<const uint8_t*>(GlobalLock(data));
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(DIBWidth(dib), kCanvasW);
  EXPECT_EQ(DIBHeight(dib), kCanvasH);
  GlobalUnlock(data);
  CloseClipboard();
}

TEST_F(WiredCommands, CompactMapFilesAsksFirstAndACancelKeepsTheSelection) {
  // One selected object is enough to tell the two outcomes apart: it survives Cancel and is
  // dropped after OK.
  AddSelectedObject(map_, things_, box_);
  {
    AlertScript script;
    script.Dialog(kCompactConfirmDialog).Click(kCompactConfirmCancel);
    SetMessageText("Elm Street");
    RunCommand(kCmdCompactMapFiles);
    ASSERT_EQ(script.dialogs.size(), 1u);
    EXPECT_EQ(script.dialogs[0].templateNumber, kCompactConfirmDialog);
    EXPECT_STREQ(LastMessageText(), "") << "the command clears the message bar first";
    EXPECT_EQ(CountSelectedObjects(), 1);
  }
  AlertScript script;
  script.Dialog(kCompactConfirmDialog).Click(kCompactConfirmOK);
  RunCommand(kCmdCompactMapFiles);
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(CountSelectedObjects(), 0) << "compaction renumbers objects and drops the selection";
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(WiredCommands, AdministratorInSingleUserModeAsksBeforeBeginning) {
  AlertScript script;
  script.Dialog(kBeginAdministrationAlert).Click(1);
  RunCommand(kCmdAdministrator);
  // Exactly one dialog and no message box: the command goes no further than its question here.
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(script.dialogs[0].templateNumber, kBeginAdministrationAlert);
  EXPECT_TRUE(script.boxes.empty());
}

// The graphics submenus: each range's first and last number, and the
// numbers just outside, which change nothing.
struct RangeCase {
  i32 command;
  i32 field;  // kGraphics*, or -1: the command changes nothing
  i16 value;  // the stored value after the command
};

TEST_F(WiredCommands, GraphicsRangeEdgesSetTheSelectedObjectsGraphics) {
  const ObjectGraphics start = Graphics(kBlue, 2, 3, 5, 9);
  // The widths start from the size the objects have and are passed by address, so LineStyleToPen
  // can replace them. The expected values come from the same conversion for styles 1 and 10, the
  // ends of the range.
  i16 styleFirst = 0, widthFirst = start.v[kGraphicsSize], styleLast = 0, widthLast = start.v[kGraphicsSize];
  LineStyleToPen(1, &styleFirst, &widthFirst);
  LineStyleToPen(10, &styleLast, &widthLast);
  // The symbol numbers don't run one for one: the first two commands both store 1 and the third
  // stores 2. The command for another colour is missing because it opens a colour dialog; it has
  // its own test below.
  const RangeCase cases[] = {
      {kCmdColorFirst - 1, -1, 0},
      {kCmdColorFirst, kGraphicsColor, ColorIndexToNum(1)},
      {kCmdColorLast, kGraphicsColor, ColorIndexToNum(16)},
      {kCmdColorOther + 1, -1, 0},
      {kCmdLineStyleSolid - 1, -1, 0},
      {kCmdLineStyleSolid, kGraphicsLineStyle, styleFirst},
      {kCmdLineStyleRailroad, kGraphicsLineStyle, styleLast},
      {kCmdFillPatternFirst, kGraphicsFill, 1},
      {kCmdFillPatternLast, kGraphicsFill, 10},
      {kCmdFillPatternLast + 1, -1, 0},
      {kCmdSymbolFirst - 1, -1, 0},
      {kCmdSymbolFirst, kGraphicsSymbol, 1},
      {kCmdSymbolFirst + 1, kGraphicsSymbol, 1},
      {kCmdSymbolFirst + 2, kGraphicsSymbol, 2},
      {kCmdSymbolLast, kGraphicsSymbol, 255},
      {kCmdSymbolLast + 1, -1, 0},
  };
  // A point shows symbol and colour, a polygon line style and fill; both are selected.
  i32 point = AddBox("Things", kObjectPoint, PixelWRect(300, 200, 301, 201), start);
  i32 polygon = AddLine("Things", kObjectPolygon, {{20, 20, true}, {60, 20, false}, {40, 60, false}}, start);
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.command);
    // Every object starts afresh, so that no command's value is already stored.
    for (i32 pos : {point, polygon}) ASSERT_EQ(FSSetObjectGraphics(Obj(things_), pos, start), 0);
    // Read back from the file and not copied from start, so the comparison is between two stored
    // records.
    ObjectGraphics pointBefore = StoredGraphics(point), polygonBefore = StoredGraphics(polygon);
    RemoveAllSelectedObjects();
    ASSERT_EQ(AddSelectedObject(map_, things_, point), 1);
    ASSERT_EQ(AddSelectedObject(map_, things_, polygon), 1);
    // Clears what the command before left to undo, so each number starts from the same state.
    SetUndoNothing();
    // A new script for every number, so the box count belongs to this command alone.
    AlertScript script;
    RunCommand(c.command);
    // A number beside a range is no command: it is reported, and changes nothing.
    if (c.field < 0) {
      ASSERT_EQ(script.boxes.size(), 1u);
      EXPECT_NE(script.boxes[0].text.find("HandleMenuCommand()"), std::string::npos);
    } else {
      EXPECT_TRUE(script.boxes.empty());
    }
    ObjectGraphics pointNow = StoredGraphics(point), polygonNow = StoredGraphics(polygon);
    // The unselected box keeps its graphics.
    EXPECT_EQ(StoredGraphics(box_).v[kGraphicsColor], ColorIndexToNum(kRed));
    if (c.field < 0) {
      // Compares the whole record, so a change to a field the table doesn't mention is caught too.
      EXPECT_EQ(memcmp(&pointNow, &pointBefore, sizeof pointNow), 0);
      EXPECT_EQ(memcmp(&polygonNow, &polygonBefore, sizeof polygonNow), 0);
      continue;
    }
    // Picks the object on which the field is visible: line style and fill are read from the
    // polygon, colour and symbol from the point.
    bool onPolygon = c.field == kGraphicsLineStyle || c.field == kGraphicsFill;
    const ObjectGraphics& now = onPolygon ? polygonNow : pointNow;
    EXPECT_EQ(now.v[c.field], c.value);
    if (c.field == kGraphicsLineStyle) {
      // A line style also sets the pen's width, which is stored in the size field.
      EXPECT_EQ(now.v[kGraphicsSize], c.command == kCmdLineStyleSolid ? widthFirst : widthLast);
    }
    // Colour applies to both kinds of object, so the polygon is checked here in addition to the
    // point above.
    if (c.field == kGraphicsColor) {
      EXPECT_EQ(polygonNow.v[kGraphicsColor], c.value);
    }
  }
}

TEST_F(WiredCommands, OtherColourAsksForTheColourAndACancelChangesNothing) {
  // Static, so the lambda below can count without a capture and still be stored as a plain
  // function. It is set to 0 separately because a static keeps its value if the test is repeated
  // in one run.
  static i32 asked;
  asked = 0;
  // Stands in for the colour dialog. Returning 0 means cancelled, and the colour is left
  // unwritten; TearDown puts the real seam back.
  EditStoreTestSeams().pickCustomColour = [](COLORREF, COLORREF*) -> i32 {
    ++asked;
    return 0;
  };
  ObjectGraphics before = StoredGraphics(box_);
  AddSelectedObject(map_, things_, box_);
  AlertScript script;
  RunCommand(kCmdColorOther);
  // Without this check the test would also pass if the command did nothing at all.
  EXPECT_EQ(asked, 1);
  ObjectGraphics after = StoredGraphics(box_);
  EXPECT_EQ(memcmp(&after, &before, sizeof after), 0);
  EXPECT_TRUE(script.boxes.empty());
}

}  // namespace
