/*
 * Checks that the enabled and checked items of the program's menu bar follow the selection, the
 * edit settings and the search collection. Each test selects from a map holding a point, a line
 * and a picture on separate layers, calls Step to run the idle update, and reads the outcome back
 * from the menu. The marks of a single selected object are cached between steps, so a change to
 * its stored graphics has to be announced before the menus show it. Selection, cache and settings
 * are shared state that outlives a test, which is why SetUp resets them all.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/drawing_fixture.h"
#include "render/view.h"
#include "resources/resource.h"
#include "shell/commands/idle_step.h"
#include "store/tables/object_lists.h"
#include "toolbox/drawing/port_pens.h"

namespace {

// GetMenuState returns -1, all bits set, for a command the bar lacks, so such a command reads as
// disabled here but as checked in Checked.
bool Enabled(HMENU bar, UINT command) {
  return !(GetMenuState(bar, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
}
bool Checked(HMENU bar, UINT command) { return (GetMenuState(bar, command, MF_BYCOMMAND) & MF_CHECKED) != 0; }
// The position counts within the Objects menu, not the bar. For an item that opens a submenu
// GetMenuState also reports the item count in the high byte, which this low-bit mask ignores.
bool SubmenuEnabled(HMENU bar, int position) {
  HMENU objects = GetSubMenu(bar, kObjectsMenuPosition);
  return !(GetMenuState(objects, (UINT)position, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
}
// Looks at one level of the submenu only; each comparison adds 0 or 1.
int CountChecks(HMENU bar, int position) {
  HMENU menu = GetSubMenu(GetSubMenu(bar, kObjectsMenuPosition), position);
  int n = 0;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) n += (GetMenuState(menu, (UINT)i, MF_BYPOSITION) & MF_CHECKED) != 0;
  return n;
}

class IdleMenus : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    bar_ = LoadMenuA(GetModuleHandleA(nullptr), "VELDRAN");
    ASSERT_TRUE(bar_);
    MakeMap({{"Points"}, {"Lines"}, {"Pictures"}});
    point_ = AddBox("Points", kObjectPoint, PixelWRect(10, 10, 10, 10), Graphics(kRed, 1, 1, 2, 7));
    line_ = AddLine("Lines", kObjectPolyline, {{10, 10, true}, {50, 50, false}}, Graphics(kBlue, 1, 3));
    picture_ = AddBox("Pictures", kObjectPicture, PixelWRect(20, 20, 60, 60), Graphics(kBlack), "", "PIC.BMP");
    FlushBufferedFiles();
    RemoveAllSelectedObjects();
    ResetGraphicsMenus();
    // The baseline that single cases depart from: editing allowed and no marked point shown.
    EditSettings().EditPermission = 1;
    EditSettings().MarkedPointShown = 0;
    EditSettings().UndoKind = 0;
    SetPreviousView(EmptyWRect);
  }
  void TearDown() override {
    RemoveAllSelectedObjects();
    ResetGraphicsMenus();
    // The bar is never attached to a window, so no window frees it and the fixture has to.
    DestroyMenu(bar_);
    DrawingTest::TearDown();
  }
  // One idle pass. Closing the buffered files first means that an open file slot afterwards was
  // opened by this very pass, which the cache test relies on.
  void Step() {
    CloseBufferedFiles();
    EnableMenuItems(bar_);
    UpdateGraphicsMenus(bar_);
  }
  void Select(const char* layer, i32 position) { AddSelectedObject(map_, Layer(layer), position); }

  HMENU bar_ = nullptr;
  // Positions within each object's own layer, so Select needs the layer name along with them.
  i32 point_ = 0, line_ = 0, picture_ = 0;
};

// What each selection enables and checks, read from the menus.
TEST_F(IdleMenus, SelectionEnablesAndChecksTheMenus) {
  enum Pick { kNone, kPoint, kLine, kPicture, kTwo, kBrowse, kMarked };
  // kBrowse is kPoint without edit permission and loses only Move Objects to Map and Import.
  // kMarked is kLine with the marked point shown and gains the two marked-point commands. kTwo
  // enables all four graphics submenus, even fill, which neither of its objects enables alone.
  const struct {
    Pick pick;
    bool clear, settings, segment, vertex, moveToMap, importItem, markedItems, moveVertex;
    bool color, lineStyle, fill, symbol;
  } cases[] = {
      {kNone, false, false, false, false, false, true, false, false, false, false, false, false},
      {kPoint, true, true, false, false, true, true, false, false, true, false, false, true},
      {kLine, true, true, true, true, true, true, false, false, true, true, false, false},
      {kPicture, true, true, false, false, true, true, false, false, false, false, false, false},
      {kTwo, true, false, false, false, true, true, false, false, true, true, true, true},
      {kBrowse, true, true, false, false, false, false, false, false, true, false, false, true},
      {kMarked, true, true, true, true, true, true, true, true, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pick);
    RemoveAllSelectedObjects();
    EditSettings().EditPermission = c.pick != kBrowse;
    EditSettings().MarkedPointShown = c.pick == kMarked;
    if (c.pick == kPoint || c.pick == kBrowse || c.pick == kTwo) Select("Points", point_);
    if (c.pick == kLine || c.pick == kTwo || c.pick == kMarked) Select("Lines", line_);
    if (c.pick == kPicture) Select("Pictures", picture_);
    Step();
    EXPECT_EQ(Enabled(bar_, kCmdClear), c.clear);
    EXPECT_EQ(Enabled(bar_, kCmdMoveObjectsToLayer), c.clear) << "Move Objects to Layer";
    EXPECT_EQ(Enabled(bar_, kCmdObjectSettings), c.settings);
    EXPECT_EQ(Enabled(bar_, kCmdSegmentSettings), c.segment);
    EXPECT_EQ(SubmenuEnabled(bar_, kVertexMenuPosition), c.vertex);
    EXPECT_EQ(Enabled(bar_, kCmdInsertVertexAtFocusPoint), c.vertex);
    EXPECT_EQ(Enabled(bar_, kCmdMoveObjectsToMap), c.moveToMap);
    EXPECT_EQ(Enabled(bar_, kCmdImport), c.importItem);
    EXPECT_EQ(Enabled(bar_, kCmdCenterOnMarkedPoint), c.markedItems);
    EXPECT_EQ(Enabled(bar_, kCmdMoveVertexToMarkedPoint), c.moveVertex);
    EXPECT_EQ(SubmenuEnabled(bar_, kColorMenuPosition), c.color);
    // The line style, fill and symbol submenus directly follow the color submenu, so they are
    // reached by offset from its position.
    EXPECT_EQ(SubmenuEnabled(bar_, kColorMenuPosition + 1), c.lineStyle);
    EXPECT_EQ(SubmenuEnabled(bar_, kColorMenuPosition + 2), c.fill);
    EXPECT_EQ(SubmenuEnabled(bar_, kColorMenuPosition + 3), c.symbol);
    // Copy copies the map: enabled always; Cut and Paste never.
    EXPECT_TRUE(Enabled(bar_, kCmdCopy));
    EXPECT_FALSE(Enabled(bar_, kCmdCut));
    EXPECT_FALSE(Enabled(bar_, kCmdPaste));
    // With no object or with two there is no single set of graphics to show, so nothing may stay
    // checked from the case before.
    if (c.pick == kTwo || c.pick == kNone) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(CountChecks(bar_, kColorMenuPosition + k), 0) << k;
    }
  }
}

// Export... has something to write while objects are selected or the
// search collection holds entries, and only then: with nothing selected a
// collection alone keeps it enabled, as Copy to Search Collection, which
// needs a selection, is not.
TEST_F(IdleMenus, ExportStaysEnabledForACollectionWithNothingSelected) {
  const struct {
    const char* what;
    bool selected, collected;
    bool exportItem, copyToCollection;
  } cases[] = {
      {"nothing", false, false, false, false},
      {"a collection only", false, true, true, false},
      {"a selection only", true, false, true, true},
      {"both", true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveAllSelectedObjects();
    ClearSearchCollection();
    if (c.selected) Select("Lines", line_);
    if (c.collected) ASSERT_EQ(AddCollectedObject(map_, Layer("Points"), point_, "", 0), 1);
    // Confirms that collecting an object did not also select it, or the collection-only case would
    // prove nothing.
    ASSERT_EQ(CountSelectedObjects(), c.selected ? 1 : 0);
    Step();
    EXPECT_EQ(Enabled(bar_, kCmdExport), c.exportItem);
    EXPECT_EQ(Enabled(bar_, kCmdCopyToSearchCollection), c.copyToCollection);
  }
  // The fixture's own SetUp and TearDown leave the collection alone, so it is emptied here for
  // later tests.
  ClearSearchCollection();
}

TEST_F(IdleMenus, OnePointChecksItsSymbolAndColourAndFollowsAColourChange) {
  Select("Points", point_);
  Step();
  EXPECT_TRUE(Checked(bar_, kCmdSymbolFirst + 7)) << "symbol 7";
  // Colors count from 1 and symbols from 0: color 1 is kCmdColorFirst itself, while symbol 7 is
  // kCmdSymbolFirst + 7.
  EXPECT_TRUE(Checked(bar_, kCmdColorFirst - 1 + kRed)) << "red";
  EXPECT_EQ(CountChecks(bar_, kColorMenuPosition), 1);
  // The store changes the colour; the command marks the graphics for a recheck.
  BufferedFile* f = Obj(Layer("Points"));
  ASSERT_EQ(FSSetObjectGraphics(f, point_, Graphics(kBlue, 1, 1, 2, 7)), 0);
  FlushBufferedFiles();
  Step();
  EXPECT_TRUE(Checked(bar_, kCmdColorFirst - 1 + kRed)) << "the cache holds until told";
  // The selection is still the same object, so without this mark the step would keep the check on
  // red.
  MarkGraphicsRecheck();
  Step();
  EXPECT_TRUE(Checked(bar_, kCmdColorFirst - 1 + kBlue));
  EXPECT_FALSE(Checked(bar_, kCmdColorFirst - 1 + kRed));
}

TEST_F(IdleMenus, ASecondStepWithTheSameSelectionOpensNoFile) {
  Select("Lines", line_);
  Step();
  EXPECT_NE(BufferedFileCache.obj.slot[0].file.ref, 0) << "the first step reads the object";
  Step();
  // Step closed the files beforehand, so a zero ref shows that this pass opened no object file in
  // that slot.
  EXPECT_EQ(BufferedFileCache.obj.slot[0].file.ref, 0) << "the second finds it in the cache";
  EXPECT_EQ(CheckedObject.position, line_);
  ForgetCheckedObject();  // the object's attributes were written
  Step();
  EXPECT_NE(BufferedFileCache.obj.slot[0].file.ref, 0) << "read afresh";
}

TEST_F(IdleMenus, ADamagedObjectsMarksStayOffUntilItIsMended) {
  Select("Points", point_);
  // Damage: every object file of the map cut short before the graphics.
  CloseBufferedFiles();
  std::vector<std::pair<std::string, std::vector<uint8_t>>> saved;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(PathOf("MAPA\\*.OBJ").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // FindFirstFileA has already delivered the first match, so the body runs before FindNextFileA is
  // asked for another.
  do {
    std::string rel = std::string("MAPA\\") + fd.cFileName;
    saved.push_back({rel, ReadFile(rel)});
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  // Keeps the first 20 bytes of each file, which requires every one to be at least that long; the
  // full contents stay in saved for mending.
  for (auto& file : saved) WriteFile(file.first, std::vector<uint8_t>(file.second.begin(), file.second.begin() + 20));
  {
    AlertScript script;  // the file layer reports the damage
    Step();
    EXPECT_EQ(CountChecks(bar_, kColorMenuPosition + 3), 0);
    EXPECT_FALSE(GraphicsChecksShown);
    // Because the failed object is not recorded as checked, the next step tries it again. That is
    // how the mended files are picked up below with neither MarkGraphicsRecheck nor
    // ForgetCheckedObject.
    EXPECT_NE(CheckedObject.position, point_) << "a failed read is not cached";
    Step();
    EXPECT_FALSE(GraphicsChecksShown) << "read again, still damaged";
  }
  // The files are closed again before the full contents go back, so the last step reads the mended
  // versions.
  CloseBufferedFiles();
  for (auto& file : saved) WriteFile(file.first, file.second);
  Step();
  EXPECT_TRUE(GraphicsChecksShown);
  EXPECT_TRUE(Checked(bar_, kCmdSymbolFirst + 7));
}

}  // namespace
