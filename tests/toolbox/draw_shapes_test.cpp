/*
 * Draws lines, rectangles, ovals, arcs, regions and bitmaps on a small white canvas and reads the
 * pixels back. Creating a DrawingCanvas makes it the current port, so the drawing calls name no
 * target and depend on the pen, colours, mode and clip set before them. Rects leave out their
 * right and bottom edges when filled, and Rows takes its bounds the same way, giving '#' for a
 * drawn pixel and '|' between rows.
 */
#include <gtest/gtest.h>

#include "support/drawing_canvas.h"
#include "qd_values.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"

namespace {
const COLORREF kBlack = RGB(0, 0, 0);
}  // namespace

// The rect covers x 2 to 5 and y 3 to 4, which makes 8 pixels. Rows reads one pixel more on each
// side to catch a fill that spills over.
TEST(DrawShapes, PaintRectFillsExactlyTheRectsPixels) {
  DrawingCanvas canvas(20, 20);
  Rect r = R(2, 3, 6, 5);
  QDPaintRect(&r);
  EXPECT_EQ(canvas.Rows(1, 2, 7, 6), "......|.####.|.####.|......");
  EXPECT_EQ(canvas.CountDrawn(), 8);
}

// Pixels 2 to 5 are drawn and the pen stops at 6, so a following line starts on the pixel this one
// left out and none is drawn twice.
TEST(DrawShapes, LineToLeavesOutTheEndPixel) {
  DrawingCanvas canvas(20, 20);
  QDMoveTo(2, 2);
  QDLineTo(6, 2);
  EXPECT_EQ(canvas.Rows(1, 2, 8, 3), ".####..");
  Point pen;
  QDGetPen(&pen);
  EXPECT_EQ(pen.h, 6);
  EXPECT_EQ(pen.v, 2);
}

// GDI leaves out a line's end pixel, so a line of no length would draw nothing and needs its own
// handling. With a pen 3 wide the square starts at the pen position and grows right and down,
// covering 10 to 12 both ways.
TEST(DrawShapes, ZeroLineDrawsOneDotOrAPenWidthSquare) {
  DrawingCanvas canvas(20, 20);
  QDMoveTo(4, 4);
  QDLine(0, 0);
  EXPECT_EQ(canvas.CountDrawn(), 1);
  EXPECT_FALSE(canvas.IsWhite(4, 4));
  canvas.Clear(RGB(255, 255, 255));
  QDSetPenStyle(1, 3);
  QDMoveTo(10, 10);
  QDLine(0, 0);
  EXPECT_EQ(canvas.Rows(9, 9, 14, 14), ".....|.###.|.###.|.###.|.....");
}

// Unlike a fill, the frame includes the right and bottom coordinates: it reaches x 6 and y 5, one
// pixel beyond what painting the same rect would cover. The pen ends at the left top corner.
TEST(DrawShapes, FrameRectOutlinesLeftTopToRightBottomInclusive) {
  DrawingCanvas canvas(20, 20);
  Rect r = R(2, 2, 6, 5);
  QDFrameRect(&r);
  EXPECT_EQ(canvas.Rows(2, 2, 7, 6), "#####|#...#|#...#|#####");
  Point pen;
  QDGetPen(&pen);
  EXPECT_EQ(pen.h, 2);
  EXPECT_EQ(pen.v, 2);
}

TEST(DrawShapes, FillRectPaintsAPatternAndKeepsThePortsPattern) {
  DrawingCanvas canvas(20, 20);
  // Pattern 1 is set first so that the checks below can tell whether the fill's own pattern 13
  // stayed behind in the port.
  QDPenPat(1);
  Rect r = R(0, 0, 8, 2);
  QDFillRect(&r, 13);  // AA 55, leftmost bit first: the 0 bits draw in the foreground colour
  EXPECT_EQ(canvas.Rows(0, 0, 8, 2), ".#.#.#.#|#.#.#.#.");
  EXPECT_EQ(QDCurrentPortRecord()->pattern, 1);
  EXPECT_EQ(QDCurrentPortRecord()->penType, 1);
}

TEST(DrawShapes, PatternBitsDrawForegroundAndBackgroundColours) {
  DrawingCanvas canvas(20, 20);
  uint32_t red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  QDRGBForeColor(&red);
  QDRGBBackColor(&blue);
  QDPenPat(22);  // FF FF 00 00 ...: rows 2 and 3 in the foreground colour
  Rect r = R(0, 0, 8, 4);
  QDPaintRect(&r);
  EXPECT_EQ(canvas.At(3, 0), blue);
  EXPECT_EQ(canvas.At(3, 1), blue);
  EXPECT_EQ(canvas.At(3, 2), red);
  EXPECT_EQ(canvas.At(3, 3), red);
}

