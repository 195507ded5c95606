/*
 * Pins down the arithmetic of the 16-bit points and rectangles: which edges count as inside, which
 * way halves round, and what becomes of values that do not fit. Each test is independent and works
 * on values built with P(h, v) and R(left, top, right, bottom).
 */
#include <gtest/gtest.h>

#include "qd_values.h"
#include "toolbox/drawing/qd_geometry.h"

// The vertical -3 is 0xFFFD in 16 bits and must fill the low half, with 7 above it. Code that
// packs a point into 32 bits depends on this field order.
TEST(QDGeometry, PointPacksVerticalInTheLowHalf) {
  Point p = P(7, -3);
  uint32_t packed;
  memcpy(&packed, &p, 4);
  EXPECT_EQ(packed, (uint32_t(7) << 16) | 0xFFFDu);
}

TEST(QDGeometry, PtInRectIncludesTopLeftAndExcludesBottomRight) {
  Rect r = R(10, 20, 30, 40);
  EXPECT_EQ(QDPtInRect(P(10, 20), &r), 1);
  EXPECT_EQ(QDPtInRect(P(30, 40), &r), 0);
  EXPECT_EQ(QDPtInRect(P(29, 39), &r), 1);
  EXPECT_EQ(QDPtInRect(P(30, 39), &r), 0);
}

// Sides in the wrong order are swapped and equal sides are moved one apart: left and right both 10
// become 10 and 11, while top 20 and bottom 5 become 5 and 20.
TEST(QDGeometry, NormalizeRectOrdersSidesAndWidensEqualPairs) {
  struct {
    Rect in, out;
  } cases[] = {
      {R(10, 20, 10, 5), R(10, 5, 11, 20)},
      {R(30, 40, 10, 20), R(10, 20, 30, 40)},
      {R(5, 5, 5, 5), R(5, 5, 6, 6)},
  };
  for (auto& c : cases) {
    Rect r = c.in;
    NormalizeRect(&r);
    EXPECT_TRUE(QDEqualRect(r, c.out)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

// The middle of -3 and 0 is -1.5 and must give -1; an arithmetic shift in place of the division
// would give -2.
TEST(QDGeometry, MidPointCutsTowardZero) {
  Point a, b;
  a.v = -3;
  a.h = 0;
  b.v = 0;
  b.h = 0;
  EXPECT_EQ(MidPoint(a, b).v, -1);
  EXPECT_EQ(MidPoint(P(3, 0), P(0, 0)).h, 1);
}

TEST(QDGeometry, SectRectFollowsWindowsRules) {
  Rect out;
  Rect a = R(0, 0, 10, 10), b = R(5, 5, 20, 20), c = R(10, 0, 20, 10);
  EXPECT_EQ(QDSectRect(&a, &b, &out), 1);
  EXPECT_TRUE(QDEqualRect(out, R(5, 5, 10, 10)));
  EXPECT_EQ(QDSectRect(&a, &c, &out), 0);  // touching edges do not overlap
  EXPECT_TRUE(QDEqualRect(out, R(0, 0, 0, 0)));
}

// A positive inset moves both sides inward (15 and 35 become 17 and 33), a negative one outward
// (15 and 35 become 12 and 38).
TEST(QDGeometry, OffsetAndInsetMoveTheSides) {
  Rect r = R(10, 20, 30, 40);
  QDOffsetRect(&r, 5, -5);
  EXPECT_TRUE(QDEqualRect(r, R(15, 15, 35, 35)));
  QDInsetRect(&r, 2, -3);
  EXPECT_TRUE(QDEqualRect(r, R(17, 12, 33, 38)));
}

TEST(QDGeometry, PinRectMovesByTheLeastAmountOnlyWhenItFits) {
  Rect bounds = R(0, 0, 100, 50);
  struct {
    Rect in, out;
  } cases[] = {
      {R(-10, 5, 10, 15), R(0, 5, 20, 15)},
      {R(90, 45, 110, 55), R(80, 40, 100, 50)},
      {R(10, 10, 20, 20), R(10, 10, 20, 20)},
      {R(-10, 0, 120, 10), R(-10, 0, 120, 10)},  // too wide: unchanged
  };
  for (auto& c : cases) {
    Rect r = c.in;
    QDPinRect(&r, &bounds);
    EXPECT_TRUE(QDEqualRect(r, c.out)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

// Across, 5 of 10 becomes 15 of 30, plus 100 gives 115. Down, 5 of 10 becomes 2.5 of 5, rounded to
// 3, plus 200 gives 203.
TEST(QDGeometry, MapPtScalesAndRoundsHalfAwayFromZero) {
  Rect src = R(0, 0, 10, 10), dst = R(100, 200, 130, 205);
  Point p = P(5, 5);
  QDMapPt(&p, &src, &dst);
  EXPECT_EQ(p.h, 115);
  EXPECT_EQ(p.v, 203);  // 2.5 rounds away from zero
  Point q = P(-5, -5);
  Rect dst2 = R(0, 0, 10, 5);
  QDMapPt(&q, &src, &dst2);
  EXPECT_EQ(q.v, -3);  // -2.5 rounds away from zero
}

TEST(QDGeometry, ClampCoordinateKeepsTheDrawingRange) {
  EXPECT_EQ(ClampCoordinate(32000), 32000);
  EXPECT_EQ(ClampCoordinate(32001), 32000);
  EXPECT_EQ(ClampCoordinate(2000000000), 32000);
  EXPECT_EQ(ClampCoordinate(-32001), -32000);
  EXPECT_EQ(ClampCoordinate(-5), -5);
}

TEST(QDGeometry, WindowsFormsConvertAndCutTo16Bits) {
  Rect r = R(1, 2, 3, 4);
  RECT rc;
  RectToWinRect(&r, &rc);
  EXPECT_EQ(rc.left, 1);
  EXPECT_EQ(rc.top, 2);
  EXPECT_EQ(rc.right, 3);
  EXPECT_EQ(rc.bottom, 4);
  // 70000 does not fit in 16 bits and wraps to 4464 (70000 - 65536); unlike ClampCoordinate, this
  // conversion does not stop at a limit.
  POINT wp = {70000, -2};
  Point p = WinPointToPoint(wp);
  EXPECT_EQ(p.h, int16_t(70000 & 0xFFFF));
  EXPECT_EQ(p.v, -2);
  EXPECT_DOUBLE_EQ(LogBase(2.0, 8.0), 3.0);
}
