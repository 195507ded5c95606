// The latitude/longitude item group: one layout of items, reused by every
// dialog that edits a point. Its latitude row starts at base item b, the
// longitude row at b + 10; three radio buttons r .. r + 2 pick the format
// (LatLongFormat: degrees, degrees/minutes, degrees/minutes/seconds).
#pragma once
#include <windows.h>

#include "geometry/world_coords.h"
#include "toolbox/memory/status.h"

// Shows the fields of the current format and places the hemisphere pop-ups.
void ShowLatLongFields(HWND dialog, i16 b, i16 r);
// Writes the point into the group in the current format.
void PutLatLongValue(HWND dialog, i16 b, WPoint point);
// Degrees read from the group, in double precision (north and east positive).
void ReadLatLongDegrees(HWND dialog, i16 b, double* latitude, double* longitude);
// The world point of degrees (truncated as every exchange format does);
// 0 when the latitude is beyond 90 or the longitude beyond 180 degrees.
i32 DegreesToWorldPoint(double latitude, double longitude, WPoint* point);
// The group's point; 0 when it lies beyond the poles or the date line.
i32 ReadLatLongValue(HWND dialog, i16 b, WPoint* point);
// A hit on an item of the group: validates typed numbers, converts on a
// format change and sets *changed when the user changed the position.
void LatLongGroupClick(HWND dialog, i16 item, i16 b, i16 r, WPoint* point, i32* changed);
