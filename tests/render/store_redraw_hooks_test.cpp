// The store's calls up that the view fills at start-up, through the
// program's own installer: the symbol font a selection leaves for the
// Symbol menu, and the "Extend Map?" dialog with drawing held off.
#include <gtest/gtest.h>

#include <string>

#include "drawing_fixture.h"
#include "render/draw_state.h"
#include "render/store_redraw_hooks.h"
#include "render/text_metrics.h"
#include "resources/resource.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "support/alert_script.h"
#include "toolbox/memory/alerts.h"

namespace {

class StoreRedrawHooks : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    InstallStoreRedrawHooks();
  }
  void TearDown() override {
    RemoveStoreRedrawHooks();
    SetSymbolFontName("");
    DisposeObjectLists();
    DisposeAlternateFonts();
    SetDrawingBlocked(0);
    DrawingTest::TearDown();
  }
};

// Each selection sets the symbol font to the alternate font of the object's
// layer, or to the empty string (the program's own font) when it has none.
TEST_F(StoreRedrawHooks, ASelectionLeavesItsLayersAlternateFontForTheSymbolMenu) {
  MakeMap({{"Wells"}, {"Roads"}});
  i32 well = AddBox("Wells", kObjectPoint, PixelWRect(50, 50, 60, 60), Graphics(kBlue));
  i32 road = AddBox("Roads", kObjectRect, PixelWRect(100, 100, 150, 150), Graphics(kBlue));
  i32 font = AddAlternateFont("Wingdings");
  ASSERT_GE(font, 0);
  EditLayerAt(LayerIDToIndex(Layer("Wells")))->alternateFont = (u8)font;
  ASSERT_EQ(CreateObjectLists(), 0);

  ASSERT_EQ(AddSelectedObject(map_, Layer("Wells"), well), 1);
  EXPECT_STREQ(SymbolFontName, "Wingdings");
  ASSERT_EQ(AddSelectedObject(map_, Layer("Roads"), road), 1);
  EXPECT_STREQ(SymbolFontName, "") << "a layer without an alternate font gives the program's own";
  RemoveAllSelectedObjects();
  ASSERT_EQ(AddSelectedObject(map_, Layer("Wells"), well), 1);
  EXPECT_STREQ(SymbolFontName, "Wingdings");
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  std::string out;
  for (char c : text)
    if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
  return out;
}

// An object moved beyond its map's border: the beep, dialog 4700 naming the
// map with drawing blocked while it is up, then once only until the idle
// step clears the flag. A caution box shown earlier in the same step does
// not send the warning to the message bar.
TEST_F(StoreRedrawHooks, AnObjectMovedBeyondTheBorderShowsExtendMapWithDrawingBlocked) {
  MakeMap({{"Roads"}});
  i32 inside = AddBox("Roads", kObjectRect, PixelWRect(100, 100, 150, 150), Graphics(kBlue));
  AddBox("Roads", kObjectRect, PixelWRect(200, 200, 260, 260), Graphics(kBlue));
  SetExtendMapWarned(0);
  SetUseAlertBox(1);
  AlertScript script;
  i32 blockedInside = -1;
  script.Dialog(kExtendMapAlert).Call([&](HWND) { blockedInside = IsDrawingBlocked(); }).Click(kExtendMapAlertOK);
  CautionAlert("An earlier alert of the same step.");
  ASSERT_EQ(script.boxes.size(), 1u);

  WRect border = GetMapWRectByID(map_);
  ASSERT_EQ(ChangeObjectWRect(map_, Layer("Roads"), inside, nullptr, border.xMax - border.xMin, 0), 0);
  ASSERT_EQ(script.dialogs.size(), 1u) << "no Extend Map? dialog";
  const ShownDialog& shown = script.dialogs[0];
  EXPECT_EQ(shown.templateNumber, kExtendMapAlert);
  EXPECT_EQ(shown.title, "Extend Map?");
  EXPECT_EQ(OneLine(shown.shownTexts.at(kExtendMapAlertText)),
            "You have moved or placed an object onto the map Alpha, forcing the border of that map to be "
            "extended to encompass the object.");
  EXPECT_EQ(shown.shownTexts.at(kExtendMapAlertUndoText),
            "If creating/moving this object was a mistake, use the Undo menu item, or move the object to a "
            "different map.");
  EXPECT_EQ(blockedInside, 1) << "the map was free to draw behind the dialog";
  EXPECT_EQ(IsDrawingBlocked(), 0) << "drawing stays blocked after the dialog";
  EXPECT_EQ(ExtendMapWarned, 1);
  EXPECT_EQ(script.boxes.size(), 1u) << "the warning came as a box as well";
  for (const std::string& t : script.barTexts) EXPECT_EQ(t.find("Alpha"), std::string::npos) << t;

  // Moved further out in the same step: no second warning.
  ASSERT_EQ(ChangeObjectWRect(map_, Layer("Roads"), inside, nullptr, border.xMax - border.xMin, 0), 0);
  EXPECT_EQ(script.dialogs.size(), 1u);
  SetExtendMapWarned(0);
}

// A step that had drawing blocked already keeps it blocked after the dialog.
TEST_F(StoreRedrawHooks, TheExtendMapDialogPutsBackTheBlockItFound) {
  MakeMap({{"Roads"}});
  i32 inside = AddBox("Roads", kObjectRect, PixelWRect(100, 100, 150, 150), Graphics(kBlue));
  SetExtendMapWarned(0);
  AlertScript script;
  script.Dialog(kExtendMapAlert).Click(kExtendMapAlertOK);
  SetDrawingBlocked(1);
  WRect border = GetMapWRectByID(map_);
  ASSERT_EQ(ChangeObjectWRect(map_, Layer("Roads"), inside, nullptr, 0, 2 * (border.yMax - border.yMin)), 0);
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(IsDrawingBlocked(), 1);
  SetExtendMapWarned(0);
}

}  // namespace
