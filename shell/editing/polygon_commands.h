// Edit > Make New Polygon (210), Make New Polyline (211) and Polyline <->
// Polygon (212). New objects go to the Temporary Layer of the user's own
// map, as scratch objects.
#pragma once
#include "toolbox/memory/status.h"

// The last radius typed into dialog 6300 (at most 19 characters) and the
// unit chosen there (-1: the current distance unit).
extern char EnvelopeRadiusText[20];
extern i16 EnvelopeUnit;

// 210: the union, intersection or difference of two or more selected
// areas, or the envelope of the selected polylines.
i32 MakeNewPolygon();
// 211: two or more selected polylines chained into one.
i32 MakeNewPolyline();
// 212: refused with message 621 when any selected object is neither a
// polyline nor a polygon.
i32 TogglePolylinePolygon();
