// The navigation and measure tools and the distance texts, tracked
// through the scripted mouse on the fixture map's view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "geometry/distance_units.h"
#include "render/display_settings.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "render/world_screen.h"
#include "resources/resource.h"
#include "shell/commands/menu_command.h"
#include "shell/tools/distance_texts.h"
#include "shell/tools/measure_tool.h"
#include "shell/tools/navigation_tools.h"
#include "shell/tools/tool_palette.h"
#include "map_tools_fixture.h"

namespace {

// Checks the distance, bearing and band-size texts, then drives the measure, zoom and slide tools
// with scripted mouse tracks and compares the views or message text they leave. Track steps give
// the horizontal coordinate first, while Point takes the vertical first, so the step {200, 150} is
// Point{150, 200}. The distance unit, settings, current view and previous view are shared state,
// which is why tests set what they depend on before acting. World positions and expected views are
// worked out from the view before the drag, because a drag may change the mapping from pixels to
// world.
i64 Width(WRect r) { return (i64)r.xMax - r.xMin; }
i64 Height(WRect r) { return (i64)r.yMax - r.yMin; }
// The edges are added in 64 bits before halving: two edges of 2,000,000,000 sum to 4,000,000,000,
// which does not fit an i32, though their middle does.
WPoint Centre(WRect r) { return WPoint{(i32)(((i64)r.xMin + r.xMax) / 2), (i32)(((i64)r.yMin + r.yMax) / 2)}; }

class DistanceTexts : public MapToolsTest {};

TEST_F(DistanceTexts, NamedDistancesFollowTheUnit) {
  struct Case {
    i16 unit;
    double distance;
    i32 square;
    const char* expected;
  } cases[] = {
      {kUnitMiles, 1.25, 0, "radius = 1.25 mi"}, {kUnitKilometres, 0.5, 0, "radius = 0.50 km"},
      {kUnitFeet, 12.4, 0, "radius = 12 ft"},    {kUnitYards, 7.5, 0, "radius = 8 yds"},
      {kUnitMetres, 999.4, 0, "radius = 999 m"}, {kUnitNauticalMiles, 3, 0, "radius = 3.00 nm"},
  };
  // Miles, kilometres and nautical miles keep two decimals, while feet, yards and metres are
  // rounded to whole numbers: 12.4 gives 12 and 7.5 gives 8.
  for (const Case& c : cases) {
    SetDistanceUnit(c.unit);
    char text[256];
    FormatNamedDistance(text, "radius", c.distance);
    EXPECT_STREQ(text, c.expected) << c.unit;
  }
  SetDistanceUnit(kUnitMiles);
  char text[256];
  // The last argument asks for the area form, which puts "sq" before the unit.
  FormatDistance(text, 2, 1);
  EXPECT_STREQ(text, "2.00 sq mi");
}

TEST_F(DistanceTexts, TheDrawingEnginesDistanceTextIsTheShells) {
  SetDistanceUnit(kUnitMiles);
  ViewShellHooks hooks = {};
  hooks.getMapRect = &DrawingTestState::MapRect;
  // The table has to receive the distance texts before it is installed. The drawing side's call
  // below must then give the shell's wording.
  InstallDistanceTexts(&hooks);
  InstallViewShellHooks(&hooks);
  char text[256];
  ShellFormatNamedDistance(text, "length", 4.5f);
  EXPECT_STREQ(text, "length = 4.50 mi");
}

// Points are vertical first, so {50, 100} lies 50 pixels straight above {100, 100} and has bearing
// 0, while {50, 150} is 50 up and 50 right, giving 45.
TEST_F(DistanceTexts, BearingsRunClockwiseFromScreenUp) {
  struct Case {
    Point to;
    double bearing;
    const char* text;
  } cases[] = {
      {{50, 100}, 0, "0\xB0"},     {{100, 150}, 90, "90\xB0"}, {{150, 100}, 180, "180\xB0"},
      {{100, 50}, 270, "270\xB0"}, {{50, 150}, 45, "45\xB0"},
  };
  for (const Case& c : cases) {
    char text[32];
    // One call supplies both results, the number returned and the text in the buffer. The number
    // is compared exactly, with no tolerance.
    EXPECT_EQ(FormatBearing(Point{100, 100}, c.to, text), c.bearing);
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(DistanceTexts, BandSizesMeasureTheBandOrItsMirrorWhenCentred) {
  SetDistanceUnit(kUnitMiles);
  Rect band = {100, 100, 150, 200};  // anchor (100, 100), mouse (200, 150)
  char plain[512], centred[512], expected[512], height[256];
  FormatBandSizeText(band, 0, plain);
  FormatNamedDistance(expected, "width", ScreenDistance(Point{100, 100}, Point{100, 200}));
  FormatNamedDistance(height, "height", ScreenDistance(Point{100, 100}, Point{150, 100}));
  EXPECT_EQ(std::string(plain), std::string(expected) + ",   " + height);
  // With the flag set, the anchor is the middle of the band, so the mouse is mirrored through it.
  // Horizontally 200 mirrors to 0 about 100, and vertically 150 mirrors to 50, so both sides are
  // measured over twice the distance.
  FormatBandSizeText(band, 1, centred);
  FormatNamedDistance(expected, "width", ScreenDistance(Point{100, 0}, Point{100, 200}));
  FormatNamedDistance(height, "height", ScreenDistance(Point{50, 100}, Point{150, 100}));
  EXPECT_EQ(std::string(centred), std::string(expected) + ",   " + height);
  // A band of no size divides by nothing.
  FormatBandSizeText(Rect{100, 100, 100, 100}, 1, plain);
  EXPECT_STREQ(plain, "width = 0.00 mi,   height = 0.00 mi");
}

TEST_F(DistanceTexts, SegmentLengthsAddTheTotalAndTheBearing) {
  SetDistanceUnit(kUnitMiles);
  char text[512], first[256], total[256];
  // The 10 is the length before this segment, so the total in brackets is 10 + d. The segment runs
  // level to the right, hence the bearing of 90.
  FormatSegmentLengthText(Point{100, 100}, Point{100, 200}, 10, "length", 1, text);
  double d = ScreenDistance(Point{100, 100}, Point{100, 200});
  FormatNamedDistance(first, "length", d);
  FormatNamedDistance(total, "total", 10 + d);
  EXPECT_EQ(std::string(text), std::string(first) + " (" + total + "),    90\xB0");
  FormatSegmentLengthText(Point{100, 100}, Point{100, 200}, 0, "length", 0, text);
  EXPECT_EQ(std::string(text).find("\xB0"), std::string::npos);
}

class MeasureTool : public MapToolsTest {};

TEST_F(MeasureTool, APointToItselfIsARadiusOfNothingWithNoBearing) {
  SetDistanceUnit(kUnitMiles);
  EditSettings().CurrentTool = ToolMeasure;
  // Press and release fall on the same pixel, so there is no direction to report. The whole
  // message is compared, so a trailing bearing would fail the test.
  Drag({{200, 150}, {200, 150}});
  EXPECT_STREQ(LastMessageText(), "radius = 0.00 mi");
}

TEST_F(MeasureTool, TheLastFigureStaysInTheMessageBar) {
  SetDistanceUnit(kUnitMiles);
  EditSettings().CurrentTool = ToolMeasure;
  // The middle step lies to the right of the start, but the release is 50 pixels straight above
  // it. The message must therefore describe the last position, with bearing 0, and not the one
  // passed on the way.
  Drag({{200, 150}, {220, 150}, {200, 100}});
  char expected[512];
  FormatMeasureText(Point{150, 200}, Point{100, 200}, expected);
  EXPECT_STREQ(LastMessageText(), expected);
  EXPECT_NE(std::string(LastMessageText()).find("radius = "), std::string::npos);
  EXPECT_NE(std::string(LastMessageText()).find(",    0\xB0"), std::string::npos);
}

TEST_F(MeasureTool, ACircleLeavingTheWorldIsALengthAndIsNotDrawn) {
  SetDistanceUnit(kUnitMiles);
  // The view's top edge is the north pole.
  SetCurrentView(WRect{kX0, kWorldMaxY - kCanvasH * kUnitsPerPixel, kX0 + kCanvasW * kUnitsPerPixel, kWorldMaxY});
  WRect circle;
  // The centre is 10 pixels below the top edge and the radius is 90 pixels, so the circle would
  // reach 80 pixels past the pole. The result 0 goes with the wording "length" in place of
  // "radius".
  EXPECT_EQ(MeasureCircle(Point{10, 200}, Point{100, 200}, &circle), 0);
  char text[512];
  FormatMeasureText(Point{10, 200}, Point{100, 200}, text);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(std::string(text).rfind("length = ", 0), 0u) << text;
  // A radius of 5 pixels around a centre 250 pixels down stays inside the world.
  EXPECT_EQ(MeasureCircle(Point{250, 200}, Point{255, 200}, &circle), 1);
}

TEST_F(MeasureTool, FeetHaveNoDecimals) {
  SetDistanceUnit(kUnitFeet);
  char text[512];
  FormatMeasureText(Point{150, 200}, Point{150, 201}, text);
  std::string s(text);
  EXPECT_EQ(s.find('.'), std::string::npos) << s;
  EXPECT_NE(s.find(" ft"), std::string::npos) << s;
  SetDistanceUnit(kUnitMiles);
}

class ZoomTools : public MapToolsTest {
 protected:
  // The starting view is recorded after SetViewWRect, so it holds what that call really left. The
  // previous view gets a recognisable value: a zoom that does nothing must leave it alone, and one
  // that succeeds must replace it with before_.
  void SetUp() override {
    MapToolsTest::SetUp();
    SetViewWRect(CurrentView, 1, 1, 1);
    EditSettings().zoomFromCorner = 1;
    before_ = CurrentView;
    previous_ = WRect{1, 2, 3, 4};
    SetPreviousView(previous_);
  }
  WRect before_, previous_;
};

// A one-pixel move still counts as a click for the zoom-in and zoom-out tools, and Ctrl reverses
// their direction: a factor of 0.5 becomes 2 and the other way round. The band tool does nothing
// on such a small drag, and Esc abandons a drag under way.
TEST_F(ZoomTools, ToolsAndKeysZoomAboutTheClick) {
  struct Case {
    i16 tool;
    std::vector<TrackStep> track;
    double heightFactor;  // 0: the view stays
  } cases[] = {
      {ToolZoomIn, {{200, 150}, {201, 151}}, 0.5},
      {ToolZoomIn, {{200, 150, 0, 1}, {200, 150, 0, 1}}, 2},
      {ToolZoomOut, {{200, 150}}, 2},
      {ToolZoomOut, {{200, 150, 0, 1}}, 0.5},
      {ToolZoomRect, {{200, 150}, {201, 151}}, 0},
      {ToolZoomIn, {{200, 150}, {230, 170}, {260, 190, 0, 0, 1}, {260, 190}}, 0},  // Esc
      {ToolZoomRect, {{200, 150}, {230, 170}, {260, 190, 0, 0, 1}, {260, 190}}, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from the same two views, since the one before may have zoomed.
    SetViewWRect(before_, 1, 1, 1);
    SetPreviousView(previous_);
    EditSettings().CurrentTool = c.tool;
    // The clicked world point must be taken before the drag, because the zoom changes which point
    // lies under that pixel.
    WPoint click = ScreenToWorldPoint(Point{150, 200});
    Drag(c.track);
    if (c.heightFactor == 0) {
      EXPECT_TRUE(EqualWRects(CurrentView, before_)) << c.tool;
      EXPECT_TRUE(EqualWRects(PreviousView, previous_)) << c.tool;
      continue;
    }
    EXPECT_NEAR((double)Height(CurrentView), Height(before_) * c.heightFactor, 2) << c.tool;
    WPoint centre = Centre(CurrentView);
    // A Ctrl-click's band is centred: its top-left lies a pixel off.
    EXPECT_NEAR(centre.x, click.x, 1.5 * kUnitsPerPixel) << c.tool;
    EXPECT_NEAR(centre.y, click.y, 1.5 * kUnitsPerPixel) << c.tool;
    EXPECT_TRUE(EqualWRects(PreviousView, before_)) << c.tool;
  }
}

TEST_F(ZoomTools, ABandBecomesTheViewAtTheMapsAspect) {
  EditSettings().CurrentTool = ToolZoomRect;
  // The drag starts at a corner of the band, so the expected centre is the middle of the dragged
  // rectangle and not the point pressed.
  EditSettings().zoomFromCorner = 1;
  WRect band = ScreenToWorldRect(Point{100, 100}, Point{160, 140});
  Drag({{100, 100}, {120, 120}, {140, 160}});
  WPoint c = Centre(CurrentView), want = Centre(band);
  EXPECT_NEAR(c.x, want.x, 1000);
  EXPECT_NEAR(c.y, want.y, 1000);
  EXPECT_LE(CurrentView.xMin, band.xMin + 1000);
  EXPECT_GE(CurrentView.xMax, band.xMax - 1000);
  // The band covers 60 of the map's 400 pixels, about 0.15 of the width, so a quarter leaves room
  // for fitting it to the map's aspect.
  EXPECT_LT(Width(CurrentView), Width(before_) / 4);
  EXPECT_TRUE(EqualWRects(PreviousView, before_));
}

TEST_F(ZoomTools, TheZoomBandKeepsTheMapsAspectWithoutDividingByNothing) {
  Rect band = {100, 100, 100, 180};  // 80 wide, no height
  // The height comes from the width at 400 to 300: 80 * 300 / 400 = 60. A height of zero must not
  // be used as a divisor.
  ZoomBandFeedback(&band, 0);
  EXPECT_EQ(band.right - band.left, 80);
  EXPECT_EQ(band.bottom - band.top, 60);  // 400 x 300
  Rect up = {100, 100, 40, 110};          // dragged up: 10 wide, 60 high
  // Here the height is the larger side for the aspect, so the width grows to 60 * 400 / 300 = 80.
  // The height keeps its negative sign, so the band still opens upwards from its anchor.
  ZoomBandFeedback(&up, 0);
  EXPECT_EQ(up.bottom - up.top, -60);
  EXPECT_EQ(up.right - up.left, 80);
}

TEST_F(ZoomTools, AZoomThatCannotChangeTheScaleBeepsAndKeepsEverything) {
  // At 1:500 there is no zooming in.
  SetMapScale(kLargestScale);
  WRect atLimit = CurrentView;
  // Set after the scale change, so that only the click could alter the previous view.
  SetPreviousView(previous_);
  EditSettings().CurrentTool = ToolZoomIn;
  Drag({{200, 150}});
  EXPECT_TRUE(EqualWRects(CurrentView, atLimit));
  EXPECT_TRUE(EqualWRects(PreviousView, previous_));
}

TEST_F(ZoomTools, ZoomingOutPastTheSizeLimitBeeps) {
  // The view is already 10 units wider than the limit, so zooming out further must be refused.
  SetCurrentView(WRect{0, 0, kViewSizeLimit + 10, 100000000});
  WRect wide = CurrentView;
  ZoomAtPoint(Point{150, 200}, 4);
  EXPECT_TRUE(EqualWRects(CurrentView, wide));
}

TEST_F(ZoomTools, TheMenuZoomsAtTheFocusPointAndIgnoresCtrl) {
  SetFocusPoint(Centre(before_));
  // Ctrl is held for the menu commands. Unlike a Ctrl-click with the tool, zoom in must still
  // halve the height.
  ToolTrack ctrl({{0, 0, 0, 1}});
  HandleMenuCommand(nullptr, WM_COMMAND, kCmdZoomIn, 0);
  EXPECT_NEAR((double)Height(CurrentView), Height(before_) / 2.0, 2);
  // The first command changed the view, so both it and the focus point are put back before zooming
  // out is measured from the same start.
  SetViewWRect(before_, 1, 1, 1);
  SetFocusPoint(Centre(before_));
  HandleMenuCommand(nullptr, WM_COMMAND, kCmdZoomOut, 0);
  EXPECT_NEAR((double)Height(CurrentView), Height(before_) * 2.0, 2);
}

class SlideTool : public MapToolsTest {};

TEST_F(SlideTool, TheViewFollowsTheDrag) {
  SetViewWRect(CurrentView, 1, 1, 1);
  WRect before = CurrentView;
  EditSettings().CurrentTool = ToolSlide;
  // From start to release the mouse goes 50 pixels right and 20 up. The map follows it, so the
  // view itself moves 50 pixels west and 20 south, lowering both xMin and yMin.
  Drag({{200, 150}, {220, 160}, {250, 130}});
  // The division drops any fraction, so the position checks allow one pixel's worth of world
  // units.
  i32 perPixel = (i32)(Width(before) / kCanvasW);
  EXPECT_NEAR(CurrentView.xMin, before.xMin - 50 * perPixel, perPixel);
  EXPECT_NEAR(CurrentView.yMin, before.yMin - 20 * (Height(before) / kCanvasH), perPixel);
  EXPECT_NEAR((double)Height(CurrentView), (double)Height(before), 2);
  EXPECT_TRUE(EqualWRects(PreviousView, before));
}

TEST_F(SlideTool, ASlideOffTheWorldBeepsAndStays) {
  // The view reaches 100 pixels into the world from its west edge.
  SetCurrentView(WRect{-300 * kUnitsPerPixel, kY0, 100 * kUnitsPerPixel, kY0 + kCanvasH * kUnitsPerPixel});
  WRect before = CurrentView;
  EditSettings().CurrentTool = ToolSlide;
  // The view spans -300 to 100 pixels, so sliding it 190 west would give -490 to -90, with nothing
  // of the world left in it.
  Drag({{10, 150}, {200, 150}});  // 190 pixels east: the view would end west of the world
  EXPECT_TRUE(EqualWRects(CurrentView, before));
  Drag({{10, 150}, {10, 150}});  // no move: nothing
  EXPECT_TRUE(EqualWRects(CurrentView, before));
}

}  // namespace
