// World coordinates: points, rectangles and segments in millionths of a
// degree, shifted so that every stored value is positive
// (x = longitude + 180,000,000, y = latitude + 90,000,000), the small
// arithmetic on them, latitude/longitude conversions, cosine factors and the
// spatial key by which summary records are ordered.
#pragma once

#include <stdint.h>

struct WPoint {
    int32_t x;
    int32_t y;
};

// Stored in the order x min (west), y min (south), x max (east), y max (north).
struct WRect {
    int32_t xMin;
    int32_t yMin;
    int32_t xMax;
    int32_t yMax;
};

struct Segment {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
};

static_assert(sizeof(WPoint) == 8, "WPoint is two i32");
static_assert(sizeof(WRect) == 16, "WRect is four i32");
static_assert(sizeof(Segment) == 16, "Segment is four i32");

const int32_t kWorldMaxX = 360000000;
const int32_t kWorldMaxY = 180000000;
const int32_t kWorldOriginX = 180000000;  // longitude 0
const int32_t kWorldOriginY = 90000000;   // latitude 0
const uint32_t kPieceStartFlag = 0x80000000u;  // bit 31 of x in point lists

extern const WRect WorldWRect;  // (0, 0, 360,000,000, 180,000,000)
extern const WRect EmptyWRect;  // (360,000,000, 180,000,000, 0, 0): start of every bounds accumulation
extern const WRect ZeroWRect;   // (0, 0, 0, 0): the rectangle of an alias

// Compass letters for north, south, west and east; the shell may replace them
// at start-up from its message strings.
enum { kCompassNorth = 0, kCompassSouth = 1, kCompassWest = 2, kCompassEast = 3 };
extern char CompassLetters[4];

// Points and rectangles.
void SetWPoint(WPoint* p, int32_t x, int32_t y);                                   // stores x, y
void SetWRect(WRect* r, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);   // stores them in storage order
void InitWRect(WRect* r, int32_t yMin, int32_t xMin, int32_t yMax, int32_t xMax);  // takes Toolbox order (top, left, bottom, right)
int16_t EqualWPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2);             // 1 when both pairs are equal
int16_t EqualWRects(WRect a, WRect b);                                              // 1 when all four values are equal
int16_t EqualSegments(Segment a, Segment b);                                        // 1 when equal in the same order
int16_t SegmentsShareEndPoint(Segment a, Segment b);                                // 1 when an end of a equals an end of b
void PinWPointToWorld(int32_t* x, int32_t* y);                                      // clamps into the world
void PinWRectToWorld(WRect* r);                                                     // clamps into the world, then orders the sides
void OffsetWRect(WRect* r, int32_t dx, int32_t dy);                                 // moves the rect
void InsetWRect(WRect* r, int32_t dx, int32_t dy);                                  // moves every side inward
void OutsetWRect(WRect* r, int32_t dx, int32_t dy);                                 // moves every side outward
WRect GrowWRectByFraction(WRect r, int16_t n);                                      // every side moved out by width/n, height/n
WPoint WRectCenter(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);        // centre, integer halves toward zero
WPoint SegmentMidpoint(Segment s);                                                  // the same for a segment's two ends
WRect UnionWRect(WRect a, WRect b);                                                 // smallest rect holding both
WRect IntersectWRect(WRect a, WRect b);                                             // common part, EmptyWRect when none
void ExtendWRect(int32_t y, int32_t x, WRect* r);                                   // grows r to hold (x, y); latitude first
WPoint SubtractWPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2);            // vector (x1 - x2, y1 - y2)
WPoint PerpendicularVector(int32_t x, int32_t y);                                   // (-y, x)
double DotProduct(int32_t x1, int32_t y1, int32_t x2, int32_t y2);                 // x1 x2 + y1 y2 in floating point

// Latitude and longitude.
void LatLongToWorld(float latitude, float longitude, char latLetter, char longLetter, WPoint* out);
void WorldToDecimalDegrees(int32_t x, int32_t y, float* latitude, float* longitude,
                           char* latLetter, char* longLetter, int16_t decimals);
void WorldToDegMin(int32_t x, int32_t y, int32_t* latDegrees, float* latMinutes,
                   int32_t* longDegrees, float* longMinutes, char* latLetter, char* longLetter,
                   int16_t decimals);
void WorldToDegMinSec(int32_t x, int32_t y, int32_t* latDegrees, int32_t* latMinutes, float* latSeconds,
                      int32_t* longDegrees, int32_t* longMinutes, float* longSeconds,
                      char* latLetter, char* longLetter, int16_t decimals);

// Cosine of latitude factors (east-west ground lengths shrink by them).
double CosLatitude(int32_t y);         // of a world y
double CosLatitudeDegrees(float d);    // of a world y / 1,000,000
double CosMidLatitude(WRect r);        // of the middle of a rect's y range

// Spatial key: latitude bisection bits in 31, 29, ..., longitude in 30, 28, ...;
// depth is the number of leading key bits that are meaningful (even, 0..32).
uint32_t WRectToSpatialKey(WRect r, int16_t* depth);
