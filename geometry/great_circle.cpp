#include "geometry/great_circle.h"

#include <math.h>
#include "toolbox/memory/status.h"

#include "geometry/distance_units.h"
#include "geometry/world_coords.h"

static const i16 kMiles = 5;
static const i16* gDistanceUnit = 0;

void InstallDistanceUnit(const i16* unit) { gDistanceUnit = unit; }

i16 CurrentDistanceUnit(void) { return gDistanceUnit ? *gDistanceUnit : kMiles; }

double LengthOfDegreeLat(void) {
  static const double kLength[6] = {364566.92993, 121522.30998, 111120.00024, 111.12000024, 69.046767032, 60.0};
  return kLength[UnitTableRow(CurrentDistanceUnit())];
}

double EarthRadius(void) {
  // The single-precision mile radius times the unit's factor per mile,
  // stored back in single precision.
  static const float kMileRadius = 3958.76025390625f;
  return (double)(float)(kMileRadius * UnitFactorPerMile(CurrentDistanceUnit()));
}

static const double kDegreesToRadians = 0.017453292519944444;

double GreatCircleDistance(i32 x1, i32 y1, i32 x2, i32 y2) {
  if (x1 == x2 && y1 == y2) return 0.0;
  double phi1 = (double)((i64)y1 - kWorldOriginY) / 1000000.0 * kDegreesToRadians;
  double lam1 = (double)((i64)x1 - kWorldOriginX) / 1000000.0 * kDegreesToRadians;
  double phi2 = (double)((i64)y2 - kWorldOriginY) / 1000000.0 * kDegreesToRadians;
  double lam2 = (double)((i64)x2 - kWorldOriginX) / 1000000.0 * kDegreesToRadians;
  // The unit vectors of the two points; their dot product is the cosine of
  // the central angle.
  double ax = cos(phi1) * cos(lam1), ay = cos(phi1) * sin(lam1), az = sin(phi1);
  double bx = cos(phi2) * cos(lam2), by = cos(phi2) * sin(lam2), bz = sin(phi2);
  double c = az * bz + ay * by + ax * bx;
  // Rounding can push the cosine just outside [-1, 1] for identical or
  // antipodal points, where arccos would give NaN.
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  // arccos of the cosine alone loses all precision for points a few world
  // units apart (the cosine differs from 1 by less than its rounding); the
  // length of the cross product carries the sine of the same angle exactly
  // enough, and atan2 of the two is accurate at every distance.
  double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  double sine = sqrt(cx * cx + cy * cy + cz * cz);
  return EarthRadius() * atan2(sine, c);
}

double WorldDXToDistance(i64 dx, i32 x, i32 y) {
  (void)x;
  return LengthOfDegreeLat() * CosLatitudeDegrees((float)(y / 1000000.0)) * (double)dx / 1000000.0;
}

double WorldDYToDistance(i64 dy) { return LengthOfDegreeLat() * (double)dy / 1000000.0; }

// Near the poles a ground length can need more world units than the world
// has; the result is held to one world width so that it stays an i32.
static i32 TruncateWorldUnits(double v) {
  if (v != v) return 0;
  if (v > kWorldMaxX) return kWorldMaxX;
  if (v < -kWorldMaxX) return -kWorldMaxX;
  return (i32)v;
}

i32 DistanceToWorldDX(double distance, i32 x, i32 y) {
  (void)x;
  double perDegree = LengthOfDegreeLat() * CosLatitudeDegrees((float)(y / 1000000.0));
  if (perDegree == 0.0) return distance > 0 ? kWorldMaxX : (distance < 0 ? -kWorldMaxX : 0);
  return TruncateWorldUnits(distance / perDegree * 1000000.0);
}

i32 DistanceToWorldDXPoleward(double distance, i32 x, i32 y) {
  if (distance <= 0) return DistanceToWorldDX(distance, x, y);
  i64 dy = DistanceToWorldDY(distance);
  i64 lat = (i64)y - kWorldOriginY;
  i64 edge = lat < 0 ? lat - dy : lat + dy;
  // The rounded cosine can be a hair below zero at the pole itself.
  if (edge <= -90000000 || edge >= 90000000) return kWorldMaxX;
  i32 dx = DistanceToWorldDX(distance, x, (i32)(kWorldOriginY + edge));
  return dx <= 0 ? kWorldMaxX : dx;
}

i32 DistanceToWorldDY(double distance) { return TruncateWorldUnits(distance / LengthOfDegreeLat() * 1000000.0); }

double MilesPerDegreeLong(float d) { return kMilesPerDegreeLat * CosLatitudeDegrees(d); }

WRect MakeGroundSquare(WRect r) {
  WPoint centre = WRectCenter(r.xMin, r.yMin, r.xMax, r.yMax);
  double halfHeight = WorldDYToDistance((i64)r.yMax - r.yMin) / 2;
  i64 f = DistanceToWorldDX(halfHeight, centre.x, centre.y);
  // Near a pole the half width can pass either end of the coordinate
  // range; the edges stop there instead of wrapping.
  i64 west = (i64)centre.x - f, east = (i64)centre.x + f;
  if (west < 0) west = 0;
  if (east > INT32_MAX) east = INT32_MAX;
  WRect square;
  SetWRect(&square, (i32)west, r.yMin, (i32)east, r.yMax);
  return square;
}
