// Edit > Make New Polygon (210), Make New Polyline (211) and Polyline <->
// Polygon (212). New objects go to the Temporary Layer of the user's own
// map, as scratch objects.
#pragma once
#include "toolbox/memory/status.h"

// What Make New Polygon's dialogs remember for the rest of the run: the
// combination last chosen (its radio button), the radius last typed for an
// envelope (at most 19 characters) and the unit chosen with it (-1: the
// current distance unit).
struct NewPolygonChoices {
  i16 combination;
  char radiusText[20];
  i16 unit;
};
const NewPolygonChoices& GetNewPolygonChoices();
// The choices of a fresh run: union, "1.0" in the current distance unit.
void ResetNewPolygonChoices();

// 210: the union, intersection or difference of two or more selected
// areas, or the envelope of the selected polylines.
i32 MakeNewPolygon();
// 211: two or more selected polylines chained into one.
i32 MakeNewPolyline();
// 212: refused with message 621 when any selected object is neither a
// polyline nor a polygon.
i32 TogglePolylinePolygon();
