// Measuring objects on the ground in the current distance unit: polygon
// areas (holes subtracted), perimeters and lengths along great circles,
// circle radii; and the distance between two points in the message bar.
//
// An object is measured either from the screen points of a shape being
// drawn or from its record in the object file (the caller's file of the
// front cache slot). East-west lengths of polygon areas are taken at the
// latitude of the current view's centre.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/memory/memory.h"

// Area of the polygon drawn through a handle of packed screen Points.
float ScreenPolygonArea(Handle screenPoints);
// Area of the POLYGON at pos: every ring's area, a hole's subtracted. 0 when
// its vertices cannot be read.
float ObjectPolygonAreaInFile(BufferedFile* f, i32 pos);
// What measuring an object gives, in the units' distances.
struct ObjectMeasures {
  float perimeter = 0;
  float area = 0;
  float radius = 0;  // a CIRCLE's only
};
// Perimeter, area and radius of an object of the given type and rect (the
// measures start at 0). POLYLINE and POLYGON are measured from the screen
// points when given, else from the file. 0, or the failure of reading the
// vertices (-1 when there are none).
i32 MeasureObjectInFile(BufferedFile* f, i32 pos, u8 type, WRect rect, Handle screenPoints, ObjectMeasures* out);
// Shows "distance = 1.25 mi" for the great-circle distance of the two points.
void ShowDistance(i32 x1, i32 y1, i32 x2, i32 y2);
