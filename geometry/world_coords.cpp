/*
 * Holds the basic operations on world points, rectangles and segments, and converts between world
 * units and degrees. A world unit is a millionth of a degree, counted from an origin offset so
 * that the world runs from 0 to its maximum on both axes. Every conversion to degrees goes through
 * one helper that pins the point and picks the letters; the public functions then round and split
 * the result. The spatial key bisects the same world range on each axis.
 */
#include "geometry/world_coords.h"

#include <math.h>

#include "geometry/float_to_int.h"

const WRect WorldWRect = {0, 0, kWorldMaxX, kWorldMaxY};
// The limits are swapped on purpose, so that the first point or rectangle within the world that is
// merged in replaces all four sides. ZeroWRect does not work as such a start value: it would hold
// the result's lower corner at 0 or below.
const WRect EmptyWRect = {kWorldMaxX, kWorldMaxY, 0, 0};
const WRect ZeroWRect = {0, 0, 0, 0};

static char gCompassLetters[4] = {'N', 'S', 'W', 'E'};
// A read-only view of the letters: a change made through SetCompassLetter shows here at once, both
// for reading and for writing coordinates.
const char (&CompassLetters)[4] = gCompassLetters;
void SetCompassLetter(i32 direction, char letter) {
  if (direction >= kCompassNorth && direction <= kCompassEast) gCompassLetters[direction] = letter;
}

// The cosine factors use pi to five decimals, as the stored scales and areas
// were computed with it.
static const double kPiFiveDecimals = 3.14159;

void SetWPoint(WPoint* p, i32 x, i32 y) {
  p->x = x;
  p->y = y;
}

void SetWRect(WRect* r, i32 xMin, i32 yMin, i32 xMax, i32 yMax) {
  r->xMin = xMin;
  r->yMin = yMin;
  r->xMax = xMax;
  r->yMax = yMax;
}

void InitWRect(WRect* r, i32 yMin, i32 xMin, i32 yMax, i32 xMax) { SetWRect(r, xMin, yMin, xMax, yMax); }

i16 EqualWPoints(i32 x1, i32 y1, i32 x2, i32 y2) { return x1 == x2 && y1 == y2; }

i16 EqualWRects(WRect a, WRect b) {
  return a.xMin == b.xMin && a.yMin == b.yMin && a.xMax == b.xMax && a.yMax == b.yMax;
}

i16 EqualSegments(Segment a, Segment b) { return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2; }

i16 SegmentsShareEndPoint(Segment a, Segment b) {
  return EqualWPoints(a.x1, a.y1, b.x1, b.y1) || EqualWPoints(a.x1, a.y1, b.x2, b.y2) ||
         EqualWPoints(a.x2, a.y2, b.x1, b.y1) || EqualWPoints(a.x2, a.y2, b.x2, b.y2);
}

