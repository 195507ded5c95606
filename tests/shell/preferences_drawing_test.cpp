// What the Preferences dialog draws, probed in an offscreen image: the
// legend preview with the waiting or the kept picture, the page tabs, and
// the open top edge of the titled frames.
#include <gtest/gtest.h>

#include "render/boxes/box_frame.h"
#include "render/picture_fixtures.h"
#include "shell/preferences/legend_picture.h"
#include "shell/preferences/preferences_tabs.h"
#include "support/drawing_canvas.h"
#include "support/map_tree.h"

namespace {

// Draws into an in-memory canvas and reads back single pixels, chosen just inside and just outside
// an expected edge. The legend test writes pictures of one solid colour, so the colour found tells
// which file was drawn. The tab tests share state kept between calls, so each resets it before its
// first draw. Bitmap numbers and frame gaps are compared as plain values, without a canvas.
COLORREF BoxBackground() {
  u32 c = GetBoxBackColor();
  return RGB(GetRValue(c), GetGValue(c), GetBValue(c));
}

class LegendPreviewTest : public MapTreeTest {};

TEST_F(LegendPreviewTest, ShowsTheWaitingPictureElseTheLegendStretchedIntoTheItem) {
  DrawingCanvas canvas(160, 80);
  ASSERT_TRUE(canvas.ok());
  Rect r;
  QDSetRect(&r, 10, 10, 150, 70);
  WriteFile("legend.bmp", SolidBmpBytes(8, 8, RGB(255, 0, 0)));
  DrawLegendPreviewInRect(r);
  // Centre and both extreme corners are red only if the 8 by 8 picture fills the whole 140 by 60
  // item.
  for (POINT p : {POINT{80, 40}, POINT{10, 10}, POINT{149, 69}}) EXPECT_EQ(canvas.At(p.x, p.y), RGB(255, 0, 0));
  // Right and bottom edges are exclusive: x 149 is still inside, x 150 is not.
  for (POINT p : {POINT{9, 40}, POINT{150, 40}, POINT{80, 70}}) EXPECT_TRUE(canvas.IsWhite(p.x, p.y)) << "outside";

  WriteFile("lgndtemp.bmp", SolidBmpBytes(8, 8, RGB(0, 0, 255)));
  DrawLegendPreviewInRect(r);
  EXPECT_EQ(canvas.At(80, 40), RGB(0, 0, 255)) << "the waiting picture first";

  DropPendingLegendPicture();
  EXPECT_FALSE(Exists("lgndtemp.bmp"));
  DrawLegendPreviewInRect(r);
  EXPECT_EQ(canvas.At(80, 40), RGB(255, 0, 0));
}

TEST(PreferencesTabs, BitmapOfEachTabState) {
  // Only a current tab can look pressed: 13, clicked while 14 is current, keeps its plain 4005,
  // and 12 stays 5004 when the click was on 9.
  struct {
    i16 tab, current, clicked, bitmap;
  } cases[] = {
      {9, 9, 0, 5001}, {10, 9, 0, 4002}, {14, 14, 14, 5056}, {13, 14, 13, 4005}, {12, 12, 9, 5004},
  };
  for (const auto& c : cases) EXPECT_EQ(TabBitmapNumber(c.tab, c.current, c.clicked), c.bitmap) << c.tab;
}

// The tab shown draws its label in black and stays open at the bottom; the
// others are closed by the base line, which runs on past the picture.
TEST(PreferencesTabs, CurrentTabIsOpenBelowAndTheBaseLineRunsToTheRightEdge) {
  DrawingCanvas canvas(100, 40);
  ASSERT_TRUE(canvas.ok());
  RECT client = {0, 0, 90, 36};
  const COLORREF black = RGB(0, 0, 0);
  ResetPreferencesTabs(11);
  DrawPreferencesTab(canvas.dc(), client, 11);
  EXPECT_NE(canvas.At(37, 34), black) << "open under the tab shown";
  EXPECT_EQ(canvas.At(80, 34), black) << "the line beyond the picture";
  EXPECT_EQ(canvas.At(89, 34), black);
  EXPECT_EQ(canvas.At(95, 34), RGB(255, 255, 255)) << "outside the tab";
  EXPECT_EQ(canvas.At(10, 2), BoxBackground()) << "above the tab's top";
  // Drawn over the same pixels without clearing, so the closing line must cover what tab 11 left
  // open.
  DrawPreferencesTab(canvas.dc(), client, 10);
  EXPECT_EQ(canvas.At(37, 34), black) << "a tab not shown is closed";
  EXPECT_EQ(canvas.At(2, 20), black) << "its side";
}

TEST(PreferencesTabs, TabJustClickedDrawsPressedOnce) {
  DrawingCanvas canvas(90, 36);
  ASSERT_TRUE(canvas.ok());
  RECT client = {0, 0, 90, 36};
  ResetPreferencesTabs(9);
  ClickPreferencesTab(nullptr, 12);
  EXPECT_EQ(CurrentPreferencesTab(), 12);
  DrawPreferencesTab(canvas.dc(), client, 12);
  EXPECT_EQ(canvas.At(3, 20), RGB(0, 0, 0)) << "the pressed tab's doubled side";
  DrawPreferencesTab(canvas.dc(), client, 12);
  EXPECT_NE(canvas.At(3, 20), RGB(0, 0, 0)) << "drawn again it is the plain current tab";
}

TEST(OpenTopFrame, GapRunsFromFivePixelsInToAQuarterBeforeTheRightCorner) {
  // The right end is a quarter of the width in: 110 - 100 / 4 = 85. In the 4 pixel frame that
  // gives 3, left of the start at 5, so the gap is empty at 5.
  struct {
    RECT r;
    i32 left, right;
  } cases[] = {{{0, 0, 400, 80}, 5, 300}, {{10, 5, 110, 50}, 15, 85}, {{0, 0, 4, 4}, 5, 5}};
  for (const auto& c : cases) {
    i32 left, right;
    OpenTopFrameGap(c.r, &left, &right);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}

}  // namespace
