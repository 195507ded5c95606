// The measure tool: a line from the press to the mouse with the circle of
// that radius on the ground, and the distance and bearing in the message bar.
#pragma once
#include "geometry/world_coords.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// Tracks until release; returns the rect from the press to the last mouse point.
Rect TrackMeasure(Point pt, u32 time);
// The world rect of the circle about start through end, made round on the
// ground; 1 when it lies inside the world (only then is it drawn).
i32 MeasureCircle(Point start, Point end, WRect* circle);
// "radius = .." (or "length = .." when the circle leaves the world) and,
// for two different points, the bearing.
void FormatMeasureText(Point start, Point end, char* out);
// XOR-draws the figure; with message its text goes to the message bar.
void DrawMeasureFeedback(Point start, Point end, i32 message);
