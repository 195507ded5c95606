/*
 * Checks where the map's boxes (Legend, scale bar, time stamp, reference view) lie, how large they
 * are, and how commands, drags and layer changes affect their windows. The first tests compute
 * rectangles from a given map rectangle with no window at all; the later ones run on the real main
 * window from the fixture, with scripted dialogs and mouse. A box's position is stored in 32000ths
 * of the map's height and width, v before h, and gives the centre of the box. Settings and the
 * layer table are global, so tests that swap in their own table put the saved one back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "render/boxes/box_frame.h"
#include "render/boxes/box_rects.h"
#include "render/boxes/legend.h"
#include "render/boxes/scale_bar.h"
#include "resources/resource.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/boxes/box_windows.h"
#include "shell/commands/menu_command.h"
#include "shell/layers/layer_list_dialog.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "render/set_view.h"
#include "render/view.h"
#include "store/tables/store_hooks.h"
#include "support/alert_script.h"
#include "boxes_palette_fixture.h"
#include "toolbox/drawing/draw_shapes.h"

namespace {

Rect MakeRect(i16 left, i16 top, i16 right, i16 bottom) {
  Rect r;
  QDSetRect(&r, left, top, right, bottom);
  return r;
}

i32 Width(Rect r) { return r.right - r.left; }
i32 Height(Rect r) { return r.bottom - r.top; }

// Boxes measured on the screen (96 dpi under the test driver).
class BoxRects : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingsDefaults(&EditSettings());
    // At 96 dpi a quarter inch is 24 pixels, the row height that the expected sizes below are
    // built on.
    ASSERT_EQ(GetScreenDPI(), 96) << "the sizes below are those of a 96 dpi screen";
  }
  void TearDown() override {
    // Drops a list that a test installed, so the next one does not count its rows.
    ReplaceLegendLayerList(0);
    SetSettingsDefaults(&EditSettings());
  }
  // The map is 1000 by 700 and starts away from the origin, so leaving out its left or top offset
  // would show.
  const Rect map_ = MakeRect(40, 20, 1040, 720);
};

TEST_F(BoxRects, FreshScaleBarTakesItsSingleprecisionDefaultPosition) {
  Rect r = GetScaleBarRect(map_);
  // As a float 0.7 is slightly too small, so 32000 times it lies just under 22400 and truncates to
  // 22399.
  EXPECT_EQ(gSettings.ScaleBarPosition.v, 22399) << "0.7 of 32000 in single precision";
  EXPECT_EQ(gSettings.ScaleBarPosition.h, 25600);
  // The centre is 40 + 1000 * 25600 / 32000 = 840 across and 20 + 700 * 22399 / 32000 = 509 down,
  // with whole-number division.
  EXPECT_EQ((r.left + r.right) / 2, 40 + 800);
  EXPECT_EQ((r.top + r.bottom) / 2, 20 + 700 * 22399 / 32000);
  // The content is three inches wide, 3 * 96 = 288, and 6 pixels of margin are added in each
  // direction.
  EXPECT_EQ(Width(r), 288 + 6);
  EXPECT_EQ(Height(r), 24 * CountScaleBarRows() + 6);
}

TEST_F(BoxRects, FreshPositionsOfEveryBox) {
  // The rectangles are asked for first and the positions read afterwards, because the test is
  // about what the settings hold once a box has been measured.
  GetRefViewRect(map_);
  GetLegendRect(map_);
  GetTimeStampRect(map_, 0);
  struct {
    const Point& position;
    i16 v, h;
  } cases[] = {{gSettings.RefViewPosition, 6400, 25600},
               {gSettings.LegendPosition, 16000, 12800},
               {gSettings.TimeStampPosition, 22399, 6400}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.position.v, c.v);
    EXPECT_EQ(c.position.h, c.h);
  }
}

TEST_F(BoxRects, ThreeRowListLegendIs198By106) {
  EditSettings().LegendMode = kLegendFromList;
  // No count is passed along with the list, so the three rows have to follow from the size of the
  // handle.
  ReplaceLegendLayerList(MyNewHandle(3 * (i32)sizeof(LayerRecord)));
  ASSERT_TRUE(LegendLayerList);
  std::memset(*LegendLayerList, 0, 3 * sizeof(LayerRecord));
  ASSERT_EQ(CountLegendRows(), 3);
  Rect r = GetLegendRect(map_);
  // The width is two inches and the margin, 192 + 6. The height is (3 + 1) * 0.25 + 0.05 = 1.05
  // inches, or 100.8 pixels, cut to 100, and 6 more make 106.
  EXPECT_EQ(Width(r), 198);
  EXPECT_EQ(Height(r), 106);
}

TEST_F(BoxRects, LegendModeOutsideItsFourIsOnlyTheMargin) {
  // Modes just below and above the valid range, and one further off. The content counts as 0 by 0,
  // so only the 6 pixel margin is left.
  for (i16 mode : {(i16)-1, (i16)4, (i16)7}) {
    EditSettings().LegendMode = mode;
    Rect r = GetLegendRect(map_);
    EXPECT_EQ(Width(r), 6) << mode;
    EXPECT_EQ(Height(r), 6) << mode;
  }
}

TEST_F(BoxRects, LegendBeforeTheLayersAreLoadedHasNoRowsAndNoAlert) {
  // The window is laid out (and the Legend measured) before the layers load.
  i32 savedCount = LayerCount;
  // The real table is swapped for none and kept, so that it can be put back at the end.
  Handle savedList = ReplaceLayerTable(0, 0);
  AlertScript script;
  EditSettings().LegendShown = 1;
  EditSettings().LegendMode = kLegendFromLayers;
  EXPECT_EQ(CountLegendRows(), 0);
  Rect r = GetLegendRect(map_);
  EXPECT_EQ(Width(r), 198);
  // With no rows the height is 0.25 + 0.05 inches, 28.8 pixels cut to 28, plus the margin of 6.
  EXPECT_EQ(Height(r), 34) << "the title row alone";
  i32 shown = -1;
  // Having no layers must still give a valid handle, because null would look like a failure. The
  // caller owns the copy and disposes it.
  Handle sorted = SortLayersByShownPlusName(&shown);
  EXPECT_TRUE(sorted) << "no layers is an empty copy";
  EXPECT_EQ(shown, 0);
  if (sorted) DisposeHandle(sorted);
  // The streamed text is evaluated only when the expectation fails, so reading boxes[0] is never
  // reached with an empty list.
  EXPECT_TRUE(script.boxes.empty()) << script.boxes[0].text;
  ReplaceLayerTable(savedList, savedCount);
}

TEST_F(BoxRects, MissingLegendPictureGivesTwoByAQuarterInch) {
  EditSettings().LegendMode = kLegendFromPartnerPicture;  // legend2.bmp is never shipped
  Rect r = GetLegendRect(map_);
  EXPECT_EQ(Width(r), 192 + 6);
  EXPECT_EQ(Height(r), 24 + 6);
}

TEST_F(BoxRects, EmptyTimeStampKeepsOneLineOfHeight) {
  EditSettings().DateLineKind = 0;
  EditSettings().TimeLineKind = 0;
  EditSettings().TimeStampComment[0] = 0;
  Rect r = GetTimeStampRect(map_, 0);
  EXPECT_EQ(Height(r), 19 + 6);
  EXPECT_EQ(Width(r), 19 + 6);
}

TEST_F(BoxRects, ReferenceViewWithoutAViewIsThe150PixelSquare) {
  Rect r = GetRefViewRect(map_);
  EXPECT_EQ(Width(r), 156);
  EXPECT_EQ(Height(r), 156);
  // A view twice as wide as high on the ground (at the equator) halves the height.
  EditSettings().ReferenceView.bitmapMarker = 1;
  // 20 degrees of longitude by 10 of latitude, centred on the equator. The 150 pixel width stays,
  // the height becomes about 75, and the margin makes that 81; the 2 pixels of tolerance allow for
  // the projection and rounding.
  EditSettings().ReferenceView.rect = {170000000, 85000000, 190000000, 95000000};
  r = GetRefViewRect(map_);
  EXPECT_EQ(Width(r), 156);
  EXPECT_NEAR(Height(r), 75 + 6, 2);
}

TEST_F(BoxRects, DegenerateMapRectPutsEveryBoxAtItsCorner) {
  // With no width or height every fraction of the map is zero, so each box's centre falls on the
  // corner itself.
  Rect flat = MakeRect(40, 20, 40, 20);
  for (Rect r : {GetRefViewRect(flat), GetLegendRect(flat), GetScaleBarRect(flat), GetTimeStampRect(flat, 0)}) {
    EXPECT_EQ((r.left + r.right) / 2, 40);
    EXPECT_EQ((r.top + r.bottom) / 2, 20);
  }
}

TEST_F(BoxRects, ResizingKeepsEveryBoxAtItsFractions) {
  // Point takes v first: a quarter of the way down and three quarters across. On the 400 by 300
  // map that is 300 across and 75 down, on the 800 by 600 map 600 and 150.
  EditSettings().ScaleBarPosition = Point{8000, 24000};
  Rect small = GetScaleBarRect(MakeRect(40, 20, 440, 320));
  Rect big = GetScaleBarRect(MakeRect(40, 20, 840, 620));
  EXPECT_EQ((small.left + small.right) / 2, 40 + 300);
  EXPECT_EQ((small.top + small.bottom) / 2, 20 + 75);
  EXPECT_EQ((big.left + big.right) / 2, 40 + 600);
  EXPECT_EQ((big.top + big.bottom) / 2, 20 + 150);
}

TEST(BoxDrags, MovesAreClampedToTheMapAndSmallOnesIgnored) {
  // This map is 1000 by 800, so 100 pixels across and 80 pixels down are both a tenth, which is
  // 3200 units: 16000 becomes 19200 or 12800. Results are held within 0 to 32000, and a move of 2
  // pixels reports 0 and changes nothing.
  const Rect map = MakeRect(40, 20, 1040, 820);
  struct {
    Point start;
    i32 dh, dv;
    i32 moved;
    Point end;
  } cases[] = {
      {{16000, 16000}, 2, -2, 0, {16000, 16000}},       // a click
      {{16000, 16000}, 100, 0, 1, {16000, 19200}},      // a tenth of the width
      {{16000, 16000}, 0, -80, 1, {12800, 16000}},      // a tenth of the height
      {{16000, 16000}, 5000, 5000, 1, {32000, 32000}},  // beyond the bottom right
      {{16000, 16000}, -5000, -5000, 1, {0, 0}},        // beyond the top left
  };
  for (const auto& c : cases) {
    Point p = c.start;
    EXPECT_EQ(MoveBoxPosition(&p, c.dh, c.dv, map), c.moved);
    EXPECT_EQ(p.v, c.end.v);
    EXPECT_EQ(p.h, c.end.h);
  }
  Point p = {16000, 16000};
  // An empty map still reports a move, but the position stays as it was.
  EXPECT_EQ(MoveBoxPosition(&p, 50, 50, MakeRect(40, 20, 40, 20)), 1) << "no division by an empty map";
  EXPECT_EQ(p.h, 16000);
}

TEST(LegendScale, ChangesOnlyWhenAListedLayerCrossesItsLimits) {
  SetSettingsDefaults(&EditSettings());
  i32 savedCount = LayerCount;
  Handle savedList = ReplaceLayerTable(MyNewHandle((i32)sizeof(LayerRecord)), 1);
  ASSERT_TRUE(LayerList);
  LayerRecord& layer = *EditLayerAt(0);
  std::memset(&layer, 0, sizeof layer);
  layer.showMode = 1;
  layer.lowScale = 1000;
  layer.highScale = 50000;
  // The layer shows between 1000 and 50000. Going from 500 to 2000 enters that range, while 2000
  // to 3000 stays inside it. From 1000 to 500 nothing changes, so the lower limit itself already
  // counts as outside. A hidden Legend, a flagged layer, and the picture and list modes do not
  // depend on scale. An unknown mode such as 7 reports a change even when no limit is crossed.
  struct {
    i32 shown;
    i16 mode;
    i32 flags;
    i32 a, b;
    bool changes;
  } cases[] = {
      {1, kLegendFromLayers, 0, 500, 2000, true},  {1, kLegendFromLayers, 0, 2000, 3000, false},
      {1, kLegendFromLayers, 0, 1000, 500, false}, {1, kLegendFromLayers, kNotInLegendFlag, 500, 2000, false},
      {0, kLegendFromLayers, 0, 500, 2000, false}, {1, kLegendFromPicture, 0, 500, 2000, false},
      {1, kLegendFromList, 0, 500, 2000, false},   {1, 7, 0, 2000, 3000, true},
  };
  for (const auto& c : cases) {
    EditSettings().LegendShown = c.shown;
    EditSettings().LegendMode = c.mode;
    layer.flags = c.flags;
    EXPECT_EQ(LegendChangesWithScale(c.a, c.b), c.changes) << c.mode << " " << c.a << " " << c.b;
  }
  // ReplaceLayerTable hands back the table it takes out, so this disposes the test's own record
  // and not the saved list.
  DisposeHandle(ReplaceLayerTable(savedList, savedCount));
  SetSettingsDefaults(&EditSettings());
}

using BoxWindows = ShellWindowsTest;

bool ShowChecked(UINT command) { return (GetMenuState(GetMenu(MainWindow), command, MF_BYCOMMAND) & MF_CHECKED) != 0; }

TEST_F(BoxWindows, ShowCommandsToggleTheBoxAndItsCheckMark) {
  struct {
    i32 submenu, command, id;
    // A pointer to the setting itself, so each check reads the value as the command left it.
    i32* shown;
  } cases[] = {{kMenuLegend, kCmdLegendShow, kLegendBoxId, &EditSettings().LegendShown},
               {kMenuScaleBar, kCmdScaleBarShow, kScaleBarBoxId, &EditSettings().ScaleBarShown},
               {kMenuTimeStamp, kCmdTimeStampShow, kTimeStampBoxId, &EditSettings().TimeStampShown}};
  for (const auto& c : cases) {
    // The same command runs twice per box. The first call must show it and the second hide it,
    // with setting, window and check mark changing together each time.
    HandleBoxMenuCommand(c.submenu, c.command);
    EXPECT_EQ(*c.shown, 1);
    EXPECT_TRUE(IsWindowVisible(ChildWindows[c.id]));
    EXPECT_TRUE(ShowChecked(c.command));
    HandleBoxMenuCommand(c.submenu, c.command);
    EXPECT_EQ(*c.shown, 0);
    EXPECT_FALSE(IsWindowVisible(ChildWindows[c.id]));
    EXPECT_FALSE(ShowChecked(c.command));
  }
}

TEST_F(BoxWindows, ShownScaleBarSitsAtItsDefaultPlace) {
  // Goes in through the main window's command handler, so the route from a menu id to the box
  // command is covered too.
  HandleMenuCommand(MainWindow, WM_COMMAND, kCmdScaleBarShow, 0);
  ASSERT_EQ(gSettings.ScaleBarShown, 1);
  Rect map = GetMapRect();
  RECT r = ChildRect(kScaleBarBoxId);
  EXPECT_EQ((r.left + r.right) / 2, map.left + (map.right - map.left) * 25600 / 32000);
  EXPECT_EQ((r.top + r.bottom) / 2, map.top + (map.bottom - map.top) * 22399 / 32000);
}

TEST_F(BoxWindows, ReferenceViewShowWithoutAViewAsksForOneAndStaysHidden) {
  {
    AlertScript script;
    // With no view stored, the command opens the dialog for setting one. Cancelling it must leave
    // the setting and the window as they were.
    script.Dialog(kSetReferenceViewDialog).Click(kViewsCancel);
    HandleBoxMenuCommand(kMenuReferenceView, kCmdReferenceViewShow);
  }
  EXPECT_EQ(gSettings.RefViewShown, 0);
  EXPECT_FALSE(IsWindowVisible(ChildWindows[kRefViewBoxId]));
  EditSettings().ReferenceView.bitmapMarker = 0;  // the whole-world view
  // The full range of both coordinates, 360 by 180 degrees. Now that a view exists, the same
  // command shows the box; no script is active to answer a dialog.
  EditSettings().ReferenceView.rect = {0, 0, 360000000, 180000000};
  HandleBoxMenuCommand(kMenuReferenceView, kCmdReferenceViewShow);
  EXPECT_EQ(gSettings.RefViewShown, 1);
  EXPECT_TRUE(IsWindowVisible(ChildWindows[kRefViewBoxId]));
}

TEST_F(BoxWindows, GridShowTogglesOnlyTheFlagAndTheMenu) {
  HandleBoxMenuCommand(kMenuLatLongGrid, kCmdLatLongGridShow);
  EXPECT_EQ(gSettings.GridShown, 1);
  EXPECT_TRUE(ShowChecked(kCmdLatLongGridShow));
  HandleBoxMenuCommand(kMenuLatLongGrid, kCmdLatLongGridShow);
  EXPECT_EQ(gSettings.GridShown, 0);
}

TEST_F(BoxWindows, SettingsCommandsOpenPreferencesAtTheirPage) {
  struct {
    i32 submenu, command;
    i16 page;
  } cases[] = {{kMenuLegend, kCmdLegendSettings, kPrefsLegendTab},
               {kMenuScaleBar, kCmdScaleBarSettings, kPrefsScaleTab},
               {kMenuTimeStamp, kCmdTimeStampSettings, kPrefsStampTab},
               {kMenuLatLongGrid, kCmdLatLongGridSettings, kPrefsCoordinatesTab}};
  for (const auto& c : cases) {
    AlertScript script;
    // Cancelling closes the dialog without changing settings, yet PreferencesPage still tells
    // which page the command asked for.
    script.Dialog(kPreferencesDialog).Click(kPrefsCancel);
    HandleBoxMenuCommand(c.submenu, c.command);
    EXPECT_EQ(PreferencesPage, c.page);
  }
  // An unknown submenu, or an unknown command in a known one, must fall through without showing a
  // box.
  HandleBoxMenuCommand(kMenuLatLongGrid + 1, kCmdLatLongGridSettings + 100);  // nothing
  HandleBoxMenuCommand(kMenuLegend, kCmdLegendShow + 1);                      // nothing
  EXPECT_EQ(gSettings.LegendShown, 0);
}

TEST_F(BoxWindows, DragBeyondTheEdgeStopsTheCentreOnTheEdge) {
  HandleBoxMenuCommand(kMenuScaleBar, kCmdScaleBarShow);
  RECT before = ChildRect(kScaleBarBoxId);
  Rect boxRect;
  QDSetRect(&boxRect, (i16)before.left, (i16)before.top, (i16)before.right, (i16)before.bottom);
  Point start = {(i16)((before.top + before.bottom) / 2), (i16)((before.left + before.right) / 2)};
  {
    // The drag goes 50 across and 10 down, then far outside the map. The script has to live as
    // long as DragBox runs, since the tracking loop polls it until the button reads as released.
    ScriptedMouse mouse({start, Point{(i16)(start.v + 10), (i16)(start.h + 50)}, Point{3000, 3000}});
    DragBox(start, ChildWindows[kScaleBarBoxId], boxRect, &EditSettings().ScaleBarPosition, GetScaleBarRect);
  }
  // Position is limited by the box's centre, not its edges, so at 32000 the centre lies on the
  // map's bottom right corner and the box reaches beyond it.
  EXPECT_EQ(gSettings.ScaleBarPosition.h, 32000);
  EXPECT_EQ(gSettings.ScaleBarPosition.v, 32000);
  Rect map = GetMapRect();
  RECT after = ChildRect(kScaleBarBoxId);
  EXPECT_EQ((after.left + after.right) / 2, map.right);
  EXPECT_EQ((after.top + after.bottom) / 2, map.bottom);
  EXPECT_EQ(after.right - after.left, before.right - before.left) << "the box keeps its size";
  // A press that hardly moves leaves the box where it is.
  {
    // One pixel down and two across count as a click, so the position must stay at the 32000 left
    // by the first drag.
    ScriptedMouse mouse({start, Point{(i16)(start.v + 1), (i16)(start.h + 2)}});
    DragBox(start, ChildWindows[kScaleBarBoxId], boxRect, &EditSettings().ScaleBarPosition, GetScaleBarRect);
  }
  EXPECT_EQ(gSettings.ScaleBarPosition.h, 32000);
}

// Zeroed records are enough here, because the tests that use them look only at the number of rows.
// The caller passes the handle on to ReplaceLegendLayerList.
Handle LegendRecords(i32 count) {
  Handle h = MyNewHandle(count * (i32)sizeof(LayerRecord));
  if (h) std::memset(*h, 0, (size_t)count * sizeof(LayerRecord));
  return h;
}

TEST_F(BoxWindows, LegendGrowsAndShrinksWithItsRowsWhenItRepaints) {
  SetMapDrawingEnabled(1);
  EditSettings().LegendMode = kLegendFromList;
  ReplaceLegendLayerList(LegendRecords(2));
  HandleBoxMenuCommand(kMenuLegend, kCmdLegendShow);  // Show
  ASSERT_TRUE(IsWindowVisible(ChildWindows[kLegendBoxId]));
  RECT before = ChildRect(kLegendBoxId);
  // Two rows and the title: 0.8 inch is 76.8 pixels, cut to 76, plus the margin of 6.
  EXPECT_EQ(before.bottom - before.top, 82);
  for (i32 rows : {4, 1}) {
    // A layer added (or taken away) since the layout; the next paint shows it.
    ReplaceLegendLayerList(LegendRecords(rows));
    // Replacing the list leaves the window at its old size. UpdateWindow sends the paint at once,
    // and the box takes its new size during that paint, so the rectangle can be read straight
    // after.
    InvalidateRect(ChildWindows[kLegendBoxId], nullptr, TRUE);
    UpdateWindow(ChildWindows[kLegendBoxId]);
    RECT now = ChildRect(kLegendBoxId);
    Rect wanted = GetLegendRect(GetMapRect());
    EXPECT_EQ(now.bottom - now.top, wanted.bottom - wanted.top) << rows;
    // Four rows give 1.3 inches, 124 + 6 = 130 pixels; one row gives 0.55 inch, 52 + 6 = 58. The
    // top is compared as well, because a box that keeps its centre has to move its top edge when
    // its height changes.
    EXPECT_EQ(now.bottom - now.top, BoxInches((rows + 1) * 0.25 + 0.05) + 6) << rows;
    EXPECT_EQ(now.top, wanted.top) << rows;
  }
  ReplaceLegendLayerList(0);
  SetMapDrawingEnabled(0);
}

// With the Legend shown, a change of what it lists asks the Legend box
// itself to repaint: a zoom that takes a listed layer across its scale range
// and a layer hidden in the Layer List; a zoom within every range, and the
// Layer List's redraw, leave the Legend or the Scale Bar as they are.
TEST_F(BoxWindows, AChangeOfWhatTheLegendListsRepaintsTheLegendBox) {
  const i32 savedCount = LayerCount;
  Handle savedList = ReplaceLayerTable(MyNewHandle(2 * (i32)sizeof(LayerRecord)), 2);
  ASSERT_TRUE(LayerList);
  std::memset(*LayerList, 0, 2 * sizeof(LayerRecord));
  const char* names[] = {"Roads", "Rivers"};
  for (i32 i = 0; i < 2; ++i) {
    LayerRecord& layer = *EditLayerAt(i);
    std::snprintf(layer.name, sizeof layer.name, "%s", names[i]);
    layer.layerID = 1000 + i;
    layer.alternateFont = kNoAlternateFont;
    layer.defaultGraphics.v[kGraphicsSymbol] = 33;
    layer.defaultGraphics.v[kGraphicsColor] = 1;
    layer.defaultGraphics.v[kGraphicsLineStyle] = 1;
    layer.lowScale = 500;
    layer.highScale = 262144000;
    layer.nameScale = 64000;
    layer.dotScale = 512000;
    // Both layers start alike with a very wide scale range; only the first gets a narrow one
    // below, so a zoom can change the Legend only through that layer.
    layer.showMode = 2;
    layer.lockState = kLockOwnLocked;
  }
  // The cache was built for the previous table, so it is rebuilt after this swap and again once
  // the saved table is back.
  RebuildLayerIDCache();
  SetViewWRect(WRect{100000000, 40000000, 110000000, 47000000}, 0, 1, 0);
  const i32 scale = GetMapScale();
  LayerRecord& roads = *EditLayerAt(0);
  roads.showMode = 1;  // within its range, from a tenth of the scale to twice it
  roads.lowScale = scale / 10;
  roads.highScale = scale * 2;
  EditSettings().LegendMode = kLegendFromLayers;
  HandleBoxMenuCommand(kMenuLegend, kCmdLegendShow);
  HandleBoxMenuCommand(kMenuScaleBar, kCmdScaleBarShow);
  HWND legend = ChildWindows[kLegendBoxId], scaleBar = ChildWindows[kScaleBarBoxId];
  ASSERT_TRUE(IsWindowVisible(legend));
  ASSERT_TRUE(IsWindowVisible(scaleBar));
  // Clears all pending paint first, so an update region found later must come from the step being
  // tested.
  auto settle = [&] {
    for (HWND w : {MainWindow, legend, scaleBar, ChildWindows[kTimeStampBoxId]})
      if (w) ValidateRect(w, nullptr);
  };
  // Only asks whether an update region exists; nothing is painted or validated by the question.
  auto waiting = [](HWND w) { return GetUpdateRect(w, nullptr, FALSE) != 0; };
  const struct {
    const char* what;
    i32 scale;
    bool legendRepaints;
  } zooms[] = {{"within the range", scale * 3 / 2, false},
               {"out beyond its end", scale * 4, true},
               {"back into it", scale, true}};
  for (const auto& z : zooms) {
    SCOPED_TRACE(z.what);
    settle();
    SetMapScaleAtCenter(z.scale);
    EXPECT_EQ(waiting(legend), z.legendRepaints) << "the Legend at 1:" << GetMapScale();
    EXPECT_TRUE(waiting(scaleBar)) << "the scale bar shows the new scale";
  }
  {
    AlertScript script;
    // Hides all layers and confirms. The dialog runs inside LayerListDialog, so its clicks are
    // scripted before the call.
    script.Dialog(kLayerListDialog).Click(kLayerListAllHide).Click(kLayerListOK);
    settle();
    EXPECT_EQ(LayerListDialog(), 0);
  }
  EXPECT_EQ(LayerAt(1)->showMode, 0) << "hidden";
  EXPECT_TRUE(waiting(legend)) << "the Legend lists fewer layers";
  // Hiding layers leaves the map scale alone, so a repaint of the scale bar would be needless.
  EXPECT_FALSE(waiting(scaleBar)) << "the scale bar shows what it showed";
  DisposeHandle(ReplaceLayerTable(savedList, savedCount));
  RebuildLayerIDCache();
}

TEST_F(BoxWindows, ChildrenLeftUnpaintedDuringAMoveArePaintedAfterIt) {
  SendMessageA(MainWindow, WM_ENTERSIZEMOVE, 0, 0);
  const i32 children[] = {kToolPaletteId, kInfoBarId, kMessageBarId};
  for (i32 id : children) {
    InvalidateRect(ChildWindows[id], nullptr, TRUE);
    // During a move the paint is used up without a lasting redraw: the update region is gone
    // afterwards, so Windows would not ask for these children again by itself.
    UpdateWindow(ChildWindows[id]);  // left for the end of the move
    EXPECT_FALSE(GetUpdateRect(ChildWindows[id], nullptr, FALSE)) << id;
  }
  SendMessageA(MainWindow, WM_EXITSIZEMOVE, 0, 0);  // a move: no WM_SIZE came
  // A plain move brings no WM_SIZE and so no new layout. Ending the move must therefore invalidate
  // the skipped children itself, or they would stay unpainted.
  for (i32 id : children) EXPECT_TRUE(GetUpdateRect(ChildWindows[id], nullptr, FALSE)) << "child " << id;
  EXPECT_EQ(gMainWindowFlags.inSizeMove, 0);
}

// Only the pointer is compared, after the fixture has set up the program; no box is toggled
// through it.
TEST_F(BoxWindows, StoreTogglesBoxFlagsThroughTheShell) { EXPECT_EQ(gStoreHooks.toggleBoxFlag, &ToggleBoxFlag); }

}  // namespace
