/*
 * Checks dragging an outline and stretching a rubber band, without a real mouse. A scripted track
 * installs its own input functions, and the tracking loop steps through the script by polling the
 * button. Probes look at the canvas between steps, while callbacks gather the points and bands
 * reported. The tests then compare the returned offset or rect and, where they count pixels,
 * expect the canvas to be blank again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/drawing_canvas.h"
#include "qd_values.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/glue/mouse_tracking.h"
#include "toolbox/drawing/port_pens.h"

namespace {

// A scripted mouse: each poll of the button takes the next step.
struct TrackStep {
  int16_t h, v;
  int32_t down = 1, shift = 0, ctrl = 0, cancel = 0;
};

class ScriptedTrack {
 public:
  explicit ScriptedTrack(std::vector<TrackStep> steps) : steps_(std::move(steps)) {
    // Position and modifier keys may be read before the first poll, so they start with the values
    // of the first step. That poll then takes the same step.
    current_ = steps_.empty() ? TrackStep{0, 0, 0} : steps_[0];
    TrackInput input = {Button, Mouse, Shift, Ctrl, Cancel, this};
    SetTrackInput(&input);
  }
  // The installed input points at this object, so it must be removed before the object goes away.
  ~ScriptedTrack() { SetTrackInput(nullptr); }
  std::function<void(size_t step)> beforeStep;  // probes the canvas before a step is taken

 private:
  static ScriptedTrack* Self(void* user) { return static_cast<ScriptedTrack*>(user); }
  static int32_t Button(void* user) {
    ScriptedTrack* s = Self(user);
    // Runs before the step is taken, so a probe for step 2 sees what steps 0 and 1 left on the
    // canvas.
    if (s->beforeStep) s->beforeStep(s->next_);
    // When the script runs out the button reads as up, which lets a loop waiting for release end.
    if (s->next_ >= s->steps_.size()) return 0;
    s->current_ = s->steps_[s->next_++];
    return s->current_.down;
  }
  static void Mouse(Point* pt, void* user) {
    pt->h = Self(user)->current_.h;
    pt->v = Self(user)->current_.v;
  }
  static int32_t Shift(void* user) { return Self(user)->current_.shift; }
  static int32_t Ctrl(void* user) { return Self(user)->current_.ctrl; }
  static int32_t Cancel(void* user) { return Self(user)->current_.cancel; }
  std::vector<TrackStep> steps_;
  size_t next_ = 0;
  TrackStep current_;
};

std::vector<Point> gCallbackPoints;
void RecordPoint(Point pt) { gCallbackPoints.push_back(pt); }

std::vector<Rect> gBands;
// Stores a copy, as the rect belongs to the caller and may change with the next move.
void RecordBand(Rect* r, int32_t) { gBands.push_back(*r); }

bool AnyDrawnInRow(const DrawingCanvas& c, int y, int x0, int x1) {
  for (int x = x0; x < x1; ++x)
    if (!c.IsWhite(x, y)) return true;
  return false;
}

}  // namespace

TEST(MouseTracking, DragGrayRgnFollowsTheMouseAndLeavesNoTrace) {
  DrawingCanvas canvas(80, 80);
  Rect r;
  QDSetRect(&r, 10, 10, 20, 20);
  HRGN rgn = QDRectRgn(QDNewRgn(), &r);
  ScriptedTrack track({{25, 15}, {25, 15}, {30, 20}, {30, 20, 0}});
  bool sawMovedOutline = false;
  track.beforeStep = [&](size_t step) {
    if (step == 2) {
      // after the first move the outline is 10 pixels to the right ...
      sawMovedOutline = AnyDrawnInRow(canvas, 11, 20, 30) && !AnyDrawnInRow(canvas, 11, 0, 19);
    }
  };
  gCallbackPoints.clear();
  // An unusual pattern is set beforehand so that its return after the drag can be recognised.
  QDPenPat(13);
  int16_t dh = 0, dv = 0;
  GrayDrag drag;
  drag.callback = RecordPoint;
  DragGrayRgn(rgn, P(15, 15), drag, &dh, &dv);
  EXPECT_TRUE(sawMovedOutline);
  // The offset runs from the start point to the last one: 30 - 15 = 15 across and 20 - 15 = 5
  // down.
  EXPECT_EQ(dh, 15);
  EXPECT_EQ(dv, 5);
  ASSERT_EQ(gCallbackPoints.size(), 2u);  // the repeated point calls nothing
  EXPECT_EQ(gCallbackPoints[1].h, 30);
  EXPECT_EQ(canvas.CountDrawn(), 0);  // the XOR outline is erased again
  // The region itself has moved too, from (10, 10) to (25, 15), so a caller must not add the
  // offset again.
  RECT box;
  GetRgnBox(rgn, &box);
  EXPECT_EQ(box.left, 25);
  EXPECT_EQ(box.top, 15);
  EXPECT_EQ(QDCurrentPortRecord()->pattern, 13);  // the pen state is restored
  QDDisposeRgn(rgn);
}

TEST(MouseTracking, DragGrayRgnKeepsTheBoundsInsideTheLimit) {
  DrawingCanvas canvas(80, 80);
  Rect r, limit;
  QDSetRect(&r, 10, 10, 20, 20);
  QDSetRect(&limit, 0, 0, 30, 30);
  HRGN rgn = QDRectRgn(QDNewRgn(), &r);
  // The mouse goes 50 pixels to the right, but the right edge of the bounds can only go from 20 to
  // 30.
  ScriptedTrack track({{65, 12}, {65, 12, 0}});
  int16_t dh = 0, dv = 0;
  GrayDrag drag;
  drag.bounds = &r;
  drag.limit = &limit;
  DragGrayRgn(rgn, P(15, 12), drag, &dh, &dv);
  EXPECT_EQ(dh, 10);  // the bounds stop at the limit's right edge
  EXPECT_EQ(dv, 0);
  QDDisposeRgn(rgn);
}

TEST(MouseTracking, RubberBandReturnsTheNormalisedRect) {
  DrawingCanvas canvas(80, 80);
  ScriptedTrack track({{30, 25}, {5, 40}, {5, 40, 0}});
  bool sawBand = false;
  track.beforeStep = [&](size_t step) {
    if (step == 1) sawBand = !canvas.IsWhite(10, 10) && !canvas.IsWhite(30, 25);
  };
  gBands.clear();
  RubberBand look;
  look.feedback = RecordBand;
  // The last corner (5, 40) lies left of the anchor (10, 10), so left and right are swapped to
  // give 5 and 10.
  Rect band = TrackRubberBand(P(10, 10), look);
  EXPECT_TRUE(sawBand);
  EXPECT_EQ(band.left, 5);
  EXPECT_EQ(band.top, 10);
  EXPECT_EQ(band.right, 10);
  EXPECT_EQ(band.bottom, 40);
  // The release repeats the point before it and adds no third call.
  ASSERT_EQ(gBands.size(), 2u);
  EXPECT_EQ(gBands[0].right, 30);  // the callback sees the raw rect from the anchor
  EXPECT_EQ(canvas.CountDrawn(), 0);
}

TEST(MouseTracking, CentredBandSpreadsAroundTheAnchor) {
  DrawingCanvas canvas(80, 80);
  ScriptedTrack track({{40, 35}, {40, 35, 0}});
  RubberBand look;
  look.dotted = 1;
  look.centred = 1;
  // The mouse is 10 across and 5 down from the anchor, and the band reaches that far to both
  // sides: 30 - 10 = 20 to 40, and 30 - 5 = 25 to 35.
  Rect band = TrackRubberBand(P(30, 30), look);
  EXPECT_EQ(band.left, 20);
  EXPECT_EQ(band.top, 25);
  EXPECT_EQ(band.right, 40);
  EXPECT_EQ(band.bottom, 35);
  // Ctrl held from the start undoes the centring when it may toggle it.
  ScriptedTrack again({{40, 35, 1, 0, 1}, {40, 35, 0, 0, 1}});
  // Centring starts on and the held Ctrl turns it off, so the band runs from the anchor at 30 to
  // the mouse at 40.
  RubberBand toggling;
  toggling.centred = 1;
  toggling.ctrlTogglesCentring = 1;
  Rect plain = TrackRubberBand(P(30, 30), toggling);
  EXPECT_EQ(plain.left, 30);
  EXPECT_EQ(plain.right, 40);
}

TEST(MouseTracking, CtrlSwitchesRectAndOvalWithoutAMove) {
  DrawingCanvas canvas(80, 80);
  // step 0 draws a rect to (50, 50); step 1 presses Ctrl at the same point
  ScriptedTrack track({{50, 50}, {50, 50, 1, 0, 1}, {50, 50, 0, 0, 1}});
  // Both start with the value that fails, so a probe that is not reached cannot pass unnoticed.
  bool cornerAsRect = false, cornerAsOval = true;
  track.beforeStep = [&](size_t step) {
    if (step == 1) cornerAsRect = !canvas.IsWhite(10, 10);
    // The corner (10, 10) lies on the outline of the rect but outside the oval drawn within it, so
    // a blank pixel there shows that the shape has changed.
    if (step == 2) cornerAsOval = !canvas.IsWhite(10, 10);
  };
  RubberBand look;
  look.ctrlTogglesShape = 1;
  TrackRubberBand(P(10, 10), look);
  EXPECT_TRUE(cornerAsRect);
  EXPECT_FALSE(cornerAsOval);
  EXPECT_EQ(canvas.CountDrawn(), 0);
}

TEST(MouseTracking, AbortedBandIsEmpty) {
  DrawingCanvas canvas(80, 80);
  // The second step reports a cancel while the button is still down, so the abort is what ends the
  // band. The result is all zeros, not the band reached so far, and the outline is erased.
  ScriptedTrack track({{30, 30}, {31, 31, 1, 0, 0, 1}});
  RubberBand look;
  look.abortable = 1;
  Rect band = TrackRubberBand(P(10, 10), look);
  EXPECT_EQ(band.left, 0);
  EXPECT_EQ(band.top, 0);
  EXPECT_EQ(band.right, 0);
  EXPECT_EQ(band.bottom, 0);
  EXPECT_EQ(canvas.CountDrawn(), 0);
}
