/*
 * Does the arithmetic on world points, rectangles and segments: comparing, pinning, moving and
 * combining them, converting them to and from degrees, and deriving cosine factors and a sort key.
 * Bounds are gathered by starting from EmptyWRect and applying UnionWRect or ExtendWRect. The
 * conversions to degrees share one path: WorldToAbsDegrees clamps the point and picks the letters,
 * then the split helpers round and carry. WRectToSpatialKey interleaves two bisections made by
 * AxisKey.
 */
#include "render/geometry/world_coords.h"

#include <math.h>

const WRect WorldWRect = {0, 0, kWorldMaxX, kWorldMaxY};
// The minimums sit at the world's far edge and the maximums at 0, so the first rectangle or point
// added sets all four sides.
const WRect EmptyWRect = {kWorldMaxX, kWorldMaxY, 0, 0};
const WRect ZeroWRect = {0, 0, 0, 0};

// The order must match the kCompass constants, which index this array.
char CompassLetters[4] = {'N', 'S', 'W', 'E'};

// The cosine factors use pi to five decimals, as the stored scales and areas
// were computed with it.
static const double kPiFiveDecimals = 3.14159;

void SetWPoint(WPoint* p, int32_t x, int32_t y) {
    p->x = x;
    p->y = y;
}

void SetWRect(WRect* r, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax) {
    r->xMin = xMin;
    r->yMin = yMin;
    r->xMax = xMax;
    r->yMax = yMax;
}

void InitWRect(WRect* r, int32_t yMin, int32_t xMin, int32_t yMax, int32_t xMax) {
    SetWRect(r, xMin, yMin, xMax, yMax);
}

int16_t EqualWPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return x1 == x2 && y1 == y2;
}

int16_t EqualWRects(WRect a, WRect b) {
    return a.xMin == b.xMin && a.yMin == b.yMin && a.xMax == b.xMax && a.yMax == b.yMax;
}

int16_t EqualSegments(Segment a, Segment b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

int16_t SegmentsShareEndPoint(Segment a, Segment b) {
    return EqualWPoints(a.x1, a.y1, b.x1, b.y1) || EqualWPoints(a.x1, a.y1, b.x2, b.y2) ||
           EqualWPoints(a.x2, a.y2, b.x1, b.y1) || EqualWPoints(a.x2, a.y2, b.x2, b.y2);
}

static int32_t Clamp32(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

void PinWPointToWorld(int32_t* x, int32_t* y) {
    *x = Clamp32(*x, 0, kWorldMaxX);
    *y = Clamp32(*y, 0, kWorldMaxY);
}

// Clamping comes first and swapping second, so inverted input comes out ordered. EmptyWRect
// therefore turns into the whole world and must not be pinned while it still means empty.
void PinWRectToWorld(WRect* r) {
    r->xMin = Clamp32(r->xMin, 0, kWorldMaxX);
    r->xMax = Clamp32(r->xMax, 0, kWorldMaxX);
    r->yMin = Clamp32(r->yMin, 0, kWorldMaxY);
    r->yMax = Clamp32(r->yMax, 0, kWorldMaxY);
    if (r->xMax < r->xMin) {
        int32_t t = r->xMin;
        r->xMin = r->xMax;
        r->xMax = t;
    }
    if (r->yMax < r->yMin) {
        int32_t t = r->yMin;
        r->yMin = r->yMax;
        r->yMax = t;
    }
}

void OffsetWRect(WRect* r, int32_t dx, int32_t dy) {
    r->xMin += dx;
    r->xMax += dx;
    r->yMin += dy;
    r->yMax += dy;
}

void InsetWRect(WRect* r, int32_t dx, int32_t dy) {
    r->xMin += dx;
    r->yMin += dy;
    r->xMax -= dx;
    r->yMax -= dy;
}

void OutsetWRect(WRect* r, int32_t dx, int32_t dy) {
    r->xMin -= dx;
    r->yMin -= dy;
    r->xMax += dx;
    r->yMax += dy;
}

WRect GrowWRectByFraction(WRect r, int16_t n) {
    if (n == 0) return r;  // no fraction to grow by
    // The width is taken in 64 bits before dividing. A width of 100 with n = 4 moves both sides by
    // 25 and gives 150.
    int32_t dx = (int32_t)(((int64_t)r.xMax - r.xMin) / n);
    int32_t dy = (int32_t)(((int64_t)r.yMax - r.yMin) / n);
    OutsetWRect(&r, dx, dy);
    return r;
}

WPoint WRectCenter(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax) {
    WPoint p;
    p.x = (int32_t)(((int64_t)xMin + xMax) / 2);
    p.y = (int32_t)(((int64_t)yMin + yMax) / 2);
    return p;
}

WPoint SegmentMidpoint(Segment s) {
    return WRectCenter(s.x1, s.y1, s.x2, s.y2);
}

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
    // Rectangles that merely touch give a result of zero width or height, not EmptyWRect.
    if (r.yMin > r.yMax || r.xMin > r.xMax) return EmptyWRect;
    return r;
}

void ExtendWRect(int32_t y, int32_t x, WRect* r) {
    // The tests are independent, without else, because the first point added to EmptyWRect has to
    // set both the minimum and the maximum.
    if (x < r->xMin) r->xMin = x;
    if (x > r->xMax) r->xMax = x;
    if (y < r->yMin) r->yMin = y;
    if (y > r->yMax) r->yMax = y;
}

WPoint SubtractWPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    WPoint p;
    p.x = (int32_t)((int64_t)x1 - x2);
    p.y = (int32_t)((int64_t)y1 - y2);
    return p;
}