static i32 Clamp32(i32 v, i32 lo, i32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

void PinWPointToWorld(i32* x, i32* y) {
  *x = Clamp32(*x, 0, kWorldMaxX);
  *y = Clamp32(*y, 0, kWorldMaxY);
}

// Sides are clamped first and put in order afterwards. EmptyWRect therefore comes out as the whole
// world, so a caller that cares about emptiness must test for it before this call.
void PinWRectToWorld(WRect* r) {
  r->xMin = Clamp32(r->xMin, 0, kWorldMaxX);
  r->xMax = Clamp32(r->xMax, 0, kWorldMaxX);
  r->yMin = Clamp32(r->yMin, 0, kWorldMaxY);
  r->yMax = Clamp32(r->yMax, 0, kWorldMaxY);
  if (r->xMax < r->xMin) {
    i32 t = r->xMin;
    r->xMin = r->xMax;
    r->xMax = t;
  }
  if (r->yMax < r->yMin) {
    i32 t = r->yMin;
    r->yMin = r->yMax;
    r->yMax = t;
  }
}

void OffsetWRect(WRect* r, i32 dx, i32 dy) {
  r->xMin += dx;
  r->xMax += dx;
  r->yMin += dy;
  r->yMax += dy;
}

void InsetWRect(WRect* r, i32 dx, i32 dy) {
  r->xMin += dx;
  r->yMin += dy;
  r->xMax -= dx;
  r->yMax -= dy;
}

// Worked in 64 bits and held in the 32-bit range: slops at the world's
// edges or at the largest scale must not wrap a side round.
void OutsetWRect(WRect* r, i32 dx, i32 dy) {
  r->xMin = SaturateI32((i64)r->xMin - dx);
  r->yMin = SaturateI32((i64)r->yMin - dy);
  r->xMax = SaturateI32((i64)r->xMax + dx);
  r->yMax = SaturateI32((i64)r->yMax + dy);
}

// The fraction is added on both sides: a width of 100 with n = 4 moves each side by 25 and becomes
// 150. A negative n shrinks the rectangle.
WRect GrowWRectByFraction(WRect r, i16 n) {
  if (n == 0) return r;  // no fraction to grow by
  i32 dx = (i32)(((i64)r.xMax - r.xMin) / n);
  i32 dy = (i32)(((i64)r.yMax - r.yMin) / n);
  OutsetWRect(&r, dx, dy);
  return r;
}

WPoint WRectCenter(i32 xMin, i32 yMin, i32 xMax, i32 yMax) {
  WPoint p;
  // The sum of two large coordinates can pass the 32-bit range, so it is formed in 64 bits. The
  // half is cut toward zero: 0 and 5 give 2.
  p.x = (i32)(((i64)xMin + xMax) / 2);
  p.y = (i32)(((i64)yMin + yMax) / 2);
  return p;
}

WPoint SegmentMidpoint(Segment s) { return WRectCenter(s.x1, s.y1, s.x2, s.y2); }

WRect UnionWRect(WRect a, WRect b) {
  WRect r;
  r.xMin = a.xMin < b.xMin ? a.xMin : b.xMin;
  r.yMin = a.yMin < b.yMin ? a.yMin : b.yMin;
  r.xMax = a.xMax > b.xMax ? a.xMax : b.xMax;
  r.yMax = a.yMax > b.yMax ? a.yMax : b.yMax;
  return r;
}

WRect IntersectWRect(WRect a, WRect b) {
  WRect r;
  r.xMin = a.xMin > b.xMin ? a.xMin : b.xMin;
  r.yMin = a.yMin > b.yMin ? a.yMin : b.yMin;
  r.xMax = a.xMax < b.xMax ? a.xMax : b.xMax;
  r.yMax = a.yMax < b.yMax ? a.yMax : b.yMax;
  // Rectangles that only touch still intersect: 0 to 10 and 10 to 20 give the zero-width range 10
  // to 10.
  if (r.yMin > r.yMax || r.xMin > r.xMax) return EmptyWRect;
  return r;
}

void ExtendWRect(i32 y, i32 x, WRect* r) {
  if (x < r->xMin) r->xMin = x;
  // Not an else branch: starting from EmptyWRect, the first point has to set both the minimum and
  // the maximum.
  if (x > r->xMax) r->xMax = x;
  if (y < r->yMin) r->yMin = y;
  if (y > r->yMax) r->yMax = y;
}

WPoint SubtractWPoints(i32 x1, i32 y1, i32 x2, i32 y2) {
  WPoint p;
  p.x = (i32)((i64)x1 - x2);
  p.y = (i32)((i64)y1 - y2);
  return p;
}

// A quarter turn counterclockwise with y upwards: (1, 0) becomes (0, 1).
WPoint PerpendicularVector(i32 x, i32 y) {
  WPoint p;
  p.x = (i32)(-(i64)y);
  p.y = x;
  return p;
}

// Formed in double, so large products do not wrap, though results beyond 2^53 may be rounded.
double DotProduct(i32 x1, i32 y1, i32 x2, i32 y2) { return (double)x1 * (double)x2 + (double)y1 * (double)y2; }

// ---------------------------------------------------------------------------
// Latitude and longitude

static i32 ClampTruncate(double v, double hi) {
  if (!(v > 0.0)) return 0;  // also catches NaN
  // Limited before the cast, because converting a double outside the i32 range is undefined.
  if (v > hi) v = hi;
  return (i32)v;
}

// Any letter other than the current south or west letter leaves the sign alone. Near 100 degrees
// neighbouring floats are about 0.0000076 apart, so the resulting x can be some units off the
// decimal value meant.
void LatLongToWorld(float latitude, float longitude, char latLetter, char longLetter, WPoint* out) {
  double lat = latitude;
  double lon = longitude;
  if (latLetter == CompassLetters[kCompassSouth]) lat = -lat;
  if (longLetter == CompassLetters[kCompassWest]) lon = -lon;
  out->y = ClampTruncate(lat * 1000000.0 + kWorldOriginY, kWorldMaxY);
  out->x = ClampTruncate(lon * 1000000.0 + kWorldOriginX, kWorldMaxX);
}

static float RoundToDecimals(float value, i16 decimals) {
  double scale = pow(10.0, decimals);
  return (float)(floor((double)value * scale + 0.5) / scale);
}

// Absolute degrees and letters of a world point, unrounded.
static void WorldToAbsDegrees(i32 x, i32 y, float* latitude, float* longitude, char* latLetter, char* longLetter) {
  if (y > kWorldMaxY) y = kWorldMaxY;
  if (y <= 0) y = 0;
  if (x > kWorldMaxX) x = kWorldMaxX;
  if (x <= 0) x = 0;
  float lat = (float)((double)(y - kWorldOriginY) / 1000000.0);
  // The two letter tests differ at zero: latitude 0 takes the north letter, longitude 0 the west
  // letter.
  float lon = (float)((double)(x - kWorldOriginX) / 1000000.0);
  *latLetter = lat >= 0.0f ? CompassLetters[kCompassNorth] : CompassLetters[kCompassSouth];
  *longLetter = lon > 0.0f ? CompassLetters[kCompassEast] : CompassLetters[kCompassWest];
  *latitude = fabsf(lat);
  *longitude = fabsf(lon);
}

void WorldToDecimalDegrees(i32 x, i32 y, DecimalDegrees* out, i16 decimals) {
  WorldToAbsDegrees(x, y, &out->latitude, &out->longitude, &out->latLetter, &out->longLetter);
  // A negative decimals asks for the unrounded value. The letters were chosen before rounding, so
  // a value rounded to 0 keeps its letter.
  if (decimals >= 0) {
    out->latitude = RoundToDecimals(out->latitude, decimals);
    out->longitude = RoundToDecimals(out->longitude, decimals);
  }
}

static void SplitDegMin(float value, i16 decimals, i32* degrees, float* minutes) {
  i32 d = (i32)value;
  float m = (float)((value - (float)d) * 60.0f);
  if (decimals >= 0) {
    m = RoundToDecimals(m, decimals);
    // Rounding can reach a full 60, which is carried: 12.9999 degrees with one decimal gives
    // 59.994, then 60.0 minutes, and ends as 13 degrees 0.0.
    if (m >= 60.0f) {
      m = 0.0f;
      d += 1;
    }
  }
  *degrees = d;
  *minutes = m;
}

void WorldToDegMin(i32 x, i32 y, DegreesMinutes* out, i16 decimals) {
  float lat, lon;
  WorldToAbsDegrees(x, y, &lat, &lon, &out->latLetter, &out->longLetter);
  SplitDegMin(lat, decimals, &out->latDegrees, &out->latMinutes);
  SplitDegMin(lon, decimals, &out->longDegrees, &out->longMinutes);
}

static void SplitDegMinSec(float value, i16 decimals, i32* degrees, i32* minutes, float* seconds) {
  i32 d = (i32)value;
  float m = (float)((value - (float)d) * 60.0f);
  i32 mi = (i32)m;
  float s = (float)((m - (float)mi) * 60.0f);
  if (decimals >= 0) {
    s = RoundToDecimals(s, decimals);
    if (s >= 60.0f) {
      s = 0.0f;
      mi += 1;
    }
    // Must follow the seconds' carry, which may have just made the minutes 60: 12.99999 degrees at
    // 0 decimals goes from 12 59 60 to 13 0 0.
    if (mi >= 60) {
      mi = 0;
      d += 1;
    }
  }
  *degrees = d;
  *minutes = mi;
  *seconds = s;
}

void WorldToDegMinSec(i32 x, i32 y, DegreesMinutesSeconds* out, i16 decimals) {
  float lat, lon;
  WorldToAbsDegrees(x, y, &lat, &lon, &out->latLetter, &out->longLetter);
  SplitDegMinSec(lat, decimals, &out->latDegrees, &out->latMinutes, &out->latSeconds);
  SplitDegMinSec(lon, decimals, &out->longDegrees, &out->longMinutes, &out->longSeconds);
}

// ---------------------------------------------------------------------------
// Cosine factors

double CosLatitude(i32 y) { return cos((double)((i64)y - kWorldOriginY) / 1000000.0 * kPiFiveDecimals / 180.0); }

// Here d counts from the southern edge, so 90 is the equator with factor 1, while 30 and 150 both
// give about 0.5.
double CosLatitudeDegrees(float d) { return cos(((double)d - 90.0) * kPiFiveDecimals / 180.0); }

double CosMidLatitude(WRect r) {
  // The rectangle is cut to the world before halving, so a part hanging over an edge does not
  // shift the middle latitude.
  i64 yMin = r.yMin > 0 ? r.yMin : 0;
  i64 yMax = r.yMax >= kWorldMaxY ? kWorldMaxY : r.yMax;
  i64 mid = (yMin + yMax) / 2;
  return cos((double)(mid - kWorldOriginY) / 1000000.0 * kPiFiveDecimals / 180.0);
}

// ---------------------------------------------------------------------------
// Spatial key

// One axis's share of a spatial key: its bisection bits and how many levels
// of bisection hold the whole range.
struct AxisBits {
  u32 bits;
  // Counted in key bits of both axes together, so each level adds two.
  int depth;
};

// Each level halves lo to hi and sets a bit when the range lies in the upper half, until the range
// straddles the middle. For 9 to 11 in 0 to 16: upper half of 8, lower half of 12, then 10 splits
// it, giving bits 1 and 0 and depth 4. The offset interleaves the axes: latitude takes bits 31, 29
// and on, longitude 30, 28 and on.
static AxisBits AxisKey(i64 a, i64 b, i64 lo, i64 hi, int offset) {
  u32 k = 0;
  int d = 0;
  while (d < 32) {
    i64 mid = (lo + hi) / 2;
    if (a >= lo && b <= mid) {
      hi = mid;
    } else if (a >= mid && b <= hi) {
      k |= 1u << (31 - d - offset);
      lo = mid;
    } else {
      break;
    }
    d += 2;
  }
  return AxisBits{k, d};
}

u32 WRectToSpatialKey(WRect r, i16* depth) {
  const AxisBits lat = AxisKey(r.yMin, r.yMax, 0, kWorldMaxY, 0);
  const AxisBits lon = AxisKey(r.xMin, r.xMax, 0, kWorldMaxX, 1);
  // Both axes must be resolved to the same level, so the shallower one decides: depths 6 and 2
  // keep only the top two bits.
  int d = lat.depth < lon.depth ? lat.depth : lon.depth;
  u32 key = lat.bits | lon.bits;
  // Handled apart because a shift by 32 is undefined. Key 0 also belongs to cells in the lower
  // left corner, so only the depth tells the two apart.
  if (d == 0)
    key = 0;
  else if (d < 32)
    key &= ~((1u << (32 - d)) - 1u);
  if (depth) *depth = (i16)d;
  return key;
}
