/*
 * Checks that GoToView applies a saved view's rect to CurrentView, and that MapRectForView sizes a
 * window for the scale the view was saved with. The inputs come from ViewOf, which starts with an
 * empty record and fills in names, rect and scale. GoToView answers 0 when the view is applied and
 * -1 when its rect has no area. Its effect is read from CurrentView, the map's inUse flag and the
 * boxes an AlertScript collects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "geometry/proximity.h"
#include "render/set_view.h"
#include "render/world_screen.h"
#include "shell/views/go_to_view.h"
#include "views_fixture.h"

namespace {

using GoingToViews = ViewsTest;

ViewRecord ViewOf(const char* map, WRect r, i32 scale, const char* file = "X.VEW") {
  ViewRecord v = MakeEmptyView();
  strcpy(v.viewName, "V");
  strcpy(v.mapName, map);
  snprintf(v.fileName, sizeof v.fileName, "%s", file);
  v.rect = r;
  // The saved scale travels in bitmapMarker; 0 means the view has none to keep.
  v.bitmapMarker = scale;
  return v;
}

TEST_F(GoingToViews, ViewBecomesCurrentAndItsMapInUse) {
  // Cleared first, so the 1 read below must come from GoToView. The view says "alpha", so the
  // lookup has to ignore case.
  EditMapAt(MapNameToIndex("Alpha"))->inUse = 0;
  AlertScript script;
  ASSERT_EQ(GoToView(ViewOf("alpha", MakeWRect(2000, 2000, 3000, 3000), 24000), 1), 0);
  EXPECT_EQ(MapAt(MapNameToIndex("Alpha"))->inUse, 1);
  EXPECT_TRUE(WRectInWRect(MakeWRect(2000, 2000, 3000, 3000), CurrentView)) << "fitted to the window, never cut";
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(GoingToViews, MissingMapIsNotedWhenAskedAndTheViewStillApplies) {
  struct {
    i32 report;
    size_t boxes;
  } cases[] = {{1, 1}, {0, 0}};
  for (auto& c : cases) {
    SetViewWRect(WorldWRect, 1, 1, 0);
    AlertScript script;
    ASSERT_EQ(GoToView(ViewOf("Gone", MakeWRect(50000, 50000, 60000, 60000), 9000), c.report), 0);
    ASSERT_EQ(script.boxes.size(), c.boxes);
    if (c.boxes) EXPECT_EQ(script.boxes[0].text, "The map associated with this view is not available.");
    EXPECT_TRUE(WRectInWRect(MakeWRect(50000, 50000, 60000, 60000), CurrentView));
  }
}

TEST_F(GoingToViews, BadRectsAreOrderedOrRefused) {
  SetViewWRect(MakeWRect(100000, 100000, 200000, 200000), 1, 1, 0);
  WRect before = CurrentView;
  EXPECT_EQ(GoToView(ViewOf("Alpha", ZeroWRect, 9000), 0), -1);
  // Left equals right here: one side of zero length is enough for a refusal, though the height is
  // 4000.
  EXPECT_EQ(GoToView(ViewOf("Alpha", MakeWRect(5000, 5000, 5000, 9000), 9000), 0), -1);
  EXPECT_TRUE(EqualWRects(CurrentView, before)) << "nothing changes for a rect without area";
  ASSERT_EQ(GoToView(ViewOf("Alpha", MakeWRect(3000, 3000, 2000, 2000), 9000), 0), 0);
  EXPECT_TRUE(WRectInWRect(MakeWRect(2000, 2000, 3000, 3000), CurrentView));
}

// A view on the equator whose height fills 400 pixels at 1:fill.
WRect RectFillingAt(double fill) {
  // The slight excess offsets the cast and the halving below, which both round down.
  double height = fill * WorldUnitsPerPixel() * 400.0 * 1.0001;
  i32 h = (i32)height;
  return MakeWRect(180000000 - h / 2, 90000000 - h / 2, 180000000 + h / 2, 90000000 + h / 2);
}

TEST_F(GoingToViews, WindowIsSizedToShowTheSavedScale) {
  Rect largest;
  QDSetRect(&largest, 0, 0, 400, 400);
  // The expected side is 400 * fillScale / savedScale, capped at 400: 12000 / 18000 gives 266.7,
  // hence 267 within 1.
  struct {
    double fillScale;
    i32 savedScale;
    int side;
  } cases[] = {
      {12000, 24000, 200},  // twice the detail saved: half as wide and high
      {48000, 24000, 400},  // the window cannot grow: the largest size
      {12000, 12000, 400},  // just fills
      {12000, 18000, 267},  // the real quotient 1.5, not 1
      {12000, 0, 400},      // the last view has no scale to keep
  };
  for (auto& c : cases) {
    Rect r = MapRectForView(ViewOf("Alpha", RectFillingAt(c.fillScale), c.savedScale), largest);
    EXPECT_NEAR(r.right - r.left, c.side, 1) << c.fillScale << " " << c.savedScale;
    EXPECT_NEAR(r.bottom - r.top, c.side, 1) << c.fillScale << " " << c.savedScale;
  }
}

}  // namespace