WPoint PerpendicularVector(int32_t x, int32_t y) {
    WPoint p;
    p.x = (int32_t)(-(int64_t)y);
    p.y = x;
    return p;
}

double DotProduct(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return (double)x1 * (double)x2 + (double)y1 * (double)y2;
}

// ---------------------------------------------------------------------------
// Latitude and longitude

static int32_t ClampTruncate(double v, double hi) {
    if (!(v > 0.0)) return 0;  // also catches NaN
    if (v > hi) v = hi;
    return (int32_t)v;
}

// Letters other than the current south and west letters leave the sign alone. 45.5 with the south
// letter becomes -45.5, so y is -45,500,000 + 90,000,000 = 44,500,000. A fraction of a world unit
// is cut off, not rounded.
void LatLongToWorld(float latitude, float longitude, char latLetter, char longLetter, WPoint* out) {
    double lat = latitude;
    double lon = longitude;
    if (latLetter == CompassLetters[kCompassSouth]) lat = -lat;
    if (longLetter == CompassLetters[kCompassWest]) lon = -lon;
    out->y = ClampTruncate(lat * 1000000.0 + kWorldOriginY, kWorldMaxY);
    out->x = ClampTruncate(lon * 1000000.0 + kWorldOriginX, kWorldMaxX);
}

static float RoundToDecimals(float value, int16_t decimals) {
    // Adding 0.5 before floor rounds to the nearest step: 12.346 to 2 decimals is floor(1234.6 +
    // 0.5) / 100 = 12.35.
    double scale = pow(10.0, decimals);
    return (float)(floor((double)value * scale + 0.5) / scale);
}

// Absolute degrees and letters of a world point, unrounded.
static void WorldToAbsDegrees(int32_t x, int32_t y, float* latitude, float* longitude,
                              char* latLetter, char* longLetter) {
    if (y > kWorldMaxY) y = kWorldMaxY;
    if (y <= 0) y = 0;
    if (x > kWorldMaxX) x = kWorldMaxX;
    if (x <= 0) x = 0;
    // A point on the equator gets the north letter, while longitude 0 gets the west letter because
    // its test is strict.
    float lat = (float)((double)(y - kWorldOriginY) / 1000000.0);
    float lon = (float)((double)(x - kWorldOriginX) / 1000000.0);
    *latLetter = lat >= 0.0f ? CompassLetters[kCompassNorth] : CompassLetters[kCompassSouth];
    *longLetter = lon > 0.0f ? CompassLetters[kCompassEast] : CompassLetters[kCompassWest];
    *latitude = fabsf(lat);
    *longitude = fabsf(lon);
}

void WorldToDecimalDegrees(int32_t x, int32_t y, float* latitude, float* longitude,
                           char* latLetter, char* longLetter, int16_t decimals) {
    WorldToAbsDegrees(x, y, latitude, longitude, latLetter, longLetter);
    if (decimals >= 0) {
        *latitude = RoundToDecimals(*latitude, decimals);
        *longitude = RoundToDecimals(*longitude, decimals);
    }
}

static void SplitDegMin(float value, int16_t decimals, int32_t* degrees, float* minutes) {
    int32_t d = (int32_t)value;
    float m = (float)((value - (float)d) * 60.0f);
    if (decimals >= 0) {
        m = RoundToDecimals(m, decimals);
        // Rounding can lift the minutes to 60. 12.9999 degrees leaves 59.994 minutes, which at 1
        // decimal becomes 60.0 and is carried to 13 degrees 0 minutes.
        if (m >= 60.0f) {
            m = 0.0f;
            d += 1;
        }
    }
    *degrees = d;
    *minutes = m;
}