TEST(DrawShapes, PaintOvalHasNoOutlineAndStaysInsideTheRect) {
  DrawingCanvas canvas(40, 40);
  uint32_t red = RGB(255, 0, 0);
  QDRGBForeColor(&red);
  Rect r = R(5, 5, 25, 25);
  QDPaintOval(&r);
  EXPECT_EQ(canvas.At(15, 15), RGB(255, 0, 0));
  EXPECT_TRUE(canvas.IsWhite(5, 5));
  // One counter walks both row 25 and column 25, the first ones outside the rect.
  for (int x = 0; x < 40; ++x) {
    EXPECT_TRUE(canvas.IsWhite(x, 25)) << x;
    EXPECT_TRUE(canvas.IsWhite(25, x)) << x;
  }
  // no black outline anywhere
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_NE(canvas.At(x, y), kBlack);
}

TEST(DrawShapes, EraseRectIsWhiteWhateverTheBackground) {
  DrawingCanvas canvas(10, 10);
  canvas.Clear(RGB(0, 0, 0));
  uint32_t blue = RGB(0, 0, 255);
  QDRGBBackColor(&blue);
  Rect r = R(1, 1, 4, 3);
  QDEraseRect(&r);
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(3, 2), RGB(255, 255, 255));
  // (4, 2) and (3, 3) lie just past the right and bottom edges and must keep the black of the
  // cleared canvas.
  EXPECT_EQ(canvas.At(4, 2), kBlack);
  EXPECT_EQ(canvas.At(3, 3), kBlack);
}

TEST(DrawShapes, InvertRectInvertsExactlyTheRect) {
  DrawingCanvas canvas(10, 10);
  Rect r = R(2, 2, 5, 4);
  QDInvertRect(&r);
  EXPECT_EQ(canvas.At(2, 2), kBlack);
  EXPECT_EQ(canvas.At(4, 3), kBlack);
  EXPECT_EQ(canvas.CountDrawn(), 6);
}

// GDI draws arcs counterclockwise by default, so the first point is the clockwise end of the arc
// and the second its start. From 0 over 90 degrees this gives 3 o'clock, then 12 o'clock. A
// negative arc covers the same stretch from its other end: 90 with -90 gives the same points as 0
// with 90.
TEST(DrawShapes, ArcAnglesRunClockwiseFromTwelveOClock) {
  struct {
    int16_t start, arc;
    POINT first, second;
  } cases[] = {
      // A 20 x 20 rect: 12 o'clock (10, 0), 3 o'clock (20, 10), 6 o'clock (10, 20).
      {0, 90, {20, 10}, {10, 0}},
      {450, 90, {10, 20}, {20, 10}},  // 450 is 90
      {90, -90, {20, 10}, {10, 0}},
      {-450, 90, {10, 0}, {0, 10}},  // -450 is -90 (9 o'clock)
  };
  Rect r = R(0, 0, 20, 20);
  for (auto& c : cases) {
    POINT a, b;
    ArcRadialPoints(&r, c.start, c.arc, &a, &b);
    EXPECT_EQ(a.x, c.first.x) << c.start << " " << c.arc;
    EXPECT_EQ(a.y, c.first.y) << c.start << " " << c.arc;
    EXPECT_EQ(b.x, c.second.x) << c.start << " " << c.arc;
    EXPECT_EQ(b.y, c.second.y) << c.start << " " << c.arc;
  }
}

TEST(DrawShapes, FrameArcDrawsOnlyItsQuarter) {
  DrawingCanvas canvas(60, 60);
  Rect r = R(10, 10, 50, 50);
  QDFrameArc(&r, 0, 90);  // from 12 o'clock to 3 o'clock: the upper right quarter
  int upperRight = 0, others = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      if (canvas.IsWhite(x, y)) continue;
      // The oval's centre is (30, 30); the limits allow one pixel of rounding across it.
      if (x >= 29 && y <= 31)
        ++upperRight;
      else
        ++others;
    }
  // A quarter of a circle of radius 20 is about 31 pixels long, so this limit proves the arc is
  // there without fixing its exact pixels.
  EXPECT_GT(upperRight, 20);
  EXPECT_EQ(others, 0);
}

TEST(DrawShapes, ArcOfMoreThanATurnDrawsTheWholeOval) {
  DrawingCanvas whole(60, 60);
  Rect r = R(10, 10, 50, 50);
  // Taken modulo 360, an arc of 400 degrees would shrink to 40, a short piece on the right.
  // Reaching all four sides shows that it is drawn as a full turn.
  QDFrameArc(&r, 450, 400);
  bool left = false, right = false, top = false, bottom = false;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      if (whole.IsWhite(x, y)) continue;
      left |= x < 15;
      right |= x > 45;
      top |= y < 15;
      bottom |= y > 45;
    }
  EXPECT_TRUE(left && right && top && bottom);
}

TEST(DrawShapes, PaintArcFillsTheWedge) {
  DrawingCanvas canvas(60, 60);
  Rect r = R(10, 10, 50, 50);
  QDPaintArc(&r, 90, 90);  // 3 o'clock to 6 o'clock: the lower right quarter
  EXPECT_FALSE(canvas.IsWhite(38, 38));
  // These three points also lie inside the oval, so white here means that the wedge leaves them
  // out.
  EXPECT_TRUE(canvas.IsWhite(20, 20));
  EXPECT_TRUE(canvas.IsWhite(38, 20));
  EXPECT_TRUE(canvas.IsWhite(20, 38));
}

