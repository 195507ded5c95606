/*
 * Does the arithmetic on 16-bit points and rects and converts them to and from the Windows
 * structures. Sums and differences are worked out in 32-bit integers, and results going back into
 * a coordinate are cut to 16 bits without clamping, so callers must keep them in range. Nothing is
 * shared between calls; results go through the caller's pointers or the return value.
 */
#include "toolbox/drawing/qd_geometry.h"

#include <algorithm>
#include <cmath>

void QDSetPt(Point* pt, i16 h, i16 v) {
  pt->h = h;
  pt->v = v;
}

i32 QDEqualPt(Point a, Point b) { return a.h == b.h && a.v == b.v; }

void QDSetRect(Rect* r, i16 left, i16 top, i16 right, i16 bottom) {
  r->left = left;
  r->top = top;
  r->right = right;
  r->bottom = bottom;
}

i32 QDEqualRect(Rect a, Rect b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

i32 EqualColor(u32 a, u32 b) { return a == b; }

i32 QDPtInRect(Point pt, const Rect* r) {
  return r->left <= pt.h && pt.h < r->right && r->top <= pt.v && pt.v < r->bottom;
}

// A side that passes 32,767 wraps: 32,760 moved by 10 becomes -32,766.
void QDOffsetRect(Rect* r, i16 dh, i16 dv) {
  r->left = static_cast<i16>(r->left + dh);
  r->right = static_cast<i16>(r->right + dh);
  r->top = static_cast<i16>(r->top + dv);
  r->bottom = static_cast<i16>(r->bottom + dv);
}

// The sides may cross: 0..4 inset by 3 becomes 3..1, which holds no point.
void QDInsetRect(Rect* r, i16 dh, i16 dv) {
  r->left = static_cast<i16>(r->left + dh);
  r->right = static_cast<i16>(r->right - dh);
  r->top = static_cast<i16>(r->top + dv);
  r->bottom = static_cast<i16>(r->bottom - dv);
}

// The result is built in a local first, so out may be the same rect as a or b.
i32 QDSectRect(const Rect* a, const Rect* b, Rect* out) {
  Rect s;
  s.top = std::max(a->top, b->top);
  s.left = std::max(a->left, b->left);
  s.bottom = std::min(a->bottom, b->bottom);
  s.right = std::min(a->right, b->right);
  // An empty input or an empty overlap gives the empty rect, as IntersectRect.
  bool empty = a->left >= a->right || a->top >= a->bottom || b->left >= b->right || b->top >= b->bottom ||
               s.left >= s.right || s.top >= s.bottom;
  if (empty) s = Rect{0, 0, 0, 0};
  *out = s;
  return !empty;
}

// The sum is taken in 32 bits and can't overflow; -3 and 0 give -1.
Point MidPoint(Point a, Point b) {
  Point m;
  m.h = static_cast<i16>((a.h + b.h) / 2);
  m.v = static_cast<i16>((a.v + b.v) / 2);
  return m;
}

void NormalizeRect(Rect* r) {
  if (r->top > r->bottom) std::swap(r->top, r->bottom);
  if (r->left > r->right) std::swap(r->left, r->right);
  if (r->top == r->bottom) r->bottom = static_cast<i16>(r->bottom + 1);
  if (r->left == r->right) r->right = static_cast<i16>(r->right + 1);
}

void QDPinRect(Rect* r, const Rect* bounds) {
  i32 w = r->right - r->left, h = r->bottom - r->top;
  // Past this test at most one side per axis sticks out, so one move is enough: 90..120 within
  // 0..100 moves by -20 to 70..100.
  if (w > bounds->right - bounds->left || h > bounds->bottom - bounds->top) return;
  i32 dh = 0, dv = 0;
  if (r->left < bounds->left)
    dh = bounds->left - r->left;
  else if (r->right > bounds->right)
    dh = bounds->right - r->right;
  if (r->top < bounds->top)
    dv = bounds->top - r->top;
  else if (r->bottom > bounds->bottom)
    dv = bounds->bottom - r->bottom;
  QDOffsetRect(r, static_cast<i16>(dh), static_cast<i16>(dv));
}

namespace {
// (c - s0) * (d extent / s extent) + d0, the ratio in single precision,
// rounded half away from zero. An empty source maps everything to d0.
i16 MapCoordinate(i32 c, i32 s0, i32 s1, i32 d0, i32 d1) {
  if (s1 == s0) return static_cast<i16>(d0);
  float ratio = static_cast<float>(d1 - d0) / static_cast<float>(s1 - s0);
  double value = static_cast<double>(c - s0) * static_cast<double>(ratio) + d0;
  // Rounding follows the addition of d0, so halves move away from zero, not from d0: 1 in 0..2
  // mapped onto -1..0 gives -0.5, then -1.
  return static_cast<i16>(std::lround(value));
}
}  // namespace

// Points outside src are extrapolated, not pinned to dst.
void QDMapPt(Point* pt, const Rect* src, const Rect* dst) {
  pt->h = MapCoordinate(pt->h, src->left, src->right, dst->left, dst->right);
  pt->v = MapCoordinate(pt->v, src->top, src->bottom, dst->top, dst->bottom);
}

void RectToWinRect(const Rect* r, RECT* out) {
  out->left = r->left;
  out->top = r->top;
  out->right = r->right;
  out->bottom = r->bottom;
}

void WinRectToRect(const RECT* in, Rect* out) {
  out->left = static_cast<i16>(in->left);
  out->top = static_cast<i16>(in->top);
  out->right = static_cast<i16>(in->right);
  out->bottom = static_cast<i16>(in->bottom);
}

POINT PointToWinPoint(Point pt) {
  POINT p;
  p.x = pt.h;
  p.y = pt.v;
  return p;
}

Point WinPointToPoint(POINT pt) {
  Point p;
  p.h = static_cast<i16>(pt.x);
  p.v = static_cast<i16>(pt.y);
  return p;
}

// Needs a positive value and a positive base other than 1, whose logarithm would make the divisor
// zero. The quotient may fall just short of a whole number, so don't truncate it.
double LogBase(double base, double value) { return std::log10(value) / std::log10(base); }
