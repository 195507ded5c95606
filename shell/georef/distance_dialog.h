// How point 2 of the Geo-Reference Picture dialog gets its coordinates:
// "Specify Point 2" (dialog 3900) asks whether by a distance from point 1
// or by latitude and longitude; "Specify Distance" (dialog 2000) takes the
// distance.
#pragma once
#include "resources/resource.h"
#include "toolbox/memory/status.h"

// Dialog 2000: on OK point 2's world lies the distance from point 1's in
// the direction of the two positions. 1 on OK, else 0 (also when the two
// positions coincide, after the alert that says so).
i32 SpecifyDistanceDialog();
// Dialog 3900, then the entry it chose; 1 when point 2 got coordinates.
i32 AskGeoPoint2();
