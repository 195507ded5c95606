// A press of the primary button in the map area: the current tool's
// tracking runs until the button is released, drawing its feedback in XOR
// straight into the map window.
#pragma once
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/glue/event_record.h"
#include "toolbox/memory/status.h"

// A tool's tracking routine: the press point (map-window coordinates) and
// its time in ticks; the rect it tracked.
typedef Rect (*MapTrackProc)(Point pt, u32 time);

// Runs the routine with map drawing directed into the main window (or,
// without one, the current port); returns the routine's rect.
Rect TrackInMapWindow(MapTrackProc routine, Point pt, u32 time);
// Hands the press to the current tool.
void HandleMapClick(EventRecord* event);