void WorldToDegMin(int32_t x, int32_t y, int32_t* latDegrees, float* latMinutes,
                   int32_t* longDegrees, float* longMinutes, char* latLetter, char* longLetter,
                   int16_t decimals) {
    float lat, lon;
    WorldToAbsDegrees(x, y, &lat, &lon, latLetter, longLetter);
    SplitDegMin(lat, decimals, latDegrees, latMinutes);
    SplitDegMin(lon, decimals, longDegrees, longMinutes);
}

static void SplitDegMinSec(float value, int16_t decimals, int32_t* degrees, int32_t* minutes,
                           float* seconds) {
    int32_t d = (int32_t)value;
    float m = (float)((value - (float)d) * 60.0f);
    int32_t mi = (int32_t)m;
    float s = (float)((m - (float)mi) * 60.0f);
    if (decimals >= 0) {
        s = RoundToDecimals(s, decimals);
        // The carry can run through both units, so seconds are settled before minutes. 12.99999
        // degrees is 12 degrees, 59 minutes and about 59.96 seconds; with 0 decimals that becomes
        // 60 seconds, then 60 minutes, then 13 degrees 0 minutes 0 seconds.
        if (s >= 60.0f) {
            s = 0.0f;
            mi += 1;
        }
        if (mi >= 60) {
            mi = 0;
            d += 1;
        }
    }
    *degrees = d;
    *minutes = mi;
    *seconds = s;
}

void WorldToDegMinSec(int32_t x, int32_t y, int32_t* latDegrees, int32_t* latMinutes, float* latSeconds,
                      int32_t* longDegrees, int32_t* longMinutes, float* longSeconds,
                      char* latLetter, char* longLetter, int16_t decimals) {
    float lat, lon;
    WorldToAbsDegrees(x, y, &lat, &lon, latLetter, longLetter);
    SplitDegMinSec(lat, decimals, latDegrees, latMinutes, latSeconds);
    SplitDegMinSec(lon, decimals, longDegrees, longMinutes, longSeconds);
}

// ---------------------------------------------------------------------------
// Cosine factors

double CosLatitude(int32_t y) {
    return cos((double)((int64_t)y - kWorldOriginY) / 1000000.0 * kPiFiveDecimals / 180.0);
}

// The argument is in shifted degrees: 90 is the equator, giving 1, and 0 is the south pole, giving
// nearly 0.
double CosLatitudeDegrees(float d) {
    return cos(((double)d - 90.0) * kPiFiveDecimals / 180.0);
}

double CosMidLatitude(WRect r) {
    // The range is cut to the world before the middle is taken, so the part of a rectangle grown
    // past a pole does not skew the latitude.
    int64_t yMin = r.yMin > 0 ? r.yMin : 0;
    int64_t yMax = r.yMax >= kWorldMaxY ? kWorldMaxY : r.yMax;
    int64_t mid = (yMin + yMax) / 2;
    return cos((double)(mid - kWorldOriginY) / 1000000.0 * kPiFiveDecimals / 180.0);
}

// ---------------------------------------------------------------------------
// Spatial key

static void AxisKey(int64_t a, int64_t b, int64_t lo, int64_t hi, int offset, uint32_t* bits,
                    int* depth) {
    // Halves lo..hi for as long as a..b fits inside one half, setting a bit when it is the upper
    // one. The latitude range 100,000,000 to 120,000,000 takes the upper half, then the lower,
    // then straddles 112,500,000 and stops with bit 31 set and depth 4.
    uint32_t k = 0;
    int d = 0;
    while (d < 32) {
        int64_t mid = (lo + hi) / 2;
        if (a >= lo && b <= mid) {
            hi = mid;
        } else if (a >= mid && b <= hi) {
            // The offset puts longitude one bit below latitude, so the two axes never share a bit.
            k |= 1u << (31 - d - offset);
            lo = mid;
        } else {
            break;
        }
        d += 2;
    }
    *bits = k;
    *depth = d;
}

uint32_t WRectToSpatialKey(WRect r, int16_t* depth) {
    uint32_t latBits, longBits;
    int latDepth, longDepth;
    AxisKey(r.yMin, r.yMax, 0, kWorldMaxY, 0, &latBits, &latDepth);
    AxisKey(r.xMin, r.xMax, 0, kWorldMaxX, 1, &longBits, &longDepth);
    // Key bits count down to the depth both axes reached; the deeper axis's extra bits are masked
    // off below. A rectangle straddling the equator has latitude depth 0 and gets key 0.
    int d = latDepth < longDepth ? latDepth : longDepth;
    uint32_t key = latBits | longBits;
    // Depth 0 is handled apart because shifting a 32-bit value by 32 is undefined.
    if (d == 0)
        key = 0;
    else if (d < 32)
        key &= ~((1u << (32 - d)) - 1u);
    if (depth) *depth = (int16_t)d;
    return key;
}
