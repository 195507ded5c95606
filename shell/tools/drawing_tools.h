// The drawing tools: the new object's shape is tracked with the mouse and
// handed, as a screen rect and for polylines and polygons a list of screen
// points, to the object settings dialog, which makes the object.
#pragma once
#include "store/records/object_id.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// The ObjectType a drawing tool makes (0 for another tool).
i16 ToolObjectType(i16 tool);

// The rest of a map click of tools 6-11, once a layer can take the object.
void PlaceNewObject(i16 tool, Point pt, u32 time);
Rect TrackNewRect(Point pt, u32 time);
Rect TrackNewCircle(Point pt, u32 time);
// Collects clicked points until the shape is finished; returns their
// bounds. *points is null after an allocation failure (reported).
Rect TrackNewPolyPoints(Point pt, Handle* points, i16 type);
// Appends a packed point unless it lies within 2 pixels of the last one;
// 0, or -1 after a report (the handle then disposed of and null).
i32 AddPolyQDPoint(Point pt, Handle* points, i32* count, Rect* bounds);
// Both axes less than 3 pixels apart.
i32 PointsNear(Point a, Point b);
