// Points and rectangles in the Toolbox manner: 16-bit coordinates of the
// current port, with their arithmetic and the conversions to the Windows
// forms. Nothing here draws.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#include "toolbox/memory/status.h"

// v (vertical) in the low half, h (horizontal) in the high half.
struct Point {
  i16 v;
  i16 h;
};
static_assert(sizeof(Point) == 4, "Point is one 32-bit value");
static_assert(offsetof(Point, v) == 0 && offsetof(Point, h) == 2, "v then h");

// A rect holds the points with left <= h < right and top <= v < bottom.
struct Rect {
  i16 top;
  i16 left;
  i16 bottom;
  i16 right;
};
static_assert(sizeof(Rect) == 8, "Rect is four 16-bit values");

// Drawing coordinates stay within this range.
constexpr i32 kMaxCoordinate = 32000;

// Fills a point from (h, v).
void QDSetPt(Point* pt, i16 h, i16 v);
// 1 when both halves are equal.
i32 QDEqualPt(Point a, Point b);
// Fills a rect; note the argument order left, top, right, bottom.
void QDSetRect(Rect* r, i16 left, i16 top, i16 right, i16 bottom);
// 1 when all four sides are equal.
i32 QDEqualRect(Rect a, Rect b);
// 1 when the two RGB values are equal.
i32 EqualColor(u32 a, u32 b);
// 1 when left <= h < right and top <= v < bottom.
i32 QDPtInRect(Point pt, const Rect* r);
// Moves all four sides.
void QDOffsetRect(Rect* r, i16 dh, i16 dv);
// Moves left and right inward by dh, top and bottom by dv; negative grows.
void QDInsetRect(Rect* r, i16 dh, i16 dv);
// The intersection by the Windows rules (all zero when empty); 1 when not empty.
i32 QDSectRect(const Rect* a, const Rect* b, Rect* out);
// The point halfway, each coordinate (a + b) / 2 cut toward zero.
Point MidPoint(Point a, Point b);
// Orders the sides, then widens an equal side pair by one (bottom + 1, right + 1).
void NormalizeRect(Rect* r);
// When r fits inside bounds both ways, moves it by the least amount that
// puts it inside; otherwise leaves it unchanged.
void QDPinRect(Rect* r, const Rect* bounds);
// Maps a point from the source rect onto the destination rect.
void QDMapPt(Point* pt, const Rect* src, const Rect* dst);

// Conversions to and from the Windows forms; the way back cuts to 16 bits.
void RectToWinRect(const Rect* r, RECT* out);
void WinRectToRect(const RECT* in, Rect* out);
POINT PointToWinPoint(Point pt);
Point WinPointToPoint(POINT pt);

// Clamps any value to -32,000..32,000.
inline i16 ClampCoordinate(i32 value) {
  if (value > kMaxCoordinate) return kMaxCoordinate;
  if (value < -kMaxCoordinate) return -kMaxCoordinate;
  return static_cast<i16>(value);
}
// log10(value) / log10(base) in double precision.
double LogBase(double base, double value);
