/*
 * Creates offscreen surfaces, draws on them through the current port and copies them to a canvas
 * whose pixels are then read back. Drawing goes between BeginOffscreenDrawing, which makes the
 * surface's DC the current one, and EndOffscreenDrawing; DisposeOffscreen comes last and clears
 * the record's dc.
 */
#include <gtest/gtest.h>

#include "support/drawing_canvas.h"
#include "qd_values.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/offscreen.h"
#include "toolbox/drawing/port_pens.h"

TEST(Offscreen, SurfaceIsAsLargeAsTheBottomRightAndClippedToTheRect) {
  OffscreenRec off;
  ASSERT_EQ(NewOffscreen(&off, nullptr, P(20, 50), P(400, 300)), noErr);
  BITMAP bm = {};
  GetObject(GetCurrentObject(off.dc, OBJ_BITMAP), sizeof bm, &bm);
  // The bitmap reaches from 0,0 to the bottom right, so it is 400 wide and not 380: drawing keeps
  // its coordinates without an offset, and the clip alone holds it to the rect.
  EXPECT_EQ(bm.bmWidth, 400);
  EXPECT_EQ(bm.bmHeight, 300);
  RECT clip;
  GetClipBox(off.dc, &clip);
  EXPECT_EQ(clip.left, 20);
  EXPECT_EQ(clip.top, 50);
  EXPECT_EQ(clip.right, 400);
  EXPECT_EQ(clip.bottom, 300);
  DisposeOffscreen(&off);
  EXPECT_EQ(off.dc, nullptr);
}

TEST(Offscreen, DrawnSurfaceCopiesPixelForPixelAndStretches) {
  OffscreenRec off;
  ASSERT_EQ(NewOffscreen(&off, nullptr, P(0, 0), P(10, 10)), noErr);
  BeginOffscreenDrawing(&off);
  EXPECT_EQ(QDCurrentDC(), off.dc);
  EXPECT_EQ(QDCurrentPortRecord()->pattern, 1);
  Rect all, red;
  QDSetRect(&all, 0, 0, 10, 10);
  QDEraseRect(&all);
  QDSetRect(&red, 0, 0, 5, 10);
  uint32_t color = RGB(255, 0, 0);
  QDRGBForeColor(&color);
  QDPaintRect(&red);
  EndOffscreenDrawing(&off);
  QDSetPort(nullptr);

  DrawingCanvas canvas(40, 20);
  CopyOffscreen(&off, canvas.dc(), P(0, 0), P(10, 10), P(0, 0), P(10, 10));
  // The right edge of a rect is exclusive: red covers columns 0 to 4, and column 5 is the first
  // white one.
  EXPECT_EQ(canvas.At(4, 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));
  canvas.Clear(RGB(0, 0, 0));
  CopyOffscreen(&off, canvas.dc(), P(0, 0), P(10, 10), P(0, 0), P(20, 10));  // twice as wide
  // At double width source column 4 fills columns 8 and 9, and column 5 starts at 10. Column 20
  // lies past the target and stays black.
  EXPECT_EQ(canvas.At(9, 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(10, 5), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(19, 5), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(20, 5), RGB(0, 0, 0));
  DisposeOffscreen(&off);
}

TEST(Offscreen, DisposingTheCurrentSurfaceLeavesNoPortOnADeadDC) {
  OffscreenRec off;
  ASSERT_EQ(NewOffscreen(&off, nullptr, P(0, 0), P(8, 8)), noErr);
  BeginOffscreenDrawing(&off);
  // Disposed without EndOffscreenDrawing on purpose, while its DC is still the current one.
  DisposeOffscreen(&off);
  EXPECT_EQ(QDCurrentDC(), nullptr);
}