TEST(DrawShapes, RegionsPaintAndFrameAsWideAsThePen) {
  DrawingCanvas canvas(30, 30);
  Rect r = R(5, 5, 15, 15);
  HRGN rgn = QDRectRgn(QDNewRgn(), &r);
  QDPaintRgn(rgn);
  EXPECT_FALSE(canvas.IsWhite(5, 5));
  EXPECT_FALSE(canvas.IsWhite(14, 14));
  EXPECT_TRUE(canvas.IsWhite(15, 14));
  canvas.Clear(RGB(255, 255, 255));
  QDSetPenStyle(1, 2);
  QDFrameRgn(rgn);
  // The frame lies inside the region: 2 pixels from the left edge at 5 and 2 up to the right edge
  // at 14.
  EXPECT_EQ(canvas.Rows(4, 9, 16, 10), ".##......##.");
  QDDisposeRgn(rgn);
  QDDisposeRgn(nullptr);
}

TEST(DrawShapes, SolidPaintsCopyUnlessThePenIsNotXor) {
  DrawingCanvas canvas(10, 10);
  Rect r = R(0, 0, 4, 4);
  // Black xor-ed onto white would leave white, so a black result shows that the fill does not
  // follow this mode.
  QDSetPenMode(R2_XORPEN);
  QDPaintRect(&r);
  QDPaintRect(&r);  // copy mode: painting twice still leaves black
  EXPECT_EQ(canvas.At(1, 1), kBlack);
  EXPECT_EQ(GetROP2(canvas.dc()), R2_XORPEN);  // the mode is put back
  QDSetPenMode(R2_NOTXORPEN);
  QDPaintRect(&r);  // not-xor of black over black is white
  EXPECT_TRUE(canvas.IsWhite(1, 1));
}

TEST(DrawShapes, ClipRectClipsAndHandsBackThePreviousRect) {
  DrawingCanvas canvas(20, 20);
  Rect clip = R(0, 0, 5, 5);
  Rect previous = QDClipRect(&clip);
  // A left edge of kNoClip means that no clip was set. Handing this rect back to QDClipRect
  // removes the clip again, so the second fill reaches all 400 pixels.
  EXPECT_EQ(previous.left, kNoClip);
  Rect all = R(0, 0, 20, 20);
  QDPaintRect(&all);
  EXPECT_EQ(canvas.CountDrawn(), 25);
  Rect back = QDClipRect(&previous);
  EXPECT_TRUE(QDEqualRect(back, clip));
  QDPaintRect(&all);
  EXPECT_EQ(canvas.CountDrawn(), 400);
}

TEST(DrawShapes, SwitchingPortsNeverSkipsClipping) {
  // The clip cache is one value for the program: after a switch of port
  // the cache must not claim that the new DC is already clipped.
  DrawingCanvas first(20, 20);
  Rect clip = R(0, 0, 5, 5);
  QDClipRect(&clip);
  {
    DrawingCanvas second(20, 20);  // becomes the current port
    QDClipRect(&clip);             // the same rect as the cache held
    Rect all = R(0, 0, 20, 20);
    QDPaintRect(&all);
    EXPECT_EQ(second.CountDrawn(), 25);
  }
  // The second canvas is gone by now, so the first has to be current again before the clip is
  // lifted. Lifting it also keeps the shared cache from carrying this rect into later tests.
  QDSetPort(first.dc());
  Rect none = R(kNoClip, kNoClip, kNoClip, kNoClip);
  QDClipRect(&none);
}

TEST(DrawShapes, BitmapResourceMissingFillsPatternFour) {
  DrawingCanvas canvas(16, 16);
  Rect r = R(0, 0, 8, 8);
  DrawBitmapResource(31999, &r, SRCCOPY);
  // pattern 4 row 1 is 7F: only the leftmost pixel is foreground
  EXPECT_EQ(canvas.Rows(0, 0, 8, 1), "#.......");
  EXPECT_TRUE(canvas.IsWhite(8, 0));
}

TEST(DrawShapes, DrawBitmapCopiesTheBitmapAtThePoint) {
  DrawingCanvas canvas(16, 16);
  // The bitmap is made to match the screen because a new memory DC holds a monochrome bitmap, and
  // one compatible with that could not keep the red.
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 3, 2);
  ReleaseDC(nullptr, screen);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT all = {0, 0, 3, 2};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(mem, &all, red);
  DeleteObject(red);
  // A bitmap can be selected into only one DC at a time, so it is taken out of this one before it
  // is drawn from.
  SelectObject(mem, old);
  DeleteDC(mem);
  QDDrawBitmap(bmp, 4, 5, SRCCOPY);
  DeleteObject(bmp);
  EXPECT_EQ(canvas.At(4, 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(6, 6), RGB(255, 0, 0));
  // The 3 x 2 bitmap at (4, 5) ends at x 6 and y 6; these are its first neighbours to the right
  // and below.
  EXPECT_TRUE(canvas.IsWhite(7, 6));
  EXPECT_TRUE(canvas.IsWhite(6, 7));
}
