// The drawing tools: what each hands to the object settings dialog, the
// polyline and polygon finishing rules, refusals and running out of memory.
#include <gtest/gtest.h>

#include <string>

#include "geometry/great_circle.h"
#include "render/map_images.h"
#include "render/world_screen.h"
#include "shell/tools/drawing_tools.h"
#include "shell/tools/tool_palette.h"
#include "store/tables/layer_lock.h"
#include "map_tools_fixture.h"

namespace {

// Order counts as well as content: the same vertices listed in another order are not equal. The
// sizes are compared first, so the loop can index b by a's length.
bool SamePoints(const std::vector<Point>& a, const std::vector<Point>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].h != b[i].h || a[i].v != b[i].v) return false;
  return true;
}

// Prints h before v, the reverse of the Point literals in this file, which give v first: Point
// {50, 100} comes out as "(100,50)".
std::string Describe(const std::vector<Point>& points) {
  std::string s;
  for (const Point& p : points) s += "(" + std::to_string(p.h) + "," + std::to_string(p.v) + ")";
  return s;
}

class DrawingTools : public MapToolsTest {
 protected:
  // Rectangles and circles are set to grow from the corner pressed, which is why the band tests
  // can expect the press at (100, 100) as the left and top of the result.
  void SetUp() override {
    MapToolsTest::SetUp();
    EditSettings().rectFromCorner = 1;
    EditSettings().circleFromCorner = 1;
  }
  // A polyline or polygon: the press at (h, v), then the clicks.
  void DrawShape(i16 tool, i16 h, i16 v, std::vector<ToolTrack::Click> clicks) {
    EditSettings().CurrentTool = tool;
    // The track has to be in place before the press, because the tool collects its further points
    // while that press is still being handled; the shape is finished when Press returns.
    ToolTrack track(ToolTrack::Clicks{}, std::move(clicks));
    Press(h, v);
  }
};

TEST_F(DrawingTools, PlacementsHandAnEmptyRectAtTheClick) {
  for (i16 tool : {ToolSymbol, ToolText}) {
    // The recorded dialogs outlast a pass of the loop, so they are emptied for the count of one to
    // hold for each tool.
    dialogs_.settings.clear();
    EditSettings().CurrentTool = tool;
    ToolTrack none({{120, 80}});
    Press(120, 80);
    ASSERT_EQ(dialogs_.settings.size(), 1u) << tool;
    const auto& s = dialogs_.settings[0];
    EXPECT_TRUE(s.isNew);
    EXPECT_EQ(s.type, tool == ToolSymbol ? kObjectPoint : kObjectText);
    // A Rect lists top, left, bottom, right, so the click at h 120, v 80 gives {80, 120, 80, 120},
    // with no width or height.
    EXPECT_TRUE(QDEqualRect(s.rect, Rect{80, 120, 80, 120}));
    EXPECT_TRUE(s.points.empty());
    EXPECT_EQ(gSettings.CurrentTool, tool) << "a cancelled dialog keeps the tool";
  }
}

TEST_F(DrawingTools, ADrawingToolEmptiesTheSelectionFirst) {
  i32 old = AddBox("Things", kObjectPoint, PixelWRect(20, 20, 20, 20), Graphics(kBlue), "Old");
  // Something must be selected beforehand, or the count of 0 after the click would prove nothing.
  AddSelectedObject(map_, things_, old);
  EditSettings().CurrentTool = ToolText;
  ToolTrack none({{120, 80}});
  Press(120, 80);
  EXPECT_EQ(CountSelectedObjects(), 0);
  EXPECT_EQ(dialogs_.settings.size(), 1u);
}

TEST_F(DrawingTools, ACreatedObjectIsNamedAndTheArrowBecomesCurrent) {
  i32 made = AddBox("Things", kObjectPoint, PixelWRect(120, 80, 120, 80), Graphics(kBlue), "Well");
  // The dialog is only played here: it answers 1 and reports the object made above, so the tool's
  // own work is what follows, the message and the change of tool.
  dialogs_.settingsAnswer = 1;
  dialogs_.created = ObjectRef{map_, things_, made};
  EditSettings().CurrentTool = ToolSymbol;
  ToolTrack none({{120, 80}});
  Press(120, 80);
  EXPECT_EQ(gSettings.CurrentTool, ToolArrow);
  // rfind with position 0 matches only at the start, so the message may go on after the layer and
  // map names.
  EXPECT_EQ(std::string(LastMessageText()).rfind("Well (Things, Alpha)", 0), 0u) << LastMessageText();
}

