// Ground distances between world points: the great-circle distance and the
// conversions between world-unit differences and ground lengths, all in the
// current distance unit.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"

// Distance unit codes: 1 feet, 2 yards, 3 metres, 4 kilometres, 5 miles,
// 6 nautical miles. The current unit is a field of the settings block that
// the map store keeps; the store installs its address here. Until then, and
// after a null, the unit is miles.
void InstallDistanceUnit(const i16* unit);
i16 CurrentDistanceUnit(void);  // the unit in force (1-6; other codes act as miles)

double LengthOfDegreeLat(void);  // ground length of one degree of latitude in the current unit
double EarthRadius(void);        // the earth's radius in the current unit

// Great-circle distance between two world points in the current unit; 0 for
// identical points and finite for antipodal ones.
double GreatCircleDistance(i32 x1, i32 y1, i32 x2, i32 y2);

double WorldDXToDistance(i64 dx, i32 x, i32 y);        // east-west ground length of dx at latitude y
double WorldDYToDistance(i64 dy);                      // north-south ground length of dy
i32 DistanceToWorldDX(double distance, i32 x, i32 y);  // world dx of a ground length at latitude y
i32 DistanceToWorldDY(double distance);                // world dy of a ground length

// The world dx that covers a ground length east and west of every point
// within that length of (x, y): the dx at the poleward edge of the box
// (y grown by the length's dy towards the nearer pole), where a degree of
// longitude is shortest. A box that reaches a pole gets the world's width.
i32 DistanceToWorldDXPoleward(double distance, i32 x, i32 y);

// Miles in one degree of longitude at a latitude given as world y / 1,000,000
// (69 miles a degree of latitude times the cosine).
double MilesPerDegreeLong(float d);

// The rectangle with r's south and north edges, centred on r's centre, whose
// ground width equals its ground height; its west and east edges stop at 0
// and at the largest coordinate.
WRect MakeGroundSquare(WRect r);
