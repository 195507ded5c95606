// What is drawn over the map image: the XOR overlays straight into the map
// window (the focus point and its blink, the marked point, the shape being
// dragged), the selection tags drawn into the main image, and the drawing
// of one object into it.
#pragma once
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// The selection as the tags need it: by default the store's selection list;
// another walk may stand in for it, and null restores the store's.
struct SelectionWalk {
  i32 (*count)();
  i32 (*forEach)(i32 (*proc)(i32 mapID, i32 layerID, i32 position, void* data), void* data);
};
void InstallSelectionWalk(const SelectionWalk* walk);

// The shape being dragged: kind -1 none, 1 rect, 2 oval, 4 and 5 polyline
// through the packed Points, 3, 6 and 7 placement mark. overlays.cpp keeps it.
void SetTrackingShape(i16 kind, Rect r, Handle points);
// -1 for no shape; else XOR-draws it into the map window, 0.
i32 DrawTrackingShape();
void DrawFocusPoint(i32 diamondOnly);
void DrawMarkedPoint();
// With tags: the selection tags; else the focus point, marked point and tracking shape.
void RedrawOverlays(i32 tags);
// All the selected objects' tags, or one object's; with erase and nothing
// (left) selected, the tagless image is copied back instead.
i32 DrawSelectionTags(i32 all, i32 mapID, i32 layerID, i32 position, i32 erase);
i32 DrawObjectTags(i32 mapID, i32 layerID, i32 position);
// Draws one object into the main image (nothing is copied to the window).
i32 DrawOneObject(i32 mapID, i32 layerID, i32 position);
// The idle blink of the focus diamond and the minute refresh of the Time Stamp box.
void BlinkFocusPoint(i32 show);