TEST_F(DrawingTools, RectanglesAndCirclesHandTheirBand) {
  EditSettings().CurrentTool = ToolRectangle;
  // The middle point must leave no trace: the band runs from the press to the last point, h 100 to
  // 150 and v 100 to 130.
  Drag({{100, 100}, {120, 110}, {150, 130}});
  ASSERT_EQ(dialogs_.settings.size(), 1u);
  EXPECT_EQ(dialogs_.settings[0].type, kObjectRect);
  EXPECT_TRUE(QDEqualRect(dialogs_.settings[0].rect, Rect{100, 100, 130, 150}));
  EditSettings().CurrentTool = ToolCircle;
  Drag({{100, 100}, {150, 110}});
  ASSERT_EQ(dialogs_.settings.size(), 2u);
  const auto& c = dialogs_.settings[1];
  EXPECT_EQ(c.type, kObjectCircle);
  // Only the pressed corner is fixed on the screen. The drag is 50 across and 10 down, so the
  // other sides follow from the circle being round and are checked in world distances below.
  EXPECT_EQ(c.rect.left, 100);
  EXPECT_EQ(c.rect.top, 100);
  // Round on the ground: its world width and height measure the same.
  WRect w = ScreenToWorldRect(Point{c.rect.top, c.rect.left}, Point{c.rect.bottom, c.rect.right});
  // The distance across depends on the latitude, so it is taken at the middle of the rect.
  // Widening to i64 before subtracting keeps a wide rect from overflowing, and the 3 percent
  // leaves room for whole pixels.
  double across = WorldDXToDistance((i64)w.xMax - w.xMin, w.xMin, (w.yMin + w.yMax) / 2);
  double down = WorldDYToDistance((i64)w.yMax - w.yMin);
  EXPECT_NEAR(across, down, down * 0.03);
}

TEST_F(DrawingTools, PolylinesAndPolygonsFinishByTheirRules) {
  const i16 P = 50;
  struct Case {
    const char* what;
    i16 tool;
    // Clicks after the press, as h, v; the press itself gives the first point (P, P) and is not
    // listed.
    std::vector<ToolTrack::Click> clicks;
    // Points expected, as v, h: the click {100, 50} appears as {50, 100}.
    std::vector<Point> points;
  } cases[] = {
      {"a quick second click ends a polyline",
       ToolPolyline,
       {{100, 50}, {100, 100}, {100, 100}},
       {{P, P}, {50, 100}, {100, 100}}},
      {"a polygon's ring is closed",
       ToolPolygon,
       {{100, 50}, {100, 100}, {100, 100}},
       {{P, P}, {50, 100}, {100, 100}, {P, P}}},
      {"no closing point next to the first",
       ToolPolygon,
       {{100, 50}, {100, 100}, {51, 51}, {51, 51}},
       {{P, P}, {50, 100}, {100, 100}, {51, 51}}},
      {"an early double click adds nothing", ToolPolyline, {{50, 50}, {100, 50}, {-20, 40}}, {{P, P}, {50, 100}}},
      {"outside the map with too few points goes on",
       ToolPolygon,
       {{100, 50}, {-20, 40}, {100, 100}, {-20, 40}},
       {{P, P}, {50, 100}, {100, 100}, {P, P}}},
      {"two slow clicks at one spot add one point",
       ToolPolyline,
       {{100, 50}, {100, 50, 800}, {-20, 40}},
       {{P, P}, {50, 100}}},
  };
  for (const Case& c : cases) {
    dialogs_.settings.clear();
    DrawShape(c.tool, P, P, c.clicks);
    ASSERT_EQ(dialogs_.settings.size(), 1u) << c.what;
    const auto& s = dialogs_.settings[0];
    EXPECT_EQ(s.type, c.tool == ToolPolygon ? kObjectPolygon : kObjectPolyline) << c.what;
    EXPECT_TRUE(SamePoints(s.points, c.points)) << c.what << ": " << Describe(s.points);
    // The sides start inside out, at the limits of i16, so the first point sets all four. Only the
    // expected points count: a click at h -20 that ends a shape must not widen the rect.
    Rect bounds = {32767, 32767, -32768, -32768};
    for (const Point& p : c.points) {
      bounds.left = std::min(bounds.left, p.h);
      bounds.right = std::max(bounds.right, p.h);
      bounds.top = std::min(bounds.top, p.v);
      bounds.bottom = std::max(bounds.bottom, p.v);
    }
    EXPECT_TRUE(QDEqualRect(s.rect, bounds)) << c.what;
  }
}

