// The arrow tool: clicks and bands select objects, a double click opens
// an object's settings, and a drag that starts on a selected object moves
// or reshapes it.
#pragma once
#include "store/records/object_id.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// The last click that hit an object: its tick time and the object. The
// record is arrow_tool.cpp's; the tool writes it as it tracks a click.
struct LastClickRec {
  u32 time;
  ObjectRef ref;
};
extern const LastClickRec& LastClick;
// No click remembered: the next click cannot make a double click.
void ClearLastClick();

// The hit allowances of a click at a world latitude: 4 pixels north-south,
// widened east-west by the latitude, and their ground length.
struct ClickSlops {
  i32 x, y;
  float tolerance;
};
ClickSlops ClickSlopsAt(i32 worldY);

// Tracks the press until release; returns the selection band.
Rect TrackArrowTool(Point pt, u32 time);
