// World coordinates: points, rectangles and segments in millionths of a
// degree, shifted so that every stored value is positive
// (x = longitude + 180,000,000, y = latitude + 90,000,000), the small
// arithmetic on them, latitude/longitude conversions, cosine factors and the
// spatial key by which summary records are ordered.
#pragma once

#include "toolbox/memory/status.h"

struct WPoint {
  i32 x;
  i32 y;
};

// Stored in the order x min (west), y min (south), x max (east), y max (north).
struct WRect {
  i32 xMin;
  i32 yMin;
  i32 xMax;
  i32 yMax;
};

struct Segment {
  i32 x1;
  i32 y1;
  i32 x2;
  i32 y2;
};

static_assert(sizeof(WPoint) == 8, "WPoint is two i32");
static_assert(sizeof(WRect) == 16, "WRect is four i32");
static_assert(sizeof(Segment) == 16, "Segment is four i32");

const i32 kWorldMaxX = 360000000;
const i32 kWorldMaxY = 180000000;
const i32 kWorldOriginX = 180000000;      // longitude 0
const i32 kWorldOriginY = 90000000;       // latitude 0
const u32 kPieceStartFlag = 0x80000000u;  // bit 31 of x in point lists

extern const WRect WorldWRect;  // (0, 0, 360,000,000, 180,000,000)
extern const WRect EmptyWRect;  // (360,000,000, 180,000,000, 0, 0): start of every bounds accumulation
extern const WRect ZeroWRect;   // (0, 0, 0, 0): the rectangle of an alias

// Compass letters for north, south, west and east; the shell may replace them
// at start-up from its message strings, through SetCompassLetter.
enum { kCompassNorth = 0, kCompassSouth = 1, kCompassWest = 2, kCompassEast = 3 };
extern const char (&CompassLetters)[4];
// Replaces the letter of one direction (kCompassNorth..kCompassEast); other numbers change nothing.
void SetCompassLetter(i32 direction, char letter);

// Points and rectangles.
void SetWPoint(WPoint* p, i32 x, i32 y);                           // stores x, y
void SetWRect(WRect* r, i32 xMin, i32 yMin, i32 xMax, i32 yMax);   // stores them in storage order
void InitWRect(WRect* r, i32 yMin, i32 xMin, i32 yMax, i32 xMax);  // takes Toolbox order (top, left, bottom, right)
i16 EqualWPoints(i32 x1, i32 y1, i32 x2, i32 y2);                  // 1 when both pairs are equal
i16 EqualWRects(WRect a, WRect b);                                 // 1 when all four values are equal
i16 EqualSegments(Segment a, Segment b);                           // 1 when equal in the same order
i16 SegmentsShareEndPoint(Segment a, Segment b);                   // 1 when an end of a equals an end of b
void PinWPointToWorld(i32* x, i32* y);                             // clamps into the world
void PinWRectToWorld(WRect* r);                                    // clamps into the world, then orders the sides
void OffsetWRect(WRect* r, i32 dx, i32 dy);                        // moves the rect
void InsetWRect(WRect* r, i32 dx, i32 dy);                         // moves every side inward
void OutsetWRect(WRect* r, i32 dx, i32 dy);                        // moves every side outward, held in the 32-bit range
WRect GrowWRectByFraction(WRect r, i16 n);                         // every side moved out by width/n, height/n
WPoint WRectCenter(i32 xMin, i32 yMin, i32 xMax, i32 yMax);        // centre, integer halves toward zero
WPoint SegmentMidpoint(Segment s);                                 // the same for a segment's two ends
WRect UnionWRect(WRect a, WRect b);                                // smallest rect holding both
WRect IntersectWRect(WRect a, WRect b);                            // common part, EmptyWRect when none
void ExtendWRect(i32 y, i32 x, WRect* r);                          // grows r to hold (x, y); latitude first
WPoint SubtractWPoints(i32 x1, i32 y1, i32 x2, i32 y2);            // vector (x1 - x2, y1 - y2)
WPoint PerpendicularVector(i32 x, i32 y);                          // (-y, x)
double DotProduct(i32 x1, i32 y1, i32 x2, i32 y2);                 // x1 x2 + y1 y2 in floating point

// Latitude and longitude.
void LatLongToWorld(float latitude, float longitude, char latLetter, char longLetter, WPoint* out);
// A world point as unsigned latitude and longitude with their hemisphere
// letters (CompassLetters), in one of the three forms. The conversions
// round the finest part to the given decimals (none when negative),
// carrying 60 into the next part.
struct DecimalDegrees {
  float latitude = 0;
  float longitude = 0;
  char latLetter = 0;   // north or south
  char longLetter = 0;  // east or west
};
struct DegreesMinutes {
  i32 latDegrees = 0;
  float latMinutes = 0;
  i32 longDegrees = 0;
  float longMinutes = 0;
  char latLetter = 0;
  char longLetter = 0;
};
struct DegreesMinutesSeconds {
  i32 latDegrees = 0;
  i32 latMinutes = 0;
  float latSeconds = 0;
  i32 longDegrees = 0;
  i32 longMinutes = 0;
  float longSeconds = 0;
  char latLetter = 0;
  char longLetter = 0;
};
void WorldToDecimalDegrees(i32 x, i32 y, DecimalDegrees* out, i16 decimals);
void WorldToDegMin(i32 x, i32 y, DegreesMinutes* out, i16 decimals);
void WorldToDegMinSec(i32 x, i32 y, DegreesMinutesSeconds* out, i16 decimals);

// Cosine of latitude factors (east-west ground lengths shrink by them).
double CosLatitude(i32 y);           // of a world y
double CosLatitudeDegrees(float d);  // of a world y / 1,000,000
double CosMidLatitude(WRect r);      // of the middle of a rect's y range

// Spatial key: latitude bisection bits in 31, 29, ..., longitude in 30, 28, ...;
// depth is the number of leading key bits that are meaningful (even, 0..32).
u32 WRectToSpatialKey(WRect r, i16* depth);