TEST_F(DrawingTools, ToolsRefuseWhereTheUserMayNotEdit) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"no unlocked layer", [&] { EditLayerAt(LayerIDToIndex(things_))->lockState = kLockOwnLocked; }},
      {"a locked map", [&] { EditMapAt(0)->locked = 1; }},
      {"a browse user on a map of the program", [&] { EditSettings().EditPermission = 0; }},
      {"an indexed map", [&] { EditMapAt(0)->indexed = 1; }},
  };
  for (const Case& c : cases) {
    // Each case changes shared tables and settings, so everything a case can spoil is put back
    // first; otherwise a refusal could come from the case before.
    EditLayerAt(LayerIDToIndex(things_))->lockState = kLockOwnUnlocked;
    EditMapAt(0)->locked = 0;
    EditMapAt(0)->indexed = 0;
    EditSettings().EditPermission = 1;
    EditSettings().EditMapID = -1;
    c.arrange();
    dialogs_.settings.clear();
    AlertScript alerts;
    EditSettings().CurrentTool = ToolSymbol;
    ToolTrack none({{120, 80}});
    Press(120, 80);
    EXPECT_TRUE(dialogs_.settings.empty()) << c.what;
    // Exactly one alert: a refusal must be told to the user, and told once.
    EXPECT_EQ(alerts.boxes.size(), 1u) << c.what;
  }
}

TEST_F(DrawingTools, RunningOutOfMemoryWhileCollectingPointsEndsTheClick) {
  ShowWindow(window_, SW_SHOWNA);
  // Marked current beforehand, so that the 0 at the end can only come from the failed click.
  SetMapImageCurrent(1);
  AlertScript alerts;
  // A Point takes 4 bytes, so the press and the first click fill the 8; the point at (100, 100) is
  // the one that fails.
  SetBlockSizeLimit(8);  // two points
  DrawShape(ToolPolyline, 50, 50, {{100, 50}, {100, 100}, {150, 100}, {-20, 40}});
  // Lifted before the checks, since a failing ASSERT leaves the test at once and would keep the
  // limit for later tests.
  SetBlockSizeLimit(-1);
  EXPECT_TRUE(dialogs_.settings.empty());
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_NE(alerts.boxes[0].text.find("Not enough memory"), std::string::npos) << alerts.boxes[0].text;
  EXPECT_EQ(MapImages.mainCurrent, 0) << "the rubber lines go with the next drawing";
}

TEST(PolyPoints, APointNextToTheLastIsLeftOut) {
  Handle points = nullptr;
  i32 count = 0;
  Rect bounds = {10, 10, 10, 10};
  struct Step {
    Point p;
    i32 count;
  } steps[] = {{{10, 10}, 1}, {{12, 12}, 1}, {{13, 10}, 2}, {{13, 12}, 2}, {{5, 40}, 3}};
  // Nearness is measured from the last point kept, not the last one offered: {12, 12} is 2 away
  // from {10, 10} and dropped, while {13, 10} is 3 away from {10, 10} and kept, though it lies
  // close to the dropped one. Leaving a point out is no error, so the result is 0 either way.
  for (const Step& s : steps) {
    ASSERT_EQ(AddPolyQDPoint(s.p, &points, &count, &bounds), 0);
    EXPECT_EQ(count, s.count);
  }
  EXPECT_TRUE(QDEqualRect(bounds, Rect{5, 10, 13, 40}));
  // The handle holds exactly the kept points, with no spare room: 3 points of 4 bytes make 12.
  EXPECT_EQ(GetHandleSize(points), 3 * (i32)sizeof(Point));
  DisposeHandle(points);
}

}  // namespace
