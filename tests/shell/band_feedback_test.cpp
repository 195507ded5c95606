// The band callbacks: kept square, kept to an object's shape, and made
// round on the ground with the radius in the message bar.
#include <gtest/gtest.h>

#include <string>

#include "geometry/distance_units.h"
#include "geometry/great_circle.h"
#include "render/display_settings.h"
#include "render/world_screen.h"
#include "shell/tools/band_feedback.h"
#include "shell/tools/distance_texts.h"
#include "shell/tools/tool_palette.h"
#include "map_tools_fixture.h"

namespace {

class BandFeedback : public MapToolsTest {};

TEST_F(BandFeedback, TheShorterSideGrowsAwayFromTheAnchor) {
  // Rect fields run top, left, bottom, right, so the first band is 30 high and 60 wide and its
  // bottom moves to 160. In the second, the bottom lies 60 above the anchor and the right edge 10
  // to its left; the right edge moves to 40, keeping its direction.
  struct Case {
    Rect band, squared;
  } cases[] = {
      {{100, 100, 130, 160}, {100, 100, 160, 160}},  // dragged right and down
      {{100, 100, 40, 90}, {100, 100, 40, 40}},      // up and a little left
      {{100, 100, 100, 100}, {100, 100, 100, 100}},  // no size
      {{100, 100, 180, 120}, {100, 100, 180, 180}},
  };
  for (const Case& c : cases) {
    Rect r = c.band;
    MakeRectSquare(&r);
    EXPECT_TRUE(QDEqualRect(r, c.squared)) << r.top << " " << r.left << " " << r.bottom << " " << r.right;
  }
}

TEST_F(BandFeedback, ShiftSquaresARectangleBandAndCtrlFreesAKeptShape) {
  EditSettings().CurrentTool = ToolRectangle;
  {
    ToolTrack shift({{0, 0, 1}});
    Rect r = {100, 100, 130, 160};
    RectBandFeedback(&r, 0);
    EXPECT_EQ(r.bottom - r.top, 60);
  }
  KeepAspectOf(Rect{0, 0, 10, 40});  // 4 to 1
  Rect kept = {100, 100, 200, 140};
  KeepAspectFeedback(&kept, 0);
  // The height of 100 stays and sets the width: 100 * 40 / 10 = 400, in place of the dragged 40.
  EXPECT_EQ(kept.right - kept.left, 400);
  EXPECT_EQ(kept.bottom - kept.top, 100);
  {
    ToolTrack ctrl({{0, 0, 0, 1}});
    Rect free = {100, 100, 200, 140};
    KeepAspectFeedback(&free, 0);
    EXPECT_EQ(free.right - free.left, 40);
  }
  // This call must also displace the 4 to 1 shape kept above, or the width would come out as 400
  // again.
  KeepAspectOf(Rect{0, 0, 0, 40});  // no height: nothing to keep
  Rect flat = {100, 100, 200, 140};
  KeepAspectFeedback(&flat, 0);
  EXPECT_EQ(flat.right - flat.left, 40);
}

TEST_F(BandFeedback, ACircleBandIsRoundOnTheGroundWithItsRadius) {
  SetDistanceUnit(kUnitMiles);
  EditSettings().CurrentTool = ToolCircle;
  Rect band = {100, 100, 120, 160};  // 60 wide, 20 high
  CircleBandFeedback(&band, 0);
  // Read the corners after the callback, since it reshapes the band in place.
  WPoint a = ScreenToWorldPoint(Point{band.top, band.left}), m = ScreenToWorldPoint(Point{band.bottom, band.right});
  // Ground distance per unit of x varies with latitude, so the band's middle y is passed in.
  double across = WorldDXToDistance(std::llabs((i64)m.x - a.x), a.x, (a.y + m.y) / 2);
  double down = WorldDYToDistance(std::llabs((i64)m.y - a.y));
  EXPECT_NEAR(across, down, down * 0.05);
  char expected[256];
  // With flag 0 the band spans the whole circle, so its height is the diameter.
  FormatNamedDistance(expected, "radius", down / 2);
  EXPECT_STREQ(LastMessageText(), expected);
  Rect centred = {100, 100, 120, 160};
  CircleBandFeedback(&centred, 1);
  WPoint c = ScreenToWorldPoint(Point{centred.bottom, centred.right});
  // With flag 1 the anchor is the centre, so the full height is the radius. Both bands start at
  // 100, 100, which lets a.y serve again.
  FormatNamedDistance(expected, "radius", WorldDYToDistance(std::llabs((i64)c.y - a.y)));
  EXPECT_STREQ(LastMessageText(), expected);
}

}  // namespace
