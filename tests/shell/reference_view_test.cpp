/*
 * Checks how the reference view follows the current view and how its frame is drawn on the
 * thumbnail. The fixture writes three nested saved views; a test then chooses one as the
 * reference, moves the current view and calls the automatic choice or the frame drawing itself.
 * ViewAt keeps the automatic choice out of the move, so the explicit call is what gets tested. The
 * settings, the current view and the frame's phase are program-wide state, so the order of the
 * calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "render/set_view.h"
#include "render/world_screen.h"
#include "shell/views/view_thumbnail.h"
#include "support/drawing_canvas.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/text/program_time.h"
#include "views_fixture.h"

namespace {

// Near where the equator meets the prime meridian, so that ground aspects are square.
WRect E(i32 x0, i32 y0, i32 x1, i32 y1) {
  // The world measures 360,000,000 by 180,000,000 units, so these offsets put (0, 0) one million
  // units short of its middle on both axes. E(10000, 10000, 30000, 30000) gives x from 179,010,000
  // to 179,030,000.
  const i32 dx = 179000000, dy = 89000000;
  return MakeWRect(x0 + dx, y0 + dy, x1 + dx, y1 + dy);
}

class ReferenceViews : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    // Nested views around (20000, 20000): small, middle, large.
    WriteView("VIEWS\\", "SMALL.VEW", "Small", "Alpha", E(10000, 10000, 30000, 30000));
    WriteView("VIEWS\\", "MIDDLE.VEW", "Middle", "Alpha", E(0, 0, 60000, 60000));
    WriteView("VIEWS\\", "LARGE.VEW", "Large", "Alpha", E(0, 0, 1000000, 1000000));
    // The automatic choice needs both settings as they are here; a hidden box or permission for
    // any view turns it off.
    EditSettings().RefViewShown = 1;
    EditSettings().AllowAnyReferenceView = 0;
  }
  void Choose(const char* file) { ChooseReferenceView(SharedView(file)); }
  std::string Reference() const { return gSettings.ReferenceView.viewName; }
  // The view set without the automatic choice.
  void ViewAt(WRect r) {
    // Hiding the box switches the automatic choice off while the view is set. The old value goes
    // back afterwards, so a test that hid the box itself still has it hidden.
    i32 shown = gSettings.RefViewShown;
    EditSettings().RefViewShown = 0;
    SetViewWRect(r, 1, 0, 0);
    EditSettings().RefViewShown = shown;
  }
};

TEST_F(ReferenceViews, AutomaticChoiceTable) {
  Choose("SMALL.VEW");
  struct Step {
    WRect view;
    const char* reference;
    const char* what;
  } steps[] = {
      {E(15000, 15000, 25000, 25000), "Small", "zoomed in inside the view: kept"},
      {E(35000, 35000, 45000, 45000), "Middle", "panned out: the smallest view holding it"},
      {E(500000, 500000, 510000, 510000), "Large", "out of the middle one too"},
      {E(2000000, 2000000, 2010000, 2010000), "Large", "no view holds it: unchanged"},
      {E(12000, 12000, 20000, 20000), "Small", "back inside the chosen view: it returns"},
  };
  // The steps share one state and must stay in this order. "Unchanged" in the fourth step means
  // the Large that the third step selected, and the last step shows Small returning although
  // Middle and Large hold that view too.
  for (const Step& s : steps) {
    ViewAt(s.view);
    AutoSelectReferenceView();
    EXPECT_EQ(Reference(), s.reference) << s.what;
  }
  EXPECT_STREQ(ChosenReferenceView.viewName, "Small") << "the automatic choice never changes the chosen view";
}

TEST_F(ReferenceViews, PokingOutByLessThanAPixelKeepsTheView) {
  Choose("SMALL.VEW");
  ViewAt(E(20000, 20000, 30000, 30000));
  i32 pixel = PixelsToWorldUnits(1);
  // With a pixel of 1 unit, pixel / 2 would be 0 and the second view would equal the first, so
  // nothing would poke out.
  ASSERT_GT(pixel, 1);
  ViewAt(E(20000 + pixel / 2, 20000, 30000 + pixel / 2, 30000));
  AutoSelectReferenceView();
  EXPECT_EQ(Reference(), "Small");
}

TEST_F(ReferenceViews, HiddenBoxOrAnyViewAllowedChangesNothing) {
  // Each pass has just one reason to do nothing: pass 0 shows the box but allows any view, pass 1
  // hides the box and allows none but fitting ones.
  for (int hidden = 0; hidden < 2; ++hidden) {
    Choose("SMALL.VEW");
    EditSettings().RefViewShown = hidden ? 0 : 1;
    EditSettings().AllowAnyReferenceView = hidden ? 0 : 1;
    ViewAt(E(35000, 35000, 45000, 45000));
    AutoSelectReferenceView();
    EXPECT_EQ(Reference(), "Small") << hidden;
  }
}

TEST_F(ReferenceViews, UserViewsComeFirstAmongEqualSizes) {
  BecomeOrdinaryUser(2);
  // Both twins are 20,000 units wide against Middle's 60,000, so they tie as the smallest view
  // holding the current one and the folder decides.
  WriteView("VIEWS\\", "TWIN.VEW", "Shared twin", "Alpha", E(30000, 30000, 50000, 50000));
  WriteView("USERS\\JO\\VIEWS\\", "TWIN.VEW", "My twin", "Alpha", E(30000, 30000, 50000, 50000));
  Choose("SMALL.VEW");
  ViewAt(E(35000, 35000, 45000, 45000));
  AutoSelectReferenceView();
  EXPECT_EQ(Reference(), "My twin");
  EXPECT_EQ(gSettings.ReferenceView.inUserFolder, 1);
}

TEST(RefViewFrame, ThicknessByOutput) {
  struct {
    i32 offscreen, printing, dpi;
    i16 before, after;
  } cases[] = {{0, 0, 96, 0, 1}, {1, 0, 96, 1, 2}, {1, 1, 600, 9, 9}, {1, 1, 300, 4, 4}, {1, 1, 72, 1, 1}};
  for (auto& c : cases) {
    // No case expects -1, so an output left unwritten fails.
    i16 before = -1, after = -1;
    GetRefViewFrameThickness(c.offscreen, c.printing, c.dpi, &before, &after);
    EXPECT_EQ(before, c.before) << c.dpi;
    EXPECT_EQ(after, c.after) << c.dpi;
  }
}

class RefViewDrawing : public ReferenceViews {
 protected:
  Rect MapRect() {
    Rect r;
    QDSetRect(&r, 0, 0, 400, 300);
    return r;
  }
  bool IsRed(const DrawingCanvas& c, int x, int y) { return c.At(x, y) == RGB(255, 0, 0); }
};

TEST_F(RefViewDrawing, NoFrameWhileNoReferenceViewIsSet) {
  DrawingCanvas canvas(400, 300);
  EditSettings().ReferenceView = {};
  MakeEmptySettingsView(&EditSettings().ReferenceView);
  ViewAt(E(15000, 15000, 25000, 25000));
  DrawRefViewFrame(MapRect(), 1);
  EXPECT_EQ(canvas.CountDrawn(), 0);
}

TEST_F(RefViewDrawing, FrameOutlinesTheCurrentViewInsideTheThumbnail) {
  Choose("MIDDLE.VEW");                   // a square view: the box is the 150-pixel square grown by 3
  ViewAt(E(15000, 15000, 45000, 45000));  // the middle half
  DrawingCanvas canvas(400, 300);
  Rect inner = GetRefViewInnerRect(MapRect(), 1);
  ASSERT_GT(inner.right - inner.left, 100);
  // The expected frame: the current view placed in a picture whose inner rectangle shows the
  // reference view.
  Rect f = WorldToScreenRectInRect(gSettings.ReferenceView.rect, CurrentView, inner);
  for (int phase = 0; phase < 8; ++phase) {
    canvas.Clear(RGB(255, 255, 255));
    DrawRefViewFrame(MapRect(), 1);
    // Offscreen the bars reach 1 before and 2 after each edge.
    int mid = (f.left + f.right) / 2;
    int onTop = 0;
    // The pattern leaves gaps, so a row counts as red when one of four neighbouring pixels is. A
    // bar reaching 1 before and 2 after the edge covers at most 3 rows.
    for (int y = f.top - 2; y <= f.top + 3; ++y)
      onTop +=
          IsRed(canvas, mid, y) || IsRed(canvas, mid + 1, y) || IsRed(canvas, mid + 2, y) || IsRed(canvas, mid + 3, y);
    EXPECT_GE(onTop, 1) << "phase " << phase;
    EXPECT_LE(onTop, 3) << "phase " << phase;
    EXPECT_TRUE(canvas.IsWhite(mid, f.top - 3));
    EXPECT_TRUE(canvas.IsWhite(mid, (f.top + f.bottom) / 2)) << "the inside stays clear";
  }
  EXPECT_EQ(GetRefViewFramePhase(), 0) << "offscreen drawing leaves the phase alone";
}

TEST_F(RefViewDrawing, ScreenFrameMovesItsPatternAtMostEveryThreeTicks) {
  Choose("MIDDLE.VEW");
  ViewAt(E(15000, 15000, 45000, 45000));
  DrawingCanvas canvas(400, 300);
  DrawRefViewFrame(MapRect(), 0);
  // The phase starts at 0 and the first screen draw moves it on by one.
  EXPECT_EQ(GetRefViewFramePhase(), 1);
  // Two frames within 3 ticks move the pattern once. A loaded machine can
  // take longer between two draws than that, so a pair that did is drawn
  // again rather than taken as a failure.
  bool pairWithinThreeTicks = false;
  for (int attempt = 0; attempt < 20 && !pairWithinThreeTicks; ++attempt) {
    // Well past 3 ticks: the system clock behind the ticks can advance in
    // steps of 16 ms, so a 60 ms sleep may read as only 2 ticks.
    Sleep(100);
    i16 before = GetRefViewFramePhase();
    // Read before the first draw, so the span measured below covers both draws. If it stays under
    // 3 ticks, the draws were closer than that too.
    u32 start = TickCount();
    DrawRefViewFrame(MapRect(), 0);
    i16 moved = GetRefViewFramePhase();
    EXPECT_EQ(moved, (before + 1) % 8) << "3 ticks or more after the last frame";
    DrawRefViewFrame(MapRect(), 0);
    if (TickCount() - start >= 3) continue;
    EXPECT_EQ(GetRefViewFramePhase(), moved) << "within 3 ticks";
    pairWithinThreeTicks = true;
  }
  EXPECT_TRUE(pairWithinThreeTicks);
}

TEST_F(RefViewDrawing, FrameFarOutsideIsClippedToThePicture) {
  Choose("SMALL.VEW");
  ViewAt(E(2000000, 2000000, 2010000, 2010000));
  DrawingCanvas canvas(400, 300);
  // Small is 20,000 units wide and the view starts 1,970,000 units past its right edge, so the
  // unclipped frame would lie about 98 picture widths away.
  DrawRefViewFrame(MapRect(), 1);
  Rect inner = GetRefViewInnerRect(MapRect(), 1);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (!canvas.IsWhite(x, y)) {
        ASSERT_GE(x, inner.left);
        ASSERT_LT(x, inner.right);
        ASSERT_GE(y, inner.top);
        ASSERT_LT(y, inner.bottom);
      }
}

}  // namespace
