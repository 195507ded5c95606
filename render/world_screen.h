// Conversions between world points and screen points: on the current view
// and map rectangle, or on any given world frame and screen rectangle; and
// fitting a screen or world rectangle to the other's ground aspect.
//
// World to screen keeps its ratios in single precision, screen to world
// works in double precision; "nearest" is floor(x + 0.5). Screen
// coordinates are clamped to -32,000..32,000.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"
#include "toolbox/memory/memory.h"
#include "toolbox/drawing/qd_geometry.h"

// The packed screen point of a world point on the current view (north up).
Point WorldToScreenPoint(i32 x, i32 y);
// (x min, y max) gives the top-left, (x max, y min) the bottom-right.
Rect WorldToScreenRect(WRect r);
// The same mapping of r for a given world frame shown in a screen rect, in double precision.
Rect WorldToScreenRectInRect(WRect frame, WRect r, Rect screen);

// The world point of a screen point on the current view, kept off the
// world's edges (x 1..359,999,999, y 1..179,999,999).
WPoint ScreenToWorldPoint(Point pt);
// The world point of a screen point for a given screen rect and world frame, unclamped.
WPoint ScreenToWorldPointInRect(Point pt, Rect screen, WRect frame);
// The world rect between two screen corners (top-left, bottom-right).
WRect ScreenToWorldRect(Point topLeft, Point bottomRight);
// A new handle of world points, one per packed Point of points, each offset
// by (dx, dy); the caller disposes of it. Null after a report.
Handle ScreenToWorldPoints(Handle points, i32 dx, i32 dy);

// The screen rect shrunk to the ground aspect of the world rect.
Rect FitRectToWorldAspect(WRect world, Rect screen);
// Widens or heightens r to the map rectangle's aspect; with keepHeight its
// height never changes (a rect wider than the map narrows instead).
void FitWRectToMapAspect(WRect* r, i16 keepHeight);
